/*
 * Checks how a print job's bytes become plain UTF-8 text, how that text is cut into pages, and how
 * a queue's state becomes a status byte and an error code. Jobs are built from alternating text
 * and command pieces and compared as whole strings. The page cases feed one PageGatherer in
 * portions, so the order of the add calls matters: lines held from earlier calls count towards the
 * next page. The queue cases build a QueueState by hand and need no running print system.
 */
#include "platform/printer_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/printer_queue_state.h"

namespace zrk::platform {
namespace {

// A job from alternating pieces: text, command, text, command ...
PrintJob jobOf(std::initializer_list<std::string_view> pieces) {
  PrintJob job;
  // The flag flips after each piece, so a job that begins with a command needs an empty first
  // piece, as in {"", "\x1b@"}.
  bool command = false;
  for (const std::string_view piece : pieces) {
    job.append({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, command);
    command = !command;
  }
  return job;
}

struct TextCase {
  const char* what;
  PrintJob job;
  std::string utf8;
};

TEST(PlainTextOf, ConvertsTheTextAndLeavesCommandsOut) {
  using namespace std::string_view_literals;
  // A piece with a \x00 in it carries the sv suffix, because a plain literal turned into a
  // string_view ends at its first NUL. "\x1b" "E" is split since E is a hex digit and would join
  // the escape. In the line-end cases an LF gives one line end and a CR adds nothing, wherever it
  // stands.
  const TextCase cases[] = {
      {"umlauts and box lines", jobOf({"Müller ä ö ß ╔═╗ ½"_cp}), "Müller ä ö ß ╔═╗ ½"},
      {"every byte above 127", jobOf({"\x80\xAE\xB0\xE1\xFE\xFF"sv}), "Ç«░ß■\u00A0"},
      {"command bytes left out", jobOf({"A", "\x1b\x45", "B", "\x1b\x46\x00\xFF"sv, "C"}), "ABC"},
      {"a command's bytes that look like text", jobOf({"X", "\x1b(s3B", "Y"}), "XY"},
      {"LF CR is one line end", jobOf({"a\n\rb\n\r"}), "a\nb\n"},
      {"CR LF and LF alone too", jobOf({"a\r\nb\nc"}), "a\nb\nc"},
      {"LF CR LF CR are two", jobOf({"a\n\r\n\rb"}), "a\n\nb"},
      {"LF CR split by a command", jobOf({"a\n", "\x1b\x45", "\rb"}), "a\nb"},
      {"a lone CR overprints: left out", jobOf({"ab\rcd"}), "abcd"},
      {"form feeds kept", jobOf({"p1\n\r\fp2\n\r\f"}), "p1\n\fp2\n\f"},
      {"tab kept, other control bytes out", jobOf({"a\tb\x00\x07\x1b" "E\x7f"sv}), "a\tbE"},
      {"only commands", jobOf({"", "\x1b@"}), ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(plainTextOf(c.job), c.utf8) << c.what;
}

TEST(PrintsSomething, OnlyLayoutPutsNothingOnPaper) {
  EXPECT_FALSE(printsSomething(""));
  // Blanks, tabs, line ends and form feeds are layout; one full stop among them is enough to count
  // as print.
  EXPECT_FALSE(printsSomething("\n\n \t\f"));
  EXPECT_TRUE(printsSomething("\f.\n"));
  EXPECT_TRUE(printsSomething("\u00A0"));  // a CP437 255 still reaches the paper as a blank glyph
}

TEST(PageGatherer, SendsAPageWhenItHoldsItsLines) {
  PageGatherer pages(3);
  EXPECT_TRUE(pages.add("1\n").empty());
  EXPECT_TRUE(pages.add("2\n").empty());
  // The third line end completes the page, and the same call returns it.
  EXPECT_EQ(pages.add("3\n"), std::vector<std::string>{"1\n2\n3\n"});
  EXPECT_TRUE(pages.empty());
  EXPECT_TRUE(pages.add("4\n").empty());
  EXPECT_EQ(pages.takeRest(), "4\n");
  // The first takeRest emptied the page, so a second one gives an empty string.
  EXPECT_EQ(pages.takeRest(), "");
}

TEST(PageGatherer, AFormFeedEndsThePageAndTheCountStartsAgain) {
  PageGatherer pages(3);
  EXPECT_TRUE(pages.add("1\n").empty());
  EXPECT_EQ(pages.add("2\n\f"), std::vector<std::string>{"1\n2\n\f"});
  EXPECT_TRUE(pages.add("3\n").empty());
  EXPECT_TRUE(pages.add("4\n").empty());
  EXPECT_EQ(pages.add("5\n6\n7\n8\n"), (std::vector<std::string>{"3\n4\n5\n", "6\n7\n8\n"}));
  EXPECT_TRUE(pages.empty());
}

TEST(PageGatherer, ALineWithoutItsEndStaysOnThePage) {
  PageGatherer pages(1);
  // Text without a line end counts as no line, even with one line to the page.
  EXPECT_TRUE(pages.add("part").empty());
  EXPECT_EQ(pages.add(" two\nnext"), std::vector<std::string>{"part two\n"});
  EXPECT_EQ(pages.takeRest(), "next");
}

struct ReadinessCase {
  const char* what;
  QueueState queue;
  std::uint8_t status;
  int failedJobCode;
};

TEST(QueueReadiness, OnlyAnIdleOrBusyQueueThatAcceptsJobsIsReady) {
  // A reason of media-empty-error or media-needed means paper out, also within a comma-separated
  // list; media-empty-warning and media-low do not. A stopped queue stays not ready whatever the
  // reason, yet its failed job still gets code 9 when paper is missing.
  const ReadinessCase cases[] = {
      {"idle, accepting", {true, kQueueIdle, true, "Local Raw Printer", "none"}, kPrinterReady, 12},
      {"processing, accepting", {true, kQueueProcessing, true, "", "none"}, kPrinterReady, 12},
      {"stopped (cupsdisable)", {true, kQueueStopped, true, "", "paused"}, kPrinterNotReady, 12},
      {"rejecting (cupsreject)", {true, kQueueIdle, false, "", "none"}, kPrinterNotReady, 12},
      {"no destination", {}, kPrinterNotReady, 12},
      {"unknown state", {true, 0, true, "", ""}, kPrinterNotReady, 12},
      {"out of paper", {true, kQueueProcessing, true, "", "media-empty-error"}, kPrinterPaperOut, 9},
      {"paper wanted among others", {true, kQueueIdle, true, "", "toner-low-warning,media-needed"}, kPrinterPaperOut, 9},
      {"paper only running low", {true, kQueueIdle, true, "", "media-empty-warning,media-low"}, kPrinterReady, 12},
      {"stopped for want of paper", {true, kQueueStopped, true, "", "media-empty"}, kPrinterNotReady, 9},
  };
  for (const ReadinessCase& c : cases) {
    EXPECT_EQ(readinessByte(c.queue), c.status) << c.what;
    EXPECT_EQ(criticalCodeForFailedJob(c.queue), c.failedJobCode) << c.what;
  }
}

TEST(QueueReadiness, ARawQueueIsOneWithoutADriver) {
  EXPECT_TRUE(isRawQueue({true, kQueueIdle, true, "Local Raw Printer", "none"}));
  EXPECT_FALSE(isRawQueue({true, kQueueIdle, true, "Generic PostScript Printer", "none"}));
  EXPECT_FALSE(isRawQueue({}));
}

}  // namespace
}  // namespace zrk::platform
