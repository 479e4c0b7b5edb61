#pragma once
// The start and the end of a program that holds the finish and printing, in
// the order of the whole program: the printer profile, the status line, the
// date asked for when the clock lost it; at the end the time of day offered
// back, then what waits for the printer and the profile.

#include "app/status_line.h"
#include "finish/finish.h"
#include "printing/printing.h"

namespace zrk::test {

inline void StartWithFinish(Program& program) {
  StartPrinting(program);
  DrawStatusLine(program);
  StartFinish(program);
}

inline void EndWithFinish(Program& program) {
  EndFinish(program);
  EndPrinting(program);
}

}  // namespace zrk::test
