/*
 * Lets the operator pick one of three corrections in a window and runs it once the window is gone.
 * The dialog loop hands its events to Chooser, which holds the choice as one integer. That
 * integer, in ChoiceId order, also indexes the rows, the letters and the mouse zones, so the three
 * arrays must keep that order. CorrectionDialog switches on it after the loop.
 */
#include "finish/correction_dialog.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "app/dialog_kit.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "finish/correction.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr int kMarkColumn = 20;
constexpr int kTextColumn = kMarkColumn + 3;
constexpr std::uint8_t kBullet = 7;  // the mark of the chosen operation

enum ChoiceId : int { kRenumber, kByTimes, kUndo, kChoiceCount };
constexpr std::array<int, kChoiceCount> kChoiceRows = {7, 10, 12};
constexpr std::array<char, kChoiceCount> kChoiceLetters = {'K', 'Z', 'G'};

// The second line continues the first choice. It starts at the mark column, so its five spaces
// lead to column 20 + 5 = 25, under the "K" at 23 + 2.
constexpr std::array<dialog::Text, 4> kTexts = {{
    {kTextColumn, 7, "  Korrektur von Fehlern in der Pla-"_cp},
    {kMarkColumn, 8, "     zierung durch Disqualifikation etc."_cp},
    {kTextColumn, 10, "  Korrektur entsprechend Zeiten."_cp},
    {kTextColumn, 12, "  Gesamte Plazierung wird zurückgenommen\x13"_cp},  // ending in "!!"
}};
// Columns count from the text's start: 23 + 25 = 48 is the "Z" of "Zeiten" in the second choice.
constexpr std::array<ui::Point, kChoiceCount> kHotLetters = {{
    {kTextColumn + 2, 7}, {kTextColumn + 25, 10}, {kTextColumn + 2, 12}}};
constexpr std::array<int, 1> kDividers = {14};
constexpr auto kButtons = dialog::OkCancel(42, 15);
constexpr dialog::Layout kLayout{.window = {17, 5, 67, 16},
                                 .frame = ui::FrameStyle::DoubleHorizontal,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .buttons = kButtons};

// The marks are the dialog's own zones, one per choice.
ui::ZoneSet markZones() {
  ui::ZoneSet zones;
  for (int i = 0; i < kChoiceCount; ++i) {
    const int row = kChoiceRows[static_cast<std::size_t>(i)];
    zones.add(dialog::kOwnZones + i, {kMarkColumn, row, kMarkColumn + 2, row});
  }
  return zones;
}

class Chooser : public dialog::Rules {
 public:
  int chosen = kRenumber;  // -1 when the dialog was left

  void drawMarks(dialog::Dialog& d) const {
    for (int i = 0; i < kChoiceCount; ++i) {
      // The array has no terminating zero, so the view below is given its length of 3.
      const char mark[] = {'(', static_cast<char>(i == chosen ? kBullet : ' '), ')'};
      d.console().write(kMarkColumn, kChoiceRows[static_cast<std::size_t>(i)], std::string_view(mark, 3),
                        kDialogColour);
    }
  }
  bool cancel(dialog::Dialog&) override {
    // No case matches -1, so the switch in CorrectionDialog then runs nothing.
    chosen = -1;
    return true;
  }
  void other(dialog::Dialog& d, const ui::Event& e) override {
    if (e.type == ui::Event::Type::Zone && e.zone >= dialog::kOwnZones && e.zone < dialog::kOwnZones + kChoiceCount)
      chosen = e.zone - dialog::kOwnZones;
    if (e.isKey(key::Tab)) chosen = (chosen + 1) % kChoiceCount;
    for (int i = 0; i < kChoiceCount; ++i)
      if (e.isKey(key::alt(kChoiceLetters[static_cast<std::size_t>(i)]))) chosen = i;
    drawMarks(d);
  }
};

}  // namespace

void CorrectionDialog(Program& program) {
  Chooser chooser;
  {
    dialog::Dialog d(program.console, kLayout, markZones());
    d.open();
    // The layout holds no marks; without this call they would be missing until the first event
    // reached other().
    chooser.drawMarks(d);
    d.run(chooser);
  }
  switch (chooser.chosen) {
    case kRenumber: RenumberPlaces(program); break;
    case kByTimes: PlaceByTimes(program); break;
    case kUndo:
      // UndoAllPlacing does not ask for itself, so the question has to come first here.
      if (AskYesNo(program.messages(), ask::UndoAllPlacing)) UndoAllPlacing(program);
      break;
    default: break;
  }
}

}  // namespace zrk
