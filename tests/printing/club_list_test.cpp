// The clubs on the function keys: one line for each of F1 to F10 on a page
// of its own.
#include "printing/club_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_fixture.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::marked;
using test::TestProgram;

TEST(ClubList, ThePage) {
  TestProgram t({.keepFrames = true});
  test::setListCommands(t->printing.profile);
  // The array counts from 0, so clubKeys[0] is F1 and clubKeys[2] is F3. F2 stays empty between
  // them to show that a key without a club keeps its line.
  setText(t->settings.clubKeys[0], "LG Nord");
  setText(t->settings.clubKeys[2], cp437::fromUtf8("Sportfreunde Überall"));
  PrintClubList(t.program());

  std::string expected = "<1B 45>\n\r   Vereine auf F-Tasten\n\r<1B 46>\n\r\n\r";
  expected += "                  F1  :    LG Nord\n\r\n\r";
  expected += "                  F2  :    \n\r\n\r";
  expected += cp437::fromUtf8("                  F3  :    Sportfreunde Überall\n\r\n\r");
  for (int n = 4; n <= 9; ++n) expected += "                  F" + std::to_string(n) + "  :    \n\r\n\r";
  // F10 has one digit more and one blank less, so its colon stays in the column of the others. A
  // blank line follows each key.
  expected += "                  F10 :    \n\r\n\r";
  expected += "\n\r\f";
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(marked(t.fake.printer.jobs[0]), expected);
  EXPECT_TRUE(t.backend.everShown(32, 12, "Drucke Vereine!"));
}

TEST(ClubList, PrinterNotReady) {
  TestProgram t;
  t.fake.printer.statusByte = 0x90 | 0x20;
  // Enter closes the message; the list then returns without having written a byte.
  t.backend.key(key::Enter);
  PrintClubList(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
  EXPECT_TRUE(t.fake.printer.all().empty());
}

}  // namespace
}  // namespace zrk
