/*
 * Asks for a target directory and writes one export file into it. The store's working directory is
 * the state all steps share: confirm() puts the typed directory there, the path for the target's
 * check and the writing are both built from it, and ExportDialog puts the old value back once the
 * dialog has ended. The check has to come before the writing, because WriteExport itself asks
 * nothing about an existing file.
 */
#include "export/export_dialog.h"

#include <array>
#include <string>

#include "app/dialog_kit.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "base/text_slot.h"
#include "platform/dos_path.h"
#include "scoring/scoring.h"

namespace zrk {
namespace {

constexpr int kFieldWidth = 72;
enum FieldId : int { kDirectory, kFieldCount };
// The field covers columns 4 to 75, so the closing bracket in kTexts stands at 4 + 72 = 76. A
// change of kFieldWidth has to move that bracket too.
constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {{
    {{4, 12, kFieldWidth, kDialogColour, ui::InputKind::Path}},
}};
constexpr std::array<dialog::Text, 3> kTexts = {{{3, 10, "LW\\Pfad:"}, {3, 12, "["}, {76, 12, "]"}}};
constexpr std::array<int, 2> kDividers = {8, 14};
constexpr auto kButtons = dialog::OkCancel(53, 15);
constexpr dialog::Layout kLayout{.window = {1, 6, 78, 16},
                                 .frame = ui::FrameStyle::DoubleVertical,
                                 .texts = kTexts,
                                 .dividers = kDividers,
                                 .fields = kFields,
                                 .buttons = kButtons};

// The field holds 72 characters and room for the separator appended to them.
using DirectoryText = TextSlot<kFieldWidth + 2>;

// Joins the parts as they are, so the working directory must already end in its separator:
// "C:\LAUF\" with DATEI "CUP" and the result list gives "C:\LAUF\CUP.EGL".
std::string TargetPath(const Program& program, ExportKind kind) {
  return program.store.workingDirectory + std::string(text(program.store.header.DATEI)) +
         std::string(ExportKindOf(kind).extension);
}

class ExportRun : public dialog::Rules {
 public:
  ExportRun(Program& program, ExportKind kind) : program_(program), kind_(kind) {}

  void run() {
    setText(directory_, program_.store.workingDirectory);
    dialog::Dialog d(program_.console, kLayout);
    d.bind(kDirectory, directory_);
    d.open();
    const ExportKindRow& row = ExportKindOf(kind_);
    std::string title(row.listName);
    title += " [";
    title += text(program_.store.header.DATEI);
    title += row.extension;
    title += "] speichern unter";
    // The layout is a constant, while the title depends on the kind and DATEI, for example
    // "Startnummernliste [CUP.STL] speichern unter". It is therefore written separately.
    d.screen().write(3, 7, title, kDialogColour);
    d.run(*this);
  }

 private:
  bool confirm(dialog::Dialog& d) override {
    // The separator comes first, since TargetPath adds none. The field is then redrawn to show the
    // directory really used.
    setText(directory_, platform::WithSeparator(text(directory_)));
    d.showField(kDirectory);
    program_.store.workingDirectory = std::string(text(directory_));
    if (!ConfirmTargetFile(program_, TargetPath(program_, kind_), ExportSpaceNeeded(kind_, program_.store)))
      return false;
    return WriteExport(program_, kind_);
  }

  Program& program_;
  ExportKind kind_;
  DirectoryText directory_{};
};

}  // namespace

void ExportDialog(Program& program, ExportKind kind) {
  // The export directory serves this one file: the next save still goes
  // into the event's own directory.
  const std::string kept = program.store.workingDirectory;
  ExportRun(program, kind).run();
  program.store.workingDirectory = kept;
}

bool ConfirmTargetFile(Program& program, std::string_view dosPath, std::uint32_t needed) {
  const MessageContext context = program.messages();
  switch (CheckTargetFile(dosPath, needed, context, program.host)) {
    case CheckResult::DeviceError: return false;
    case CheckResult::Exists: return AskYesNo(context, ask::Overwrite);
    case CheckResult::NoSpace: MessageBox(context, msg::NoSpace); return false;
    case CheckResult::Ok: return true;
  }
  // A result that no case names counts as no.
  return false;
}

bool WriteExport(Program& program, ExportKind kind) {
  const EventStore& store = program.store;
  // The team list has its own writer, which takes directory and name apart. Its row has no busy
  // text for the general path below.
  if (kind == ExportKind::Teams) {
    const std::string name = std::string(text(store.header.DATEI)) + std::string(ExportKindOf(kind).extension);
    return WriteTeamListFile(program, store, store.workingDirectory, name);
  }
  const platform::DateTime& today = program.statusDate;
  const std::optional<ExportFile> file = ExportBytes(kind, store, {today.year, today.month, today.day});
  // Of the named kinds only the team list can come back without bytes, and it has returned above;
  // the test still guards the dereferences below.
  if (!file) return false;
  const std::string path = TargetPath(program, kind);
  const ProgramFile target{.dosPath = path,
                           .bytes = file->bytes,
                           .headLength = file->headLength,
                           .busyText = ExportKindOf(kind).busyText,
                           .failMessage = msg::WriteError,
                           .quietWhenNotCreated = true};
  return WriteProgramFile(program.messages(), program.host, target) == FileWritten::Saved;
}

}  // namespace zrk
