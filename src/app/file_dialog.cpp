/*
 * Runs a modal file chooser with a directory field, a name field that doubles as search mask, and
 * a list of matching files. The loop in run hands control to the handler for the current place_; a
 * handler waits for an event and then changes the place, the selection or the outcome. readList
 * refills the list and drops the selection, select copies a listed name into the name field, and
 * ok accepts that name once the file is found to exist. The result is the full path, or an empty
 * string after Cancel.
 */
#include "app/file_dialog.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "base/text_slot.h"
#include "platform/dir_search.h"
#include "platform/dos_path.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "ui/glyphs.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr std::string_view kAllFiles = "*.*";

constexpr ui::Rect kWindow{1, 3, 78, 20};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleVertical;
constexpr ui::Attr kBarColour = 15;  // the scroll bar on a colour display

constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kDirectoryWidth = 72;
constexpr ui::Field kNameField{15, 4, static_cast<int>(kNameWidth), kDialogColour, ui::InputKind::FileName};
constexpr ui::Field kDirectoryField{4, 9, static_cast<int>(kDirectoryWidth), kDialogColour, ui::InputKind::Path};

constexpr ui::Rect kListBox{3, 11, 76, 17};
constexpr int kListTop = 12;
constexpr int kListRows = 5;
constexpr int kListColumns = 5;
constexpr int kVisibleNames = kListRows * kListColumns;
// The list columns start at 6, 20, 34, 48 and 62. A click counts on the 12 characters of a name,
// while the highlight is 14 wide, from one column before the name, so neighbouring highlights
// touch without overlapping.
constexpr int kFirstCellColumn = 6;
constexpr int kCellStep = 14;
constexpr int kCellZoneWidth = 12;

// The bar lies on the bottom edge of kListBox, so it has to be drawn after that frame.
constexpr int kBarRow = 17;
constexpr int kBarLeft = 5;
constexpr int kBarRight = 74;
constexpr int kLeftArrow = 4;
constexpr int kRightArrow = 75;

constexpr int kButtonRow = 19;
constexpr int kOkColumn = 53;
constexpr int kCancelColumn = kOkColumn + button::kCancelOffset;
constexpr int kRepeatMs = 100;

// The cell zones are numbered upward from kFirstCellZone, and onMouse takes any id from there on
// as a cell, so a new zone has to go before it.
enum ZoneId : int {
  kNameZone,
  kDirectoryZone,
  kOkZone,
  kCancelZone,
  kBarZone,
  kLeftArrowZone,
  kRightArrowZone,
  kFirstCellZone,  // 25 cells follow, column by column
};

constexpr ui::Rect areaOf(const ui::Field& f) { return {f.col, f.row, f.col + f.width - 1, f.row}; }

ui::ZoneSet dialogZones() {
  ui::ZoneSet zones;
  zones.add(kNameZone, areaOf(kNameField))
      .add(kDirectoryZone, areaOf(kDirectoryField))
      .add(kOkZone, ButtonArea(kOkColumn, kButtonRow, button::kOk))
      .add(kCancelZone, ButtonArea(kCancelColumn, kButtonRow, button::kCancel))
      .add(kBarZone, {kBarLeft, kBarRow, kBarRight, kBarRow})
      .add(kLeftArrowZone, {kLeftArrow, kBarRow, kLeftArrow, kBarRow})
      .add(kRightArrowZone, {kRightArrow, kBarRow, kRightArrow, kBarRow});
  for (int column = 0; column < kListColumns; ++column)
    for (int row = 0; row < kListRows; ++row) {
      const int left = kFirstCellColumn + kCellStep * column;
      // Column 2, row 3 gets offset 2 * 5 + 3 = 13; onMouse reverses this with / and %.
      zones.add(kFirstCellZone + column * kListRows + row,
                {left, kListTop + row, left + kCellZoneWidth - 1, kListTop + row});
    }
  return zones;
}

// Rounds up for a not below zero: 8 over 5 gives 12 / 5 = 2.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// The dialog's state: where the input is, the list and the selection.
class FileSelection {
 public:
  FileSelection(const MessageContext& context, platform::FileSystem& files, std::string& directory,
                std::string_view title, std::string_view mask)
      : context_(context), console_(context.console), host_(files), directory_(directory), title_(title) {
    directory_ = cp437::upper(directory_);
    setText(nameText_, EffectiveMask(mask));
  }

  std::string run();

 private:
  enum class Place { Directory, Name, List };
  enum class Outcome { Running, Chosen, Cancelled };

  int count() const { return static_cast<int>(files_.size()); }

  void drawDialog();
  void drawList();
  void drawScrollBar();
  void showDirectory();
  void showName() { ui::showText(console_.screen(), kNameField, text(nameText_)); }

  void readList();
  void enterList();
  void select(int index);
  void scrollIntoView();

  void inDirectoryField();
  void inNameField();
  void inList();
  void onMouse(const ui::Event& event);
  void repeatWhileHeld(int key);
  void press(int col, std::string_view label);
  void ok();
  void cancel();
  bool moveInList(int key);

  const MessageContext& context_;
  ui::Console& console_;
  platform::FileSystem& host_;
  // The caller's own string: upper-casing, typed changes and the added separator reach the caller
  // even when the dialog is cancelled.
  std::string& directory_;
  std::string_view title_;
  TextSlot<kNameWidth + 1> nameText_{};

  std::vector<std::string> files_;
  // Zero-based position in files_. It is 0 after a fresh search too, so an empty selected_, not
  // index_, tells that nothing is chosen.
  int index_ = 0;
  // The list column shown at the left edge, counted in columns of five names.
  int firstColumn_ = 0;
  std::string selected_;

  Place place_ = Place::Directory;
  // Cursor offset for the next edit of a field. The field handlers reset it to 0 after each edit,
  // then set it again when the input goes on or a click placed the cursor.
  int startColumn_ = 0;
  // The dialog's own: what Ins chooses here stays here.
  ui::EditState editing_;
  Outcome outcome_ = Outcome::Running;
};

std::string FileSelection::run() {
  console_.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
  console_.pushZones(dialogZones());
  drawDialog();
  readList();
  drawList();
  while (outcome_ == Outcome::Running) {
    switch (place_) {
      case Place::Directory: inDirectoryField(); break;
      case Place::Name: inNameField(); break;
      case Place::List: inList(); break;
    }
  }
  console_.popZones();
  console_.closeWindow();
  files_.clear();
  if (outcome_ == Outcome::Cancelled) return {};
  return platform::WithSeparator(directory_) + selected_;
}

void FileSelection::drawDialog() {
  ui::Screen& screen = console_.screen();
  screen.write(3, 4, "Dateiname: [            ]"_cp, kDialogColour);
  // The highlighted letters match the Alt keys the handlers take: N for the name field, L for the
  // directory, D for the list.
  screen.setAttr(8, 4, kDialogHotColour);
  showName();
  constexpr int kTitleColumn = 29;
  // 78 - 1 - 29 = 48 characters, so a long title ends at column 76 and leaves a blank before the
  // window's border.
  constexpr auto kTitleWidth = static_cast<std::size_t>(kWindow.right - 1 - kTitleColumn);
  screen.write(kTitleColumn, 4, title_.substr(0, kTitleWidth), kDialogColour);
  ui::drawDivider(screen, 5, kWindow.left, kWindow.right, kFrame, kDialogColour);
  screen.write(3, 7, "LW\\Pfad:"_cp, kDialogColour);
  screen.setAttr(3, 7, kDialogHotColour);
  screen.write(3, 9, "[", kDialogColour);
  screen.write(76, 9, "]", kDialogColour);
  showDirectory();
  ui::drawFrame(screen, kListBox, ui::FrameStyle::Single, kDialogColour);
  screen.write(4, 11, "Dateien:"_cp, kDialogColour);
  screen.setAttr(4, 11, kDialogHotColour);
  ui::drawDivider(screen, 18, kWindow.left, kWindow.right, kFrame, kDialogColour);
  screen.write(kOkColumn, kButtonRow, button::kOkCancel, kDialogColour);
}

void FileSelection::showDirectory() {
  ui::showText(console_.screen(), kDirectoryField, directory_);
}

void FileSelection::drawList() {
  ui::Screen& screen = console_.screen();
  // Clears names and highlight of the previous drawing, since cells past the end of the list are
  // skipped below.
  screen.fill({kListBox.left + 1, kListTop, kListBox.right - 1, kListTop + kListRows - 1}, ' ', kDialogColour);
  for (int column = 0; column < kListColumns; ++column)
    for (int row = 0; row < kListRows; ++row) {
      // The list runs down the columns: with firstColumn_ 2, the cell in column 1, row 3 shows
      // name (2 + 1) * 5 + 3 = 18.
      const int i = (firstColumn_ + column) * kListRows + row;
      if (i >= count()) continue;
      const int col = kFirstCellColumn + kCellStep * column;
      const bool chosen = !selected_.empty() && i == index_;
      const int r = kListTop + row;
      if (chosen) screen.fill({col - 1, r, col + kCellStep - 2, r}, ' ', kDialogHotColour);
      screen.write(col, r, files_[static_cast<std::size_t>(i)], chosen ? kDialogHotColour : kDialogColour);
    }
  drawScrollBar();
}

void FileSelection::drawScrollBar() {
  ui::Screen& screen = console_.screen();
  const ui::Attr bar = console_.colourDisplay() ? kBarColour : kDialogColour;
  for (int col = kBarLeft; col <= kBarRight; ++col) screen.put(col, kBarRow, ui::glyph::kShade, bar);
  screen.put(kLeftArrow, kBarRow, ui::glyph::kArrowLeft, kDialogHotColour);
  screen.put(kRightArrow, kBarRow, ui::glyph::kArrowRight, kDialogHotColour);
  // Drawn last, because it replaces a shaded cell of the bar.
  screen.put(FileListMarkerColumn(index_, count()), kBarRow, ui::glyph::kBlock, kDialogColour);
}

// Lists the files of the directory that match the name field, afresh.
void FileSelection::readList() {
  // A typed mask is used as typed ("AB" finds the file AB); only an empty
  // field lists everything. The caller's mask was checked on opening.
  if (isEmpty(nameText_)) setText(nameText_, kAllFiles);
  showName();
  directory_ = platform::WithSeparator(directory_);
  showDirectory();
  int criticalError = -1;
  // Longer host names are dropped before the cut, so the cut keeps 256 names
  // that can be opened.
  constexpr std::size_t kEveryName = std::numeric_limits<std::size_t>::max();
  std::vector<std::string> found =
      platform::findFiles(host_, directory_, text(nameText_), kEveryName, &criticalError);
  std::erase_if(found, [](const std::string& name) { return !IsShortFileName(name); });
  if (found.size() > static_cast<std::size_t>(kFileListLimit)) found.resize(kFileListLimit);
  files_ = std::move(found);
  index_ = 0;
  firstColumn_ = 0;
  // With no selection, OK leads back to the name field until a name is selected again.
  selected_.clear();
  // The start value -1 means that no error was reported. The list has already been replaced at
  // this point, so the dialog goes on with whatever was found.
  if (criticalError >= 0) {
    context_.errors.record(criticalError);
    TakeCriticalError(context_);
  }
}

void FileSelection::enterList() {
  place_ = Place::List;
  // An empty list can still be entered with Alt+D; the movement keys then do nothing, and Tab or
  // Alt+N and Alt+L lead back out.
  if (count() > 0) select(index_);
}

void FileSelection::scrollIntoView() {
  // Scrolls no further than needed: index 27 is in column 5, so a view starting at column 0 moves
  // to 1 and shows columns 1 to 5.
  const int column = index_ / kListRows;
  if (column < firstColumn_) firstColumn_ = column;
  if (column > firstColumn_ + kListColumns - 1) firstColumn_ = column - (kListColumns - 1);
}

// Selects a name: copied into the name field, its cell highlighted, the
// marker moved.
void FileSelection::select(int index) {
  // Without this check the clamp below would get an upper bound of -1, under its lower bound of 0,
  // which std::clamp does not allow.
  if (count() == 0) return;
  index_ = std::clamp(index, 0, count() - 1);
  scrollIntoView();
  selected_ = files_[static_cast<std::size_t>(index_)];
  setText(nameText_, selected_);
  showName();
  drawList();
}

void FileSelection::inDirectoryField() {
  TextSlot<kDirectoryWidth + 1> typed{};
  setText(typed, directory_);
  int cursor = 0;
  const ui::Event event = ui::editText(console_, kDirectoryField, typed, editing_, startColumn_, &cursor);
  startColumn_ = 0;
  // Taken over before the key is looked at, so the typed text is kept whichever way the field is
  // left, Esc included.
  directory_ = std::string(text(typed));
  if (event.isKey(key::Enter) || event.isKey(key::Tab)) {
    readList();
    drawList();
    // If nothing matches, the input stays in this field so that the path can be corrected.
    if (count() > 0) enterList();
  } else if (event.isKey(key::alt('D'))) {
    enterList();
  } else if (event.isKey(key::alt('N'))) {
    place_ = Place::Name;
  } else if (event.isKey(key::Esc) || event.isKey(key::CtrlC)) {
    cancel();
  } else if (event.type == ui::Event::Type::Zone) {
    onMouse(event);
  } else {
    startColumn_ = cursor;  // a key the field does not take, a click beside the zones: the input goes on
  }
}

void FileSelection::inNameField() {
  int cursor = 0;
  const ui::Event event = ui::editText(console_, kNameField, nameText_, editing_, startColumn_, &cursor);
  startColumn_ = 0;
  if (event.isKey(key::Enter)) {
    // The field's text is the mask here. After a selection it holds that full name, so Enter
    // narrows the list to that file.
    readList();
    drawList();
    if (count() > 0) enterList();
  } else if (event.isKey(key::Tab) || event.isKey(key::alt('L'))) {
    place_ = Place::Directory;
  } else if (event.isKey(key::alt('D'))) {
    // Goes to the list as it was last read: a mask typed without Enter is not applied, and
    // selecting a name overwrites it.
    enterList();
  } else if (event.isKey(key::Esc) || event.isKey(key::CtrlC)) {
    cancel();
  } else if (event.type == ui::Event::Type::Zone) {
    onMouse(event);
  } else {
    startColumn_ = cursor;  // a key the field does not take, a click beside the zones: the input goes on
  }
}

// Moves the selection by one of the list keys; false for any other key.
bool FileSelection::moveInList(int key) {
  const int n = count();
  if (key == key::Home || key == key::alt('D')) {
    firstColumn_ = 0;
    select(0);
  } else if (key == key::End) {
    // Fills the last page: for 33 names, ceilDiv(8, 5) = 2 shows columns 2 to 6, with index 32 in
    // column 6. select then finds the name in view and does not scroll.
    if (n > kVisibleNames) firstColumn_ = ceilDiv(n - kVisibleNames, kListRows);
    select(n - 1);
  } else if (key == key::Down) {
    if (index_ + 1 < n) select(index_ + 1);
  } else if (key == key::Up) {
    if (index_ > 0) select(index_ - 1);
  } else if (key == key::Right) {
    // A list column holds five names, so Right and Left jump by five, and stay put when the target
    // would lie outside the list.
    if (index_ + kListRows < n) select(index_ + kListRows);
  } else if (key == key::Left) {
    if (index_ - kListRows >= 0) select(index_ - kListRows);
  } else {
    return false;
  }
  return true;
}

void FileSelection::inList() {
  console_.hideCursor();
  const ui::Event event = console_.nextEvent();
  if (event.type != ui::Event::Type::Key) return onMouse(event);
  // Comes first, so Alt+D, which enters the list from a field, acts as Home here.
  if (moveInList(event.key)) return;
  if (event.isKey(key::Tab) || event.isKey(key::alt('N'))) {
    place_ = Place::Name;
  } else if (event.isKey(key::alt('L'))) {
    place_ = Place::Directory;
  } else if (event.isKey(key::Enter)) {
    ok();
  } else if (event.isKey(key::Esc) || event.isKey(key::CtrlC)) {
    cancel();
  }
}

void FileSelection::repeatWhileHeld(int key) {
  // Moves at least once, so a short click counts even when the button is already up by the time it
  // is checked.
  do {
    moveInList(key);
    console_.pause(kRepeatMs);
  } while (console_.buttonHeld());
}

void FileSelection::press(int col, std::string_view label) {
  ShowPressedButton(console_, col, kButtonRow, label, kDialogHotColour);
  console_.write(col, kButtonRow, label, kDialogColour);
}

void FileSelection::onMouse(const ui::Event& event) {
  if (event.type != ui::Event::Type::Zone) return;
  const int zone = event.zone;
  if (zone == kNameZone || zone == kDirectoryZone) {
    place_ = zone == kNameZone ? Place::Name : Place::Directory;
    // Puts the cursor under the click: column 18 in the name field gives 18 - 15 = 3.
    startColumn_ = event.col - (zone == kNameZone ? kNameField.col : kDirectoryField.col);
  } else if (zone == kOkZone) {
    press(kOkColumn, button::kOk);
    ok();
  } else if (zone == kCancelZone) {
    press(kCancelColumn, button::kCancel);
    cancel();
  } else if (zone == kLeftArrowZone || zone == kRightArrowZone) {
    // With the input in the list the arrows step by one name while the button is held; from a
    // field a click just enters the list at its first name.
    if (place_ == Place::List) return repeatWhileHeld(zone == kLeftArrowZone ? key::Up : key::Down);
    index_ = 0;
    enterList();
  } else if (zone == kBarZone) {
    if (count() == 0) return;
    place_ = Place::List;
    if (event.col == kBarLeft) {
      moveInList(key::Home);
    } else if (event.col == kBarRight) {
      moveInList(key::End);
    } else {
      // Proportional over the bar with its two arrows, 72 columns.
      select((event.col - kLeftArrow) * count() / (kRightArrow - kLeftArrow + 1));
    }
  } else if (zone >= kFirstCellZone) {
    const int cell = zone - kFirstCellZone;
    // Cell 13 is column 2, row 3; with firstColumn_ 1 it stands for index (1 + 2) * 5 + 3 = 18.
    const int index = (firstColumn_ + cell / kListRows) * kListRows + cell % kListRows;
    // A click on a blank cell leaves both the selection and the input place as they are.
    if (index >= count()) return;
    place_ = Place::List;
    select(index);
  }
}

// OK: the selected name, if it still exists; else back to a field.
void FileSelection::ok() {
  if (selected_.empty()) {
    place_ = Place::Name;
    return;
  }
  // Joins the directory as it stands now with a name from the last search. If the directory was
  // edited since without Enter, the file may be missing there, and the input returns to the
  // directory field.
  if (platform::fileExists(host_, platform::WithSeparator(directory_) + selected_)) {
    outcome_ = Outcome::Chosen;
    return;
  }
  place_ = Place::Directory;
}

void FileSelection::cancel() {
  selected_.clear();
  outcome_ = Outcome::Cancelled;
}

}  // namespace

std::string_view EffectiveMask(std::string_view mask) {
  mask = mask.substr(0, mask.find('\0'));
  // "*.ZRK" is kept, while "AB", with fewer than three characters, and masks over 12 become "*.*".
  return mask.size() < 3 || mask.size() > kNameWidth ? kAllFiles : mask;
}

// Index 10 of 21 gives 70 * 10 / 20 = 35, hence column 40. The last index gives 70, which the cap
// of 69 keeps on column 74, left of the arrow. One name or none puts the marker at the left end
// and avoids dividing by zero.
int FileListMarkerColumn(int index, int count) {
  if (count <= 1) return kBarLeft;
  const int span = kBarRight - kBarLeft + 1;  // 70
  const long long d = static_cast<long long>(span) * std::max(index, 0) / (count - 1);
  return kBarLeft + static_cast<int>(std::min<long long>(d, span - 1));
}

// Accepts "LAUF.ZRK" and "LAUF"; refuses ".ZRK" for its empty base and "A.B.C" for its second dot.
bool IsShortFileName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  return !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
         extension.find('.') == std::string_view::npos;
}

std::string FileDialog(const MessageContext& context, platform::FileSystem& files, std::string& directory,
                       std::string_view title, std::string_view mask) {
  return FileSelection(context, files, directory, title, mask).run();
}

std::string FileDialog(Program& program, std::string_view title, std::string_view mask) {
  // The store's working directory is passed by reference, so a directory chosen here becomes the
  // one SaveEventFile writes to.
  return FileDialog(program.messages(), program.host.files, program.store.workingDirectory, title, mask);
}

}  // namespace zrk
