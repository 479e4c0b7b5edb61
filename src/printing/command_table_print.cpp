/*
 * Prints the active printer profile's commands on one page, with the printer name as heading.
 */
#include "printing/command_table_print.h"

#include <string>

#include "app/program.h"
#include "base/cp437.h"
#include "core/printer_profile.h"
#include "printing/printing.h"
#include "printing/single_page_print.h"

namespace zrk {

void PrintCommandTable(Program& program) {
  const PrinterProfile& profile = program.printing.profile;
  std::string heading = "   ";
  heading += text(profile.printerName);
  heading += kPrintedLineEnd;
  std::string table;
  // Entries are numbered from 1, and the last, kPrinterCommands, is included.
  for (int k = 1; k <= kPrinterCommands; ++k) table += commandTableLine(profile, k);
  PrintSinglePage(program, {.busyText = "Drucke Sequenzen!"_cp, .heading = heading, .body = table, .end = "\f"});
}

}  // namespace zrk
