/*
 * Ties each kind of export to its fixed data, its space estimate and the function that builds its
 * bytes. The fixed data stand in one table, read by index or by command-line name, while the
 * estimate and the bytes are picked by a switch over the kind. A new kind needs a row in the table
 * and a case in ExportBytes.
 */
#include "export/export_kinds.h"

#include <array>

#include "base/cp437.h"
#include "core/event_store.h"
#include "export/list_files.h"
#include "export/web_files.h"
#include "scoring/scoring.h"

namespace zrk {
namespace {

// The rows must keep the order of the enumerators, because ExportKindOf uses the value as index:
// Sdf is 5 and finds the sixth row.
constexpr std::array<ExportKindRow, 9> kKinds = {{
    {ExportKind::Results, "egl", ".EGL", "Ergebnisliste", "Speichere Ergebnisliste!", true},
    {ExportKind::Classes, "akl", ".AKL", "Altersklassenergebnisliste", "Speichere Alterskl.-Liste!", true},
    {ExportKind::Numbers, "stl", ".STL", "Startnummernliste", "Speichere Startnr.-Liste!", false},
    {ExportKind::Alpha, "apl", ".APL", "Alphabetisch geordnete Teilnehmerliste", "Speichere alphabet. Liste!", false},
    {ExportKind::Teams, "mal", ".MAL", "Mannschaftenergebnisliste", "", true},
    {ExportKind::Sdf, "sdf", ".SDF", "Semikolonseparierte ASCII-Datenbankdatei", "Speichere Datenbankdatei!", false},
    {ExportKind::Dbf, "dbf", ".DBF", "dBase III/IIIplus Datenbankdatei", "Speichere dBaseIII-Datei!", false},
    {ExportKind::Html, "html", ".HTML", "", "", false},
    {ExportKind::Csv, "csv", ".CSV", "", "", false},
}};

// A negative count becomes 0; cast directly, -1 would turn into 4294967295 records.
std::uint32_t count(const EventStore& store) { return static_cast<std::uint32_t>(std::max<int>(store.count, 0)); }

}  // namespace

const ExportKindRow& ExportKindOf(ExportKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// The comparison is exact, so "egl" finds its row and "EGL" gives null. The pointer leads into the
// constant table and stays valid.
const ExportKindRow* ExportKindNamed(std::string_view name) {
  for (const ExportKindRow& row : kKinds)
    if (row.name == name) return &row;
  return nullptr;
}

bool ExportCanRun(ExportKind kind, const EventStore& store) {
  return ExportKindOf(kind).needsPlaced ? store.placed >= 1 : store.count >= 1;
}

// Estimates from the record count alone, as the dialog asks before the bytes exist. For 100
// records the dBase table asks for 145 * 100 + 500 = 15000 bytes.
std::uint32_t ExportSpaceNeeded(ExportKind kind, const EventStore& store) {
  switch (kind) {
    case ExportKind::Teams: return TeamListSpaceNeeded(store);
    case ExportKind::Sdf: return 145 * count(store);
    case ExportKind::Dbf: return 145 * count(store) + 500;
    default: return 80 * count(store) + 200;
  }
}

std::optional<ExportFile> ExportBytes(ExportKind kind, const EventStore& store, CalendarDate today) {
  switch (kind) {
    case ExportKind::Results: return ResultListFile(store);
    case ExportKind::Classes: return ClassListFile(store);
    case ExportKind::Numbers: return NumberListFile(store);
    case ExportKind::Alpha: return AlphaListFile(store);
    case ExportKind::Teams: {
      if (!HasPlacedTeamMembers(store)) return std::nullopt;
      ExportFile file;
      file.bytes = TeamListFileBytes(store, &file.headLength);
      return file;
    }
    case ExportKind::Sdf: return SdfFile(store);
    case ExportKind::Dbf: return DbfFile(store, today);
    case ExportKind::Html: return ResultsPage(store);
    case ExportKind::Csv: return CsvFile(store);
  }
  return std::nullopt;
}

}  // namespace zrk
