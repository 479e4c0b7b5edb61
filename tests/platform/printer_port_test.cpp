#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrk::platform {
namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(MemoryPrinter, EachFlushIsOneJob) {
  MemoryPrinter printer;
  printer.write("AB");
  printer.write(std::string_view("\x1b\x45\n\r", 4));
  EXPECT_EQ(printer.pending, bytes("AB\x1b\x45\n\r"));
  EXPECT_TRUE(printer.flush());
  EXPECT_TRUE(printer.flush());  // nothing written since: no empty job
  printer.write("C\f");
  EXPECT_TRUE(printer.flush());
  EXPECT_EQ(printer.jobs, (std::vector<std::vector<std::uint8_t>>{bytes("AB\x1b\x45\n\r"), bytes("C\f")}));
  EXPECT_TRUE(printer.pending.empty());
}

TEST(MemoryPrinter, FailedFlushDropsTheJobButNotTheRecord) {
  MemoryPrinter printer;
  printer.write("lost");
  printer.failFlush = true;
  EXPECT_FALSE(printer.flush());
  printer.failFlush = false;
  printer.write("kept");
  EXPECT_TRUE(printer.flush());
  EXPECT_EQ(printer.jobs, std::vector<std::vector<std::uint8_t>>{bytes("kept")});
  printer.write("open");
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
