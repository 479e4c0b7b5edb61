// What waits for the printer is handed over when the program is left.
#include <gtest/gtest.h>

#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

TEST(FinishPrinting, RunsWhenTheProgramEnds) {
  TestProgram t;
  t.backend.key(key::CtrlC).key(key::Enter);
  t.run();
  EXPECT_EQ(t.fake.printer.finished, 1);
}

}  // namespace
}  // namespace zrk
