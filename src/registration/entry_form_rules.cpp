/*
 * Answers the entry form's questions without drawing or changing a record: the form runs a field,
 * passes the event that ended it to NewEntryStep or EditStep, and acts on the FormStep that comes
 * back. Nothing is kept between calls, so the caller supplies the field, the placed flag and the
 * class index each time. Field numbers run from 1, while zones and the tables count from 0; the
 * small lookups convert between them.
 */
#include "registration/entry_form_rules.h"

#include <algorithm>
#include <array>
#include <string>

#include "ui/keys.h"

namespace zrk {
namespace {

using ui::InputKind;

// Indexed by field - 1, so the order must follow form::Field: GESCHLECHT is 7 and takes entry 6,
// Sex. A list that is too short still compiles and leaves its last kinds value-initialised.
constexpr std::array<InputKind, form::kFieldCount> kKinds = {
    InputKind::Digits, InputKind::Text,  InputKind::Text, InputKind::Text, InputKind::Text,
    InputKind::Text,   InputKind::Sex,   InputKind::Digits, InputKind::Text, InputKind::Digits,
    InputKind::Text,   InputKind::Time,  InputKind::Digits,
};

constexpr int kMenHobby = 29;
constexpr int kWomenHobby = 30;
constexpr int kWomenOffset = 30;
constexpr int kHighestClass = 58;

// Field zones are numbered as on the main screen: field - 1.
ui::ZoneSet fieldZones() {
  ui::ZoneSet zones;
  for (int f = 1; f <= form::kFieldCount; ++f) {
    const EntryFieldPlace& p = FieldPlace(f);
    zones.add(f - 1, {p.col, p.row, p.col + p.width - 1, p.row});
  }
  return zones;
}

bool isLeaveKey(const ui::Event& e) { return e.isKey(key::Esc) || e.isKey(key::CtrlC); }

int clickedColumn(int field, const ui::Event& e) { return e.col - FieldPlace(field).col; }

// Edit mode passes over sex and year of birth of a placed record.
int forwardFrom(int field, bool placed) {
  // Movement wraps from 13 to 1. For a placed record LAND (6) would lead to 7, which is locked, so
  // the result jumps to VEREIN (9); backFrom mirrors this from 9 to 6.
  const int next = field == form::kFieldCount ? 1 : field + 1;
  return placed && (next == form::GESCHLECHT || next == form::JG) ? form::VEREIN : next;
}
int backFrom(int field, bool placed) {
  const int next = field == 1 ? form::kFieldCount : field - 1;
  return placed && (next == form::GESCHLECHT || next == form::JG) ? form::LAND : next;
}

FormStep goTo(int field) { return {FormStep::Kind::GoTo, field}; }

}  // namespace

bool IsFormField(int field) { return field >= 1 && field <= form::kFieldCount; }

InputKind FieldKind(int field) { return kKinds[static_cast<std::size_t>(std::clamp(field, 1, form::kFieldCount) - 1)]; }

const EntryFieldPlace& FieldPlace(int field) {
  return kEntryFields[static_cast<std::size_t>(std::clamp(field, 1, form::kFieldCount) - 1)];
}

ui::Field ScreenField(int field, ui::Attr attr) {
  const EntryFieldPlace& p = FieldPlace(field);
  return {p.col, p.row, p.width, attr, FieldKind(field)};
}

int FieldOfZone(int zone) { return zone >= 0 && zone < form::kFieldCount ? zone + 1 : 0; }

ui::ZoneSet NewEntryZones() {
  ui::ZoneSet zones = fieldZones();
  zones.add(form::kScrollBarZone, {kScrollBarColumn, kScrollBarTop, kScrollBarColumn, kScrollBarBottom})
      .add(form::kFileNameZone, {35, 1, 44, 1})
      .add(form::kStatusLineZone, {0, 24, 79, 24})
      .add(form::kMenuRowZone, {0, 0, 79, 0});
  return zones;
}

ui::ZoneSet EditZones() { return fieldZones(); }

StartNumberCheck CheckStartNumber(const EventStore& store, int k, int number) {
  if (number > kHighestStartNumber) return StartNumberCheck::TooHigh;
  if (number == 0) return StartNumberCheck::Ok;
  // A count outside 0..kMaxRecords is clamped so that the loop stays within the records. Record k
  // itself is skipped, or leaving its number unchanged would report it as taken.
  const int count = std::clamp<int>(store.count, 0, kMaxRecords);
  for (int r = 0; r <= count; ++r)
    if (r != k && store.record(r).STNR == number) return StartNumberCheck::Taken;
  return StartNumberCheck::Ok;
}

bool BirthYearValid(int year, int currentYear) { return year >= kEarliestBirthYear && year <= currentYear; }

std::int16_t BirthYearOffered(std::int16_t stored) {
  return std::max<std::int16_t>(stored, kEarliestBirthYear);
}

int StartColumn(int column, int width) { return column >= 0 && column < width ? column : 0; }

int ManualClassIndex(int key, char sex, int classIndex) {
  if (key >= key::CtrlF(1) && key <= key::CtrlF(10)) {
    // Strg_F3 gives n = 3: class 3 for "M" and 3 + 30 = 33 for "W"; any other letter chooses none.
    const int n = key - key::CtrlF(1) + 1;
    if (sex == 'M') return n;
    if (sex == 'W') return n + kWomenOffset;
    return 0;
  }
  if (key == key::alt('H')) return sex == 'M' ? kMenHobby : sex == 'W' ? kWomenHobby : 0;
  // At either end the step gives 0, so the caller leaves the class alone instead of wrapping.
  // Indexes outside the range are pulled in first: -5 steps up to 1, and 70 steps down to 58.
  if (key == key::CtrlPgDn) return classIndex < kHighestClass ? std::max(classIndex, 0) + 1 : 0;
  if (key == key::CtrlPgUp) return classIndex > 1 ? std::min(classIndex, kHighestClass + 1) - 1 : 0;
  return 0;
}

int FunctionKeyNumber(int key) { return key >= key::F(1) && key <= key::F(10) ? key - key::F(1) + 1 : 0; }

int AltFunctionKeyNumber(int key) {
  return key >= key::AltF(1) && key <= key::AltF(10) ? key - key::AltF(1) + 1 : 0;
}

FormStep NewEntryStep(int field, const ui::Event& ended) {
  using Kind = FormStep::Kind;
  constexpr int last = form::kLastNewEntryField;
  if (ended.type == ui::Event::Type::Zone) {
    const int clicked = FieldOfZone(ended.zone);
    if (clicked >= 1 && clicked <= last) return {Kind::GoTo, clicked, clickedColumn(clicked, ended), true};
    if (ended.zone == form::kStatusLineZone || ended.zone == form::kMenuRowZone) return {Kind::Leave};
    return {};
  }
  if (ended.type != ui::Event::Type::Key) return {};
  switch (ended.key) {
    case key::Enter: return field >= last ? FormStep{Kind::Complete} : goTo(field + 1);
    case key::Down: return goTo(std::min(field + 1, last));
    case key::Up: return goTo(std::max(field - 1, 1));
    case key::PgUp: return goTo(1);
    case key::PgDn: return goTo(last);
    default: return isLeaveKey(ended) ? FormStep{Kind::Leave} : FormStep{};
  }
}

FormStep EditStep(int field, const ui::Event& ended, bool placed) {
  using Kind = FormStep::Kind;
  if (ended.type == ui::Event::Type::Zone) {
    const int clicked = FieldOfZone(ended.zone);
    // Restart makes the form repeat its opening check, which sends a click on a placed record's
    // GESCHLECHT or JG to VEREIN; with GoTo the click would open the locked field.
    if (clicked != 0) return {Kind::Restart, clicked, clickedColumn(clicked, ended), true};
    return {Kind::Leave};
  }
  if (ended.type == ui::Event::Type::Click) return {Kind::Leave};
  switch (ended.key) {
    case key::Enter: return field == form::kFieldCount ? FormStep{Kind::Leave} : goTo(forwardFrom(field, placed));
    case key::Down: return goTo(forwardFrom(field, placed));
    case key::Up: return goTo(backFrom(field, placed));
    case key::PgUp: return goTo(1);
    case key::PgDn: return goTo(form::kFieldCount);
    default: return isLeaveKey(ended) ? FormStep{Kind::Leave} : FormStep{};
  }
}

bool TextLeftAsShown(InputKind kind, int width, std::string_view stored, std::string_view edited) {
  std::string shown(stored.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  // normalise gets the terminator within its size, and c_str() ends the comparison at the first
  // NUL, so a text it shortens compares by its new length.
  shown.push_back('\0');
  ui::normalise(kind, shown.data(), shown.size());
  return edited == std::string_view(shown.c_str());
}

int NumberAsShown(int stored, int width) {
  // 12345 in a field of width 3 shows as 123, so 123 coming back means untouched and the caller
  // keeps 12345. Only digits count below: -5 gives 5.
  const std::string shown = std::to_string(stored).substr(0, static_cast<std::size_t>(std::max(width, 0)));
  int value = 0;
  for (const char c : shown)
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return value;
}

}  // namespace zrk
