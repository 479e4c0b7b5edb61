#include "registration/find_dialog.h"

#include <array>
#include <string_view>

#include "app/colour_scheme.h"
#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "printing/printing.h"
#include "registration/record_search.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr ui::Rect kWindow{42, 11, 75, 21};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleHorizontal;

// The entry screen's labels move from column 18 to 3, its values from 35 to 20.
constexpr int kMovedBy = 15;

enum FieldId : int { kPlace, kStartNumber, kName, kText, kFieldCount };

constexpr std::array<ui::Field, kFieldCount> kFields = {{
    {53, 12, 3, kDialogColour, ui::InputKind::Digits},
    {53, 14, 5, kDialogColour, ui::InputKind::Digits},
    {53, 16, 20, kDialogColour, ui::InputKind::Text},
    {53, 18, 20, kDialogColour, ui::InputKind::Text},
}};

struct FieldLabel {
  std::string_view text;
  int hotColumn;  // the hot-key letter
  int hotKey;
};
constexpr int kLabelColumn = 44;
constexpr std::array<FieldLabel, kFieldCount> kLabels = {{
    {"Platz : [   ]", 44, key::alt('P')},
    {"Stnr. : [     ]", 44, key::alt('S')},
    {"Name  : [                    ]", 44, key::alt('N')},
    {"String: [                    ]", 45, key::alt('T')},
}};

constexpr int kButtonRow = 20;
constexpr int kOkColumn = 50;
constexpr int kCancelColumn = kOkColumn + button::kCancelOffset;

// Zones 0..3 are the fields.
enum ZoneId : int { kOkZone = kFieldCount, kCancelZone, kIndexCardZone, kMergeZone };

ui::ZoneSet dialogZones() {
  ui::ZoneSet zones = DialogZones(kFields, kOkZone, kOkColumn, kButtonRow);
  zones.add(kMergeZone, {40, kStatusRow, 79, kStatusRow}).add(kIndexCardZone, {0, kStatusRow, 39, kStatusRow});
  return zones;
}

class Finder {
 public:
  explicit Finder(Program& program) : program_(program), console_(program.console) {}
  void run();

 private:
  static const ui::Field& field(int f) { return kFields[static_cast<std::size_t>(f)]; }
  void openWindow();
  void showField(int f);
  ui::Event edit();
  void handle(const ui::Event& event);
  void press(int col, std::string_view label);
  void search();
  int searchActiveField();
  void showHit(int r);

  Program& program_;
  ui::Console& console_;
  int place_ = 0;
  int startNumber_ = 0;
  TextSlot<21> name_{};
  TextSlot<21> text_{};
  int active_ = kPlace;
  int startColumn_ = 0;
  // One for each field: a text that found nothing is replaced by the next
  // one typed into its field.
  std::array<ui::EditState, kFieldCount> editing_{};
  bool done_ = false;
};

void Finder::run() {
  ShowEntryScreenMovedLeft(program_, program_.store.current, kMovedBy);
  openWindow();
  console_.pushZones(dialogZones());
  while (!done_) {
    const ui::Event event = edit();
    startColumn_ = 0;
    handle(event);
  }
  console_.popZones();
  console_.closeWindow();
  ShowRecord(program_, program_.store.current, true);
}

void Finder::openWindow() {
  console_.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
  ui::Screen& screen = console_.screen();
  for (int f = 0; f < kFieldCount; ++f) {
    const FieldLabel& label = kLabels[static_cast<std::size_t>(f)];
    screen.write(kLabelColumn, field(f).row, label.text, kDialogColour);
    screen.setAttr(label.hotColumn, field(f).row, kDialogHotColour);
    showField(f);
  }
  ui::drawDivider(screen, kButtonRow - 1, kWindow.left, kWindow.right, kFrame, kDialogColour);
  screen.write(kOkColumn, kButtonRow, button::kOkCancel, kDialogColour);
}

void Finder::showField(int f) {
  ui::Screen& screen = console_.screen();
  switch (f) {
    case kPlace: ui::showNumber(screen, field(f), place_); break;
    case kStartNumber: ui::showNumber(screen, field(f), startNumber_); break;
    case kName: ui::showText(screen, field(f), text(name_)); break;
    default: ui::showText(screen, field(f), text(text_)); break;
  }
}

ui::Event Finder::edit() {
  const ui::Field& f = field(active_);
  ui::EditState& editing = editing_[static_cast<std::size_t>(active_)];
  switch (active_) {
    case kPlace: return ui::editNumber(console_, f, place_, editing, startColumn_);
    case kStartNumber: return ui::editNumber(console_, f, startNumber_, editing, startColumn_);
    case kName: return ui::editText(console_, f, name_, editing, startColumn_);
    default: return ui::editText(console_, f, text_, editing, startColumn_);
  }
}

void Finder::handle(const ui::Event& event) {
  if (event.type == ui::Event::Type::Zone && event.zone < kFieldCount) {
    active_ = event.zone;
    startColumn_ = event.col - field(active_).col;
    return;
  }
  if (event.isKey(key::Enter)) return search();
  if (event.isZone(kOkZone)) {
    press(kOkColumn, button::kOk);
    return search();
  }
  if (event.isKey(key::Esc) || event.isKey(key::CtrlC)) {
    done_ = true;
    return;
  }
  if (event.isZone(kCancelZone)) {
    press(kCancelColumn, button::kCancel);
    done_ = true;
    return;
  }
  if (event.isKey(key::Tab) || event.isKey(key::Down)) {
    active_ = (active_ + 1) % kFieldCount;
    return;
  }
  if (event.isKey(key::Up)) {
    active_ = (active_ + kFieldCount - 1) % kFieldCount;
    return;
  }
  for (int f = 0; f < kFieldCount; ++f)
    if (event.isKey(kLabels[static_cast<std::size_t>(f)].hotKey)) active_ = f;
  // The index card of the record on screen; its merge print (Strg_D, the
  // right half of the status line) comes with the mail merge.
  if (event.isKey(key::alt('K')) || event.isZone(kIndexCardZone)) {
    console_.waitForRelease();
    PrintIndexCard(program_);
  }
}

void Finder::press(int col, std::string_view label) {
  ShowPressedButton(console_, col, kButtonRow, label, kDialogHotColour);
  console_.write(col, kButtonRow, label, kDialogColour);
}

void Finder::search() {
  if (active_ == kStartNumber && startNumber_ > 29999) {
    MessageBox(program_.messages(), msg::StartNumberTooHigh);
    startNumber_ = 0;
    showField(kStartNumber);
    return;
  }
  // An empty Name or String field searches for nothing.
  const bool byText = active_ == kName || active_ == kText;
  if (byText && TrimBlanks(text(active_ == kName ? name_ : text_)).empty()) return;

  const int hit = searchActiveField();
  if (hit == 0) {
    MessageBox(program_.messages(), msg::NotFound);
    editing_[static_cast<std::size_t>(active_)].replaceOnType = true;
    return;
  }
  if (active_ == kPlace) place_ = 0;
  if (active_ == kStartNumber) startNumber_ = 0;
  showHit(hit);
}

int Finder::searchActiveField() {
  const EventStore& store = program_.store;
  switch (active_) {
    case kPlace: return FindPlace(store, place_);
    case kStartNumber: return FindStartNumber(store, startNumber_);
    case kName: return FindName(store, TrimBlanks(text(name_)));
    default: return FindText(store, TrimBlanks(text(text_)));
  }
}

// The found record, with its scroll-bar marker and the status line. The
// window is taken away and put back over the redrawn screen, so what it
// keeps beneath stays the screen as it is now.
void Finder::showHit(int r) {
  program_.store.current = static_cast<std::int16_t>(r);
  console_.closeWindow();
  ShowRecordMovedLeft(program_, r, kMovedBy);
  openWindow();
  DrawStatusLine(program_);
}

}  // namespace

void FindDialog(Program& program) { Finder(program).run(); }

}  // namespace zrk
