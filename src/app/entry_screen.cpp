/*
 * Draws a participant record as a form of labels and value fields. Each value is looked up by its
 * EntryField and written where the header's table places it. ShowRecord does the basic drawing;
 * the moved-left variants let it draw at the normal columns and then copy the resulting cells to
 * the left. The scroll marker follows the store's current record and count, not the record number
 * passed in.
 */
#include "app/entry_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/colour_scheme.h"
#include "app/program.h"
#include "base/cp437.h"
#include "ui/glyphs.h"
#include "ui/window.h"

namespace zrk {
namespace {

struct Label {
  int row;
  std::string_view text;
};

// Row 13 is left out because its label depends on customClasses; ShowRecord writes it. Row 9 has
// one label for two fields, ORT and LAND.
constexpr Label kLabels[] = {
    {4, "Startnummer    :"_cp},    {6, "Name           :"_cp},  {7, "Vorname        :"_cp},
    {8, "Straße         :"_cp},    {9, "PLZ-Ort, Land  :"_cp},  {11, "Geschlecht     :"_cp},
    {12, "Jahrgang       :"_cp},   {15, "Verein         :"_cp}, {16, "Mannschaft Nr. :"_cp},
    {17, "Kriterium      :"_cp},   {19, "Zeit           :"_cp}, {20, "Gesamtplatz    :"_cp},
};
constexpr std::string_view kClassLabel = "Altersklasse   :"_cp;
constexpr std::string_view kCustomClassLabel = "AK-DEFINITION  :"_cp;
constexpr std::string_view kClassPlaceLabel = "Platz :"_cp;
constexpr std::string_view kNameless = "namenlos"_cp;
// The labels are 16 characters wide, so they cover columns 18 to 33 and leave column 34 blank
// before the values at 35.
constexpr int kLabelColumn = 18;

constexpr ui::Attr kScrollArrows = 112;  // black on light grey

std::string numberText(int value) { return value == 0 ? std::string() : std::to_string(value); }

std::string_view fieldText(const ParticipantRecord& r, EntryField f) {
  switch (f) {
    case EntryField::NAME: return text(r.NAME);
    case EntryField::VORNAME: return text(r.VORNAME);
    case EntryField::STRASSE: return text(r.STRASSE);
    case EntryField::ORT: return text(r.ORT);
    case EntryField::LAND: return text(r.LAND);
    case EntryField::GESCHLECHT: return text(r.GESCHLECHT);
    case EntryField::VEREIN: return text(r.VEREIN);
    case EntryField::KRIT: return text(r.KRIT);
    case EntryField::ZEIT: return text(r.ZEIT);
    default: return {};
  }
}

std::string valueOf(const ParticipantRecord& r, EntryField f) {
  switch (f) {
    case EntryField::STNR: return numberText(r.STNR);
    case EntryField::JG: return numberText(r.JG);
    case EntryField::MA: return numberText(r.MA);
    case EntryField::PLATZ: return numberText(r.PLATZ);
    default: return std::string(fieldText(r, f));
  }
}

// Writes a value into its field, padded with blanks and cut to the width.
void writeField(ui::Screen& screen, const EntryFieldPlace& place, std::string_view value, ui::Attr attr) {
  // The blanks wipe out a longer value drawn earlier, which matters when ShowRecord runs without
  // clearing the background: "42" in a field of width 5 is written with three blanks behind it.
  std::string shown(static_cast<std::size_t>(place.width), ' ');
  std::copy_n(value.begin(), std::min(value.size(), shown.size()), shown.begin());
  screen.write(place.col, place.row, shown, attr);
}

void drawBackground(Program& program, const DataScheme& scheme, ui::Attr labels) {
  ui::Screen& screen = program.console.screen();
  screen.fill({1, 2, 78, 22}, ' ', labels);
  const ui::Attr frame = scheme.entryFrameInLabelColour ? labels : ui::Attr{7};
  ui::drawFrame(screen, {0, 1, 79, 23}, scheme.entryFrame, frame);
}

}  // namespace

// Maps record 1 to row 3 and the last record to row 21. For 10 of 20, 19 * 9 / 19 = 9 gives row
// 12; for 20 of 20 the quotient is 19, and the cap of 18 keeps the marker off the down arrow. A
// count of 0 or 1 gives the top row without reaching the division.
int ScrollMarkerRow(int current, int count) {
  constexpr int kHeight = kScrollBarBottom - kScrollBarTop + 1;
  int m = 0;
  if (current > 1 && count > 1) m = std::min(kHeight * (current - 1) / (count - 1), kHeight - 1);
  return kScrollBarTop + m;
}

namespace {

// The inside of the entry screen's frame.
constexpr ui::Rect kInside{1, 2, 78, 22};

// The last column of the entry screen's content on `row` at the normal
// columns (the end of its rightmost value), or -1 when the row has none.
int contentEnd(int row) {
  int end = -1;
  const auto take = [&](const EntryFieldPlace& f) {
    if (f.row == row) end = std::max(end, f.col + f.width - 1);
  };
  for (const EntryFieldPlace& f : kEntryFields) take(f);
  // The class fields stand outside kEntryFields; without them row 13 would count as empty. With
  // them it ends at 51 + 4 - 1 = 54.
  take(kClassField);
  take(kClassPlaceField);
  return end;
}

ui::Attr labelColour(const Program& program) {
  return dataScheme(program.settings.dataScheme).labels.on(program.colourDisplay());
}

}  // namespace

void ShowEntryScreenMovedLeft(Program& program, int k, int columns) {
  ShowRecord(program, k, true);
  // ShowRecordMovedLeft keeps the cells right of the moved values, so what was just drawn at the
  // normal columns has to be cleared first.
  program.console.fill(kInside, ' ', labelColour(program));
  ShowRecordMovedLeft(program, k, columns);
}

void ShowRecordMovedLeft(Program& program, int k, int columns) {
  // The record is drawn at the normal columns on a clean background, then
  // its rows are moved left, and everything else is put back as it stood.
  ui::Screen& screen = program.console.screen();
  const ui::Screen before = screen;
  program.console.fill(kInside, ' ', labelColour(program));
  // Not full, so the frame and title line stay untouched. The scroll bar's column 79 lies outside
  // kInside, so its new marker survives the restoring below.
  ShowRecord(program, k, false);
  const ui::Screen drawn = screen;
  for (int row = kInside.top; row <= kInside.bottom; ++row) {
    for (int col = kInside.left; col <= kInside.right; ++col) screen.setCell(col, row, before.cell(col, row));
    const int end = contentEnd(row);
    // Row 4 ends at column 39: moved by 10, columns 1 to 29 take cells 11 to 39 and the label
    // starts at 8. A row without values has end -1 and keeps its restored cells.
    for (int col = kInside.left; col + columns <= end; ++col) screen.setCell(col, row, drawn.cell(col + columns, row));
  }
}

void ShowEventName(Program& program) {
  const ui::Attr status = program.statusColour();
  ui::Screen& screen = program.console.screen();
  screen.write(35, 1, std::string(10, ' '), status);
  const std::string_view name = text(program.store.header.DATEI);
  screen.write(36, 1, name.empty() ? kNameless : name, status);
}

void ShowScrollBar(Program& program) {
  ui::Screen& screen = program.console.screen();
  const ui::Attr bar = program.colourDisplay() ? ui::Attr{15} : ui::Attr{112};
  for (int row = kScrollBarTop; row <= kScrollBarBottom; ++row)
    screen.put(kScrollBarColumn, row, ui::glyph::kShade, bar);
  screen.put(kScrollBarColumn, kScrollUpRow, ui::glyph::kArrowUp, kScrollArrows);
  screen.put(kScrollBarColumn, kScrollDownRow, ui::glyph::kArrowDown, kScrollArrows);
  screen.put(kScrollBarColumn, ScrollMarkerRow(program.store.current, program.store.count), ui::glyph::kBlock,
             kScrollArrows);
}

void ShowRecord(Program& program, int k, bool full) {
  const DataScheme& scheme = dataScheme(program.settings.dataScheme);
  const bool colour = program.colourDisplay();
  const ui::Attr labels = scheme.labels.on(colour);
  const ui::Attr fields = scheme.fields.on(colour);
  ui::Screen& screen = program.console.screen();

  if (full) {
    drawBackground(program, scheme, labels);
    // Has to follow the background, because the frame's top edge runs through row 1, where the
    // name goes.
    ShowEventName(program);
  }
  for (const Label& label : kLabels) screen.write(kLabelColumn, label.row, label.text, labels);
  screen.write(kLabelColumn, 13, program.ageClasses.customClasses ? kCustomClassLabel : kClassLabel, labels);
  screen.write(43, 13, kClassPlaceLabel, labels);

  const ParticipantRecord& record = program.store.record(std::clamp(k, 0, kMaxRecords));
  for (const EntryFieldPlace& place : kEntryFields) writeField(screen, place, valueOf(record, place.field), fields);
  // Both class places carry PLATZ as their field, but writeField looks at position and width
  // alone, so the value is passed explicitly.
  writeField(screen, kClassField, text(record.KLASSE), labels);
  writeField(screen, kClassPlaceField, numberText(record.KLPLATZ), labels);
  ShowScrollBar(program);
}

}  // namespace zrk
