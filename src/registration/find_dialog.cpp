#include "registration/find_dialog.h"

#include <array>
#include <string_view>

#include "app/colour_scheme.h"
#include "app/dialog_kit.h"
#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "printing/printing.h"
#include "registration/record_search.h"
#include "ui/keys.h"
#include "merge/merge.h"

namespace zrk {
namespace {

// The entry screen's labels move from column 18 to 3, its values from 35 to 20.
constexpr int kMovedBy = 15;

enum FieldId : int { kPlace, kStartNumber, kName, kText, kFieldCount };
constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {{
    {{53, 12, 3, kDialogColour, ui::InputKind::Digits}, key::alt('P')},
    {{53, 14, 5, kDialogColour, ui::InputKind::Digits}, key::alt('S')},
    {{53, 16, 20, kDialogColour, ui::InputKind::Text}, key::alt('N')},
    {{53, 18, 20, kDialogColour, ui::InputKind::Text}, key::alt('T')},
}};
constexpr std::array<dialog::Text, kFieldCount> kTexts = {{
    {44, 12, "Platz : [   ]"},
    {44, 14, "Stnr. : [     ]"},
    {44, 16, "Name  : [                    ]"},
    {44, 18, "String: [                    ]"},
}};
constexpr std::array<ui::Point, kFieldCount> kHotLetters = {{{44, 12}, {44, 14}, {44, 16}, {45, 18}}};
constexpr std::array<int, 1> kDividers = {19};
constexpr std::array<dialog::FocusKey, 3> kFocusKeys = {{
    {key::Tab, dialog::Focus::Next}, {key::Down, dialog::Focus::Next}, {key::Up, dialog::Focus::Previous}}};
constexpr auto kButtons = dialog::OkCancel(50, 20);
constexpr dialog::Layout kLayout{.window = {42, 11, 75, 21},
                                 .frame = ui::FrameStyle::DoubleHorizontal,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .focusKeys = kFocusKeys,
                                 .buttons = kButtons};

// The halves of the status line stay clickable: the index card on the left;
// the merge print on the right comes with the mail merge.
enum OwnZone : int { kMergeZone = dialog::kOwnZones, kIndexCardZone };
ui::ZoneSet statusLineZones() {
  ui::ZoneSet zones;
  zones.add(kMergeZone, {40, kStatusRow, 79, kStatusRow}).add(kIndexCardZone, {0, kStatusRow, 39, kStatusRow});
  return zones;
}

class Finder : public dialog::Rules {
 public:
  explicit Finder(Program& program) : program_(program) {}
  void run();

 private:
  bool confirm(dialog::Dialog& d) override;
  void other(dialog::Dialog& d, const ui::Event& event) override;
  int search(int field);
  void showHit(dialog::Dialog& d, int r);

  Program& program_;
  int place_ = 0;
  int startNumber_ = 0;
  TextSlot<21> name_{};
  TextSlot<21> text_{};
};

void Finder::run() {
  ShowEntryScreenMovedLeft(program_, program_.store.current, kMovedBy);
  {
    dialog::Dialog d(program_.console, kLayout, statusLineZones());
    d.bind(kPlace, place_);
    d.bind(kStartNumber, startNumber_);
    d.bind(kName, name_);
    d.bind(kText, text_);
    d.run(*this);
  }
  ShowRecord(program_, program_.store.current, true);
}

// ENTER and OK search by the field with the focus; the dialog stays open.
bool Finder::confirm(dialog::Dialog& d) {
  const int field = d.focus();
  if (field == kStartNumber && startNumber_ > kHighestStartNumber) {
    MessageBox(program_.messages(), msg::StartNumberTooHigh);
    startNumber_ = 0;
    d.showField(kStartNumber);
    return false;
  }
  // An empty Name or String field searches for nothing.
  const bool byText = field == kName || field == kText;
  if (byText && TrimBlanks(text(field == kName ? name_ : text_)).empty()) return false;

  const int hit = search(field);
  if (hit == 0) {
    MessageBox(program_.messages(), msg::NotFound);
    d.replaceOnType(field);  // kept on screen; a text typed anew replaces it
    return false;
  }
  if (field == kPlace) place_ = 0;
  if (field == kStartNumber) startNumber_ = 0;
  showHit(d, hit);
  return false;
}

// The index card of the record on screen.
void Finder::other(dialog::Dialog& d, const ui::Event& event) {
  if (event.isKey(key::alt('K')) || event.isZone(kIndexCardZone)) {
    d.console().waitForRelease();
    PrintIndexCard(program_);
  }
  if (event.isKey(key::CtrlD) || event.isZone(kMergeZone)) {
    d.console().waitForRelease();
    DirectMergePrint(program_, DirectMergeOrder::TemplateFirst);
  }
}

int Finder::search(int field) {
  const EventStore& store = program_.store;
  switch (field) {
    case kPlace: return FindPlace(store, place_);
    case kStartNumber: return FindStartNumber(store, startNumber_);
    case kName: return FindName(store, TrimBlanks(text(name_)));
    default: return FindText(store, TrimBlanks(text(text_)));
  }
}

// The found record, with its scroll-bar marker and the status line. The
// window is taken away and put back over the redrawn screen, so what it
// keeps beneath stays the screen as it is now.
void Finder::showHit(dialog::Dialog& d, int r) {
  program_.store.current = static_cast<std::int16_t>(r);
  d.hide();
  ShowRecordMovedLeft(program_, r, kMovedBy);
  d.show();
  DrawStatusLine(program_);
}

}  // namespace

void FindDialog(Program& program) { Finder(program).run(); }

}  // namespace zrk
