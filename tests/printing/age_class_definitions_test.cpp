// The printed age-class definitions: the 29 lines of two classes each, and
// the page.
#include "printing/age_class_definitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/age_classes.h"
#include "list_fixture.h"

namespace zrk {
namespace {

using test::marked;
using test::TestProgram;

// The slots are indexed by the class number itself, so class 1 is slots[1], not slots[0].
void setAges(AgeClassTable& table, int c, int minAge, int maxAge) {
  table.slots[static_cast<std::size_t>(c)].minAge = static_cast<std::int16_t>(minAge);
  table.slots[static_cast<std::size_t>(c)].maxAge = static_cast<std::int16_t>(maxAge);
}

// Ages are set for the first two and the last two classes, which pins both ends of the page;
// classes 3 and 4 keep their zeros and are still printed.
TEST(AgeClassDefinitions, ThePage) {
  TestProgram t({.keepFrames = true});
  test::setListCommands(t->printing.profile);
  setAges(t->ageClasses, 1, 6, 8);
  setAges(t->ageClasses, 2, 9, 9);
  setAges(t->ageClasses, 57, 75, 79);
  setAges(t->ageClasses, 58, 80, 99);
  PrintAgeClassDefinitions(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  const std::string page = marked(t.fake.printer.jobs[0]);
  const std::string heading = "<1B 45>\n\r   Altersklassendefinition\n\r<1B 46>\n\r\n\r";
  const std::string firstLines =
      "    1. M 8     Min.:  6  Max.:  8           2. M 9     Min.:  9  Max.:  9\n\r"
      "    3. M 10    Min.:  0  Max.:  0           4. M 11    Min.:  0  Max.:  0\n\r";
  EXPECT_TRUE(page.starts_with(heading + firstLines)) << page;
  EXPECT_TRUE(page.ends_with("   57. W 75    Min.: 75  Max.: 79          58. W 80    Min.: 80  Max.: 99\n\r\f"))
      << page;
  // The heading has four line ends of its own and is cut off before counting. The 58 classes, two
  // to a line, then leave 29.
  const std::string body = page.substr(heading.size());
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 29);
  // The notice may be gone by the end of the run, so this asks about the frames kept during it.
  EXPECT_TRUE(t.backend.everShown(32, 12, "Drucke AK-Defs!"));
}

}  // namespace
}  // namespace zrk
