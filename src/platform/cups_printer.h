#pragma once
// The printer on the host: the default CUPS destination (LPDEST, PRINTER,
// lpoptions, the spooler's default), reached through libcups, which is
// loaded when the port first talks to the spooler.
//
// Every request runs on a sender thread of the port's own, which keeps its
// connection (with a connect and a read timeout of `requestTimeout`), the
// destination and its info, and connects afresh only after a request failed.
// The caller waits for what a print command needs to know, each wait bounded
// by the request timeout plus `waitMargin`: a fresh look at the queue
// (status), and whether a job reached the spooler (endJob, sendGatheredLines).
// The bound is on a spooler that does not answer, not on work queued before:
// while the spooler keeps taking the jobs ahead (the lines of a burst of
// captures), each one it takes starts the bound afresh. The line printed at a
// capture is handed over without waiting; a failure of it is told at the
// next line's end or at sendGatheredLines. The queue's state is looked up
// only when asked for and after a failed request, never on a timer.
//
// A raw queue gets each job's bytes exactly as written. Any other queue gets
// the job as UTF-8 text/plain (printer_text.h) with the options of its line
// width, and its line jobs gathered into pages of `linesPerPage` lines.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device_errors.h"
#include "platform/printer_port.h"

namespace zrk::platform {

struct CupsPrinterOptions {
  std::chrono::milliseconds requestTimeout{3000};
  // What a caller allows beyond the request timeout: the connect before it.
  std::chrono::milliseconds waitMargin{1000};
  int linesPerPage = 60;
  std::size_t maxWaitingJobs = 64;
  std::string library = "libcups.so.2";
};

class CupsPrinter final : public PrinterPort {
 public:
  explicit CupsPrinter(DeviceErrors& errors, CupsPrinterOptions options = {});
  // finish(), when it was not called.
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  bool sendGatheredLines() override;
  std::uint8_t status() override;
  std::uint8_t lastStatus() override;
  void lookSoon() override;
  bool takesCommands() override;
  int finish() override;

  bool holdsWork() override;
  // Waits until everything handed over so far was dealt with, at most
  // `limit`; whether that happened. For tests and benchmarks.
  bool settle(std::chrono::milliseconds limit);

 protected:
  bool handOver(PrintJob job) override;

 private:
  class Sender;
  Sender& sender();
  bool tookLineFailure();

  DeviceErrors& errors_;
  const CupsPrinterOptions options_;
  std::unique_ptr<Sender> sender_;  // started when first needed
  bool finished_ = false;
};

}  // namespace zrk::platform
