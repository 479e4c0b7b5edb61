/*
 * Exports the records in two forms, semicolon-separated text and a DBF table, both in the order
 * RecordsPlacedFirst gives. Both take their values from fieldValues, whose positions must match
 * the descriptor table: the text form uses the table only to decide on quotes, the DBF form also
 * for names and widths.
 */
#include "export/database_files.h"

#include <algorithm>
#include <string>

#include "core/event_store.h"
#include "export/record_order.h"

namespace zrk {

// The widths add up to 139, and with the blank in front a DBF record takes 140 bytes. A change
// here must be matched in fieldValues and in the length constants written to the header.
const std::array<DbfField, kDbfFieldCount> kDbfFields = {{
    {"STNR", 'N', 5},    {"NAME", 'C', 20},   {"VORNAME", 'C', 15}, {"STRASSE", 'C', 20}, {"ORT", 'C', 20},
    {"LAND", 'C', 6},    {"JG", 'N', 4},      {"KL-IDX", 'N', 2},   {"KLASSE", 'C', 5},   {"KLPLATZ", 'N', 3},
    {"VEREIN", 'C', 20}, {"MA", 'N', 2},      {"KRIT", 'C', 4},     {"ZEIT", 'C', 10},    {"PLATZ", 'N', 3},
}};

namespace {

template <std::size_t N>
std::string str(const TextSlot<N>& slot) {
  return std::string(text(slot));
}

// The fields of a record in descriptor order, the class without its prefix.
std::array<std::string, kDbfFieldCount> fieldValues(const ParticipantRecord& r) {
  const auto num = [](int v) { return std::to_string(v); };
  return {num(r.STNR), str(r.NAME),    str(r.VORNAME), str(r.STRASSE), str(r.ORT),
          str(r.LAND), num(r.JG),      num(r.KL_IDX),  str(r.KLASSE),   num(r.KLPLATZ),
          str(r.VEREIN), num(r.MA),    str(r.KRIT),    str(r.ZEIT),     num(r.PLATZ)};
}

// Overwrites bytes that must already exist; it does not grow the vector.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The year is passed as years since 1900, so 2024 gives 124; anything past 2155 stays at 255.
std::uint8_t dateByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

void appendField(std::vector<std::uint8_t>& out, const DbfField& field, const std::string& value) {
  const auto width = static_cast<std::size_t>(field.length);
  std::string cell;
  if (field.type == 'N') {
    // Numbers are right-aligned, and one too wide becomes asterisks instead of losing digits: at
    // width 3, 42 gives " 42" and 1234 gives "***".
    cell = value.size() > width ? std::string(width, '*') : std::string(width - value.size(), ' ') + value;
  } else {
    // Text is cut on the right and filled with blanks, so each cell has exactly its field's width.
    cell = value.substr(0, width);
    cell.resize(width, ' ');
  }
  out.insert(out.end(), cell.begin(), cell.end());
}

}  // namespace

DatabaseRow DatabaseRowOf(const ParticipantRecord& record, std::string_view classPrefix) {
  DatabaseRow row;
  row.values = fieldValues(record);
  // Index 8 is KLASSE. The prefix is added only here; DbfFile calls fieldValues directly and so
  // writes the class without it.
  row.values[8] = std::string(classPrefix) + row.values[8];
  for (std::size_t f = 0; f < kDbfFields.size(); ++f) row.isText[f] = kDbfFields[f].type == 'C';
  return row;
}

ExportFile SdfFile(const EventStore& store) {
  TextFileBuilder out;
  const std::string prefix(text(store.header.AKVORSATZ));
  for (const int k : RecordsPlacedFirst(store)) {
    const DatabaseRow row = DatabaseRowOf(store.record(k), prefix);
    std::string line;
    for (std::size_t f = 0; f < row.values.size(); ++f) {
      if (f > 0) line += ';';
      if (row.isText[f]) line += '"';
      line += row.values[f];
      if (row.isText[f]) line += '"';
    }
    line += '\n';
    out.addText(line);
  }
  return out.take();
}

ExportFile DbfFile(const EventStore& store, CalendarDate today) {
  const std::vector<int> order = RecordsPlacedFirst(store);
  ExportFile file;
  std::vector<std::uint8_t>& out = file.bytes;
  out.reserve(kDbfHeaderLength + kDbfRecordLength * order.size());
  // Zeroes the fixed 32-byte head, so the bytes not set below are 0 and put16 and put32 have room
  // to write.
  out.assign(32, 0);
  out[0] = 3;
  out[1] = dateByte(today.year - 1900);
  out[2] = dateByte(today.month);
  out[3] = dateByte(today.day);
  put32(out, 4, static_cast<std::uint32_t>(order.size()));
  put16(out, 8, kDbfHeaderLength);
  put16(out, 10, kDbfRecordLength);
  // Taken before the descriptors are added, so it covers the first 32 bytes only and not the whole
  // DBF header.
  file.headLength = out.size();

  for (const DbfField& field : kDbfFields) {
    // Starts as zeros, which also pads the name: it fills at most bytes 0 to 10, because the type
    // follows at 11.
    std::array<std::uint8_t, 32> descriptor{};
    std::copy_n(field.name.begin(), std::min<std::size_t>(field.name.size(), 11), descriptor.begin());
    descriptor[11] = static_cast<std::uint8_t>(field.type);
    descriptor[16] = static_cast<std::uint8_t>(field.length);
    out.insert(out.end(), descriptor.begin(), descriptor.end());
  }
  // Ends the descriptor list. With the fifteen fields above, the header comes to 32 + 15 x 32 + 1
  // = 513 bytes.
  out.push_back(0x0D);

  for (const int k : order) {
    const std::array<std::string, kDbfFieldCount> values = fieldValues(store.record(k));
    // In a DBF file each record begins with a deletion mark; a blank means the record is live.
    out.push_back(' ');
    for (std::size_t f = 0; f < kDbfFields.size(); ++f) appendField(out, kDbfFields[f], values[f]);
  }
  return file;
}

}  // namespace zrk
