#include "platform/printer_port.h"

namespace zrk::platform {

void MemoryPrinter::write(std::span<const std::uint8_t> bytes) {
  pending.insert(pending.end(), bytes.begin(), bytes.end());
  history_.insert(history_.end(), bytes.begin(), bytes.end());
}

bool MemoryPrinter::flush() {
  if (failFlush) {
    pending.clear();
    return false;
  }
  // A flush with nothing written since the last one starts no empty job.
  if (!pending.empty()) jobs.push_back(std::move(pending));
  pending.clear();
  return true;
}

}  // namespace zrk::platform
