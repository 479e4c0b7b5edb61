#include "export/command_line_export.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "base/cp437.h"
#include "core/event_store.h"
#include "platform/atomic_file.h"
#include "platform/device_errors.h"
#include "platform/dos_path.h"

namespace zrk {
namespace {

bool isDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The directory as the host names it; a path typed in the program's style
// ("AUSGABE\", any letter case) is looked up as the program would.
std::filesystem::path hostDirectory(std::string_view typed) {
  if (typed.empty()) return ".";
  const std::filesystem::path asTyped{std::string(typed)};
  if (isDirectory(asTyped)) return asTyped;
  const platform::MappedPath mapped = platform::mapDosPath(cp437::fromUtf8(typed));
  return mapped.ok ? mapped.host : asTyped;
}

}  // namespace

ExportWrite WriteExportToDirectory(ExportKind kind, const EventStore& store, CalendarDate today,
                                   std::string_view directory) {
  ExportWrite outcome;
  const std::filesystem::path dir = hostDirectory(directory);
  if (!isDirectory(dir)) {
    outcome.result = ExportWrite::Result::NoDirectory;
    outcome.target = std::string(directory);
    return outcome;
  }
  const std::string name = std::string(text(store.header.DATEI)) + std::string(ExportKindOf(kind).extension);
  const platform::MappedPath file = platform::mapDosPath(name, dir);
  outcome.target = file.ok ? file.host : dir / name;

  const std::optional<ExportFile> bytes = ExportBytes(kind, store, today);
  platform::DeviceErrors errors;
  platform::AtomicFile out(&errors);
  if (!bytes || !out.create(outcome.target) || !out.write(bytes->bytes) || !out.commit()) {
    outcome.err = out.error() != 0 ? out.error() : EINVAL;
    return outcome;
  }
  outcome.result = ExportWrite::Result::Written;
  return outcome;
}

}  // namespace zrk
