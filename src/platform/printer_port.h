#pragma once
// The printer: text and command bytes cut into jobs, and a status byte for
// the readiness rule (exactly 0x90 is ready).
//
// Callers write a print command's text with write() and the bytes of the
// printer profile's named commands with writeCommand(), and end every print
// command (every page of a paged list) with endJob(): nothing of a finished
// print command waits for the next one. A line printed on its own at a
// capture ends with endLineJob() instead; sendGatheredLines() is called when
// such lines stop coming (the times window closes).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zrk::platform {

inline constexpr std::uint8_t kPrinterReady = 0x90;

// What one print command wrote, in order, each byte marked as text or as a
// byte of one of the profile's commands.
struct PrintJob {
  std::vector<std::uint8_t> bytes;  // as a raw printer gets them
  std::vector<bool> command;        // command[i]: bytes[i] came from writeCommand
  bool line = false;                // ended by endLineJob

  void append(std::span<const std::uint8_t> more, bool isCommand);
  bool empty() const { return bytes.empty(); }
  // The text bytes alone, the command bytes left out.
  std::vector<std::uint8_t> text() const;

  bool operator==(const PrintJob&) const = default;
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  // Text: code page 437 characters, LF CR line ends, form feeds.
  void write(std::span<const std::uint8_t> text) { append(text, false); }
  void write(std::string_view text) { append(asBytes(text), false); }
  // The bytes of one of the profile's named commands.
  void writeCommand(std::span<const std::uint8_t> command) { append(command, true); }
  void writeCommand(std::string_view command) { append(asBytes(command), true); }

  // Ends the print command: what was written since the last end goes to the
  // printer as one job. Nothing written: no job, true. False when the job
  // could not be handed over; its bytes are dropped, never lead the next job.
  virtual bool endJob() = 0;
  // Ends a job that is one line printed on its own (a time at its capture).
  // A raw printer gets it at once; a printer with a driver gets such lines
  // gathered into page-sized jobs, sent when a page is full, before the next
  // endJob's job, at sendGatheredLines and before the program ends.
  virtual bool endLineJob() = 0;
  // Sends the lines gathered so far as one job.
  virtual bool sendGatheredLines() = 0;

  // The status byte: exactly kPrinterReady is ready. Never waits on the
  // printer or its spooler.
  virtual std::uint8_t status() = 0;

 protected:
  virtual void append(std::span<const std::uint8_t> bytes, bool isCommand) = 0;

 private:
  static std::span<const std::uint8_t> asBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }
};

// For tests: keeps every job as it was handed over; the status byte is
// settable. Line jobs are kept one by one (marked `line`); gathering them
// into pages is the spooler port's business.
class MemoryPrinter : public PrinterPort {
 public:
  bool endJob() override { return end(false); }
  bool endLineJob() override { return end(true); }
  bool sendGatheredLines() override;
  std::uint8_t status() override { return statusByte; }

  std::uint8_t statusByte = kPrinterReady;
  // A failing end drops the job, as a spooler that refused it would, so that
  // its bytes never lead the next job.
  bool failEnd = false;
  PrintJob pending;            // written since the last end
  std::vector<PrintJob> jobs;  // one per end that had bytes
  int gatheredLinesSent = 0;   // calls of sendGatheredLines
  // Every byte ever written, handed over, pending or dropped, in order.
  const std::vector<std::uint8_t>& all() const { return history_; }

 protected:
  void append(std::span<const std::uint8_t> bytes, bool isCommand) override;

 private:
  bool end(bool line);

  std::vector<std::uint8_t> history_;
};

}  // namespace zrk::platform
