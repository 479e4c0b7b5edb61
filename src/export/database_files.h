#pragma once
// The two database files, for database and spreadsheet programs. Both list
// every record once: the placed ones by place, then the unplaced ones, each
// group in store order where records share a place.
//
// ".SDF": a DOS text file (CR LF, code page 437), no header line, one line
// per record:
//   STNR;"NAME";"VORNAME";"STRASSE";"ORT";"LAND";JG;KL-IDX;"AKVORSATZ KLASSE";
//   KLPLATZ;"VEREIN";MA;"KRIT";"ZEIT";PLATZ
// (the prefix and the class joined without a blank), numbers in decimal,
// texts as stored; a quote inside a text stays as it is.
//
// ".DBF": a dBase III table without memo, little-endian, 513 + 140 x N bytes:
//     0   1  3
//     1   3  date of the last update: year - 1900, month, day
//     4   4  number of records, u32
//     8   2  header length 513, u16
//    10   2  record length 140, u16
//    12  20  zero
//    32 480  15 field descriptors of 32 bytes: the name padded with zero
//            bytes to 11, the type 'C' or 'N', 4 zero bytes, the length, 0
//            decimals, 14 zero bytes
//   512   1  0x0D
//   513      the records: a blank (not deleted), then each field at its
//            length; N right-aligned with blanks, C left-aligned, blank-
//            padded and cut. No end-of-file byte.
//   STNR N5 · NAME C20 · VORNAME C15 · STRASSE C20 · ORT C20 · LAND C6 ·
//   JG N4 · KL-IDX N2 · KLASSE C5 (without the prefix) · KLPLATZ N3 ·
//   VEREIN C20 · MA N2 · KRIT C4 · ZEIT C10 · PLATZ N3
// A number too wide for its field (only a damaged file brings one: team 100,
// start number -32768) fills the field with "*", as dBase does, so that no
// later field moves.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/export_file.h"

namespace zrk {

struct EventStore;
struct ParticipantRecord;

inline constexpr std::size_t kDbfHeaderLength = 513;
inline constexpr std::size_t kDbfRecordLength = 140;

struct DbfField {
  std::string_view name;
  char type;  // 'C' or 'N'
  int length;
};
inline constexpr int kDbfFieldCount = 15;
extern const std::array<DbfField, kDbfFieldCount> kDbfFields;

struct CalendarDate {
  int year = 1980, month = 1, day = 1;
};

ExportFile SdfFile(const EventStore& store);
// `today`: the program's date, the table's date of last update.
ExportFile DbfFile(const EventStore& store, CalendarDate today);

// The 15 values of a record as the database files give them, texts as
// stored (CP437); the class with the prefix in front, as the ".SDF" has it.
struct DatabaseRow {
  std::array<std::string, kDbfFieldCount> values;
  std::array<bool, kDbfFieldCount> isText{};
};
DatabaseRow DatabaseRowOf(const ParticipantRecord& record, std::string_view classPrefix);

}  // namespace zrk
