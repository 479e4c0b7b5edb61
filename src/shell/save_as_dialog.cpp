#include "shell/save_as_dialog.h"

#include <array>
#include <string>

#include "core/event_file.h"
#include "shell/event_file_commands.h"
#include "base/text_slot.h"
#include "app/file_dialog.h"
#include "app/program_file_writer.h"
#include "platform/dos_path.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/window.h"

namespace zrk {
namespace {

constexpr ui::Rect kWindow{1, 4, 78, 19};
constexpr ui::FrameStyle kFrame = ui::FrameStyle::DoubleVertical;

constexpr int kFieldWidth = 72;
constexpr int kWorking = 0;
constexpr int kBackup = 1;
constexpr std::array<ui::Field, 2> kFields = {{
    {4, 10, kFieldWidth, kDialogColour, ui::InputKind::Path},
    {4, 15, kFieldWidth, kDialogColour, ui::InputKind::Path},
}};

constexpr int kButtonRow = 18;
constexpr int kOkColumn = 53;
constexpr int kCancelColumn = kOkColumn + button::kCancelOffset;


enum ZoneId : int { kWorkingZone = kWorking, kBackupZone = kBackup, kOkZone, kCancelZone };

ui::ZoneSet dialogZones() {
  ui::ZoneSet zones;
  for (const int zone : {kWorkingZone, kBackupZone}) {
    const ui::Field& f = kFields[static_cast<std::size_t>(zone)];
    zones.add(zone, {f.col, f.row, f.col + f.width - 1, f.row});
  }
  zones.add(kOkZone, ButtonArea(kOkColumn, kButtonRow, button::kOk))
      .add(kCancelZone, ButtonArea(kCancelColumn, kButtonRow, button::kCancel));
  return zones;
}

// Only a to z: the fields take the program's own upper-casing when left.
std::string upperLatin(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A field holds 72 characters and room for the separator appended to them.
using DirectoryText = TextSlot<kFieldWidth + 2>;

class SaveAs {
 public:
  explicit SaveAs(Program& program) : program_(program), console_(program.console) {}
  void run();

 private:
  void draw();
  static const ui::Field& field(int f) { return kFields[static_cast<std::size_t>(f)]; }
  DirectoryText& slot(int f) { return fields_[static_cast<std::size_t>(f)]; }
  void showField(int f) { ui::showText(console_.screen(), field(f), text(slot(f))); }
  void appendSeparators();
  void handle(const ui::Event& event);
  void press(int col, std::string_view label);
  void saveIntoActiveField();
  bool checkAndSave();

  Program& program_;
  ui::Console& console_;
  std::array<DirectoryText, 2> fields_{};
  int active_ = kWorking;
  int startColumn_ = 0;
  ui::EditState editing_;
  bool done_ = false;
};

void SaveAs::run() {
  setText(fields_[kWorking], upperLatin(program_.store.workingDirectory));
  setText(fields_[kBackup], upperLatin(text(program_.settings.backupDirectory)));
  console_.openWindow(kWindow, kFrame, kDialogColour, kDialogColour);
  console_.pushZones(dialogZones());
  draw();
  while (!done_) {
    const ui::Event event = ui::editText(console_, field(active_), slot(active_), editing_, startColumn_);
    startColumn_ = 0;
    if (!event.isKey(key::Esc)) appendSeparators();
    handle(event);
  }
  console_.popZones();
  console_.closeWindow();
}

void SaveAs::draw() {
  ui::Screen& screen = console_.screen();
  std::string heading = "[";
  heading += text(program_.store.header.DATEI);
  heading += ".ZRK] speichern unter"_cp;
  screen.write(3, 5, heading, kDialogColour);
  ui::drawDivider(screen, 6, kWindow.left, kWindow.right, kFrame, kDialogColour);
  screen.write(3, 8, "LW\\Pfad Arbeitsverzeichnis:"_cp, kDialogColour);
  screen.setAttr(11, 8, kDialogHotColour);
  screen.write(3, 13, "LW\\Pfad Sicherheitskopie:"_cp, kDialogColour);
  screen.setAttr(11, 13, kDialogHotColour);
  for (int f : {kWorking, kBackup}) {
    const int row = field(f).row;
    screen.write(3, row, "[", kDialogColour);
    screen.write(76, row, "]", kDialogColour);
    showField(f);
  }
  ui::drawDivider(screen, 17, kWindow.left, kWindow.right, kFrame, kDialogColour);
  screen.write(kOkColumn, kButtonRow, button::kOkCancel, kDialogColour);
}

void SaveAs::appendSeparators() {
  for (int f : {kWorking, kBackup}) {
    setText(slot(f), platform::WithSeparator(text(slot(f))));
    showField(f);
  }
}

void SaveAs::handle(const ui::Event& event) {
  if (event.isKey(key::Tab)) {
    active_ = active_ == kWorking ? kBackup : kWorking;
  } else if (event.isKey(key::alt('A'))) {
    active_ = kWorking;
  } else if (event.isKey(key::alt('S'))) {
    active_ = kBackup;
  } else if (event.isKey(key::Enter)) {
    saveIntoActiveField();
  } else if (event.isKey(key::Esc) || event.isKey(key::CtrlC)) {
    done_ = true;
  } else if (event.isZone(kWorkingZone) || event.isZone(kBackupZone)) {
    active_ = event.isZone(kWorkingZone) ? kWorking : kBackup;
    startColumn_ = event.col - field(active_).col;
  } else if (event.isZone(kOkZone)) {
    press(kOkColumn, button::kOk);
    saveIntoActiveField();
  } else if (event.isZone(kCancelZone)) {
    press(kCancelColumn, button::kCancel);
    done_ = true;
  }
}

void SaveAs::press(int col, std::string_view label) {
  ShowPressedButton(console_, col, kButtonRow, label, kDialogHotColour);
  console_.write(col, kButtonRow, label, kDialogColour);
}

// The working-directory field moves the event; the backup field writes a
// copy and leaves the working directory and the settings where they were.
void SaveAs::saveIntoActiveField() {
  EventStore& store = program_.store;
  if (active_ == kWorking) {
    store.workingDirectory = std::string(text(fields_[kWorking]));
    done_ = checkAndSave();
    return;
  }
  setText(program_.settings.backupDirectory, text(fields_[kBackup]));
  const std::string kept = store.workingDirectory;
  store.workingDirectory = std::string(text(fields_[kBackup]));
  done_ = checkAndSave();
  store.workingDirectory = kept;
  setText(program_.settings.lastSaveDirectory, kept);
}

bool SaveAs::checkAndSave() {
  const EventStore& store = program_.store;
  const MessageContext context = program_.messages();
  const std::string path = EventFilePath(store.workingDirectory, text(store.header.DATEI));
  switch (CheckTargetFile(path, eventFileSpaceEstimate(store.count), context, program_.host.disk)) {
    case CheckResult::DeviceError: return false;
    case CheckResult::NoSpace: MessageBox(context, msg::NoSpace); return false;
    case CheckResult::Exists:
      if (!AskYesNo(context, ask::Overwrite)) return false;
      return SaveEventFile(program_);
    case CheckResult::Ok: return SaveEventFile(program_);
  }
  return false;
}

}  // namespace

void SaveAsDialog(Program& program) { SaveAs(program).run(); }

}  // namespace zrk
