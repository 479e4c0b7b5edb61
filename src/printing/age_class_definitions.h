#pragma once
// The age-class definitions, classes 1 to 58 with their names and age
// ranges, two to a line, printed on a page of their own (from the age-class
// dialog).

#include <string>

#include "printing/printing.h"

namespace zrk {

struct AgeClassTable;
struct Program;

// The page's 29 lines below its heading: classes 2m - 1 and 2m on line m.
std::string ageClassDefinitionsBody(const AgeClassTable& table);

}  // namespace zrk
