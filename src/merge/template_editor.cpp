/*
 * Runs the full-screen editor for the merge template. Ten rows form a window onto the template's
 * lines; they are bound straight to the template's storage, so typing changes it without a copying
 * step. The current line, its row and the cursor column describe the position, and nearly every
 * command ends by moving there or by putting the focus back. Commands arrive as keys, buttons or
 * mouse zones and lead to the same methods. The template is saved before another slot is loaded
 * and before the editor closes, except on a confirmed emergency exit.
 */
#include "merge/template_editor.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "app/dialog_kit.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/merge_template.h"
#include "merge/merge_print.h"
#include "merge/template_file.h"
#include "printing/printing.h"
#include "ui/glyphs.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr int kViewRows = 10;
constexpr int kFirstViewRow = 9;
constexpr int kLineColumn = 2;
constexpr int kBarColumn = 78;
constexpr int kBarTop = 10;
constexpr int kBarRows = 8;
constexpr int kCounterColumn = 73;
constexpr int kCounterRow = 5;
constexpr int kSlotStripColumn = 36;
constexpr int kSlotStripRow = 5;
constexpr int kHighSlotColumn = 61;
constexpr int kPageFeedColumn = 62;
constexpr int kSettingsRow = 7;
// A placeholder must end within the line's first 75 characters.
constexpr int kPlaceholderEnd = 75;
constexpr int kBeepFrequency = 150;
constexpr int kBeepMs = 75;
constexpr int kMaxStartPlace = 900;

// The ten line rows take the ids 0..9, so the settings start at 10. A row's id is its number in
// the window less one, and kFields has to list its entries in this order.
enum FieldId : int { kStartPlaceField = kViewRows, kCriterionField, kCountField, kFieldCount };

constexpr dialog::FieldSpec lineField(int row) {
  return {{kLineColumn, kFirstViewRow + row, kTemplateLineWidth, kDialogColour, ui::InputKind::Text},
          0,
          dialog::EditMode::Insert};
}

constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {{
    lineField(0), lineField(1), lineField(2), lineField(3), lineField(4),
    lineField(5), lineField(6), lineField(7), lineField(8), lineField(9),
    {{20, kSettingsRow, 3, kDialogColour, ui::InputKind::Digits}, key::alt('P'), dialog::EditMode::Overwrite},
    {{38, kSettingsRow, 4, kDialogColour, ui::InputKind::Text}, key::alt('K'), dialog::EditMode::Insert},
    {{75, kSettingsRow, 2, kDialogColour, ui::InputKind::Digits}, key::alt('A'), dialog::EditMode::Overwrite},
}};

constexpr std::array<dialog::Text, 4> kTexts = {{
    {2, 4, "«ANREDE» «VORNAME» «NAME» «STRASSE» «ORT» «LAND» «KLASSE» «KLPLATZ» «VEREIN»"_cp},
    {2, 5, "«KRIT» «ZEIT» «PLATZ» «STNR»                                    Zeile:      "_cp},
    {2, kSettingsRow, "Drucke ab Platz: [   ]; Kriterium: [    ]; Seitenvorschub: [ ]; Anzahl: [  ]"_cp},
    {2, 20, "   < Zeile loeschen >   < Drucken >   < Neu >   < Sequenz >   < Abbruch >   "_cp},
}};
// The key letters of the settings and of the buttons.
constexpr std::array<ui::Point, 8> kHotLetters = {{
    {12, kSettingsRow}, {26, kSettingsRow}, {45, kSettingsRow}, {66, kSettingsRow},
    {14, 20}, {28, 20}, {42, 20}, {54, 20},
}};
constexpr std::array<int, 3> kDividers = {6, 8, 19};

enum ButtonId : int { kDeleteLine, kPrint, kNew, kSequence };
// The number at the end of an Own button is the id that Editor::button receives.
constexpr std::array<dialog::Button, 5> kButtons = {{
    {5, 20, "< Zeile loeschen >", dialog::Role::Own, kDeleteLine},
    {26, 20, "< Drucken >", dialog::Role::Own, kPrint},
    {40, 20, "< Neu >", dialog::Role::Own, kNew},
    {50, 20, "< Sequenz >", dialog::Role::Own, kSequence},
    {64, 20, "< Abbruch >", dialog::Role::Cancel, 0},
}};

constexpr dialog::Layout kLayout{.window = {1, 3, 78, 21},
                                 .frame = ui::FrameStyle::Single,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .buttons = kButtons,
                                 .shadow = false};

// A placeholder key: its name, the key and where it stands on rows 4 and 5.
struct Placeholder {
  std::string_view name;
  int key;
  int col, row;  // the «
  int hotColumn;
};
// hotColumn points at the letter in the name that goes with the key: for VORNAME 18 - 11 - 1 = 6,
// the E of Strg_E. The name also has to be one the printing knows, as it is written into the line
// unchanged.
constexpr std::array<Placeholder, 13> kPlaceholders = {{
    {"ANREDE", key::ctrl('A'), 2, 4, 3},   {"VORNAME", key::ctrl('E'), 11, 4, 18},
    {"NAME", key::ctrl('N'), 21, 4, 22},   {"STRASSE", key::ctrl('S'), 28, 4, 29},
    {"ORT", key::ctrl('O'), 38, 4, 39},    {"LAND", key::ctrl('D'), 44, 4, 48},
    {"KLASSE", key::ctrl('K'), 51, 4, 52}, {"KLPLATZ", key::ctrl('L'), 60, 4, 62},
    {"VEREIN", key::ctrl('V'), 70, 4, 71}, {"KRIT", key::ctrl('R'), 2, 5, 4},
    {"ZEIT", key::ctrl('Z'), 9, 5, 10},    {"PLATZ", key::ctrl('P'), 16, 5, 17},
    {"STNR", key::ctrl('T'), 24, 5, 26},
}};

// The editor's own zones.
constexpr int kPlaceholderZones = dialog::kOwnZones;           // + placeholder
// The offsets leave gaps so that the groups stay apart: the 13 placeholders take 0..12, the slots
// 20..25. A longer placeholder table has to stay below 20.
constexpr int kSlotZones = dialog::kOwnZones + 20;             // + slot 0..5
constexpr int kPageFeedZone = dialog::kOwnZones + 30;
constexpr int kUpArrowZone = dialog::kOwnZones + 31;
constexpr int kDownArrowZone = dialog::kOwnZones + 32;
constexpr int kBarZones = dialog::kOwnZones + 40;              // + bar row 0..7

ui::ZoneSet editorZones() {
  ui::ZoneSet zones;
  for (std::size_t p = 0; p < kPlaceholders.size(); ++p) {
    const Placeholder& h = kPlaceholders[p];
    // The width counts the two marks « and » along with the name.
    const int width = static_cast<int>(h.name.size()) + 2;
    zones.add(kPlaceholderZones + static_cast<int>(p), {h.col, h.row, h.col + width - 1, h.row});
  }
  for (int s = 0; s < 6; ++s) {
    // Each slot takes four columns of the strip, a blank on either side of its name, so the zones
    // adjoin: 36..39, 40..43 and so on.
    const int col = kSlotStripColumn + 4 * s;
    zones.add(kSlotZones + s, {col, kSlotStripRow, col + 3, kSlotStripRow});
  }
  zones.add(kPageFeedZone, {61, kSettingsRow, 63, kSettingsRow});
  zones.add(kUpArrowZone, {kBarColumn, kFirstViewRow, kBarColumn, kFirstViewRow});
  zones.add(kDownArrowZone, {kBarColumn, kFirstViewRow + kViewRows - 1, kBarColumn, kFirstViewRow + kViewRows - 1});
  for (int r = 0; r < kBarRows; ++r) zones.add(kBarZones + r, {kBarColumn, kBarTop + r, kBarColumn, kBarTop + r});
  return zones;
}

bool isLineField(int f) { return f >= 0 && f < kViewRows; }

// The dialog's rules for the editor. It works directly on the program's template, not on a copy.
// Between commands row_ is not greater than current_, so the first line shown is 1 or above, and
// current_ lies within the content lines.
class Editor : public dialog::Rules {
 public:
  explicit Editor(Program& program) : program_(program), t_(program.merge.tmpl) {}

  void run() {
    // A start place or count that was never set would give a run nothing to work with; both begin
    // at 1. switchSlot does the same for a template it loads.
    if (t_.startPlace <= 0) t_.startPlace = 1;
    if (t_.count == 0) t_.count = 1;
    dialog::Dialog d(program_.console, kLayout, editorZones());
    // The helpers reach the dialog through d_, so it is set before the fields are bound and
    // cleared before the local dialog goes.
    d_ = &d;
    bindAll();
    d.open();
    redraw();
    focusLine();
    d.run(*this);
    d_ = nullptr;
  }

  void beforeEdit(dialog::Dialog& d) override {
    const int f = d.focus();
    if (!isLineField(f)) return;
    // A click on a row below the last content line (or on the end marker)
    // leaves the current line where it is.
    if (top() + f > t_.contentLines()) {
      focusLine();
      return;
    }
    if (f != row_ - 1) {
      current_ = top() + f;
      row_ = f + 1;
      showPosition();
    }
  }

  bool refuseLeaving(dialog::Dialog& d, int field, const ui::Event&, dialog::Exit) override {
    // The cursor column is kept here because commands such as writing a placeholder run after the
    // field was left. Leaving is not refused in either case; values out of range are corrected
    // instead.
    if (isLineField(field)) column_ = d.cursorColumn();
    else leaveSetting(field);
    return false;
  }

  // ENTER: a new line after the current one; in a setting, back to the line.
  bool confirm(dialog::Dialog& d) override {
    if (!isLineField(d.focus())) {
      focusLine();
      return false;
    }
    // insertLine needs room for the end marker to move down, hence the test. A full template just
    // keeps the cursor where it was.
    if (t_.lineCount < kTemplateMaxLines) {
      insertLine(current_ + 1);
      moveTo(current_ + 1, std::min(row_ + 1, kViewRows), 0);
    } else {
      focusLine();
    }
    return false;
  }

  bool cancel(dialog::Dialog& d) override {
    // From a setting, cancelling only leads back to the text; a second one from there closes the
    // editor.
    if (!isLineField(d.focus())) {
      focusLine();
      return false;
    }
    if (d.event().isKey(key::CtrlC)) {
      if (AskYesNo(program_.messages(), ask::EmergencyExit)) return true;
      focusLine();
      return false;
    }
    // The editor closes only when the template was written; otherwise it stays open with the text
    // intact.
    if (SaveMergeTemplate(program_)) return true;
    focusLine();
    return false;
  }

  void button(dialog::Dialog&, int id) override {
    switch (id) {
      case kDeleteLine: deleteLine(); break;
      case kPrint: printRun(); break;
      case kNew: clearTemplate(); break;
      case kSequence: insertSequence(); break;
      default: break;
    }
  }

  void other(dialog::Dialog&, const ui::Event& e) override {
    // An event that neither handler takes still puts the cursor back into the line.
    if (handleKey(e) || handleZone(e)) return;
    focusLine();
  }

 private:
  int top() const { return current_ - row_ + 1; }

  void beep() {
    if (program_.settings.beepOn) program_.console.tone(kBeepFrequency, kBeepMs);
  }

  void focusLine() { d_->focusField(row_ - 1, column_); }

  // Sets the position and shows it. Callers may pass a line or row out of range, as both are
  // clamped here. The line count has to be up to date before the call, since it bounds the line.
  void moveTo(int line, int row, int column) {
    current_ = std::clamp(line, 1, t_.contentLines());
    row_ = std::clamp(row, 1, std::min(kViewRows, current_));
    column_ = column;
    showView();
    focusLine();
  }

  bool handleKey(const ui::Event& e) {
    if (e.type != ui::Event::Type::Key) return false;
    const int k = e.key;
    for (const Placeholder& h : kPlaceholders)
      if (k == h.key) {
        writePlaceholder(h.name);
        return true;
      }
    // The keys reach slots 1 to 10, while the strip offers only the first six to the mouse.
    for (int n = 1; n <= 10; ++n)
      if (k == key::F(n)) {
        switchSlot(n);
        return true;
      }
    switch (k) {
      case key::CtrlQ:
      case key::alt('Q'): insertSequence(); return true;
      case key::alt('E'): insertHere(); return true;
      case key::alt('O'): deleteLine(); return true;
      case key::alt('S'): togglePageFeed(); return true;
      case key::alt('D'): printRun(); return true;
      case key::alt('N'): clearTemplate(); return true;
      case key::Up: lineUp(); return true;
      case key::Down: lineDown(); return true;
      case key::PgUp: moveTo(current_ - kViewRows, row_, column_); return true;
      case key::PgDn: moveTo(current_ + kViewRows, row_, column_); return true;
      case key::CtrlHome: moveTo(1, 1, 0); return true;
      case key::CtrlEnd:
        if (t_.contentLines() > 8) moveTo(t_.contentLines(), kViewRows, 0);
        else focusLine();
        return true;
      default: return false;
    }
  }

  bool handleZone(const ui::Event& e) {
    if (e.type != ui::Event::Type::Zone) return false;
    const int z = e.zone;
    // Waits before the zone is acted on, so that a question or dialog opened by it does not start
    // with the button still held.
    program_.console.waitForRelease();
    if (z >= kPlaceholderZones && z < kPlaceholderZones + static_cast<int>(kPlaceholders.size())) {
      writePlaceholder(kPlaceholders[static_cast<std::size_t>(z - kPlaceholderZones)].name);
    } else if (z >= kSlotZones && z < kSlotZones + 6) {
      switchSlot(z - kSlotZones + 1);
    } else if (z == kPageFeedZone) {
      togglePageFeed();
    } else if (z == kUpArrowZone) {
      lineUp();
    } else if (z == kDownArrowZone) {
      lineDown();
    } else if (z >= kBarZones && z < kBarZones + kBarRows) {
      const int content = t_.contentLines();
      // The eight bar rows are spread over the text: with 20 lines, bar row 3 gives 3 * 20 / 8 + 1
      // = 8. The clamp keeps the result within the content lines.
      const int line = std::clamp((z - kBarZones) * content / kBarRows + 1, 1, content);
      moveTo(line, std::min(row_, line), 0);
    } else {
      return false;
    }
    return true;
  }

  void lineUp() {
    // At the top row, row_ - 1 is 0 and is clamped back to 1, so the view scrolls by one line
    // instead of the cursor moving up.
    if (current_ > 1) moveTo(current_ - 1, row_ - 1, column_);
    else focusLine();
  }
  void lineDown() {
    if (current_ < t_.contentLines()) moveTo(current_ + 1, row_ + 1, column_);
    else focusLine();
  }

  // Writes «name» over the line from the cursor on; refused with a beep when
  // it would not end within the line's first 75 characters.
  void writePlaceholder(std::string_view name) {
    std::string placeholder(1, kPlaceholderOpen);
    placeholder.append(name);
    placeholder.push_back(kPlaceholderClose);
    // Marks included, «VORNAME» is 9 long, so column 66 is the last where it fits: 66 + 9 = 75.
    const int end = column_ + static_cast<int>(placeholder.size());
    if (end > kPlaceholderEnd) {
      beep();
      focusLine();
      return;
    }
    TemplateLine& line = t_.line(current_);
    std::string updated(text(line));
    // With the cursor behind the end of the text, blanks fill the gap so that the placeholder
    // lands in its column.
    if (static_cast<int>(updated.size()) < column_) updated.resize(static_cast<std::size_t>(column_), ' ');
    // Overwrites as far as there is text and extends the line beyond that. In "Hallo Welt" at
    // column 6, «NAME» replaces the four letters of Welt and the line grows from 10 to 12
    // characters.
    updated.replace(static_cast<std::size_t>(column_), std::min(placeholder.size(), updated.size() - column_),
                    placeholder);
    setText(line, updated);
    column_ = end;
    d_->showField(row_ - 1);
    focusLine();
  }

  void insertSequence() {
    const int command = PrinterSetupDialog(program_);
    // The chosen command's name goes into the line as a placeholder, which printing later sends to
    // the printer. No choice, or a command without a name, leaves the line as it is.
    if (command > 0) {
      const std::string_view name = text(program_.printing.profile.command(command).name);
      if (!name.empty()) {
        writePlaceholder(name);
        return;
      }
    }
    focusLine();
  }

  // Lines `at` .. the end marker move down one; `at` becomes empty.
  void insertLine(int at) {
    // Runs from the end marker upwards, so each line is copied before it is overwritten. The
    // caller makes sure that one more line fits.
    for (int i = t_.lineCount; i >= at; --i) t_.line(i + 1) = t_.line(i);
    t_.line(at).fill('\0');
    ++t_.lineCount;
  }

  void insertHere() {
    if (t_.lineCount >= kTemplateMaxLines) {
      beep();
      focusLine();
      return;
    }
    // The new line takes the current number and pushes the old one down, so the cursor stays at
    // the same line and row, at column 0.
    insertLine(current_);
    moveTo(current_, row_, 0);
  }

  void deleteLine() {
    const int content = t_.contentLines();
    if (current_ == content && row_ == 1) {
      beep();
      focusLine();
      return;
    }
    for (int i = current_; i < t_.lineCount; ++i) t_.line(i) = t_.line(i + 1);
    // After the shift the end marker stands twice; the lower one is emptied before the count
    // drops.
    t_.line(t_.lineCount).fill('\0');
    --t_.lineCount;
    // When the last line was deleted, the cursor goes up one line and one row, so the view stays
    // put. Otherwise the next line has moved up into the cursor's row.
    if (current_ > t_.contentLines()) moveTo(current_ - 1, row_ - 1, column_);
    else moveTo(current_, row_, column_);
  }

  void togglePageFeed() {
    t_.pageFeed = t_.pageFeed == 1 ? 0 : 1;
    showSettings();
    focusLine();
  }

  void printRun() {
    MergeRun(program_);
    // The run has moved the start place on, so the settings are read from the template again.
    showSettings();
    focusLine();
  }

  void clearTemplate() {
    if (AskYesNo(program_.messages(), ask::DeleteTemplate)) {
      ClearMergeTemplate(t_);
      // Set apart from the clearing, so that a new template starts without a page feed.
      t_.pageFeed = 0;
      redraw();
      moveTo(1, 1, 0);
      return;
    }
    focusLine();
  }

  // Saves the current slot; only then the other one's file is loaded. A
  // file that cannot be read keeps the slot and the template as they were.
  void switchSlot(int n) {
    if (!SaveMergeTemplate(program_)) {
      focusLine();
      return;
    }
    // Copied while the name is still the old slot's, so that restoring it brings back the name and
    // the text together. The assignment writes into the same object, and the fields' bindings stay
    // valid.
    const MergeTemplate before = t_;
    std::string slot(1, 'F');
    setText(t_.slotName, slot.append(std::to_string(n)));
    ClearMergeTemplate(t_);
    if (LoadMergeTemplate(program_) == TemplateLoad::Failed) t_ = before;
    if (t_.startPlace <= 0) t_.startPlace = 1;
    if (t_.count == 0) t_.count = 1;
    redraw();
    moveTo(1, 1, 0);
  }

  // Limits the number just typed and writes it to the template. Both numbers are written whichever
  // field was left; the untouched one still has the template's value.
  void leaveSetting(int field) {
    switch (field) {
      case kStartPlaceField: startPlace_ = std::clamp(startPlace_, 1, kMaxStartPlace); break;
      case kCountField: count_ = std::clamp(count_, 1, kTemplateMaxCount); break;
      default: break;
    }
    t_.startPlace = static_cast<std::int16_t>(startPlace_);
    t_.count = static_cast<std::uint8_t>(count_);
    showSettings();
  }

  void bindAll() {
    for (int f = 0; f < kViewRows; ++f) bindRow(f);
    // The template keeps these numbers in narrower types, so the fields edit int copies that
    // leaveSetting writes back. The criterion is bound directly and needs no such step.
    startPlace_ = t_.startPlace;
    count_ = t_.count;
    d_->bind(kStartPlaceField, startPlace_);
    d_->bind(kCriterionField, std::span<char>(t_.criterion.data(), t_.criterion.size()));
    d_->bind(kCountField, count_);
  }

  // A row beyond the end marker shows (and holds) nothing.
  void bindRow(int f) {
    const int line = top() + f;
    // Each row beyond the marker has its own empty line to bind to, so it does not refer to
    // storage outside the lines in use. It is emptied at every binding, and nothing in it reaches
    // the template.
    TemplateLine& slot = line <= t_.lineCount ? t_.line(line) : blank_[static_cast<std::size_t>(f)];
    if (line > t_.lineCount) slot.fill('\0');
    d_->bind(f, std::span<char>(slot.data(), slot.size()));
  }

  void redraw() {
    showSlotStrip();
    showSettings();
    showView();
    drawHotPlaceholders();
  }

  void showView() {
    for (int f = 0; f < kViewRows; ++f) {
      // A row stands for a different line after scrolling, inserting or deleting, so it is bound
      // anew before it is shown.
      bindRow(f);
      d_->showField(f);
    }
    showPosition();
  }

  void showSettings() {
    // The copies are refreshed first, as the fields show them and not the template's own values.
    startPlace_ = t_.startPlace;
    count_ = t_.count;
    d_->showField(kStartPlaceField);
    d_->showField(kCriterionField);
    d_->showField(kCountField);
    d_->screen().write(kPageFeedColumn, kSettingsRow, t_.pageFeed == 1 ? "X" : " ", kDialogColour);
  }

  ui::Attr highlight() const { return program_.colourDisplay() ? 15 : kDialogColour; }

  void drawHotPlaceholders() {
    ui::Screen& screen = d_->screen();
    for (const Placeholder& h : kPlaceholders) {
      // The letter's index in the name; the extra 1 is for the « in front of it.
      const std::size_t at = static_cast<std::size_t>(h.hotColumn - h.col - 1);
      screen.put(h.hotColumn, h.row, static_cast<std::uint8_t>(h.name[at]), highlight());
    }
  }

  void showSlotStrip() {
    ui::Screen& screen = d_->screen();
    screen.write(kSlotStripColumn, kSlotStripRow, " F1  F2  F3  F4  F5  F6 ", kDialogHotColour);
    const std::string_view slot = text(t_.slotName);
    const int n = slot.size() >= 2 ? std::atoi(std::string(slot.substr(1)).c_str()) : 1;
    // Wiped each time, so that going from F10 to F2 leaves no old name behind. Slots above 6 have
    // no place in the strip and are shown here.
    screen.write(kHighSlotColumn, kSlotStripRow, "   ", kDialogColour);
    if (n >= 1 && n <= 6) {
      std::string shown(1, ' ');
      shown.append(slot).push_back(' ');
      screen.write(kSlotStripColumn + 4 * (n - 1), kSlotStripRow, shown, kDialogColour);
    } else {
      screen.write(kHighSlotColumn, kSlotStripRow, slot, kDialogColour);
    }
  }

  // The line counter ("3•12") and the scroll bar.
  void showPosition() {
    ui::Screen& screen = d_->screen();
    const int content = t_.contentLines();
    std::string counter = std::to_string(current_);
    counter.push_back('\a');
    counter.append(std::to_string(content));
    // Filled up to five characters, so that a shorter counter covers what a longer one left.
    counter.resize(5, ' ');
    screen.write(kCounterColumn, kCounterRow, counter, kDialogColour);
    screen.put(kBarColumn, kFirstViewRow, ui::glyph::kArrowUp, kDialogColour);
    screen.put(kBarColumn, kFirstViewRow + kViewRows - 1, ui::glyph::kArrowDown, kDialogColour);
    for (int r = 0; r < kBarRows; ++r) screen.put(kBarColumn, kBarTop + r, ui::glyph::kShade, highlight());
    const int thumb = current_ == 1 ? kBarTop : std::min(kBarTop + kBarRows * current_ / content, kBarTop + kBarRows - 1);
    screen.put(kBarColumn, thumb, ui::glyph::kBlock, highlight());
  }

  Program& program_;
  MergeTemplate& t_;
  // Set only while run() is active; it points to a local of that method.
  dialog::Dialog* d_ = nullptr;
  int current_ = 1;  // the line edited, 1 .. content lines
  int row_ = 1;      // its row in the window, 1 .. 10
  int column_ = 0;   // the cursor within it
  int startPlace_ = 1;
  int count_ = 1;
  // What the rows below the end marker are bound to, one for each row of the window.
  std::array<TemplateLine, kViewRows> blank_{};
};

}  // namespace

void TemplateEditor(Program& program) {
  Editor editor(program);
  editor.run();
}

}  // namespace zrk
