/*
 * Answers the options that need no terminal and leaves a start without them to the caller.
 * RunCommandLineOption judges by the first argument; for an export, runExport checks the
 * arguments, reads and decodes the event, makes sure there is something to export and then writes
 * the file. On failure, fail or usageError prints the reason and supplies the exit status, 1 or 2.
 * Catalogue texts are CP437 and the output is UTF-8, so they are converted on the way out.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <string>
#include <memory>

#include "app/messages.h"
#include "base/cp437.h"
#include "core/event_file.h"
#include "core/event_store.h"
#include "core/file_bytes.h"
#include "export/export.h"
#include "platform/clock.h"
#include "platform/device_errors.h"
#include "platform/dos_path.h"
#include "platform/host_file_system.h"
#include "shell/event_file_commands.h"

namespace zrk {
namespace {

// The texts of the command line, UTF-8 (they go to a terminal or a log, not
// to the program's screen).
constexpr std::string_view kUsage =
    "Aufruf:\n"
    "  zrk [LAUF.ZRK]                            startet ZielbogenRangKontor im Terminal\n"
    "  zrk --export ART LAUF.ZRK [VERZEICHNIS]   schreibt eine Exportdatei ohne Terminal\n"
    "  zrk --help                                zeigt diese Hilfe\n"
    "  zrk --version                             zeigt die Version\n"
    "\n"
    "ART: egl akl stl apl mal sdf dbf (wie im Menü Export), html (Ergebnisse als\n"
    "Webseite) oder csv (Tabelle für Tabellenkalkulationen).\n"
    "Die Datei heißt VERZEICHNIS/DATEI.ERW: DATEI ist der Name der ZRK-Datei,\n"
    "VERZEICHNIS ohne Angabe das aktuelle Verzeichnis. Außer ihr wird nichts\n"
    "geschrieben.\n";
// These texts are joined to a name or a reason without a separator, so those that take one carry
// their own blank at the joining end.
constexpr std::string_view kUnknownOption = "unbekannte Option: ";
constexpr std::string_view kUnknownKind = "unbekannte Exportart: ";
constexpr std::string_view kMissingArguments = "--export braucht die Exportart und die ZRK-Datei.";
constexpr std::string_view kNoRecords = "Die ZRK-Datei enthält keine Meldungen.";
constexpr std::string_view kNothingPlaced = "In der ZRK-Datei ist noch kein Teilnehmer plaziert.";
constexpr std::string_view kNoDirectory = "Das Verzeichnis existiert nicht: ";
constexpr std::string_view kNotWritten = " konnte nicht geschrieben werden: ";
constexpr std::string_view kNoPermission = "keine Schreibberechtigung.";

// A message of the catalogue on one line, in UTF-8: its lines joined, a
// word broken at the end of a line ("ge-" / "laden") joined again.
std::string catalogueLine(int number) {
  std::string line;
  for (int k = 2; k <= 6; ++k) {
    const std::string part = cp437::toUtf8(messageLine(number, k));
    if (part.empty()) continue;
    // A blank before the hyphen makes it a dash, and a capital after it starts a word of its own;
    // in both cases the hyphen stays and a blank follows. The size test keeps the index size() - 2
    // within the line.
    const bool broken = line.size() > 1 && line.back() == '-' && line[line.size() - 2] != ' ' &&
                        part.front() >= 'a' && part.front() <= 'z';
    if (broken) {
      line.pop_back();
    } else if (!line.empty()) {
      line += ' ';
    }
    line += part;
  }
  return line;
}

int fail(std::FILE* err, std::string_view reason) {
  // The precision is needed because a string_view need not end in a zero byte.
  std::fprintf(err, "zrk: %.*s\n", static_cast<int>(reason.size()), reason.data());
  return 1;
}

int usageError(std::FILE* err, std::string_view what, std::string_view argument = "") {
  const std::string line = "zrk: " + std::string(what) + std::string(argument) + "\n\n" + std::string(kUsage);
  std::fputs(line.c_str(), err);
  return 2;
}

std::string shown(const std::filesystem::path& path) { return path.string(); }

// The event file as the host names it: as typed when it is there, else
// looked up the program's way (any letter case, "\" or "/").
std::filesystem::path hostEventFile(platform::FileSystem& files, std::string_view typed) {
  const std::filesystem::path asTyped{std::string(typed)};
  // A directory of that name does not count and goes on to the lookup. If that fails too, the
  // typed path is returned, and reading it gives the caller an error to report.
  if (files.inspect(asTyped).kind == platform::EntryKind::Regular) return asTyped;
  const platform::MappedPath mapped = platform::mapDosPath(files, cp437::fromUtf8(typed));
  return mapped.ok ? mapped.host : asTyped;
}

// Reads the event file into `store`; the reason why not, else empty.
std::string readEvent(platform::FileSystem& files, std::string_view typed, EventStore& store) {
  const std::string dosText = cp437::upper(cp437::fromUtf8(typed));
  // The name gives the exported file's name: ".ZRK" alone names no event.
  const std::string name = SplitEventPath(dosText).name;
  if (dosText.find(".ZRK") == std::string::npos || name.empty()) return catalogueLine(msg::NotAnEventFile);
  const std::filesystem::path path = hostEventFile(files, typed);
  platform::DeviceErrors errors;
  const FileBytes file = readFileBytes(files, path, kEventFileMaxSize, errors);
  if (file.status != FileRead::Ok) {
    // Without a recorded device error there is no code, and the message ends with the typed name.
    const int code = errors.take();
    const std::string why = code != platform::kNoCriticalError ? " (" + catalogueLine(code) + ")" : "";
    return catalogueLine(msg::EventNotOpened) + " " + std::string(typed) + why;
  }
  if (decodeEventFile(file.bytes, store) != EventFileRead::Ok)
    return catalogueLine(msg::UnknownFormat) + " " + std::string(typed);
  // Set after decoding, so that the name from the command line stands in the header whatever the
  // file held.
  setText(store.header.DATEI, name);
  return {};
}

std::string writeFailure(const ExportWrite& write) {
  if (write.result == ExportWrite::Result::NoDirectory) return std::string(kNoDirectory) + shown(write.target);
  std::string why;
  // A used-up quota (EDQUOT) is reported like a full disk. Errors outside these two groups go
  // through the device error codes, with the general write error where criticalCodeFor gives a
  // negative code.
  if (write.err == EACCES || write.err == EPERM) {
    why = kNoPermission;
  } else if (write.err == ENOSPC || write.err == EDQUOT) {
    why = catalogueLine(msg::NoSpace);
  } else {
    const int code = platform::criticalCodeFor(write.err, platform::IoDirection::Write);
    why = catalogueLine(code >= 0 ? code : msg::WriteError);
  }
  return "Die Datei " + shown(write.target) + std::string(kNotWritten) + why;
}

CalendarDate programDate(platform::FileSystem& files) {
  const std::unique_ptr<platform::HostClock> host = platform::makeSystemClock();
  // The race clock works from the system clock and its own state file, so its date need not be the
  // system's. host is declared first so that it outlives the clock built on it.
  const platform::RaceClock clock(*host, files, platform::defaultClockStateFile());
  const platform::DateTime now = clock.now();
  return {now.year, now.month, now.day};
}

int runExport(std::span<const std::string_view> arguments, std::FILE* err) {
  // The option --export itself is the first of these, so 3 is the least and a directory makes 4.
  // Arguments are checked before the event is read, so a wrong kind ends with 2 even if the event
  // file is missing.
  if (arguments.size() < 3 || arguments.size() > 4) return usageError(err, kMissingArguments);
  const ExportKindRow* kind = ExportKindNamed(arguments[1]);
  if (kind == nullptr) return usageError(err, kUnknownKind, arguments[1]);

  platform::HostFileSystem files;
  auto store = std::make_unique<EventStore>();
  if (const std::string reason = readEvent(files, arguments[2], *store); !reason.empty()) return fail(err, reason);
  if (store->count < 1) return fail(err, kNoRecords);
  if (!ExportCanRun(kind->kind, *store)) return fail(err, kNothingPlaced);
  // A trial run: placed runners need not make up a complete team, and that has to be reported
  // before a file is written. The blank date does not matter, since the result is thrown away.
  if (kind->kind == ExportKind::Teams && !ExportBytes(kind->kind, *store, {}))
    return fail(err, catalogueLine(msg::NoTeams));

  const std::string_view directory = arguments.size() == 4 ? arguments[3] : std::string_view();
  const ExportWrite write = WriteExportToDirectory(files, kind->kind, *store, programDate(files), directory);
  if (write.result != ExportWrite::Result::Written) return fail(err, writeFailure(write));
  return 0;
}

}  // namespace

std::optional<int> RunCommandLineOption(std::span<const std::string_view> arguments, std::FILE* out,
                                        std::FILE* err) {
  if (arguments.empty()) return std::nullopt;
  const std::string_view first = arguments.front();
  // A lone "-" passes as a file name too. An event file whose name begins with a dash needs a path
  // before it, such as ./-LAUF.ZRK.
  if (first.size() < 2 || first.front() != '-') return std::nullopt;  // the event file
  if (first == "--help" || first == "-h") {
    std::fprintf(out, "%.*s", static_cast<int>(kUsage.size()), kUsage.data());
    return 0;
  }
  if (first == "--version") {
    std::fprintf(out, "%.*s\n", static_cast<int>(kProgramVersion.size()), kProgramVersion.data());
    return 0;
  }
  if (first == "--export") return runExport(arguments, err);
  return usageError(err, kUnknownOption, first);
}

}  // namespace zrk
