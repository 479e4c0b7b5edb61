/*
 * Ties each command of the finish to its keys, its precondition, its menu state and the function
 * that runs it. The rows are constant data, and the handlers get the program passed in, so the
 * table itself keeps no state. Flags on a row tell the caller what its handler affects, such as
 * the menus or the status line.
 */
#include "finish/finish.h"

#include "app/menu_states.h"
#include "app/program.h"
#include "finish/correction_dialog.h"
#include "finish/placing_dialogs.h"
#include "finish/stopwatch.h"
#include "finish/time_list_window.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// Only a result of 1 from TimeDialog clears the stopwatch flag; with any other result it stays as
// it was.
void setTime(Program& program, const CommandArgs&) {
  if (TimeDialog(program) == 1) program.finish.stopwatchRunning = false;
}

constexpr CommandRow kRows[] = {
    {.code = cmd::StartStopwatch,
     .run = [](Program& p, const CommandArgs&) { StartStopwatch(p); },
     .ownsStatusLine = true},
    {.code = cmd::AutoPlacing,
     .need = Need::Records,
     .grey = MenuGrey::UntilRecords,
     .run = [](Program& p, const CommandArgs&) { AutoPlacingDialog(p); },
     .refreshMenus = true},
    {.code = cmd::ManualPlacing,
     .need = Need::Records,
     .grey = MenuGrey::UntilRecords,
     .run = [](Program& p, const CommandArgs&) { ManualPlacingDialog(p); },
     .refreshMenus = true},
    {.code = cmd::TimeList,
     .keys = {{{key::F(3)}, {key::alt('Z')}}},
     .run = [](Program& p, const CommandArgs&) { TimeListWindow(p); },
     .refreshMenus = true},
    // Every correction may change `placed` (placing by times can leave nobody placed).
    {.code = cmd::Correction,
     .keys = {{{key::CtrlX}}},
     .need = Need::Placed,
     .grey = MenuGrey::Placed,
     .run = [](Program& p, const CommandArgs&) { CorrectionDialog(p); },
     .refreshMenus = true},
    {.code = cmd::SetTime, .run = setTime},
    {.code = cmd::SetDate, .run = [](Program& p, const CommandArgs&) { DateDialog(p); }, .refreshMenus = true},
    {.code = cmd::ClockDisplay,
     .keys = {{{key::Tab}}},
     .run = [](Program& p, const CommandArgs&) { ShowClock(p); },
     .ownsStatusLine = true},
};

}  // namespace

// The span points into a table of static storage, so it stays valid after the call.
std::span<const CommandRow> FinishCommands() { return kRows; }

}  // namespace zrk
