/*
 * Lets the operator save the event to one of two directories, working or backup; the field that
 * has the focus on confirming decides which. run() fills the fields and passes this object to the
 * dialog as its rules, and the dialog calls back refuseLeaving() and confirm(). Both targets share
 * checkAndSave(), which builds its path from store.workingDirectory, so confirm() has to set that
 * first and, for a backup, put the old one back afterwards.
 */
#include "shell/save_as_dialog.h"

#include <array>
#include <string>

#include "core/event_file.h"
#include "shell/event_file_commands.h"
#include "base/text_slot.h"
#include "app/dialog_kit.h"
#include "app/file_dialog.h"
#include "app/program_file_writer.h"
#include "platform/dos_path.h"
#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "ui/keys.h"
#include "ui/line_editor.h"

namespace zrk {
namespace {

constexpr int kFieldWidth = 72;
// The values index both kFields and fields_, so their order must match the order of the entries in
// kFields.
enum FieldId : int { kWorking, kBackup, kFieldCount };
constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {{
    {{4, 10, kFieldWidth, kDialogColour, ui::InputKind::Path}, key::alt('A')},
    {{4, 15, kFieldWidth, kDialogColour, ui::InputKind::Path}, key::alt('S')},
}};
// The brackets stand just outside the fields: a field starts at column 4 and is 72 wide, so it
// ends at 75 and the closing bracket goes to 76.
constexpr std::array<dialog::Text, 6> kTexts = {{
    {3, 8, "LW\\Pfad Arbeitsverzeichnis:"_cp},
    {3, 13, "LW\\Pfad Sicherheitskopie:"_cp},
    {3, 10, "["}, {76, 10, "]"}, {3, 15, "["}, {76, 15, "]"},
}};
// Both labels start at column 3 and "LW\Pfad " takes eight cells, so the A and the S that follow
// are at column 11. They are the letters of the Alt keys in kFields.
constexpr std::array<ui::Point, 2> kHotLetters = {{{11, 8}, {11, 13}}};
constexpr std::array<int, 2> kDividers = {6, 17};
constexpr std::array<dialog::FocusKey, 1> kFocusKeys = {{{key::Tab, dialog::Focus::Next}}};
constexpr auto kButtons = dialog::OkCancel(53, 18);
constexpr dialog::Layout kLayout{.window = {1, 4, 78, 19},
                                 .frame = ui::FrameStyle::DoubleVertical,
                                 .texts = kTexts,
                                 .hotLetters = kHotLetters,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .focusKeys = kFocusKeys,
                                 .buttons = kButtons};

// Only a to z: the fields take the program's own upper-casing when left.
std::string upperLatin(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A field holds 72 characters and room for the separator appended to them.
using DirectoryText = TextSlot<kFieldWidth + 2>;

class SaveAs : public dialog::Rules {
 public:
  explicit SaveAs(Program& program) : program_(program) {}
  void run();

 private:
  DirectoryText& slot(int f) { return fields_[static_cast<std::size_t>(f)]; }
  bool refuseLeaving(dialog::Dialog& d, int field, const ui::Event& event, dialog::Exit exit) override;
  bool confirm(dialog::Dialog& d) override;
  bool checkAndSave();

  Program& program_;
  std::array<DirectoryText, kFieldCount> fields_{};
};

void SaveAs::run() {
  // The upper-casing touches the copies in the fields; store and settings keep their text until
  // confirm() writes the fields back.
  setText(fields_[kWorking], upperLatin(program_.store.workingDirectory));
  setText(fields_[kBackup], upperLatin(text(program_.settings.backupDirectory)));
  dialog::Dialog d(program_.console, kLayout);
  d.bind(kWorking, slot(kWorking));
  d.bind(kBackup, slot(kBackup));
  d.open();
  // The heading contains DATEI, which the constant layout cannot hold, so it is written separately
  // once the window is open.
  std::string heading = "[";
  heading += text(program_.store.header.DATEI);
  heading += ".ZRK] speichern unter"_cp;
  d.screen().write(3, 5, heading, kDialogColour);
  d.run(*this);
}

// Every way out of a field but ESC ends both directories in a separator.
bool SaveAs::refuseLeaving(dialog::Dialog& d, int, const ui::Event& event, dialog::Exit) {
  if (event.isKey(key::Esc)) return false;
  for (int f : {kWorking, kBackup}) setText(slot(f), platform::WithSeparator(text(slot(f))));
  d.showFields();
  return false;
}

// The working-directory field moves the event; the backup field writes a
// copy and leaves the working directory and the settings where they were.
bool SaveAs::confirm(dialog::Dialog& d) {
  EventStore& store = program_.store;
  if (d.focus() == kWorking) {
    store.workingDirectory = std::string(text(fields_[kWorking]));
    return checkAndSave();
  }
  // The backup directory is remembered even when the save then fails or the operator declines to
  // overwrite.
  setText(program_.settings.backupDirectory, text(fields_[kBackup]));
  const std::string kept = store.workingDirectory;
  store.workingDirectory = std::string(text(fields_[kBackup]));
  const bool saved = checkAndSave();
  store.workingDirectory = kept;
  // ReloadLastEvent() looks in lastSaveDirectory, so this names the working directory and not the
  // backup's.
  setText(program_.settings.lastSaveDirectory, kept);
  return saved;
}

bool SaveAs::checkAndSave() {
  const EventStore& store = program_.store;
  const MessageContext context = program_.messages();
  const std::string path = EventFilePath(store.workingDirectory, text(store.header.DATEI));
  switch (CheckTargetFile(path, eventFileSpaceEstimate(store.count), context, program_.host)) {
    case CheckResult::DeviceError: return false;
    case CheckResult::NoSpace: MessageBox(context, msg::NoSpace); return false;
    case CheckResult::Exists:
      // The directory was typed in, so a file of this name there may hold something else;
      // SaveCommand() writes without this question.
      if (!AskYesNo(context, ask::Overwrite)) return false;
      return SaveEventFile(program_);
    case CheckResult::Ok: return SaveEventFile(program_);
  }
  return false;
}

}  // namespace

// The temporary lives until run() returns, so the slots bound to the dialog outlast it.
void SaveAsDialog(Program& program) { SaveAs(program).run(); }

}  // namespace zrk
