/*
 * Resolves the typed directory, builds the file name from the store's DATEI and the kind's
 * extension, and writes the export bytes through a file object that is committed last. The outcome
 * starts as NotWritten, so each early return only has to fill in what differs.
 */
#include "export/command_line_export.h"

#include <cerrno>
#include <string>
#include <memory>

#include "base/cp437.h"
#include "core/event_store.h"
#include "platform/device_errors.h"
#include "platform/dos_path.h"

namespace zrk {
namespace {

bool isDirectory(platform::FileSystem& files, const std::filesystem::path& path) {
  return files.inspect(path).kind == platform::EntryKind::Directory;
}

// The directory as the host names it; a path typed in the program's style
// ("AUSGABE\", any letter case) is looked up as the program would.
std::filesystem::path hostDirectory(platform::FileSystem& files, std::string_view typed) {
  if (typed.empty()) return ".";
  const std::filesystem::path asTyped{std::string(typed)};
  // A directory that exists exactly as typed wins over the DOS-style reading.
  if (isDirectory(files, asTyped)) return asTyped;
  // The mapping takes CP437 text, while the command line delivers UTF-8.
  const platform::MappedPath mapped = platform::mapDosPath(files, cp437::fromUtf8(typed));
  // On failure the typed path goes back, and the caller's own directory check then reports
  // NoDirectory.
  return mapped.ok ? mapped.host : asTyped;
}

}  // namespace

ExportWrite WriteExportToDirectory(platform::FileSystem& files, ExportKind kind, const EventStore& store,
                                   CalendarDate today, std::string_view directory) {
  ExportWrite outcome;
  const std::filesystem::path dir = hostDirectory(files, directory);
  if (!isDirectory(files, dir)) {
    outcome.result = ExportWrite::Result::NoDirectory;
    outcome.target = std::string(directory);
    return outcome;
  }
  const std::string name = std::string(text(store.header.DATEI)) + std::string(ExportKindOf(kind).extension);
  const platform::MappedPath file = platform::mapDosPath(files, name, dir);
  // If the name cannot be mapped, the plain name in the directory is used.
  outcome.target = file.ok ? file.host : dir / name;

  const std::optional<ExportFile> bytes = ExportBytes(kind, store, today);
  platform::DeviceErrors errors;
  const std::unique_ptr<platform::FileWrite> out = files.create(outcome.target, &errors);
  // The order matters: nothing is written without bytes, and nothing is committed after a failed
  // write.
  if (!bytes || !out->write(bytes->bytes) || !out->commit()) {
    // A failure that left no error number, such as an export without bytes, is reported as EINVAL,
    // so err is not 0 on this path.
    outcome.err = out->error() != 0 ? out->error() : EINVAL;
    return outcome;
  }
  outcome.result = ExportWrite::Result::Written;
  return outcome;
}

}  // namespace zrk
