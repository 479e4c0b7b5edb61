#pragma once
// The start of a program that holds the mail merge and printing, in the
// order of the whole program: the printer profile, then the merge (the index
// card's continuation and slot F1). Its end is printing's (EndPrinting).

#include "merge/merge.h"
#include "printing/printing.h"

namespace zrk::test {

inline void StartWithMerge(Program& program) {
  StartPrinting(program);
  StartMerge(program);
}

}  // namespace zrk::test
