// Printer control: readiness, named commands, the end of a job, the
// condensed-print bracket and the printed command table.
#include "printing/printer_control.h"
#include "printing/command_table_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "support/test_program.h"
#include "print_fixture.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::marked;
using test::setCommand;
using test::TestProgram;

// The calls under test run against a fake printer, whose state is set beforehand through its
// status byte, a refused job end or a recorded device error. Sent text and commands collect as
// pending bytes until a job is ended, so some tests compare the pending bytes and others the
// finished jobs. Where a message or question is expected, the key that answers it is queued before
// the call.
TEST(PrinterReady, OnlyTheExactStatus0x90IsReady) {
  struct Case {
    std::uint8_t status;
    bool ready;
  };
  // 0x90 is 0x80 plus 0x10. The values 0xD0, 0xB0, 0x98 and 0x91 contain both of these bits and
  // still count as not ready, so the whole byte has to be compared; a mask for the two bits would
  // accept them.
  const Case cases[] = {
      {0x90, true},   // not busy, selected
      {0xD0, false},  // and acknowledge
      {0xB0, false},  // and paper out
      {0x98, false},  // and I/O error
      {0x91, false},  // and time-out
      {0x10, false},  // busy
      {0x80, false},  // not selected
      {0x00, false},
      {0xFF, false},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.fake.printer.statusByte = c.status;
    EXPECT_EQ(PrinterReady(t.program()), c.ready) << std::hex << int{c.status};
    EXPECT_EQ(isReadyStatus(c.status), c.ready) << std::hex << int{c.status};
  }
}

struct SendCase {
  const char* name;
  std::string sent;  // marked
  bool found;
};

TEST(SendPrinterCommand, SendsEveryEntryOfTheNameWithoutThe255s) {
  TestProgram t;
  PrinterProfile& p = t->printing.profile;
  // 255 marks an unused position and is never sent, while 0 is an ordinary command byte. That is
  // why RESET below sends eight bytes and KURZ only two.
  setCommand(p, 3, "FETT", {27, 69, 255, 255, 255, 255, 255, 255});
  setCommand(p, 7, "RESET", {27, 64, 0, 0, 0, 0, 0, 0});
  // This name differs from entry 3 only in case, so a request for FETT sends both entries: 27 69
  // from entry 3, then 27 71 from entry 9.
  setCommand(p, 9, "fett", {27, 71});
  setCommand(p, 12, "KURZ", {27, 64, 255, 255, 255, 255, 255, 255});
  // Unused positions may lie between used ones. They are skipped one by one and do not end the
  // command, so 1, 2 and 3 are all sent.
  setCommand(p, 13, "LÜCKE", {255, 1, 255, 2, 255, 255, 255, 3});
  setCommand(p, 20, "SCHÄRFE", {5});
  const SendCase cases[] = {
      {"FETT", "<1B 45 1B 47>", true},  // both entries, in table order
      {"Fett", "<1B 45 1B 47>", true},
      {"RESET", "<1B 40 00 00 00 00 00 00>", true},  // NULs are sent
      {"KURZ", "<1B 40>", true},
      {"LÜCKE", "<01 02 03>", true},
      {"schÄrfe", "<05>", true},  // A-Z folded, Ä must match exactly
      {"SCHäRFE", "", false},
      {"FETTE", "", false},
      {"FET", "", false},
  };
  for (const SendCase& c : cases) {
    // Sending leaves the bytes pending, so without this each case would also see the bytes of the
    // cases before it.
    t.fake.printer.discardPending();
    // The profile holds its names in code page 437, where Ä is a single byte. The requested name
    // must be converted the same way or it could not match.
    EXPECT_EQ(SendPrinterCommand(t.program(), cp437::fromUtf8(c.name)), c.found) << c.name;
    EXPECT_EQ(marked(t.fake.printer), c.sent) << c.name;
  }
  EXPECT_TRUE(t.fake.printer.jobs.empty()) << "sending ends no job";
}

TEST(SendPrinterCommand, AnEmptyNameSendsEveryFreeEntry) {
  TestProgram t;
  PrinterProfile& p = t->printing.profile;
  // Entries that were never set have empty names and would match the empty request with their zero
  // bytes. Naming all of them first leaves just 4 and 30 to be found.
  for (int k = 1; k <= kPrinterCommands; ++k) setCommand(p, k, "X", {255});
  setCommand(p, 4, "", {1, 2});
  setCommand(p, 30, "", {3});
  EXPECT_TRUE(SendPrinterCommand(t.program(), ""));
  EXPECT_EQ(marked(t.fake.printer), "<01 02 03>");
}

TEST(EndPrintJob, HandsTheJobOverAndReportsWhatWentWrong) {
  {
    TestProgram t;
    PrintText(t.program(), "abc\f");
    EXPECT_TRUE(EndPrintJob(t.program()));
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
    EXPECT_EQ(marked(t.fake.printer.jobs[0]), "abc\f");
    EXPECT_TRUE(t.messages().empty());
  }
  {
    TestProgram t;
    t.backend.key(key::Enter);
    PrintText(t.program(), "abc\f");
    // The fake still accepts the job here. The recorded device error alone makes the call return
    // false, and it also selects the message shown.
    t.fake.errors.record(msg::PrinterOutOfPaper);
    EXPECT_FALSE(EndPrintJob(t.program()));
    EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterOutOfPaper}));
  }
  {
    TestProgram t;
    t.backend.key(key::Enter);
    t.fake.printer.failEnd = true;
    PrintText(t.program(), "abc\f");
    EXPECT_FALSE(EndPrintJob(t.program()));
    // Not taken without a device error: the printer is not reachable.
    EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
    EXPECT_TRUE(t.fake.printer.pending().empty()) << "a refused job never leads the next one";
  }
}

TEST(EndLinePrintJob, EndsALineJob) {
  TestProgram t;
  PrintText(t.program(), " 12. 0:35:12,4\n\r");
  EXPECT_TRUE(EndLinePrintJob(t.program()));
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  // The line flag tells the printer side that this job is a single line and not a page; the text
  // carries no form feed.
  EXPECT_TRUE(t.fake.printer.jobs[0].line);
  t.backend.key(key::Enter);
  t.fake.printer.failEnd = true;
  PrintText(t.program(), " 13. 0:35:13,0\n\r");
  EXPECT_FALSE(EndLinePrintJob(t.program()));
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
}

TEST(CondensedPrint, SendsBerichtOrAsksQuestion9) {
  {
    TestProgram t;
    setCommand(t->printing.profile, 5, "BERICHT", {15});
    EXPECT_TRUE(BeginCondensedPrint(t.program()));
    // The command is still pending and no job has been ended, so it will lead the first page
    // printed after it.
    EXPECT_EQ(marked(t.fake.printer), "<0F>");
    EXPECT_TRUE(t.questions().empty());
  }
  // Without a BERICHT entry the user decides: the answer becomes the return value, and nothing is
  // sent in either case.
  for (const bool yes : {true, false}) {
    TestProgram t;
    t.backend.key(yes ? key::Enter : key::Esc);
    EXPECT_EQ(BeginCondensedPrint(t.program()), yes);
    EXPECT_EQ(t.questions(), (std::vector<int>{ask::CondensedPrint}));
    EXPECT_TRUE(t.fake.printer.all().empty());
  }
}

TEST(CondensedPrint, EndsWithResetAsAJobOfItsOwnOrMessage47) {
  {
    TestProgram t;
    // The name is found regardless of case, and in the last of the forty entries.
    setCommand(t->printing.profile, 40, "reset", {27, 64});
    EndCondensedPrint(t.program());
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
    EXPECT_EQ(marked(t.fake.printer.jobs[0]), "<1B 40>");
    EXPECT_TRUE(t.messages().empty());
  }
  {
    TestProgram t;
    t.backend.key(key::Enter);
    EndCondensedPrint(t.program());
    EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterReset}));
    EXPECT_TRUE(t.fake.printer.all().empty());
  }
}

TEST(PrinterReady, LooksAfreshEachTime) {
  TestProgram t;
  EXPECT_TRUE(PrinterReady(t.program()));
  t.fake.printer.statusByte = 0x08;
  EXPECT_FALSE(PrinterReady(t.program()));
  EXPECT_EQ(t.fake.printer.freshLooks, 2);
  // This returns the result of the previous look, so it must follow a PrinterReady call to mean
  // anything here.
  EXPECT_FALSE(PrinterLastSeenReady(t.program()));
  EXPECT_EQ(t.fake.printer.freshLooks, 2) << "the last seen state costs no look";
}

TEST(FinishPrinting, WhatStillWaitsGoesWithTheBusyNoticeAndWhatCouldNotIsCounted) {
  struct Case {
    bool held;
    int unprinted;
    bool notice;
    std::vector<int> messages;
  };
  // Held work alone brings up the notice. The message depends on the count of unprinted pages, so
  // the third row shows both.
  const Case cases[] = {
      {false, 0, false, {}},
      {true, 0, true, {}},
      {true, 3, true, {msg::PagesNotPrinted}},
  };
  for (const Case& c : cases) {
    TestProgram t({.keepFrames = true});
    t.fake.printer.workHeld = c.held;
    t.fake.printer.unprintedAtFinish = c.unprinted;
    // Only a row with unprinted pages opens a message box, so only that row needs a key to close
    // it.
    if (c.unprinted > 0) t.backend.key(key::Enter);
    FinishPrinting(t.program());
    EXPECT_EQ(t.fake.printer.finished, 1);
    EXPECT_EQ(t.backend.everShown(32, 12, "Drucke Restseiten!"), c.notice) << c.unprinted;
    EXPECT_EQ(t.messages(), c.messages);
    if (c.unprinted > 0) {
      EXPECT_TRUE(t.backend.everShown(23, 11, "3 Seite(n)"));
    }
  }
}

TEST(PrintCommandTable, OnePageWithThePrinterNameAndFortyLines) {
  TestProgram t({.keepFrames = true});
  PrinterProfile& p = t->printing.profile;
  setText(p.printerName, "Nadeldrucker");
  setCommand(p, 1, "FETT", {27, 69});
  setCommand(p, 2, "FETT!", {27, 70});
  setCommand(p, 3, "SEITE", {12});
  // Zeros given explicitly print as 0, whereas the bytes left out for entries 1 to 3 were filled
  // with 255 and print as 255.
  setCommand(p, 40, "RESET", {27, 64, 0, 0, 0, 0, 0, 0});
  PrintCommandTable(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  std::string expected = "<1B 45>\n\r   Nadeldrucker\n\r<1B 46>\n\r\n\r";
  expected += "      1. FETT         :    27   69  255  255  255  255  255  255\n\r";
  expected += "      2. FETT!        :    27   70  255  255  255  255  255  255\n\r";
  expected += "      3. SEITE        :    12  255  255  255  255  255  255  255\n\r";
  // Entries 4 to 39 were never set and print with an empty name and eight zeros. The number is
  // right-aligned, so entries with two digits have one leading space less.
  for (int k = 4; k <= 9; ++k)
    expected += "      " + std::to_string(k) + ".              :     0    0    0    0    0    0    0    0\n\r";
  for (int k = 10; k <= 39; ++k)
    expected += "     " + std::to_string(k) + ".              :     0    0    0    0    0    0    0    0\n\r";
  expected += "     40. RESET        :    27   64    0    0    0    0    0    0\n\r";
  expected += "\f";
  EXPECT_EQ(marked(t.fake.printer.jobs[0]), expected) << "no SEITE: the table is one page";
  EXPECT_TRUE(t.backend.everShown(32, 12, "Drucke Sequenzen!"_cp));
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(PrintCommandTable, NotReadyShowsMessage38AndPrintsNothing) {
  TestProgram t({.keepFrames = true});
  t.fake.printer.statusByte = 0xB0;
  t.backend.key(key::Enter);
  PrintCommandTable(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
  EXPECT_TRUE(t.fake.printer.all().empty());
  // Readiness is checked before the busy notice opens. The kept frames are needed to show this,
  // since a notice already closed would be gone from the final screen.
  EXPECT_FALSE(t.backend.everShown(32, 12, "Drucke Sequenzen!"_cp));
}

}  // namespace
}  // namespace zrk
