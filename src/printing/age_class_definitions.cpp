/*
 * Prints the age-class table as a single page. The body is built completely as text first, then
 * handed to the shared single-page printing with its heading and closing form feed.
 */
#include "printing/age_class_definitions.h"

#include "app/program.h"
#include "core/age_classes.h"
#include "printing/list_line.h"
#include "printing/single_page_print.h"

namespace zrk {

std::string ageClassDefinitionsBody(const AgeClassTable& table) {
  std::string body;
  const auto slot = [&table](int c) -> const AgeClass& { return table.slots[static_cast<std::size_t>(c)]; };
  // Each pass takes two classes, so the last one starts at 57 and prints 57 and 58. The class
  // number is the slot index itself; slot 0 is not printed.
  for (int odd = 1; odd < kStoredAgeClasses; odd += 2) {
    const AgeClass& a = slot(odd);
    const AgeClass& b = slot(odd + 1);
    body += formatLine("   %2d. %-6s  Min.: %2d  Max.: %2d       ", odd, cstr(a.name).c_str(), a.minAge, a.maxAge);
    body += formatLine("   %2d. %-6s  Min.: %2d  Max.: %2d\n\r", odd + 1, cstr(b.name).c_str(), b.minAge, b.maxAge);
  }
  return body;
}

void PrintAgeClassDefinitions(Program& program) {
  const std::string body = ageClassDefinitionsBody(program.ageClasses);
  PrintSinglePage(program, {.jobName = "Altersklassen", .busyText = "Drucke AK-Defs!",
                            .heading = "   Altersklassendefinition\n\r",
                            .body = body,
                            .end = "\f"});
}

}  // namespace zrk
