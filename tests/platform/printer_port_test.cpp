/*
 * Checks how printer output is gathered into jobs. Text and command bytes join one pending job in
 * the order written, with a flag per byte telling them apart, until an end call files it under
 * jobs, marked as a line job or not. An end that fails discards the job, yet the record of
 * everything written keeps its bytes.
 */
#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrk::platform {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(PrintJob, MarksEachByteAsTextOrCommand) {
  PrintJob job;
  job.append(bytes("A"), false);
  job.append(bytes("\x1b\x45"), true);
  job.append(bytes("B\n\r"), false);
  // The literal is split because a hex escape takes in all the hex digits that follow, and B is
  // one.
  EXPECT_EQ(job.bytes, bytes("A\x1b\x45" "B\n\r"));
  EXPECT_EQ(job.command, (std::vector<bool>{false, true, true, false, false, false}));
  EXPECT_EQ(job.text(), bytes("AB\n\r"));
}

TEST(MemoryPrinter, EachEndIsOneJobWithItsCommandBytesMarked) {
  MemoryPrinter printer;
  printer.write("AB");
  printer.writeCommand(std::string_view("\x1b\x45", 2));
  printer.write("\n\r");
  EXPECT_EQ(printer.pending().bytes, bytes("AB\x1b\x45\n\r"));
  EXPECT_TRUE(printer.endJob());
  EXPECT_TRUE(printer.endJob());  // nothing written since: no empty job
  printer.write("12:00:01,00\n\r");
  EXPECT_TRUE(printer.endLineJob());
  // Three end calls but two jobs, since the second endJob found nothing pending.
  ASSERT_EQ(printer.jobs.size(), 2u);
  EXPECT_EQ(printer.jobs[0].text(), bytes("AB\n\r"));
  EXPECT_EQ(printer.jobs[0].command, (std::vector<bool>{false, false, true, true, false, false}));
  EXPECT_FALSE(printer.jobs[0].line);
  EXPECT_TRUE(printer.jobs[1].line);
  EXPECT_TRUE(printer.pending().empty());
  EXPECT_EQ(printer.gatheredLinesSent, 0);
  EXPECT_TRUE(printer.sendGatheredLines());
  EXPECT_EQ(printer.gatheredLinesSent, 1);
}

TEST(MemoryPrinter, FailedEndDropsTheJobButNotTheRecord) {
  MemoryPrinter printer;
  printer.write("lost");
  printer.failEnd = true;
  EXPECT_FALSE(printer.endJob());
  EXPECT_FALSE(printer.sendGatheredLines());
  printer.failEnd = false;
  printer.write("kept");
  EXPECT_TRUE(printer.endJob());
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].bytes, bytes("kept"));
  printer.write("open");
  // The record spans the failed job, the finished one and the text still pending.
  EXPECT_EQ(printer.all(), bytes("lostkeptopen"));
}

TEST(MemoryPrinter, StatusByteIsSettable) {
  MemoryPrinter printer;
  EXPECT_EQ(printer.status(), kPrinterReady);
  printer.statusByte = 0x18;
  EXPECT_EQ(printer.status(), 0x18);
}

}  // namespace
}  // namespace zrk::platform
