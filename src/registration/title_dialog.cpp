#include "registration/title_dialog.h"

#include <array>
#include <cstdint>
#include <span>

#include "app/dialog_kit.h"
#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "platform/dos_path.h"
#include "ui/keys.h"
#include "ui/line_editor.h"

namespace zrk {
namespace {

constexpr std::size_t kYearDigits = 2;
constexpr std::size_t kRunCodeLength = 6;

// The title, year and run code are typed over what stands there.
enum FieldId : int { kTitle, kYear, kRunCode, kPrefix, kFieldCount };
constexpr auto kOverwrite = dialog::EditMode::Overwrite;
constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {{
    {{4, 8, 72, kDialogColour, ui::InputKind::Text}, key::alt('T'), kOverwrite},
    {{13, 11, static_cast<int>(kYearDigits), kDialogColour, ui::InputKind::Digits}, key::alt('J'), kOverwrite},
    {{36, 11, static_cast<int>(kRunCodeLength), kDialogColour, ui::InputKind::FileName}, key::alt('L'), kOverwrite},
    {{69, 11, 3, kDialogColour, ui::InputKind::Text}, key::alt('A'), kOverwrite},
}};
constexpr std::array<dialog::Text, 4> kTexts = {{
    {3, 6, "Titel der Laufveranstaltung:"_cp},
    {3, 8, "["},
    {76, 8, "]"},
    {6, 11, "Jahr: [  ]; Laufbezeichnung: [      ]; Altersklassen-Vorsatz: [   ]."_cp},
}};
constexpr std::array<ui::Point, kFieldCount> kHotLetters = {{{3, 6}, {6, 11}, {18, 11}, {45, 11}}};
constexpr std::array<int, 1> kDividers = {13};
constexpr std::array<dialog::FocusKey, 1> kFocusKeys = {{{key::Tab, dialog::Focus::Next}}};
constexpr auto kButtons = dialog::OkCancel(53, 14);
constexpr dialog::Layout kLayout{.window = {1, 4, 78, 15},
                                 .frame = ui::FrameStyle::DoubleVertical,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .focusKeys = kFocusKeys,
                                 .buttons = kButtons};

std::string digitsOf(std::string_view text, std::size_t most) {
  std::string out;
  for (const char c : text)
    if (c >= '0' && c <= '9' && out.size() < most) out += c;
  return out;
}

class Titler : public dialog::Rules {
 public:
  explicit Titler(Program& program) : program_(program), store_(program.store) {}
  bool run();

 private:
  std::span<char> slot(int f);
  void fillCopies();
  bool refuseLeaving(dialog::Dialog& d, int field, const ui::Event& event, dialog::Exit exit) override;
  bool confirm(dialog::Dialog&) override { return confirmed_ = nameTheEvent(); }
  bool nameTheEvent();
  void storeFields();

  Program& program_;
  EventStore& store_;
  EventHeader copy_;  // what the dialog edits
  std::string nameWhenOpened_;
  bool confirmed_ = false;
};

std::span<char> Titler::slot(int f) {
  EventHeader& copy = copy_;
  switch (f) {
    case kTitle: return copy.TITEL;
    case kYear: return copy.JAHR;
    case kRunCode: return copy.LAUFBEZ;
    default: return copy.AKVORSATZ;
  }
}

// The copies start as the header stands now (a file opened since the last
// dialog brought its own), the year and run code as the file name can hold them.
void Titler::fillCopies() {
  EventHeader& copy = copy_;
  copy = store_.header;
  setText(copy.JAHR, digitsOf(text(copy.JAHR), kYearDigits));
  setText(copy.LAUFBEZ, RunCodeFrom(text(copy.LAUFBEZ)));
}

bool Titler::run() {
  if (program_.registration.previousFileName.empty()) program_.registration.previousFileName = std::string(text(store_.header.DATEI));
  nameWhenOpened_ = std::string(text(store_.header.DATEI));
  fillCopies();
  {
    dialog::Dialog d(program_.console, kLayout);
    for (int f = 0; f < kFieldCount; ++f) d.bind(f, slot(f));
    d.run(*this);
  }
  if (confirmed_) {
    ShowEventName(program_);
    storeFields();
  } else {
    setText(store_.header.DATEI, nameWhenOpened_);
  }
  return confirmed_;
}

// A run code becomes part of a file name: what it cannot hold (wildcards,
// a ".") is taken out, and the field is edited again so that the name used
// is the one shown. A cancel leaves at once.
bool Titler::refuseLeaving(dialog::Dialog& d, int field, const ui::Event&, dialog::Exit exit) {
  if (field != kRunCode) return false;
  const std::string kept = RunCodeFrom(text(copy_.LAUFBEZ));
  if (kept == text(copy_.LAUFBEZ)) return false;
  setText(copy_.LAUFBEZ, kept);
  d.showField(kRunCode);
  return exit != dialog::Exit::Cancel;
}

// DATEI from year and run code; false (the dialog stays open) for an empty
// run code, and when the file exists under that name for another event and
// may not be overwritten, or cannot be looked for at all.
bool Titler::nameTheEvent() {
  const MessageContext context = program_.messages();
  const EventHeader& copy = copy_;
  if (isEmpty(copy.LAUFBEZ)) {
    MessageBox(context, msg::RunCodeEmpty);
    return false;
  }
  const std::string name = EventFileName(text(copy.JAHR), text(copy.LAUFBEZ));
  setText(store_.header.DATEI, name);
  const std::string path = platform::WithSeparator(store_.workingDirectory) + name + ".ZRK";
  bool named = true;
  switch (CheckTargetFile(path, 0, context, program_.host)) {
    case CheckResult::Exists:
      named = cp437::equalNoCase(name, program_.registration.previousFileName) || AskYesNo(context, ask::Overwrite);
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
  const EventHeader& copy = copy_;
  setText(header.TITEL, text(copy.TITEL));
  setText(header.JAHR, text(copy.JAHR));
  setText(header.LAUFBEZ, text(copy.LAUFBEZ));
  setText(header.AKVORSATZ, text(copy.AKVORSATZ));
  if (!isEmpty(header.DATEI)) program_.registration.previousFileName = std::string(text(header.DATEI));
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
