#pragma once
// The printer: a byte stream with flush, and a status byte for the readiness
// rule (exactly 0x90 is ready). Each flush hands what was written since the
// last one to the printer as one job.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zrk::platform {

inline constexpr std::uint8_t kPrinterReady = 0x90;

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  void write(std::string_view bytes) {
    write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }
  // Ends the current job; false when it could not be handed over.
  virtual bool flush() = 0;
  virtual std::uint8_t status() = 0;
};

// For tests: keeps every job; the status byte is settable.
class MemoryPrinter : public PrinterPort {
 public:
  using PrinterPort::write;
  void write(std::span<const std::uint8_t> bytes) override;
  bool flush() override;
  std::uint8_t status() override { return statusByte; }

  std::uint8_t statusByte = kPrinterReady;
  // A failing flush drops the job, as a spooler that refused it would, so
  // that its bytes never lead the next job.
  bool failFlush = false;
  std::vector<std::uint8_t> pending;            // written since the last flush
  std::vector<std::vector<std::uint8_t>> jobs;  // one per flush that had bytes
  // Every byte ever written, flushed, pending or dropped, in order.
  std::vector<std::uint8_t> all() const { return history_; }

 private:
  std::vector<std::uint8_t> history_;
};

}  // namespace zrk::platform
