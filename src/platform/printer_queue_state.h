#pragma once
// What the spooler last said about the default destination, and the rules
// that turn it into the printer status byte and into a critical-error code.
// The state describes the queue, not the device: a queue whose device is
// unreachable is "processing" and holds its jobs.

#include <cstdint>
#include <string>
#include <string_view>

namespace zrk::platform {

// Not ready: no destination, no spooler or no answer in time, a stopped
// queue or one that refuses jobs (the I/O-error bit, not selected).
inline constexpr std::uint8_t kPrinterNotReady = 0x08;
// The queue reports that its printer is out of paper (ready plus paper-out).
inline constexpr std::uint8_t kPrinterPaperOut = 0xB0;

// The critical errors a failed job records.
inline constexpr int kPrinterOutOfPaperError = 9;
inline constexpr int kPrinterGeneralFailure = 12;

// The spooler's printer-state values.
inline constexpr int kQueueIdle = 3;
inline constexpr int kQueueProcessing = 4;
inline constexpr int kQueueStopped = 5;

struct QueueState {
  bool found = false;  // a destination exists and the spooler answered
  int state = 0;       // printer-state
  bool accepting = false;
  std::string makeAndModel;  // printer-make-and-model
  std::string reasons;       // printer-state-reasons, comma-separated
};

// A queue without a driver, which passes the bytes through as written.
bool isRawQueue(const QueueState& queue);
// Whether printer-state-reasons says the paper ran out. Reports and
// warnings ("media-empty-warning") do not stop the printer.
bool reportsPaperOut(std::string_view reasons);
// kPrinterReady for a found queue that is idle or processing and accepts
// jobs; kPrinterPaperOut for one that reports no paper; else kPrinterNotReady.
std::uint8_t readinessByte(const QueueState& queue);
// The critical-error code for a job the spooler did not take: 9 when the
// queue reported no paper, 12 (general failure) otherwise.
int criticalCodeForFailedJob(const QueueState& queue);

}  // namespace zrk::platform
