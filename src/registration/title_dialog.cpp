#include "registration/title_dialog.h"

#include <array>
#include <cstdint>
#include <span>

#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "platform/dos_path.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr ui::Rect kWindow{1, 4, 78, 15};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleVertical;

constexpr std::size_t kYearDigits = 2;
constexpr std::size_t kRunCodeLength = 6;

enum FieldId : int { kTitle, kYear, kRunCode, kPrefix, kFieldCount };

constexpr std::array<ui::Field, kFieldCount> kFields = {{
    {4, 8, 72, kDialogColour, ui::InputKind::Text},
    {13, 11, static_cast<int>(kYearDigits), kDialogColour, ui::InputKind::Digits},
    {36, 11, static_cast<int>(kRunCodeLength), kDialogColour, ui::InputKind::FileName},
    {69, 11, 3, kDialogColour, ui::InputKind::Text},
}};
constexpr std::array<int, kFieldCount> kHotKeys = {key::alt('T'), key::alt('J'), key::alt('L'), key::alt('A')};
constexpr std::array<ui::Point, kFieldCount> kHotLetters = {{{3, 6}, {6, 11}, {18, 11}, {45, 11}}};

constexpr int kButtonRow = 14;
constexpr int kOkColumn = 53;
constexpr int kCancelColumn = kOkColumn + button::kCancelOffset;

// Zones 0..3 are the fields.
enum ZoneId : int { kOkZone = kFieldCount, kCancelZone };

ui::ZoneSet dialogZones() { return DialogZones(kFields, kOkZone, kOkColumn, kButtonRow); }

std::string digitsOf(std::string_view text, std::size_t most) {
  std::string out;
  for (const char c : text)
    if (c >= '0' && c <= '9' && out.size() < most) out += c;
  return out;
}

class Titler {
 public:
  explicit Titler(Program& program) : program_(program), console_(program.console), store_(program.store) {}
  bool run();

 private:
  static const ui::Field& field(int f) { return kFields[static_cast<std::size_t>(f)]; }
  std::span<char> slot(int f);
  void fillCopies();
  void draw();
  void showField(int f);
  bool dropRefusedRunCode();
  void handle(const ui::Event& event);
  void press(int col, std::string_view label);
  bool nameTheEvent();
  void storeFields();

  Program& program_;
  ui::Console& console_;
  EventStore& store_;
  std::string nameWhenOpened_;
  int active_ = kTitle;
  int startColumn_ = 0;
  // Overtyped, whatever ran before; Ins carries over from field to field.
  ui::EditState editing_{ui::EditMode::Overwrite};
  bool done_ = false;
  bool confirmed_ = false;
};

std::span<char> Titler::slot(int f) {
  EventHeader& copy = store_.dialogCopy;
  switch (f) {
    case kTitle: return copy.TITEL;
    case kYear: return copy.JAHR;
    case kRunCode: return copy.LAUFBEZ;
    default: return copy.AKVORSATZ;
  }
}

void Titler::showField(int f) {
  const std::span<char> s = slot(f);
  ui::showText(console_.screen(), field(f), std::string_view(s.data(), s.size()));  // shown up to its NUL
}

// The copies start as the header stands now (a file opened since the last
// dialog brought its own), the year and run code as the file name can hold them.
void Titler::fillCopies() {
  EventHeader& copy = store_.dialogCopy;
  copy = store_.header;
  setText(copy.JAHR, digitsOf(text(copy.JAHR), kYearDigits));
  setText(copy.LAUFBEZ, RunCodeFrom(text(copy.LAUFBEZ)));
}

bool Titler::run() {
  if (store_.previousFileName.empty()) store_.previousFileName = std::string(text(store_.header.DATEI));
  nameWhenOpened_ = std::string(text(store_.header.DATEI));
  fillCopies();
  console_.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
  console_.pushZones(dialogZones());
  draw();
  while (!done_) {
    const ui::Event event = ui::editText(console_, field(active_), slot(active_), editing_, startColumn_);
    startColumn_ = 0;
    const bool cancels = event.isKey(key::Esc) || event.isKey(key::CtrlC) || event.isZone(kCancelZone);
    if (active_ == kRunCode && dropRefusedRunCode() && !cancels) continue;
    handle(event);
  }
  console_.popZones();
  console_.closeWindow();
  if (confirmed_) {
    ShowEventName(program_);
    storeFields();
  } else {
    store_.dialogCopy = store_.header;
    setText(store_.header.DATEI, nameWhenOpened_);
  }
  return confirmed_;
}

void Titler::draw() {
  ui::Screen& screen = console_.screen();
  screen.write(3, 6, "Titel der Laufveranstaltung:"_cp, kDialogColour);
  screen.write(3, 8, "[", kDialogColour);
  screen.write(76, 8, "]", kDialogColour);
  screen.write(6, 11, "Jahr: [  ]; Laufbezeichnung: [      ]; Altersklassen-Vorsatz: [   ]."_cp, kDialogColour);
  for (const ui::Point& p : kHotLetters) screen.setAttr(p.col, p.row, kDialogHotColour);
  for (int f = 0; f < kFieldCount; ++f) showField(f);
  ui::drawDivider(screen, kButtonRow - 1, kWindow.left, kWindow.right, kFrame, kDialogColour);
  screen.write(kOkColumn, kButtonRow, button::kOkCancel, kDialogColour);
}

// A run code becomes part of a file name: what it cannot hold (wildcards,
// a ".") is taken out, and the field is edited again so that the name used
// is the one shown. True when something was taken out.
bool Titler::dropRefusedRunCode() {
  const std::string kept = RunCodeFrom(text(store_.dialogCopy.LAUFBEZ));
  if (kept == text(store_.dialogCopy.LAUFBEZ)) return false;
  setText(store_.dialogCopy.LAUFBEZ, kept);
  showField(kRunCode);
  return true;
}

void Titler::handle(const ui::Event& event) {
  if (event.type == ui::Event::Type::Zone && event.zone < kFieldCount) {
    active_ = event.zone;
    startColumn_ = event.col - field(active_).col;
  } else if (event.isKey(key::Tab)) {
    active_ = (active_ + 1) % kFieldCount;
  } else if (event.isKey(key::Enter)) {
    done_ = confirmed_ = nameTheEvent();
  } else if (event.isZone(kOkZone)) {
    press(kOkColumn, button::kOk);
    done_ = confirmed_ = nameTheEvent();
  } else if (event.isKey(key::Esc) || event.isKey(key::CtrlC)) {
    done_ = true;
  } else if (event.isZone(kCancelZone)) {
    press(kCancelColumn, button::kCancel);
    done_ = true;
  } else {
    for (int f = 0; f < kFieldCount; ++f)
      if (event.isKey(kHotKeys[static_cast<std::size_t>(f)])) active_ = f;
  }
}

void Titler::press(int col, std::string_view label) {
  ShowPressedButton(console_, col, kButtonRow, label, kDialogHotColour);
  console_.write(col, kButtonRow, label, kDialogColour);
}

// DATEI from year and run code; false (the dialog stays open) for an empty
// run code, and when the file exists under that name for another event and
// may not be overwritten, or cannot be looked for at all.
bool Titler::nameTheEvent() {
  const MessageContext context = program_.messages();
  const EventHeader& copy = store_.dialogCopy;
  if (isEmpty(copy.LAUFBEZ)) {
    MessageBox(context, msg::RunCodeEmpty);
    return false;
  }
  const std::string name = EventFileName(text(copy.JAHR), text(copy.LAUFBEZ));
  setText(store_.header.DATEI, name);
  const std::string path = platform::WithSeparator(store_.workingDirectory) + name + ".ZRK";
  bool named = true;
  switch (CheckTargetFile(path, 0, context, program_.host.disk)) {
    case CheckResult::Exists:
      named = cp437::equalNoCase(name, store_.previousFileName) || AskYesNo(context, ask::Overwrite);
      break;
    // Whether a file is there is not known: it could be overwritten unasked
    // later, so the name is not taken. The device error has been shown.
    case CheckResult::DeviceError: named = false; break;
    case CheckResult::NoSpace:
    case CheckResult::Ok: break;
  }
  if (!named) clearText(store_.header.DATEI);
  return named;
}

void Titler::storeFields() {
  EventHeader& header = store_.header;
  const EventHeader& copy = store_.dialogCopy;
  setText(header.TITEL, text(copy.TITEL));
  setText(header.JAHR, text(copy.JAHR));
  setText(header.LAUFBEZ, text(copy.LAUFBEZ));
  setText(header.AKVORSATZ, text(copy.AKVORSATZ));
  if (!isEmpty(header.DATEI)) store_.previousFileName = std::string(text(header.DATEI));
}

}  // namespace

bool TitleDialog(Program& program) { return Titler(program).run(); }

bool IsRunCodeCharacter(char ch) {
  const auto byte = static_cast<std::uint8_t>(ch);
  return ui::accepts(ui::InputKind::FileName, byte) && ch != '*' && ch != '?' && ch != '.';
}

std::string RunCodeFrom(std::string_view code) {
  std::string out;
  for (const char c : code)
    if (IsRunCodeCharacter(c) && out.size() < kRunCodeLength) out += c;
  return out;
}

std::string EventFileName(std::string_view year, std::string_view runCode) {
  std::string name = digitsOf(year, kYearDigits) + RunCodeFrom(runCode);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

}  // namespace zrk
