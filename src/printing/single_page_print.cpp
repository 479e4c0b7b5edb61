/*
 * Sends one page as one job: heading, body and end go out under the busy notice, whose block
 * closes before EndPrintJob may show a message. True means only that the printer was ready, since
 * EndPrintJob's result is dropped.
 */
#include "printing/single_page_print.h"

#include "app/messages.h"
#include "app/program.h"
#include "core/printer_profile.h"
#include "printing/printer_control.h"

namespace zrk {

bool PrintSinglePage(Program& program, const SinglePage& page) {
  if (!PrinterReadyOrSaySo(program)) return false;
  {
    BusyNotice notice(program.console, page.busyText);
    SendPrinterCommand(program, kBoldOnCommand);
    PrintText(program, kPrintedLineEnd);
    PrintText(program, page.heading);
    SendPrinterCommand(program, kBoldOffCommand);
    PrintText(program, "\n\r\n\r");
    PrintText(program, page.body);
    if (!page.continuation || !page.continuation(program)) PrintText(program, page.end);
  }
  EndPrintJob(program);
  return true;
}

}  // namespace zrk
