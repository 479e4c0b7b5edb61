#include "platform/printer_port.h"

#include <utility>

namespace zrk::platform {

void PrintJob::append(std::span<const std::uint8_t> more, bool isCommand) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  command.insert(command.end(), more.size(), isCommand);
}

std::vector<std::uint8_t> PrintJob::text() const {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!command[i]) out.push_back(bytes[i]);
  return out;
}

void MemoryPrinter::append(std::span<const std::uint8_t> bytes, bool isCommand) {
  pending.append(bytes, isCommand);
  history_.insert(history_.end(), bytes.begin(), bytes.end());
}

bool MemoryPrinter::end(bool line) {
  PrintJob job = std::exchange(pending, PrintJob{});
  if (failEnd) return false;
  // An end with nothing written since the last one starts no empty job.
  if (job.empty()) return true;
  job.line = line;
  jobs.push_back(std::move(job));
  return true;
}

bool MemoryPrinter::sendGatheredLines() {
  ++gatheredLinesSent;
  return !failEnd;
}

}  // namespace zrk::platform
