#pragma once
// The printer: text and command bytes cut into jobs, and a status byte for
// the readiness rule (exactly 0x90 is ready).
//
// A print command opens each of its jobs with beginJob() (the job's name in
// the queue and the width of its lines), writes its text with write() and
// the bytes of the printer profile's named commands with writeCommand(), and
// closes the job with endJob(), which returns once the spooler holds the job
// or refused it: the command learns the fate of every job before it goes on.
// A job may hold many pages (a run of certificates) or one (a page of a
// paged list). A line printed on its own at a capture ends with endLineJob()
// instead, which never waits; sendGatheredLines() is called when such lines
// stop coming (the times window closes), and finish() when the program ends.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::platform {

inline constexpr std::uint8_t kPrinterReady = 0x90;

// How wide a job's lines are: a printer with a driver sets its pitch, line
// spacing and orientation from it, so that every line is one printed line
// and every page one sheet.
enum class LineWidth : std::uint8_t {
  Columns80,   // every list but the report
  Columns160,  // the report, in landscape
};

struct JobTicket {
  std::string title = "ZRK";  // the job's name in the queue
  LineWidth width = LineWidth::Columns80;

  bool operator==(const JobTicket&) const = default;
};

// What one job holds, in order, each byte marked as text or as a byte of one
// of the profile's commands.
struct PrintJob {
  std::vector<std::uint8_t> bytes;  // as a raw printer gets them
  std::vector<bool> command;        // command[i]: bytes[i] came from writeCommand
  bool line = false;                // ended by endLineJob
  JobTicket ticket;

  void append(std::span<const std::uint8_t> more, bool isCommand);
  bool empty() const { return bytes.empty(); }
  // The text bytes alone, the command bytes left out.
  std::vector<std::uint8_t> text() const;
  // The pages the job would put on paper: its form feeds, and the text
  // after the last one; 0 for a job of no text.
  int pages() const;

  bool operator==(const PrintJob&) const = default;
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;

  // Names the open job: what is written up to the next end goes out under
  // `ticket` (bytes already written, a command sent before the first page,
  // belong to it too). A job written without one takes the default ticket.
  void beginJob(JobTicket ticket);
  // Text: code page 437 characters, LF CR line ends, form feeds.
  void write(std::span<const std::uint8_t> text) { append(text, false); }
  void write(std::string_view text) { append(asBytes(text), false); }
  // The bytes of one of the profile's named commands.
  void writeCommand(std::span<const std::uint8_t> command) { append(command, true); }
  void writeCommand(std::string_view command) { append(asBytes(command), true); }

  // Ends the job and hands it over, waiting until the spooler holds it or
  // refused it (bounded by a few seconds). Nothing written: no job, true.
  // False when the job was not taken: a printer that ran out of paper
  // records its critical error; any other failure records nothing (the
  // printer is not reachable). The job's bytes never lead the next job.
  bool endJob();
  // Ends a job that is one line printed on its own (a time at its capture),
  // without waiting. A raw printer gets it at once; a printer with a driver
  // gets such lines gathered into page-sized jobs, sent when a page is full,
  // before the next endJob's job, at sendGatheredLines and at finish. False
  // when an earlier line could not be printed (reported once).
  bool endLineJob();
  // Sends the lines gathered so far as one job and waits until the lines
  // handed over before it are dealt with (bounded); false when one of them
  // could not be printed.
  virtual bool sendGatheredLines() = 0;

  // The status byte from a fresh look at the printer (bounded by a few
  // seconds when its spooler does not answer): what a print command asks
  // before it prints. Exactly kPrinterReady is ready.
  virtual std::uint8_t status() = 0;
  // The status byte as last seen, without waiting: for the line printed at
  // a capture, which is on the key path. While a look asked for is not yet
  // answered the port may say ready; a line handed over then is printed
  // only if that look finds the printer ready, and is no failure if not.
  virtual std::uint8_t lastStatus() = 0;
  // Asks for a fresh look without waiting for it (a window that prints on
  // the key path opens).
  virtual void lookSoon() = 0;
  // Whether the printer, as last seen, takes the profile's command bytes (a
  // raw printer); a printer with a driver never gets them.
  virtual bool takesCommands() = 0;

  // Whether lines or jobs handed over still wait to be sent.
  virtual bool holdsWork() = 0;
  // At the end of the program: hands over what still waits, within a few
  // seconds; the number of pages that could not be printed. Nothing is
  // printed after it.
  virtual int finish() = 0;

  // What was written to the open job so far.
  const PrintJob& pending() const { return open_; }

 protected:
  // The job as ended, its `line` set for endLineJob.
  virtual bool handOver(PrintJob job) = 0;
  // Bytes just written to the open job.
  virtual void wrote(std::span<const std::uint8_t>, bool /*isCommand*/) {}
  void dropOpenJob() { open_ = PrintJob{}; }

 private:
  void append(std::span<const std::uint8_t> bytes, bool isCommand);
  bool end(bool line);
  static std::span<const std::uint8_t> asBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
  }

  PrintJob open_;
};

// For tests: keeps every job as it was handed over; the status byte and the
// failures are settable. Line jobs are kept one by one (marked `line`);
// gathering them into pages is the spooler port's business.
class MemoryPrinter : public PrinterPort {
 public:
  bool sendGatheredLines() override;
  std::uint8_t status() override;
  std::uint8_t lastStatus() override { return statusByte; }
  void lookSoon() override { ++looksAsked; }
  bool takesCommands() override { return commandsTaken; }
  bool holdsWork() override { return workHeld; }
  int finish() override;

  std::uint8_t statusByte = kPrinterReady;
  bool commandsTaken = true;  // a raw printer
  // Every end fails from now on, or only the end of job number failAtJob
  // (counting every end that had bytes, from 1). A failing end drops the
  // job, as a spooler that refused it would.
  bool failEnd = false;
  int failAtJob = 0;
  bool workHeld = false;      // what holdsWork() says
  int unprintedAtFinish = 0;  // what finish() says could not be printed

  // Drops what was written to the open job.
  void discardPending() { dropOpenJob(); }

  std::vector<PrintJob> jobs;  // one per end that had bytes and went out
  int gatheredLinesSent = 0;   // calls of sendGatheredLines
  int freshLooks = 0;          // calls of status()
  int looksAsked = 0;          // calls of lookSoon()
  int finished = 0;            // calls of finish()
  // Every byte ever written, handed over, pending or dropped, in order.
  const std::vector<std::uint8_t>& all() const { return history_; }

 protected:
  bool handOver(PrintJob job) override;
  void wrote(std::span<const std::uint8_t> bytes, bool isCommand) override;

 private:
  std::vector<std::uint8_t> history_;
  int ended_ = 0;
};

}  // namespace zrk::platform
