#include "printing/printer_control.h"

#include <string>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/printer_profile.h"

namespace zrk {
namespace {

// A job's end: the device error that came with it, or a job the printer
// did not take.
bool reportJobEnd(Program& program, bool handedOver) {
  if (TakeCriticalError(program.messages())) return false;
  if (!handedOver) {
    MessageBox(program.messages(), msg::GeneralFailure);
    return false;
  }
  return true;
}

}  // namespace

bool isReadyStatus(std::uint8_t status) { return status == platform::kPrinterReady; }

bool PrinterReady(Program& program) {
  const std::uint8_t status = program.host.printer.status();
  // A spooler reports a job it did not take only later; that error belongs
  // to the earlier job and must not end the print about to start.
  TakeCriticalError(program.messages());
  return isReadyStatus(status);
}

bool PrinterReadyOrSaySo(Program& program) {
  if (PrinterReady(program)) return true;
  MessageBox(program.messages(), msg::PrinterNotReady);
  return false;
}

bool SendPrinterCommand(Program& program, std::string_view name) {
  const PrinterSequence sequence = printerCommandSequence(program.printing.profile, name);
  if (sequence.length > 0) program.host.printer.writeCommand(sequence.view());
  return sequence.found;
}

void PrintText(Program& program, std::string_view cp437) { program.host.printer.write(cp437); }

bool EndPrintJob(Program& program) { return reportJobEnd(program, program.host.printer.endJob()); }

bool EndLinePrintJob(Program& program) { return reportJobEnd(program, program.host.printer.endLineJob()); }

bool BeginCondensedPrint(Program& program) {
  if (SendPrinterCommand(program, kReportCommand)) return true;
  return AskYesNo(program.messages(), ask::CondensedPrint);
}

void EndCondensedPrint(Program& program) {
  if (SendPrinterCommand(program, kResetCommand)) {
    EndPrintJob(program);
    return;
  }
  MessageBox(program.messages(), msg::PrinterReset);
}

}  // namespace zrk
