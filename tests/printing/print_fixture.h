#pragma once
// Printer fixtures for the printing tests: profile entries with known bytes,
// and a print job shown with its command bytes marked, so that a comparison
// checks the bytes and which of them were commands at once.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "core/printer_profile.h"
#include "platform/device_errors.h"
#include "platform/printer_port.h"

namespace zrk::test {

// Entry k of the profile: its name (UTF-8) and its eight bytes (missing
// ones 255).
inline void setCommand(PrinterProfile& profile, int k, std::string_view name, std::initializer_list<int> bytes) {
  PrinterCommand& c = profile.command(k);
  setText(c.name, cp437::fromUtf8(name));
  c.bytes.fill(kUnusedCommandByte);
  std::size_t i = 0;
  for (const int b : bytes) {
    if (i == c.bytes.size()) break;
    c.bytes[i++] = static_cast<std::uint8_t>(b);
  }
}

// The commands the lists send, with bytes that show up in a marked job:
// SEITE <1B 43 00 48>, FETT <1B 45>, FETT! <1B 46>. (Commands that follow
// each other show as one run.)
inline void setListCommands(PrinterProfile& profile) {
  setCommand(profile, 1, "SEITE", {27, 67, 0, 72});
  setCommand(profile, 2, "FETT", {27, 69});
  setCommand(profile, 3, "FETT!", {27, 70});
}

// Text bytes as they are, each run of command bytes as "<1B 45>".
inline std::string marked(const platform::PrintJob& job) {
  std::string out;
  bool inCommand = false;
  for (std::size_t i = 0; i < job.bytes.size(); ++i) {
    if (job.command[i] != inCommand) {
      out += inCommand ? ">" : "<";
      inCommand = job.command[i];
    } else if (inCommand) {
      out += ' ';
    }
    if (inCommand) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", job.bytes[i]);
      out += hex;
    } else {
      out += static_cast<char>(job.bytes[i]);
    }
  }
  if (inCommand) out += ">";
  return out;
}

inline std::string marked(const platform::MemoryPrinter& printer) { return marked(printer.pending); }

// A printer that runs out of paper while job `failingJob` (1, 2, ...) goes
// out: the port records critical error 9 as it takes that job.
class PaperOutPrinter : public platform::MemoryPrinter {
 public:
  PaperOutPrinter(platform::DeviceErrors& errors, std::size_t failingJob) : errors_(errors), failingJob_(failingJob) {}
  bool endJob() override {
    const bool handed = MemoryPrinter::endJob();
    if (jobs.size() == failingJob_) errors_.record(9);
    return handed;
  }

 private:
  platform::DeviceErrors& errors_;
  std::size_t failingJob_;
};

}  // namespace zrk::test
