#pragma once
// The kinds of export: the seven of the Export menu, and the results page
// and the spreadsheet file that only the command line writes. A kind names
// its extension, its dialog title, its busy notice, when it can run, the
// space it asks for, and the bytes it writes.

#include <cstdint>
#include <optional>
#include <string_view>

#include "export/database_files.h"
#include "export/export_file.h"

namespace zrk {

struct EventStore;

enum class ExportKind { Results, Classes, Numbers, Alpha, Teams, Sdf, Dbf, Html, Csv };

struct ExportKindRow {
  ExportKind kind;
  std::string_view name;       // on the command line: "egl"
  std::string_view extension;  // ".EGL"
  // The dialog title is this, then " [", DATEI, the extension and
  // "] speichern unter". Empty: written from the command line only.
  std::string_view listName;
  std::string_view busyText;   // empty: the kind's writer opens its own notice
  bool needsPlaced = false;    // else records
};

const ExportKindRow& ExportKindOf(ExportKind kind);
// The kind a command-line name ("egl", "html", ...) names, or null.
const ExportKindRow* ExportKindNamed(std::string_view name);

// Whether the store holds what the kind lists: a place given, or records.
bool ExportCanRun(ExportKind kind, const EventStore& store);
// The free space asked for before the file is written.
std::uint32_t ExportSpaceNeeded(ExportKind kind, const EventStore& store);
// The file's bytes; `today` dates the dBase table. Nothing for the team list
// while no placed record carries a team number.
std::optional<ExportFile> ExportBytes(ExportKind kind, const EventStore& store, CalendarDate today);

}  // namespace zrk
