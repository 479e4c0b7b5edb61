#pragma once
// Printing the merge template: one copy for a record, a run over the
// places, and the direct print of the record shown.

#include "merge/merge.h"

namespace zrk {

struct Program;

// Writes one copy of the template for record `record` into the print job
// under way: text lines with their placeholders substituted, control lines'
// placeholders only, set-up and comment lines not at all; a form feed after
// the copy when the page feed is on. The caller ends the job. False when a
// device error is pending (it stays pending for the caller).
bool MergePrint(Program& program, int record);

// The print run from the template editor: the set-up lines once, then one
// copy for each place from the start place on whose first record carries
// the template's criterion, until `count` copies are printed or the places
// run out; all of it one print job. The start place is advanced past the
// last place looked at; when the job fails, its error is shown and the start
// place goes back to the place of the run's first copy, so that the next run
// prints it again. Message 48 without a template, 38 when the printer is not
// ready, 45 when nobody from the start place on carries the criterion.
void MergeRun(Program& program);


}  // namespace zrk
