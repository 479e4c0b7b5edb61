#pragma once
// The settings dialog: the clubs on F1 to F10, the age-class options, the
// stopwatch mode, the beep, the defaults of a new entry (sex, year of birth
// and where its cursor starts) and automatic saving at program end. Every
// change takes effect at once; the settings reach ZRK.INI at program end.

namespace zrk {

struct Program;

// ENTER/Down and Up move between the ten club fields and the year field,
// PgUp goes to club F1, PgDn and Alt_H to the year, F1..F10 to that club.
// Alt_J, Alt_S, Alt_Z toggle the age-class options (not while the age
// classes are the user's own), Alt_U the stopwatch mode, Alt_P the beep,
// Alt_G the sex, Alt_C the cursor position, Alt_A autoSave; Alt_F and Alt_D
// print the club list. ESC, Strg_C or "< Abbruch >" close it. The year of
// birth is checked on every way out of its field (message 30); an invalid
// year is never put in force.
void SettingsDialog(Program& program);

}  // namespace zrk
