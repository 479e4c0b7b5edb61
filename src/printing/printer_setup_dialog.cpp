#include "printing/printing.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "app/dialog_kit.h"
#include "app/messages.h"
#include "app/slot_scroll.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/printer_profile.h"
#include "printing/command_table_print.h"
#include "ui/glyphs.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr int kFirstCommand = 1;
constexpr int kLastCommand = kPrinterCommands;
constexpr int kPageCommands = 10;

constexpr ui::Rect kWindow{13, 5, 65, 15};
constexpr int kNameRow = 7;
constexpr int kCommandRow = 10;
constexpr int kBytesRow = 12;
constexpr int kButtonRow = 14;
constexpr int kNumberColumn = 16;
constexpr int kNumberWidth = 4;  // "40." and a blank before "Befehl"

// The printer's name, the current command's name and its bytes 1..8.
enum FieldId : int { kName, kCommand, kFirstByte, kFieldCount = kFirstByte + kPrinterCommandBytes };
constexpr dialog::FieldSpec byteField(int i) {
  return {{17 + 6 * (i - 1), kBytesRow, 3, kDialogColour, ui::InputKind::Digits}};
}
constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {
    dialog::FieldSpec{{26, kNameRow, static_cast<int>(kPrinterNameWidth), kDialogColour, ui::InputKind::Text},
                      key::alt('R')},
    dialog::FieldSpec{{29, kCommandRow, static_cast<int>(kCommandNameWidth), kDialogColour, ui::InputKind::Text},
                      key::alt('B')},
    byteField(1), byteField(2), byteField(3), byteField(4), byteField(5), byteField(6), byteField(7), byteField(8),
};
constexpr std::array<dialog::Text, 3> kTexts = {{
    {16, kNameRow, "Drucker: [                                    ]"},
    {20, kCommandRow, "Befehl: [          ]"},
    {16, kBytesRow, "[   ] [   ] [   ] [   ] [   ] [   ] [   ] [   ]"},
}};
// "r" of Drucker (Alt_R), "B" of Befehl (Alt_B), "S" of Senden (Alt_S).
constexpr std::array<ui::Point, 3> kHotLetters = {{{17, kNameRow}, {20, kCommandRow}, {29, kButtonRow}}};
constexpr std::array<int, 1> kDividers = {13};
enum ButtonId : int { kTabButton, kSendButton };
constexpr std::array<dialog::Button, 4> kButtons = {{
    {17, kButtonRow, "< Tab >", dialog::Role::Own, kTabButton},
    {27, kButtonRow, "< Senden >", dialog::Role::Own, kSendButton},
    {40, kButtonRow, button::kOk, dialog::Role::Ok, 0},
    {51, kButtonRow, button::kCancel, dialog::Role::Cancel, 0},
}};
constexpr dialog::Layout kLayout{.window = kWindow,
                                 .frame = ui::FrameStyle::DoubleVertical,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .buttons = kButtons};

// The scroll bar in the right frame column.
constexpr int kBarColumn = kWindow.right;
constexpr int kUpArrowRow = 6;
constexpr int kDownArrowRow = 12;
constexpr int kBarTop = 7;
constexpr int kBarBottom = 11;
constexpr ui::Attr kBarColour = 15;
constexpr ui::Attr kMonoBarColour = 112;
constexpr int kCommandsPerBarRow = 8;
// The command a click on each bar row jumps to.
constexpr std::array<int, kBarBottom - kBarTop + 1> kBarJumps = {1, 10, 20, 30, 40};

// The top row sends the current command, the bottom row prints the table.
enum OwnZone : int { kUpZone = dialog::kOwnZones, kDownZone, kBarZone, kTopRowZone, kBottomRowZone };

ui::ZoneSet ownZones() {
  ui::ZoneSet zones;
  zones.add(kUpZone, {kBarColumn, kUpArrowRow, kBarColumn, kUpArrowRow})
      .add(kDownZone, {kBarColumn, kDownArrowRow, kBarColumn, kDownArrowRow})
      .add(kBarZone, {kBarColumn, kBarTop, kBarColumn, kBarBottom})
      .add(kTopRowZone, {0, 0, ui::kColumns - 1, 0})
      .add(kBottomRowZone, {0, ui::kRows - 1, ui::kColumns - 1, ui::kRows - 1});
  return zones;
}

int thumbRow(int command) { return kBarTop + (command - 1) / kCommandsPerBarRow; }

bool isSendKey(int key) { return key == key::alt('S') || (key >= key::F(1) && key <= key::F(10)); }

// TAB: printer name to command name to byte 1 ... byte 8 to command name.
int nextField(int f) { return f == kName || f == kFieldCount - 1 ? kCommand : f + 1; }

class Setup : public dialog::Rules {
 public:
  explicit Setup(Program& program)
      : program_(program),
        profile_(program.printing.profile),
        current_(std::clamp(program.printing.setupCommand, kFirstCommand, kLastCommand)) {}

  int run() {
    dialog::Dialog d(program_.console, kLayout, ownZones());
    d.bind(kName, profile_.printerName);
    for (int f = kFirstByte; f < kFieldCount; ++f) d.bind(f, byteSlot(f));
    d.open();
    d.screen().put(kBarColumn, kUpArrowRow, ui::glyph::kArrowUp, kDialogColour);
    d.screen().put(kBarColumn, kDownArrowRow, ui::glyph::kArrowDown, kDialogColour);
    showCommand(d);
    d.focusField(kCommand);
    d.run(*this);
    program_.printing.setupCommand = current_;
    return result_;
  }

 private:
  PrinterCommand& command() { return profile_.command(current_); }
  TextSlot<4>& byteSlot(int f) { return bytes_[static_cast<std::size_t>(f - kFirstByte)]; }
  void loadByte(int f) { setText(byteSlot(f), std::to_string(command().bytes[static_cast<std::size_t>(f - kFirstByte)])); }

  // Rows 10 and 12 and the thumb, for the current command.
  void showCommand(dialog::Dialog& d) {
    ui::Screen& screen = d.screen();
    std::string number = std::to_string(current_) + ".";
    number.resize(kNumberWidth, ' ');
    screen.write(kNumberColumn, kCommandRow, number, kDialogColour);
    d.bind(kCommand, command().name);
    for (int f = kFirstByte; f < kFieldCount; ++f) loadByte(f);
    d.showFields();
    const ui::Attr bar = program_.colourDisplay() ? kBarColour : kMonoBarColour;
    for (int row = kBarTop; row <= kBarBottom; ++row) screen.put(kBarColumn, row, ui::glyph::kShade, bar);
    screen.put(kBarColumn, thumbRow(current_), ui::glyph::kBlock, bar);
  }

  // The command name is stored as the profile keeps it. A byte above 255:
  // message 49, the old value is shown again and the input that left the
  // field is ignored - unless input has ended for good, when nobody could
  // correct it.
  bool refuseLeaving(dialog::Dialog& d, int field, const ui::Event&, dialog::Exit) override {
    if (field == kCommand) {
      storeCommandName(command(), std::string(text(command().name)));
      d.showField(kCommand);
    }
    if (field < kFirstByte) return false;
    const bool stored =
        storeCommandByte(command(), field - kFirstByte + 1, text(byteSlot(field))) == CommandByteEntry::Stored;
    if (!stored) MessageBox(program_.messages(), msg::SequenceTooLarge);
    loadByte(field);
    d.showField(field);
    if (!stored && d.console().inputEnded()) d.close();
    return !stored;
  }

  // ENTER: printer name to command name, a byte to the next, and in the
  // command name it closes like OK.
  bool confirm(dialog::Dialog& d) override {
    const int f = d.focus();
    if (d.event().isKey(key::Enter) && f != kCommand) {
      d.focusField(f == kName ? kCommand : nextField(f));
      return false;
    }
    result_ = current_;
    return true;
  }

  void button(dialog::Dialog& d, int id) override {
    if (id == kTabButton) d.focusField(nextField(d.focus()));
    if (id == kSendButton) sendCurrentCommand();
  }

  void other(dialog::Dialog& d, const ui::Event& e) override {
    static constexpr SlotScroll kScroll{kFirstCommand, kLastCommand, kPageCommands, kUpZone, kDownZone,
                                        kBarZone,      kBarTop,      kBarJumps};
    if (e.isKey(key::Tab)) {
      d.focusField(nextField(d.focus()));
    } else if (const std::optional<int> wanted = SlotWanted(kScroll, e, current_, d.focus() != kName)) {
      current_ = *wanted;
      showCommand(d);
    } else if ((e.type == ui::Event::Type::Key && isSendKey(e.key)) || e.isZone(kTopRowZone)) {
      d.console().waitForRelease();
      sendCurrentCommand();
    } else if (e.isKey(key::alt('D')) || e.isZone(kBottomRowZone)) {
      d.console().waitForRelease();
      PrintCommandTable(program_);
    }
  }

  // Sends every entry with the current entry's name, as a job of its own.
  void sendCurrentCommand() {
    if (!PrinterReadyOrSaySo(program_)) return;
    if (program_.settings.beepOn) program_.console.tone(150, 75);
    const std::string name(text(command().name));
    SendPrinterCommand(program_, name);
    EndPrintJob(program_);
  }

  Program& program_;
  PrinterProfile& profile_;
  int current_;
  std::array<TextSlot<4>, kPrinterCommandBytes> bytes_{};
  int result_ = 0;
};

}  // namespace

int PrinterSetupDialog(Program& program) { return Setup(program).run(); }

}  // namespace zrk
