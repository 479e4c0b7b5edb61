#include "registration/entry_form.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/colour_scheme.h"
#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "core/age_classes.h"
#include "registration/archive_lookup.h"
#include "registration/entry_form_rules.h"
#include "ui/keys.h"
#include "ui/line_editor.h"

namespace zrk {
namespace {

constexpr int kClubTone = 150;
constexpr int kClubToneMs = 75;

ui::Attr fieldColour(const Program& program) {
  return dataScheme(program.settings.dataScheme).fields.on(program.colourDisplay());
}

ui::Attr labelColour(const Program& program) {
  return dataScheme(program.settings.dataScheme).labels.on(program.colourDisplay());
}

ui::Field fieldOf(const Program& program, int field) { return ScreenField(field, fieldColour(program)); }

ParticipantRecord& recordOf(Program& program, int k) { return program.store.record(k); }

// Record k - 1: the entry typed before; for record 1 the empty slot 0.
const ParticipantRecord& previousOf(const Program& program, int k) { return program.store.record(std::max(k - 1, 0)); }

std::int16_t asStored(int value) {
  return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// The mode's zones for as long as a form runs, and its editing: overwrite at
// the start of every form, whatever ran before; Ins carries over from field
// to field.
class FormScope {
 public:
  FormScope(ui::Console& console, ui::ZoneSet zones) : console_(console) { console_.pushZones(std::move(zones)); }
  ~FormScope() { console_.popZones(); }
  FormScope(const FormScope&) = delete;
  FormScope& operator=(const FormScope&) = delete;

  ui::EditState editing{ui::EditMode::Overwrite};

 private:
  ui::Console& console_;
};

// Row 13: the class name and class place, in the label colour.
void showClassRow(Program& program, const ParticipantRecord& r) {
  const ui::Attr labels = labelColour(program);
  ui::Screen& screen = program.console.screen();
  ui::showText(screen, {kClassField.col, kClassField.row, kClassField.width, labels}, text(r.KLASSE));
  ui::showNumber(screen, {kClassPlaceField.col, kClassPlaceField.row, kClassPlaceField.width, labels}, r.KLPLATZ);
}

void setClass(Program& program, ParticipantRecord& r, int index) {
  r.KL_IDX = static_cast<std::int16_t>(index);
  setText(r.KLASSE, text(program.ageClasses.slots[static_cast<std::size_t>(index)].name));
  showClassRow(program, r);
}

// Edits a text slot; the slot keeps its bytes when the field was left as shown.
template <std::size_t N>
ui::Event editSlot(Program& program, ui::EditState& editing, int field, TextSlot<N>& slot, int column) {
  const ui::Field f = fieldOf(program, field);
  TextSlot<N> edited = slot;
  const ui::Event ended = ui::editText(program.console, f, edited, editing, StartColumn(column, f.width));
  if (!TextLeftAsShown(f.kind, f.width, text(slot), text(edited))) setText(slot, text(edited));
  ui::showText(program.console.screen(), f, text(slot));
  return ended;
}

void showSlot(Program& program, int field, std::string_view value) {
  ui::showText(program.console.screen(), fieldOf(program, field), value);
}

struct NumberLeft {
  ui::Event ended;
  int value;  // the stored number when the field was left as shown
};

NumberLeft editNumber(Program& program, ui::EditState& editing, int field, int stored, int column) {
  const ui::Field f = fieldOf(program, field);
  int edited = stored;
  const ui::Event ended = ui::editNumber(program.console, f, edited, editing, StartColumn(column, f.width));
  const int value = edited == NumberAsShown(stored, f.width) ? stored : edited;
  ui::showNumber(program.console.screen(), f, value);
  return {ended, value};
}

// NAME, STRASSE, ORT: TAB copies the field of the previous record.
template <std::size_t N>
ui::Event editCopyable(Program& program, ui::EditState& editing, int k, int field,
                       TextSlot<N> ParticipantRecord::*member, int column) {
  TextSlot<N>& slot = recordOf(program, k).*member;
  const ui::Event ended = editSlot(program, editing, field, slot, column);
  if (ended.isKey(key::Tab)) {
    setText(slot, text(previousOf(program, k).*member));
    showSlot(program, field, text(slot));
  }
  return ended;
}

ui::Event editStartNumber(Program& program, ui::EditState& editing, int k, int column) {
  ParticipantRecord& r = recordOf(program, k);
  for (;;) {
    const NumberLeft left = editNumber(program, editing, form::STNR, r.STNR, column);
    const StartNumberCheck check = CheckStartNumber(program.store, k, left.value);
    if (check == StartNumberCheck::Ok) {
      r.STNR = asStored(left.value);
      return left.ended;
    }
    MessageBox(program.messages(), check == StartNumberCheck::TooHigh ? msg::StartNumberTooHigh
                                                                        : msg::StartNumberExists);
    r.STNR = 0;
    column = 0;
  }
}

ui::Event editFirstName(Program& program, ui::EditState& editing, int k, int column) {
  ParticipantRecord& r = recordOf(program, k);
  const ui::Event ended = editSlot(program, editing, form::VORNAME, r.VORNAME, column);
  if (ended.type != ui::Event::Type::Key || FunctionKeyNumber(ended.key) == 0) return ended;
  if (r.PLATZ != 0) {
    MessageBox(program.messages(), msg::ArchiveNeedsUnplaced);
    return ended;
  }
  if (!ArchiveLookup(program, r)) return ended;
  DeriveAgeClass(r, program.currentYear, program.ageClasses, program.settings);
  ShowRecord(program, k, false);
  ui::Event pageDown;
  pageDown.key = key::PgDn;
  return pageDown;
}

// LAND is stored in upper case however the field is left: typed, copied or
// as it stood.
ui::Event editCountry(Program& program, ui::EditState& editing, int k, int column) {
  ParticipantRecord& r = recordOf(program, k);
  const ui::Event ended = editSlot(program, editing, form::LAND, r.LAND, column);
  if (ended.isKey(key::Tab)) setText(r.LAND, text(previousOf(program, k).LAND));
  setText(r.LAND, cp437::upper(text(r.LAND)));
  showSlot(program, form::LAND, text(r.LAND));
  return ended;
}

// The year must lie in 1900 .. the current year before the field may be
// left; then the age class follows from it.
ui::Event editBirthYear(Program& program, ui::EditState& editing, int k, FieldStart start) {
  ParticipantRecord& r = recordOf(program, k);
  r.JG = BirthYearOffered(r.JG);
  const std::int16_t offered = r.JG;
  // Only a click on the first column starts there; every other way in
  // starts at birthYearCursor, so that the last digits are typed over.
  int column = start.atColumn && start.column == 0 ? 0 : program.settings.birthYearCursor;
  ui::Event ended;
  for (;;) {
    const NumberLeft left = editNumber(program, editing, form::JG, r.JG, column);
    ended = left.ended;
    r.JG = asStored(left.value);
    if (BirthYearValid(r.JG, program.currentYear)) break;
    // Without input the field could never be left: the year it offered stands.
    if (program.console.inputEnded()) {
      r.JG = asStored(std::clamp<int>(offered, kEarliestBirthYear, program.currentYear));
      break;
    }
    MessageBox(program.messages(), msg::BirthYearInvalid);
    column = program.settings.birthYearCursor;
  }
  DeriveAgeClass(r, program.currentYear, program.ageClasses, program.settings);
  r.KLPLATZ = 0;
  showClassRow(program, r);
  return ended;
}

// The keys that end the club field: TAB copies the previous club, F1..F10
// take a club of the settings, Alt_F1..Alt_F10 keep this one there, and the
// manual age classes while the record is not placed.
void actOnClubKey(Program& program, int k, int keyCode) {
  ParticipantRecord& r = recordOf(program, k);
  Settings& settings = program.settings;
  if (keyCode == key::Tab) {
    setText(r.VEREIN, text(previousOf(program, k).VEREIN));
  } else if (const int take = FunctionKeyNumber(keyCode)) {
    setText(r.VEREIN, text(settings.clubKeys[static_cast<std::size_t>(take - 1)]));
  } else if (const int keep = AltFunctionKeyNumber(keyCode)) {
    setText(settings.clubKeys[static_cast<std::size_t>(keep - 1)], text(r.VEREIN));
    if (settings.beepOn) program.console.tone(kClubTone, kClubToneMs);
  } else if (r.PLATZ == 0) {
    if (const int index = ManualClassIndex(keyCode, r.GESCHLECHT[0], r.KL_IDX)) setClass(program, r, index);
  }
  showSlot(program, form::VEREIN, text(r.VEREIN));
}

ui::Event editClub(Program& program, ui::EditState& editing, int k, int column) {
  const ui::Event ended = editSlot(program, editing, form::VEREIN, recordOf(program, k).VEREIN, column);
  if (ended.type == ui::Event::Type::Key) actOnClubKey(program, k, ended.key);
  return ended;
}

ui::Event editTeam(Program& program, ui::EditState& editing, int k, int column) {
  ParticipantRecord& r = recordOf(program, k);
  const NumberLeft left = editNumber(program, editing, form::MA, r.MA, column);
  r.MA = asStored(left.value);
  if (left.ended.isKey(key::Tab)) {
    r.MA = previousOf(program, k).MA;
    ui::showNumber(program.console.screen(), fieldOf(program, form::MA), r.MA);
  }
  return left.ended;
}

ui::Event editPlace(Program& program, ui::EditState& editing, int k, int column) {
  ParticipantRecord& r = recordOf(program, k);
  const NumberLeft left = editNumber(program, editing, form::PLATZ, r.PLATZ, column);
  r.PLATZ = asStored(left.value);
  return left.ended;
}

// Labels, scroll-bar marker and blank value fields: a new record's defaults
// (sex, year of birth) show only once their field is edited.
void showBlankEntry(Program& program, int k) {
  ShowRecord(program, k, false);
  for (int f = 1; f <= form::kFieldCount; ++f) showSlot(program, f, {});
  showClassRow(program, ParticipantRecord{});
}

// Starts the next new record: counted, blank, on screen.
void beginNewRecord(Program& program) {
  EventStore& store = program.store;
  ++store.count;
  store.current = store.count;
  NewBlankRecord(store, store.count, program.settings);
  showBlankEntry(program, store.count);
  DrawStatusLine(program);
}

void dropNewRecord(EventStore& store) {
  --store.count;
  --store.current;
}

enum class Completion { Stay, Next, Full };

// ENTER on the last field: a record without an age class stays; a complete
// one is kept and the next begins, unless the store is full.
Completion completeNewRecord(Program& program) {
  const EventStore& store = program.store;
  if (store.record(store.count).KL_IDX == 0) {
    MessageBox(program.messages(), msg::NoAgeClass);
    return Completion::Stay;
  }
  if (store.count >= kMaxRecords) {
    MessageBox(program.messages(), msg::StoreFull);
    return Completion::Full;
  }
  beginNewRecord(program);
  return Completion::Next;
}

}  // namespace

ui::Event EditEntryField(Program& program, int k, int field, ui::EditState& editing, FieldStart start) {
  ParticipantRecord& r = recordOf(program, k);
  const int column = start.atColumn ? start.column : 0;
  switch (field) {
    case form::STNR: return editStartNumber(program, editing, k, column);
    case form::NAME: return editCopyable(program, editing, k, field, &ParticipantRecord::NAME, column);
    case form::VORNAME: return editFirstName(program, editing, k, column);
    case form::STRASSE: return editCopyable(program, editing, k, field, &ParticipantRecord::STRASSE, column);
    case form::ORT: return editCopyable(program, editing, k, field, &ParticipantRecord::ORT, column);
    case form::LAND: return editCountry(program, editing, k, column);
    case form::GESCHLECHT: return editSlot(program, editing, field, r.GESCHLECHT, column);
    case form::JG: return editBirthYear(program, editing, k, start);
    case form::VEREIN: return editClub(program, editing, k, column);
    case form::MA: return editTeam(program, editing, k, column);
    case form::KRIT: return editSlot(program, editing, field, r.KRIT, column);
    case form::ZEIT: return editSlot(program, editing, field, r.ZEIT, column);
    default: return editPlace(program, editing, k, column);
  }
}

void NewEntryForm(Program& program, int startField, int startColumn) {
  if (program.store.count >= kMaxRecords) return;
  FormScope scope(program.console, NewEntryZones());
  struct Typing {
    bool& flag;
    explicit Typing(bool& f) : flag(f) { flag = true; }
    ~Typing() { flag = false; }
  } typing(program.typingNewEntry);
  beginNewRecord(program);
  // A click on ZEIT or PLATZ of an empty store starts where F1 does.
  const bool typedField = startField >= 1 && startField <= form::kLastNewEntryField;
  int field = typedField ? startField : 1;
  FieldStart start{typedField ? startColumn : 0, true};
  for (;;) {
    const ui::Event ended = EditEntryField(program, program.store.count, field, scope.editing, start);
    start = {};
    const FormStep step = NewEntryStep(field, ended);
    switch (step.kind) {
      case FormStep::Kind::GoTo:
        field = step.field;
        start = {step.column, step.clicked};
        break;
      case FormStep::Kind::Complete:
        switch (completeNewRecord(program)) {
          case Completion::Stay: break;
          case Completion::Next: field = 1; break;
          case Completion::Full: return;
        }
        break;
      case FormStep::Kind::Leave: dropNewRecord(program.store); return;
      case FormStep::Kind::Again:
      case FormStep::Kind::Restart: break;
    }
  }
}

void EditEntryForm(Program& program, int startField, int startColumn) {
  const int k = program.store.current;
  if (k < 1 || k > program.store.count) return;
  FormScope scope(program.console, EditZones());
  int field = IsFormField(startField) ? startField : 1;
  FieldStart start{startColumn, true};
  bool starting = true;
  for (;;) {
    const bool placed = recordOf(program, k).PLATZ != 0;
    if (starting && placed && (field == form::GESCHLECHT || field == form::JG)) {
      MessageBox(program.messages(), msg::SexAndYearLocked);
      field = form::VEREIN;
      start = {};
    }
    starting = false;
    const ui::Event ended = EditEntryField(program, k, field, scope.editing, start);
    start = {};
    const FormStep step = EditStep(field, ended, recordOf(program, k).PLATZ != 0);
    switch (step.kind) {
      case FormStep::Kind::GoTo: field = step.field; break;
      case FormStep::Kind::Restart:
        field = step.field;
        start = {step.column, true};
        starting = true;
        break;
      case FormStep::Kind::Leave:
        // A click beside the fields is the main screen's once the form is gone.
        if (ended.type != ui::Event::Type::Key) program.console.readPressAgain(ended);
        return;
      case FormStep::Kind::Complete: return;
      case FormStep::Kind::Again: break;
    }
  }
}

}  // namespace zrk
