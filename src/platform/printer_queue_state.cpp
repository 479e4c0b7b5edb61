/*
 * Turns the spooler's last answer about a queue into the status byte and the critical-error code.
 * Both rules share one search of the reasons text.
 */
#include "platform/printer_queue_state.h"

#include "platform/printer_port.h"

namespace zrk::platform {
namespace {

// The reasons that stop a printer for want of paper; their "-report" and
// "-warning" forms do not.
bool isPaperOutReason(std::string_view reason) {
  return reason == "media-empty" || reason == "media-empty-error" || reason == "media-needed" ||
         reason == "media-needed-error";
}

}  // namespace

bool isRawQueue(const QueueState& queue) { return queue.makeAndModel == "Local Raw Printer"; }

// Compares whole comma-separated reasons: "media-low,media-empty" fails on its first piece, drops
// it with its comma and matches on the second. An empty text is false.
bool reportsPaperOut(std::string_view reasons) {
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    if (isPaperOutReason(reasons.substr(0, comma))) return true;
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

// The order decides: a stopped queue that also reports "media-empty" gives 0x08, not 0xB0.
std::uint8_t readinessByte(const QueueState& queue) {
  if (!queue.found || !queue.accepting) return kPrinterNotReady;
  if (queue.state != kQueueIdle && queue.state != kQueueProcessing) return kPrinterNotReady;
  if (reportsPaperOut(queue.reasons)) return kPrinterPaperOut;
  return kPrinterReady;
}

// Ignores state and accepting, so that same stopped queue still gives 9 here.
int criticalCodeForFailedJob(const QueueState& queue) {
  return queue.found && reportsPaperOut(queue.reasons) ? kPrinterOutOfPaperError : kPrinterGeneralFailure;
}

}  // namespace zrk::platform
