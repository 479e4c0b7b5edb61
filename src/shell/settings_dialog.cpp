/*
 * Constant tables lay out a window with eleven input fields and the option lines around them, and
 * SettingsRules adds the behaviour. The club fields are bound to the program's settings directly,
 * whereas the year is typed into a separate variable that refuseLeaving copies over once it is in
 * range. Option keys and clicks arrive in other, which changes the setting and then redraws the
 * marks. Nothing is kept for an undo, so closing the dialog leaves the option changes in place.
 */
#include "shell/settings_dialog.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/dialog_kit.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "printing/printing.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr int kClubCount = 10;
constexpr int kClubColumn = 20;
constexpr int kFirstClubRow = 5;
// Fields 0 to 9 are the clubs, so the year gets index 10. The order of kFields, the focus targets
// and the bind calls in run all rest on this numbering.
constexpr int kYearField = kClubCount;
constexpr int kFieldCount = kClubCount + 1;

// The label "F1 : [" in kTexts fills columns 14 to 19, so the input takes 20 to 39 and the closing
// bracket stands in 40. Club k is on row 5 + k: k = 9 lands on row 14, beside F10.
constexpr dialog::FieldSpec clubField(int k) {
  return {{kClubColumn, kFirstClubRow + k, 20, kDialogColour, ui::InputKind::Text},
          0,
          dialog::EditMode::Insert};
}
// The year of birth is typed over, as in the entry form.
constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {
    clubField(0), clubField(1), clubField(2), clubField(3), clubField(4), clubField(5), clubField(6),
    clubField(7), clubField(8), clubField(9),
    dialog::FieldSpec{{20, 17, 4, kDialogColour, ui::InputKind::Digits}, key::alt('H'), dialog::EditMode::Overwrite},
};

constexpr std::array<dialog::FocusKey, 5 + kClubCount> kFocusKeys = {{
    {key::Enter, dialog::Focus::Next},
    {key::Down, dialog::Focus::Next},
    {key::Up, dialog::Focus::Previous},
    {key::PgUp, dialog::Focus::To, 0},
    {key::PgDn, dialog::Focus::To, kYearField},
    {key::F(1), dialog::Focus::To, 0},
    {key::F(2), dialog::Focus::To, 1},
    {key::F(3), dialog::Focus::To, 2},
    {key::F(4), dialog::Focus::To, 3},
    {key::F(5), dialog::Focus::To, 4},
    {key::F(6), dialog::Focus::To, 5},
    {key::F(7), dialog::Focus::To, 6},
    {key::F(8), dialog::Focus::To, 7},
    {key::F(9), dialog::Focus::To, 8},
    {key::F(10), dialog::Focus::To, 9},
}};

constexpr std::array<dialog::Box, 3> kBoxes = {{{{12, 4, 42, 15}}, {{45, 4, 67, 8}}, {{45, 10, 67, 15}}}};

constexpr int kOptionColumn = 47;  // the age-class and stopwatch lines
// The class and stopwatch texts have the blank for their mark at offset 17, and 47 + 17 gives
// column 64. A text with its brackets elsewhere would get its mark outside them.
constexpr int kOptionMark = 64;
constexpr int kFirstClassRow = 5;
constexpr int kFirstModeRow = 11;
constexpr int kModeCount = 4;

constexpr std::array<dialog::Text, 20> kTexts = {{
    {14, 4, "Vereine auf F-Tasten"},
    {14, 5, "F1 : [                    ]"},
    {14, 6, "F2 : [                    ]"},
    {14, 7, "F3 : [                    ]"},
    {14, 8, "F4 : [                    ]"},
    {14, 9, "F5 : [                    ]"},
    {14, 10, "F6 : [                    ]"},
    {14, 11, "F7 : [                    ]"},
    {14, 12, "F8 : [                    ]"},
    {14, 13, "F9 : [                    ]"},
    {14, 14, "F10: [                    ]"},
    {kOptionColumn, 4, "Altersklassen"},
    {kOptionColumn, 10, "Stoppuhr"},
    {kOptionColumn, 11, "  00:00:00      ( )"},
    {kOptionColumn, 12, " (0):00:00      ( )"},
    {kOptionColumn, 13, "(00):00:00,0    ( )"},
    {kOptionColumn, 14, "     00:00,00   ( )"},
    {12, 16, "Piepsignal [ ]. Geschlechtvorgabe [ ]. Vorgabe des Jahr-"},
    {12, 17, "ganges [    ] auf Cursorposition [ ].  Autospeichern bei"},
    {12, 18, "Programmbeenden [ ]."},
}};

// "F" of F-Tasten, "u" of Stoppuhr, P, G, "h" of Jahr-, C, A.
constexpr std::array<ui::Point, 7> kHotLetters = {{{26, 4}, {52, 10}, {12, 16}, {28, 16}, {65, 16}, {30, 17}, {51, 17}}};
constexpr std::array<int, 1> kDividers = {19};
constexpr std::array<dialog::Button, 1> kButtons = {{{55, 20, button::kCancel, dialog::Role::Cancel, 0}}};

constexpr dialog::Layout kLayout{.window = {10, 3, 69, 21},
                                 .frame = ui::FrameStyle::DoubleHorizontal,
                                 .boxes = kBoxes,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .focusKeys = kFocusKeys,
                                 .buttons = kButtons};

// The age-class lines, drawn as the age classes allow.
struct ClassOption {
  std::string_view text;
  int hotColumn;
  int altLetter;
};
// The zone numbers, the array in drawMarks and the choice in toggleClassOption follow this order;
// reordering one alone would mark or toggle the wrong option. The umlaut must be a single code
// page 437 byte, or the brackets would shift.
constexpr std::array<ClassOption, 3> kClassOptions = {{
    {"Juniorenwertung [ ]", kOptionColumn, 'J'},
    {"Schülerklassen  [ ]"_cp, kOptionColumn, 'S'},
    {"alle zehn Jahre [ ]", kOptionColumn + 5, 'Z'},
}};
constexpr ui::Attr kDimmedColour = 113;
constexpr ui::Attr kDimmedMonochrome = 112;

// Loops add a row index to the first id of a group, so the gaps must match the row counts: the
// stopwatch lines take kOwnZones + 3 to + 6, the beep + 7.
enum OwnZone : int {
  kClassZone = dialog::kOwnZones,  // + 0..2
  kModeZone = kClassZone + 3,      // + 0..3
  kBeepZone = kModeZone + kModeCount,
  kSexZone,
  kCursorZone,
  kAutoSaveZone,
};

// The text for automatic saving wraps from row 17 to row 18, so its id is added twice and a click
// on either part counts.
ui::ZoneSet optionZones() {
  ui::ZoneSet zones;
  for (int k = 0; k < 3; ++k) zones.add(kClassZone + k, {kOptionColumn - 1, kFirstClassRow + k, 66, kFirstClassRow + k});
  for (int m = 0; m < kModeCount; ++m) zones.add(kModeZone + m, {kOptionColumn - 1, kFirstModeRow + m, 66, kFirstModeRow + m});
  zones.add(kBeepZone, {12, 16, 25, 16})
      .add(kSexZone, {28, 16, 48, 16})
      .add(kCursorZone, {26, 17, 47, 17})
      .add(kAutoSaveZone, {51, 17, 67, 17})
      .add(kAutoSaveZone, {12, 18, 30, 18});
  return zones;
}

char markOf(bool on) { return on ? 'X' : ' '; }

class SettingsRules : public dialog::Rules {
 public:
  explicit SettingsRules(Program& program)
      : program_(program), settings_(program.settings), year_(program.settings.birthYearDefault) {}
  void run();

 private:
  bool classesLocked() const { return program_.ageClasses.customClasses; }
  void drawClassLines(dialog::Dialog& d);
  void drawMarks(dialog::Dialog& d);
  bool refuseLeaving(dialog::Dialog& d, int field, const ui::Event& event, dialog::Exit exit) override;
  void other(dialog::Dialog& d, const ui::Event& event) override;
  bool toggleClassOption(int k);
  // Both ends count: the current year passes, the next one fails.
  bool yearValid() const { return year_ >= kEarliestBirthYear && year_ <= program_.currentYear; }

  Program& program_;
  Settings& settings_;
  int year_;  // the year field; in force once it passed the check
};

// The class lines go before the marks because their texts carry a blank where the mark belongs;
// the other way round would wipe the marks out.
void SettingsRules::run() {
  dialog::Dialog d(program_.console, kLayout, optionZones());
  for (int k = 0; k < kClubCount; ++k) d.bind(k, settings_.clubKeys[static_cast<std::size_t>(k)]);
  d.bind(kYearField, year_);
  d.open();
  drawClassLines(d);
  drawMarks(d);
  d.run(*this);
}

// Drawn once per run, as nothing in this dialog changes customClasses. Locked lines also lose
// their highlighted letter, since toggleClassOption ignores them.
void SettingsRules::drawClassLines(dialog::Dialog& d) {
  ui::Screen& screen = d.screen();
  const bool locked = classesLocked();
  const ui::Attr dimmed = program_.colourDisplay() ? kDimmedColour : kDimmedMonochrome;
  for (int k = 0; k < 3; ++k) {
    const ClassOption& o = kClassOptions[static_cast<std::size_t>(k)];
    const int row = kFirstClassRow + k;
    screen.write(kOptionColumn, row, o.text, locked ? dimmed : kDialogColour);
    if (!locked) screen.setAttr(o.hotColumn, row, kDialogHotColour);
  }
}

// Redraws all marks from the settings, so other need not track what it altered; a space wipes out
// a mark that was switched off.
void SettingsRules::drawMarks(dialog::Dialog& d) {
  ui::Screen& screen = d.screen();
  const ui::Attr classColour =
      classesLocked() ? (program_.colourDisplay() ? kDimmedColour : kDimmedMonochrome) : kDialogColour;
  const std::array<bool, 3> classes = {settings_.juniorClass, settings_.schoolClasses, settings_.tenYearBands};
  for (int k = 0; k < 3; ++k)
    screen.put(kOptionMark, kFirstClassRow + k, static_cast<std::uint8_t>(markOf(classes[static_cast<std::size_t>(k)])),
               classColour);
  for (int m = 0; m < kModeCount; ++m)
    screen.put(kOptionMark, kFirstModeRow + m, m == settings_.stopwatchMode ? 7 : ' ', kDialogColour);
  screen.put(24, 16, static_cast<std::uint8_t>(markOf(settings_.beepOn)), kDialogColour);
  screen.put(47, 16, static_cast<std::uint8_t>(settings_.sexDefault), kDialogColour);
  // Stored from 0 but shown from 1: 0 appears as 1, and 3 as 4, the last digit of the year field.
  screen.put(46, 17, static_cast<std::uint8_t>('1' + settings_.birthYearCursor), kDialogColour);
  screen.put(29, 18, static_cast<std::uint8_t>(markOf(settings_.autoSave)), kDialogColour);
}

// The year of birth goes into force only once it is valid; every way out of
// its field but the dialog's own option keys checks it. When input has ended
// for good nobody could correct it: the year in force stays.
bool SettingsRules::refuseLeaving(dialog::Dialog& d, int field, const ui::Event&, dialog::Exit exit) {
  // Option keys pass even with a half-typed year, which then stays in year_ without reaching the
  // settings.
  if (field != kYearField || exit == dialog::Exit::Other) return false;
  if (yearValid()) {
    settings_.birthYearDefault = static_cast<std::int16_t>(year_);
    return false;
  }
  // Refusing here would never end: once input has ended, the console answers each read with ESC,
  // which would try to leave the same field again.
  if (d.console().inputEnded()) {
    year_ = settings_.birthYearDefault;
    d.showField(kYearField);
    return false;
  }
  MessageBox(program_.messages(), msg::BirthYearDefaultInvalid);
  d.replaceOnType(kYearField);  // the refused year stays shown; typing replaces it
  return true;
}

bool SettingsRules::toggleClassOption(int k) {
  if (classesLocked()) return false;
  bool& option = k == 0 ? settings_.juniorClass : k == 1 ? settings_.schoolClasses : settings_.tenYearBands;
  option = !option;
  return true;
}

// An event is one key or one zone, and the letters and ids differ, so at most one setting changes;
// an unknown event just redraws the marks.
void SettingsRules::other(dialog::Dialog& d, const ui::Event& e) {
  for (int k = 0; k < 3; ++k)
    if (e.isKey(key::alt(static_cast<char>(kClassOptions[static_cast<std::size_t>(k)].altLetter))) ||
        e.isZone(kClassZone + k))
      toggleClassOption(k);
  if (e.isKey(key::alt('U'))) settings_.stopwatchMode = static_cast<std::uint8_t>((settings_.stopwatchMode + 1) % kModeCount);
  for (int m = 0; m < kModeCount; ++m)
    if (e.isZone(kModeZone + m)) settings_.stopwatchMode = static_cast<std::uint8_t>(m);
  if (e.isKey(key::alt('P')) || e.isZone(kBeepZone)) settings_.beepOn = !settings_.beepOn;
  if (e.isKey(key::alt('G')) || e.isZone(kSexZone)) settings_.sexDefault = settings_.sexDefault == 'M' ? 'W' : 'M';
  if (e.isKey(key::alt('C')) || e.isZone(kCursorZone))
    settings_.birthYearCursor = static_cast<std::uint8_t>((settings_.birthYearCursor + 1) % 4);
  if (e.isKey(key::alt('A')) || e.isZone(kAutoSaveZone)) settings_.autoSave = !settings_.autoSave;
  if (e.isKey(key::alt('F')) || e.isKey(key::alt('D'))) PrintClubList(program_);
  // Takes in the release, so the next event starts with the button up; keys typed meanwhile are
  // kept by the console. The marks are redrawn after that.
  if (e.type == ui::Event::Type::Zone) d.console().waitForRelease();
  drawMarks(d);
}

}  // namespace

void SettingsDialog(Program& program) { SettingsRules(program).run(); }

}  // namespace zrk
