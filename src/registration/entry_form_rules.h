#pragma once
// The entry form's rules that need no screen: its thirteen fields with their
// input kinds, the checks on start number and year of birth, the manual age
// classes and club keys, the movement between fields in both modes, and what
// a field keeps when the operator left it unchanged.

#include <cstdint>
#include <string_view>

#include "app/entry_screen.h"
#include "core/event_store.h"
#include "ui/console.h"
#include "ui/line_editor.h"
#include "ui/zones.h"

namespace zrk {

// The fields by number, 1..13: the order of movement.
namespace form {
enum Field : int { STNR = 1, NAME, VORNAME, STRASSE, ORT, LAND, GESCHLECHT, JG, VEREIN, MA, KRIT, ZEIT, PLATZ };
inline constexpr int kFieldCount = 13;
inline constexpr int kLastNewEntryField = KRIT;  // ZEIT and PLATZ are not typed with a new entry

// Mouse zones of the form beside the fields, whose zones are 0..12 as on the
// main screen (field number - 1).
enum Zone : int { kStatusLineZone = 20, kMenuRowZone, kScrollBarZone, kFileNameZone };
}  // namespace form

bool IsFormField(int field);
ui::InputKind FieldKind(int field);
// Where field 1..13 stands on the entry screen.
const EntryFieldPlace& FieldPlace(int field);
// The field on screen in the given colour.
ui::Field ScreenField(int field, ui::Attr attr);

// The field a click on zone `zone` stands for, 0 when it is no field zone.
int FieldOfZone(int zone);

// Zones of new-entry mode: the 13 fields, the scroll bar, the file name in
// the title line, the status line and the menu-bar row.
ui::ZoneSet NewEntryZones();
// Zones of edit mode: the 13 fields.
ui::ZoneSet EditZones();

// Start numbers.
enum class StartNumberCheck { Ok, TooHigh, Taken };
// A start number left in record k: too high when its five digits begin above
// "2"; taken when another record 0..count holds it. 0 is never taken.
StartNumberCheck CheckStartNumber(const EventStore& store, int k, int number);

// Years of birth.
bool BirthYearValid(int year, int currentYear);
// The year the field offers: a stored year below 1900 is raised to 1900.
std::int16_t BirthYearOffered(std::int16_t stored);

// Where the cursor starts in a field of width `width`: the given column when
// it lies inside the field, else the field's first character.
int StartColumn(int column, int width);

// The class index a key that ended the club field chooses by hand, given the
// sex letter and the class index now; 0 when the key chooses none. Strg_F1..
// Strg_F10 give 1..10 for "M" and 31..40 for "W", Alt_H 29 or 30; Strg_PgDn
// and Strg_PgUp step through 1..58 whatever the sex.
int ManualClassIndex(int key, char sex, int classIndex);
// 1..10 for F1..F10, else 0.
int FunctionKeyNumber(int key);
// 1..10 for Alt_F1..Alt_F10, else 0.
int AltFunctionKeyNumber(int key);

// What the form does after a field's input ended.
struct FormStep {
  enum class Kind {
    Again,     // the same field again
    GoTo,      // field `field`; a click gives the column
    Complete,  // ENTER on the last field of a new entry
    Leave,     // the mode ends (a new entry being typed is dropped)
    Restart,   // edit mode: ended by a click on a field, which starts it anew there
  };
  Kind kind = Kind::Again;
  int field = 0;
  int column = 0;       // for GoTo and Restart
  bool clicked = false; // the column came from a click
  friend bool operator==(const FormStep&, const FormStep&) = default;
};
FormStep NewEntryStep(int field, const ui::Event& ended);
// `placed`: the record has a place, so fields 7 and 8 are passed over.
FormStep EditStep(int field, const ui::Event& ended, bool placed);

// What an edit of a field showing `stored` gives when the operator changes
// nothing: the text as the field showed it (cut to its width), in its kind's
// stored form. An edit that gives this left the field as it was, and the
// record keeps its own bytes, even those a damaged file brought in.
bool TextLeftAsShown(ui::InputKind kind, int width, std::string_view stored, std::string_view edited);
// The same for a number: the value its field showed.
int NumberAsShown(int stored, int width);

}  // namespace zrk
