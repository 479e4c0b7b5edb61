/*
 * Lets the operator choose time or points scoring and then starts the printout. ModeChooser holds
 * the choice while the dialog runs: other changes it by key or mouse, and confirm checks for teams
 * and the printer before it sets print. TeamScoringDialog reads both values once the dialog is
 * gone.
 */
#include "scoring/team_scoring_dialog.h"

#include <array>
#include <string_view>

#include "app/dialog_kit.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "printing/printing.h"
#include "scoring/team_printout.h"
#include "scoring/team_table.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr int kTextColumn = 24;
constexpr int kChoiceRow = 12;
// Both box columns follow from the text at column 24: "Zeit- " is 6 characters long, giving 30,
// and the second bracket stands 28 characters in, giving 52. The P at 39 depends on the same text,
// so a new wording moves all three.
constexpr int kTimeBox = 30;    // "[X]" of time scoring
constexpr int kPointsBox = 52;  // "[ ]" of points scoring

constexpr std::array<dialog::Text, 2> kTexts = {{
    {kTextColumn, 10, "Drucke Mannschaftenergebnis"_cp},
    {kTextColumn, kChoiceRow, "Zeit- [X] bzw. Punktwertung [ ]"_cp},
}};
constexpr std::array<ui::Point, 2> kHotLetters = {{{kTextColumn, kChoiceRow}, {39, kChoiceRow}}};
constexpr std::array<int, 1> kDividers = {14};
constexpr auto kButtons = dialog::OkCancel(33, 15);
constexpr dialog::Layout kLayout{.window = {22, 8, 58, 16},
                                 .frame = ui::FrameStyle::DoubleHorizontal,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .buttons = kButtons};

// Numbering starts at dialog::kOwnZones, the first number the dialog leaves to its user.
enum OwnZone : int { kTimeZone = dialog::kOwnZones, kPointsZone };

// The cell between each box's brackets is its zone.
ui::ZoneSet boxZones() {
  ui::ZoneSet zones;
  zones.add(kTimeZone, {kTimeBox + 1, kChoiceRow, kTimeBox + 1, kChoiceRow})
      .add(kPointsZone, {kPointsBox + 1, kChoiceRow, kPointsBox + 1, kChoiceRow});
  return zones;
}

class ModeChooser : public dialog::Rules {
 public:
  explicit ModeChooser(Program& program) : program_(program) {}

  TeamMode mode = TeamMode::Time;
  // Stays false unless confirm passes both checks, so a cancelled dialog prints nothing.
  bool print = false;

  void drawBoxes(dialog::Dialog& d) const {
    const bool time = mode == TeamMode::Time;
    d.console().write(kTimeBox, kChoiceRow, time ? "[X]" : "[ ]", kDialogColour);
    d.console().write(kPointsBox, kChoiceRow, time ? "[ ]" : "[X]", kDialogColour);
  }

  // The return value does not tell whether to print: without teams it is true while print stays
  // false. Teams are checked first, so nobody is asked to ready a printer for nothing.
  bool confirm(dialog::Dialog&) override {
    if (!HasPlacedTeamMembers(program_.store)) {
      MessageBox(program_.messages(), msg::NoTeams);
      return true;
    }
    if (!PrinterReadyOrSaySo(program_)) return false;
    print = true;
    return true;
  }

  // Alt+Z, Alt+P and the boxes set a mode outright, while Tab flips it. The boxes are redrawn
  // after every event that arrives here, changed or not.
  void other(dialog::Dialog& d, const ui::Event& e) override {
    if (e.isKey(key::alt('Z')) || e.isZone(kTimeZone)) mode = TeamMode::Time;
    if (e.isKey(key::alt('P')) || e.isZone(kPointsZone)) mode = TeamMode::Points;
    if (e.isKey(key::Tab)) mode = mode == TeamMode::Time ? TeamMode::Points : TeamMode::Time;
    drawBoxes(d);
  }

 private:
  Program& program_;
};

}  // namespace

void TeamScoringDialog(Program& program) {
  ModeChooser chooser(program);
  {
    dialog::Dialog d(program.console, kLayout, boxZones());
    d.open();
    chooser.drawBoxes(d);
    d.run(chooser);
  }
  if (chooser.print) PrintTeamResults(program, chooser.mode);
}

}  // namespace zrk
