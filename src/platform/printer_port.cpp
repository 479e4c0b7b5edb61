/*
 * Gathers printed bytes into an open job, each marked as command or text, and hands the job over
 * when it ends. PrinterPort keeps the job and passes the bytes on to wrote() as they come;
 * MemoryPrinter records both and can be set to fail.
 */
#include "platform/printer_port.h"

#include <algorithm>
#include <utility>

namespace zrk::platform {

void PrintJob::append(std::span<const std::uint8_t> more, bool isCommand) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  // command stays as long as bytes, one mark for each, which text() relies on.
  command.insert(command.end(), more.size(), isCommand);
}

std::vector<std::uint8_t> PrintJob::text() const {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!command[i]) out.push_back(bytes[i]);
  return out;
}

// Counts form feeds, plus one for visible text after the last: "A\fB" is 2 pages, "A\f" is 1, and
// blanks alone are 0.
int PrintJob::pages() const {
  const std::vector<std::uint8_t> t = text();
  int pages = 0;
  bool textSinceFeed = false;
  for (const std::uint8_t b : t) {
    if (b == '\f') {
      ++pages;
      textSinceFeed = false;
    } else if (b > ' ') {
      textSinceFeed = true;
    }
  }
  return pages + (textSinceFeed ? 1 : 0);
}

void PrinterPort::beginJob(JobTicket ticket) { open_.ticket = std::move(ticket); }

void PrinterPort::append(std::span<const std::uint8_t> bytes, bool isCommand) {
  open_.append(bytes, isCommand);
  wrote(bytes, isCommand);
}

bool PrinterPort::endJob() { return end(false); }

bool PrinterPort::endLineJob() { return end(true); }

bool PrinterPort::end(bool line) {
  // The open job is emptied before the handover, so a failed one is not carried into the next.
  PrintJob job = std::exchange(open_, PrintJob{});
  job.line = line;
  return handOver(std::move(job));
}

void MemoryPrinter::wrote(std::span<const std::uint8_t> bytes, bool) {
  history_.insert(history_.end(), bytes.begin(), bytes.end());
}

bool MemoryPrinter::handOver(PrintJob job) {
  // An end with nothing written since the last one starts no empty job.
  if (job.empty()) return !failEnd;
  ++ended_;
  // ended_ counts jobs with content from 1, so failAtJob 2 fails the second; a failed job is not
  // kept in jobs.
  if (failEnd || ended_ == failAtJob) return false;
  jobs.push_back(std::move(job));
  return true;
}

bool MemoryPrinter::sendGatheredLines() {
  ++gatheredLinesSent;
  return !failEnd;
}

std::uint8_t MemoryPrinter::status() {
  ++freshLooks;
  return statusByte;
}

int MemoryPrinter::finish() {
  ++finished;
  return unprintedAtFinish;
}

}  // namespace zrk::platform
