#pragma once
// The entry screen (rows 1 to 23): labels, value fields, frame, scroll bar
// and the event name in the title line, and the drawing of one record on it.

#include <array>
#include <string_view>

#include "ui/screen.h"

namespace zrk {

struct Program;

// The value fields in screen order; zones 0..12 of the main screen are these.
enum class EntryField { STNR, NAME, VORNAME, STRASSE, ORT, LAND, GESCHLECHT, JG, VEREIN, MA, KRIT, ZEIT, PLATZ };
inline constexpr int kEntryFieldCount = 13;

struct EntryFieldPlace {
  EntryField field;
  int col;
  int row;
  int width;
};

inline constexpr std::array<EntryFieldPlace, kEntryFieldCount> kEntryFields = {{
    {EntryField::STNR, 35, 4, 5},
    {EntryField::NAME, 35, 6, 20},
    {EntryField::VORNAME, 35, 7, 15},
    {EntryField::STRASSE, 35, 8, 20},
    {EntryField::ORT, 35, 9, 20},
    {EntryField::LAND, 56, 9, 6},
    {EntryField::GESCHLECHT, 35, 11, 1},
    {EntryField::JG, 35, 12, 4},
    {EntryField::VEREIN, 35, 15, 20},
    {EntryField::MA, 35, 16, 2},
    {EntryField::KRIT, 35, 17, 4},
    {EntryField::ZEIT, 35, 19, 10},
    {EntryField::PLATZ, 35, 20, 3},
}};

// The class name and class place on row 13, drawn in the label colour.
inline constexpr EntryFieldPlace kClassField{EntryField::PLATZ, 35, 13, 5};
inline constexpr EntryFieldPlace kClassPlaceField{EntryField::PLATZ, 51, 13, 4};

inline constexpr int kScrollBarColumn = 79;
inline constexpr int kScrollBarTop = 3;
inline constexpr int kScrollBarBottom = 21;
inline constexpr int kScrollUpRow = kScrollBarTop - 1;
inline constexpr int kScrollDownRow = kScrollBarBottom + 1;

// Row of the scroll-bar marker for record c of n.
int ScrollMarkerRow(int current, int count);

// Draws the entry screen with record k (full: background, frame, scroll bar
// and title line as well).
void ShowRecord(Program& program, int k, bool full);
// The entry screen moved `columns` to the left, labels and values together,
// as the dialogs standing on the right of the screen show it, so that the
// record stays visible beside them. The whole screen with record k (frame,
// title line, background, scroll bar), drawn before such a window opens:
void ShowEntryScreenMovedLeft(Program& program, int k, int columns);
// Record k on the moved screen: its labels, values and the scroll-bar mark.
// The cells right of the moved values are left as they are, so a window
// standing there stays whole.
void ShowRecordMovedLeft(Program& program, int k, int columns);
// Writes the event's file name, or "namenlos", into the title line.
void ShowEventName(Program& program);
// Draws the scroll bar and its marker for the current record.
void ShowScrollBar(Program& program);

}  // namespace zrk
