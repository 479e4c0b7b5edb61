// Printing the age-class definitions from the age-class dialog: after the
// dialog's slot check, and not while the printer is not ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/messages.h"
#include "printing/list_fixture.h"
#include "shell/age_class_dialog.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::marked;
using test::TestProgram;

TEST(AgeClassDefinitions, AltDAndTheButtonInTheDialogPrintAfterTheSlotCheck) {
  TestProgram t;
  // A wrong first letter: message 59, nothing printed; put right: Alt_D and
  // "< Drucken >" print one page each; ESC leaves (all maxima 0: nothing
  // written).
  for (int i = 0; i < 5; ++i) t.backend.key(key::Del);
  t.backend.type("x").key(key::alt('D')).key(key::Enter);
  t.backend.key(key::Home).key(key::Del).type("M").key(key::alt('D')).click(42, 14).key(key::Esc);
  AgeClassDialog(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::AgeClassNameLetter}));
  ASSERT_EQ(t.fake.printer.jobs.size(), 2u);
  const std::string page = marked(t.fake.printer.jobs[0]);
  EXPECT_NE(page.find("Altersklassendefinition\n\r\n\r\n\r    1. M       Min.:  0  Max.:  0"), std::string::npos)
      << "the name as the dialog left it: " << page;
  EXPECT_EQ(t.fake.printer.jobs[0], t.fake.printer.jobs[1]);
  EXPECT_TRUE(t.scriptUsedExactly());
}

TEST(AgeClassDefinitions, PrinterNotReadyInTheDialog) {
  TestProgram t;
  t.fake.printer.statusByte = 0x10;
  t.backend.key(key::alt('D')).key(key::Enter).key(key::Esc);
  AgeClassDialog(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
  EXPECT_TRUE(t.fake.printer.all().empty());
  EXPECT_EQ(t.console.windowDepth(), 0);
  EXPECT_TRUE(t.scriptUsedExactly());
}

}  // namespace
}  // namespace zrk
