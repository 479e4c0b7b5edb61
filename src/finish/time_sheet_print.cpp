/*
 * Prints the time list as a sheet, from an entry number the user chooses. The dialog checks the
 * number and the printer while it is still open, and starts the print only after it was confirmed.
 * The print itself reads the list without changing it and wraps the whole sheet in one job.
 */
#include "finish/time_sheet_print.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/time_list.h"
#include "core/printer_profile.h"
#include "printing/printing.h"
#include "ui/line_editor.h"

namespace zrk {
namespace {

constexpr int kEntriesPerLine = 3;

}  // namespace

void PrintTimeSheetDialog(Program& program) {
  static constexpr ListPrompt kPrompt{
      .title = "Drucke Zeitenliste"_cp,
      .prompt = "ab Zeitennummer : [   ]"_cp,
      .fieldColumn = 43,
      .fieldWidth = 3,
      .kind = ui::InputKind::Digits,
  };
  // Three digits, as wide as the field, and the terminating zero.
  std::array<char, 4> typed{'1', '\0'};
  int first = 1;
  // The callback judges the typed number: false keeps the dialog open, true accepts it. `first` is
  // set only once the number has passed.
  const bool print = ListStartPrompt(program, kPrompt, typed, [&](std::span<char> field) {
    const SheetStart start = checkSheetStart(program.timeList, std::atoi(std::string(fieldText(field)).c_str()));
    if (start.tooHigh) {
      MessageBox(program.messages(), msg::TimeNumberTooHigh);
      field[0] = '1';
      field[1] = '\0';
      return false;
    }
    first = start.first;
    return PrinterReadyOrSaySo(program);
  });
  if (print) PrintTimeSheet(program, first);
}

void PrintTimeSheet(Program& program, int first) {
  const TimeList& list = program.timeList;
  BusyNotice notice(program.console, "Drucke Zeitenliste!"_cp);
  BeginPrintJob(program, "Zeitenliste");
  // The event's title in bold, as every printed list begins.
  SendPrinterCommand(program, kBoldOnCommand);
  PrintText(program, "   " + std::string(text(program.store.header.TITEL)) + std::string(kPrintedLineEnd));
  SendPrinterCommand(program, kBoldOffCommand);
  PrintText(program, kPrintedLineEnd);
  // Each step prints one line of three entries: from 4 with 10 entries, the lines begin at 4, 7
  // and 10. A start below 1 is raised to 1, since entries count from 1.
  for (int k = std::max(first, 1); k <= list.timeListCount; k += kEntriesPerLine)
    PrintText(program, timeSheetLine(list, k));
  PrintText(program, kPrintedLineEnd);
  // kFormFeed is a single character without a terminating zero, so the view is given its length of
  // 1.
  PrintText(program, std::string_view(&kFormFeed, 1));
  EndPrintJob(program);
}

}  // namespace zrk
