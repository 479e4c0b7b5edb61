#pragma once
// The printer on the host: the default CUPS destination (LPDEST, PRINTER,
// lpoptions, the spooler's default), reached through libcups.
//
// No caller ever waits on the spooler. Ended jobs go through a bounded queue
// to a sender thread, which also reads the queue's state again every
// `refreshInterval`; status() answers from the last state read. Every
// request runs on a connection of the sender's own with a connect and a read
// timeout of `requestTimeout`, so a spooler that is missing, stopped or hung
// makes the port "not ready" and fails its jobs within a few seconds.
//
// A raw queue gets each job's bytes exactly as written. Any other queue gets
// the job as UTF-8 text/plain (printer_text.h), and its line jobs gathered
// into pages of `linesPerPage` lines.
//
// A job the spooler did not take is reported on the caller's thread: the
// next write, end or status() records critical error 12 (9 when the queue
// reported no paper) in DeviceErrors. A failure also drops the jobs that
// were waiting behind it: they would meet the same spooler.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/device_errors.h"
#include "platform/printer_port.h"

namespace zrk::platform {

struct CupsPrinterOptions {
  std::chrono::milliseconds requestTimeout{3000};
  std::chrono::milliseconds refreshInterval{1000};
  int linesPerPage = 60;
  std::size_t maxWaitingJobs = 64;
};

class CupsPrinter final : public PrinterPort {
 public:
  explicit CupsPrinter(DeviceErrors& errors, CupsPrinterOptions options = {});
  // Sends the gathered lines and what is still waiting, then stops the
  // sender; bounded by the request timeout when the spooler does not answer.
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  bool endJob() override;
  bool endLineJob() override;
  bool sendGatheredLines() override;
  std::uint8_t status() override;

  // Waits until every job ended so far was dealt with and the queue's state
  // was read again after it, at most `limit`; whether that happened. For
  // tests and other places that may wait; a key path never calls it.
  bool settle(std::chrono::milliseconds limit);

 protected:
  void append(std::span<const std::uint8_t> bytes, bool isCommand) override;

 private:
  class Sender;
  enum class Work;

  bool hand(Work work, PrintJob job);
  void collectFailure();

  DeviceErrors& errors_;
  PrintJob current_;
  std::unique_ptr<Sender> sender_;
};

}  // namespace zrk::platform
