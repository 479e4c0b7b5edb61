#include "shell/shell_commands.h"

#include "app/program.h"
#include "shell/about_box.h"
#include "shell/age_class_dialog.h"
#include "shell/colour_commands.h"
#include "shell/dos_shell.h"
#include "shell/event_file_commands.h"
#include "shell/save_as_dialog.h"
#include "shell/settings_dialog.h"
#include "ui/keys.h"

namespace zrk {
namespace {

void quit(Program& program, const CommandArgs&) {
  if (program.store.count == 0 || MayDiscardEvent(program, ask::Quit)) program.quitRequested = true;
}

template <int Scheme>
void colourScheme(Program& program, const CommandArgs&) {
  SetColourScheme(program, Scheme);
}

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
    {.code = cmd::ColourScheme1, .keys = {{{key::CtrlF(1)}}}, .run = colourScheme<1>},
    {.code = cmd::ColourScheme2, .keys = {{{key::CtrlF(2)}}}, .run = colourScheme<2>},
    {.code = cmd::ColourScheme3, .keys = {{{key::CtrlF(3)}}}, .run = colourScheme<3>},
    {.code = cmd::ColourScheme4, .keys = {{{key::CtrlF(4)}}}, .run = colourScheme<4>},
    {.code = cmd::ColourScheme5, .keys = {{{key::CtrlF(5)}}}, .run = colourScheme<5>},
    {.code = cmd::AgeClasses, .run = [](Program& p, const CommandArgs&) { AgeClassDialog(p); }},
    {.code = cmd::About, .run = [](Program& p, const CommandArgs&) { AboutBox(p); }},
};

}  // namespace

std::span<const CommandRow> ShellCommands() { return kRows; }

}  // namespace zrk
