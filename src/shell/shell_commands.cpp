/*
 * A constant table ties each shell command to its keys, its conditions, its menu greying and the
 * function that runs it. The functions open a dialog or carry out a file command, except for
 * quitting, which merely raises a flag.
 */
#include "shell/shell_commands.h"

#include "app/program.h"
#include "shell/about_box.h"
#include "shell/age_class_dialog.h"
#include "shell/dos_shell.h"
#include "shell/event_file_commands.h"
#include "shell/save_as_dialog.h"
#include "shell/settings_dialog.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// With no records the question is skipped. A refusal leaves the flag as it was; RunProgram reads
// it later to decide what becomes of the recovery copy.
void quit(Program& program, const CommandArgs&) {
  if (program.store.count == 0 || MayDiscardEvent(program, ask::Quit)) program.quitRequested = true;
}

// Save has a condition per key: F8 and Alt_S need records, Alt_L and Shift_F9 need none, yet all
// four run SaveCommand.
constexpr CommandRow kRows[] = {
    {.code = cmd::New, .grey = MenuGrey::UntilRecords, .run = [](Program& p, const CommandArgs&) { NewCommand(p); }},
    {.code = cmd::Open, .keys = {{{key::F(9)}}}, .run = [](Program& p, const CommandArgs&) { OpenCommand(p); }},
    {.code = cmd::Save,
     .keys = {{{key::F(8), Need::Records},
               {key::alt('S'), Need::Records},
               {key::alt('L'), Need::NoRecords},
               {key::ShiftF(9), Need::NoRecords}}},
     .grey = MenuGrey::UntilRecords,
     .run = [](Program& p, const CommandArgs&) { SaveCommand(p); }},
    {.code = cmd::SaveAs,
     .need = Need::Records,
     .grey = MenuGrey::UntilRecords,
     .run = [](Program& p, const CommandArgs&) { SaveAsDialog(p); }},
    {.code = cmd::DosShell, .keys = {{{key::AltF(10)}}}, .run = [](Program& p, const CommandArgs&) { DosShell(p); }},
    {.code = cmd::Quit, .keys = {{{key::CtrlC}}}, .run = quit},
    {.code = cmd::Settings, .keys = {{{key::F(4)}}}, .run = [](Program& p, const CommandArgs&) { SettingsDialog(p); }},
    {.code = cmd::AgeClasses, .run = [](Program& p, const CommandArgs&) { AgeClassDialog(p); }},
    {.code = cmd::About, .run = [](Program& p, const CommandArgs&) { AboutBox(p); }},
};

}  // namespace

// The span owns nothing; it stays valid because kRows has static storage.
std::span<const CommandRow> ShellCommands() { return kRows; }

}  // namespace zrk
