#include "printing/printer_setup_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "app/messages.h"
#include "app/slot_scroll.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/printer_profile.h"
#include "printing/printer_control.h"
#include "ui/glyphs.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr int kFirstCommand = 1;
constexpr int kLastCommand = kPrinterCommands;
constexpr int kPageCommands = 10;

constexpr ui::Rect kWindow{13, 5, 65, 15};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleVertical;

constexpr int kNameRow = 7;
constexpr int kCommandRow = 10;
constexpr int kBytesRow = 12;
constexpr int kDividerRow = 13;
constexpr int kButtonRow = 14;

struct Label {
  int col;
  int row;
  std::string_view text;
};
constexpr Label kNameLabel{16, kNameRow, "Drucker: [                                    ]"};
constexpr Label kCommandLabel{20, kCommandRow, "Befehl: [          ]"};
constexpr Label kBytesLabel{16, kBytesRow, "[   ] [   ] [   ] [   ] [   ] [   ] [   ] [   ]"};
constexpr int kNumberColumn = 16;
constexpr int kNumberWidth = 4;  // "40." and a blank before "Befehl"

constexpr Label kTabButton{17, kButtonRow, "< Tab >"};
constexpr Label kSendButton{27, kButtonRow, "< Senden >"};
constexpr Label kOkButton{40, kButtonRow, button::kOk};
constexpr Label kCancelButton{51, kButtonRow, button::kCancel};
constexpr std::array<Label, 4> kButtons = {kTabButton, kSendButton, kOkButton, kCancelButton};
// "r" of Drucker (Alt_R), "B" of Befehl (Alt_B), "S" of Senden (Alt_S).
constexpr std::array<ui::Point, 3> kHotLetters = {{{17, kNameRow}, {20, kCommandRow}, {29, kButtonRow}}};

constexpr ui::Field kNameField{26, kNameRow, static_cast<int>(kPrinterNameWidth), kDialogColour, ui::InputKind::Text};
constexpr ui::Field kCommandField{29, kCommandRow, static_cast<int>(kCommandNameWidth), kDialogColour,
                                  ui::InputKind::Text};
constexpr ui::Field byteField(int i) { return {17 + 6 * (i - 1), kBytesRow, 3, kDialogColour, ui::InputKind::Digits}; }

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

enum Zone {
  kNameZone, kCommandZone, kTabZone, kSendZone, kOkZone, kCancelZone, kUpZone, kDownZone, kBarZone,
  kTopRowZone, kBottomRowZone,
  kFirstByteZone,  // byte i: kFirstByteZone + i - 1
};

constexpr ui::Rect rectOf(const ui::Field& f) { return {f.col, f.row, f.col + f.width - 1, f.row}; }
constexpr ui::Rect rectOf(const Label& button) { return ButtonArea(button.col, button.row, button.text); }

ui::ZoneSet dialogZones() {
  ui::ZoneSet zones;
  zones.add(kNameZone, rectOf(kNameField)).add(kCommandZone, rectOf(kCommandField));
  for (int i = 1; i <= kPrinterCommandBytes; ++i) zones.add(kFirstByteZone + i - 1, rectOf(byteField(i)));
  zones.add(kTabZone, rectOf(kTabButton))
      .add(kSendZone, rectOf(kSendButton))
      .add(kOkZone, rectOf(kOkButton))
      .add(kCancelZone, rectOf(kCancelButton))
      .add(kUpZone, {kBarColumn, kUpArrowRow, kBarColumn, kUpArrowRow})
      .add(kDownZone, {kBarColumn, kDownArrowRow, kBarColumn, kDownArrowRow})
      .add(kBarZone, {kBarColumn, kBarTop, kBarColumn, kBarBottom})
      .add(kTopRowZone, {0, 0, ui::kColumns - 1, 0})
      .add(kBottomRowZone, {0, ui::kRows - 1, ui::kColumns - 1, ui::kRows - 1});
  return zones;
}

int thumbRow(int command) { return kBarTop + (command - 1) / kCommandsPerBarRow; }

bool isSendKey(int key) { return key == key::alt('S') || (key >= key::F(1) && key <= key::F(10)); }

// Where the input goes: the printer name, the command name or byte field i.
struct Focus {
  enum class On { PrinterName, CommandName, Byte };
  On on = On::CommandName;
  int byte = 0;  // 1..8 while on a byte

  static Focus printerName() { return {On::PrinterName, 0}; }
  static Focus commandName() { return {On::CommandName, 0}; }
  static Focus byteField(int i) { return {On::Byte, i}; }
  // TAB: printer name to command name to byte 1 ... byte 8 to command name.
  Focus next() const {
    if (on == On::PrinterName) return commandName();
    if (on == On::CommandName) return byteField(1);
    return byte < kPrinterCommandBytes ? byteField(byte + 1) : commandName();
  }
};

class Dialog {
 public:
  explicit Dialog(Program& program)
      : program_(program),
        console_(program.console),
        profile_(program.printerProfile),
        current_(std::clamp(program.printerSetupCommand, kFirstCommand, kLastCommand)) {}

  int run() {
    draw();
    console_.pushZones(dialogZones());
    showCommand();
    while (!done_) {
      const ui::Event e = edit();
      if (!leaveField()) continue;
      handle(e);
    }
    program_.printerSetupCommand = current_;
    console_.popZones();
    console_.closeWindow();
    return result_;
  }

 private:
  PrinterCommand& command() { return profile_.command(current_); }

  void draw() {
    console_.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
    for (const Label& l : {kNameLabel, kCommandLabel, kBytesLabel}) console_.write(l.col, l.row, l.text, kDialogColour);
    ui::drawDivider(console_.screen(), kDividerRow, kWindow.left, kWindow.right, kFrame, kDialogColour);
    drawButtons();
    for (const ui::Point p : kHotLetters) console_.screen().setAttr(p.col, p.row, kDialogHotColour);
    console_.screen().put(kBarColumn, kUpArrowRow, ui::glyph::kArrowUp, kDialogColour);
    console_.screen().put(kBarColumn, kDownArrowRow, ui::glyph::kArrowDown, kDialogColour);
    ui::showText(console_.screen(), kNameField, text(profile_.printerName));
  }

  void drawButtons() {
    for (const Label& b : kButtons) console_.write(b.col, b.row, b.text, kDialogColour);
    console_.screen().setAttr(kHotLetters[2].col, kHotLetters[2].row, kDialogHotColour);
  }

  void press(const Label& button) {
    ShowPressedButton(console_, button.col, button.row, button.text, kDialogHotColour);
    drawButtons();
  }

  void showByte(int i) {
    ui::showText(console_.screen(), byteField(i), std::to_string(command().bytes[static_cast<std::size_t>(i - 1)]));
  }

  // Rows 10 and 12 and the thumb, for the current command.
  void showCommand() {
    ui::Screen& screen = console_.screen();
    std::string number = std::to_string(current_) + ".";
    number.resize(kNumberWidth, ' ');
    screen.write(kNumberColumn, kCommandRow, number, kDialogColour);
    ui::showText(screen, kCommandField, text(command().name));
    for (int i = 1; i <= kPrinterCommandBytes; ++i) showByte(i);
    const ui::Attr bar = console_.colourDisplay() ? kBarColour : kMonoBarColour;
    for (int row = kBarTop; row <= kBarBottom; ++row) screen.put(kBarColumn, row, ui::glyph::kShade, bar);
    screen.put(kBarColumn, thumbRow(current_), ui::glyph::kBlock, bar);
  }

  ui::Event edit() {
    const int start = std::exchange(startColumn_, 0);
    switch (focus_.on) {
      case Focus::On::PrinterName:
        return ui::editText(console_, kNameField, std::span<char>(profile_.printerName), editing_, start);
      case Focus::On::CommandName: {
        const ui::Event e = ui::editText(console_, kCommandField, std::span<char>(command().name), editing_, start);
        storeCommandName(command(), std::string(text(command().name)));
        ui::showText(console_.screen(), kCommandField, text(command().name));
        return e;
      }
      case Focus::On::Byte: break;
    }
    byteText_.fill('\0');
    setText(byteText_, std::to_string(command().bytes[static_cast<std::size_t>(focus_.byte - 1)]));
    return ui::editText(console_, byteField(focus_.byte), std::span<char>(byteText_), editing_, start);
  }

  // Takes the edited byte field's value. Above 255: message 49, the old value
  // is shown again and the key that left the field is ignored (false) - unless
  // input has ended for good, when nobody could correct it.
  bool leaveField() {
    if (focus_.on != Focus::On::Byte) return true;
    const bool stored = storeCommandByte(command(), focus_.byte, text(byteText_)) == CommandByteEntry::Stored;
    if (!stored) MessageBox(program_.messages(), msg::SequenceTooLarge);
    showByte(focus_.byte);
    if (!stored && console_.inputEnded()) done_ = true;
    return stored;
  }

  // The command a paging key or a scroll-bar click asks for.
  std::optional<int> commandWanted(const ui::Event& e) const {
    static constexpr SlotScroll kScroll{kFirstCommand, kLastCommand, kPageCommands, kUpZone, kDownZone,
                                        kBarZone,      kBarTop,      kBarJumps};
    return SlotWanted(kScroll, e, current_, focus_.on != Focus::On::PrinterName);
  }

  void handle(const ui::Event& e) {
    if (e.isKey(key::Tab) || e.isZone(kTabZone)) {
      if (e.isZone(kTabZone)) press(kTabButton);
      focus_ = focus_.next();
    } else if (e.isKey(key::Enter)) {
      enter();
    } else if (e.isZone(kOkZone)) {
      press(kOkButton);
      focus_ = Focus::commandName();
      leave(current_);
    } else if (e.isKey(key::Esc) || e.isKey(key::CtrlC) || e.isZone(kCancelZone)) {
      if (e.isZone(kCancelZone)) press(kCancelButton);
      leave(0);
    } else if (e.isKey(key::alt('R')) || e.isZone(kNameZone)) {
      goTo(Focus::printerName(), kNameField, e);
    } else if (e.isKey(key::alt('B')) || e.isZone(kCommandZone)) {
      goTo(Focus::commandName(), kCommandField, e);
    } else if (e.type == ui::Event::Type::Zone && e.zone >= kFirstByteZone) {
      const int i = e.zone - kFirstByteZone + 1;
      goTo(Focus::byteField(i), byteField(i), e);
    } else if (const std::optional<int> wanted = commandWanted(e)) {
      current_ = *wanted;
      showCommand();
    } else if ((e.type == ui::Event::Type::Key && isSendKey(e.key)) || e.isZone(kSendZone) || e.isZone(kTopRowZone)) {
      if (e.isZone(kSendZone)) press(kSendButton);
      if (e.type == ui::Event::Type::Zone) console_.waitForRelease();
      sendCurrentCommand();
    } else if (e.isKey(key::alt('D')) || e.isZone(kBottomRowZone)) {
      if (e.type == ui::Event::Type::Zone) console_.waitForRelease();
      PrintCommandTable(program_);
    }
  }

  void enter() {
    switch (focus_.on) {
      case Focus::On::PrinterName: focus_ = Focus::commandName(); break;
      case Focus::On::CommandName: leave(current_); break;
      case Focus::On::Byte: focus_ = focus_.next(); break;
    }
  }

  void goTo(Focus focus, const ui::Field& field, const ui::Event& e) {
    focus_ = focus;
    if (e.type == ui::Event::Type::Zone) startColumn_ = e.col - field.col;
  }

  void leave(int result) {
    result_ = result;
    done_ = true;
  }

  // Sends every entry with the current entry's name, as a job of its own.
  void sendCurrentCommand() {
    if (!PrinterReadyOrSaySo(program_)) return;
    if (program_.settings.beepOn) console_.tone(150, 75);
    const std::string name(text(command().name));
    SendPrinterCommand(program_, name);
    EndPrintJob(program_);
  }

  Program& program_;
  ui::Console& console_;
  PrinterProfile& profile_;
  int current_;
  Focus focus_ = Focus::commandName();
  TextSlot<4> byteText_{};
  int startColumn_ = 0;
  ui::EditState editing_;
  int result_ = 0;
  bool done_ = false;
};

}  // namespace

int PrinterSetupDialog(Program& program) { return Dialog(program).run(); }

}  // namespace zrk
