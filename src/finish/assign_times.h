#pragma once
// Assigning start numbers to the listed times, inside the times list window.
// The view shows ten entries from the cursor (the selection mark ◄) on; each
// start number typed with ENTER is placed with the time at the cursor, which
// then moves on past any separators. Placeholders go in above the mark
// (Strg_E), a time at the mark comes out (Strg_O), an entry is corrected by
// hand (Alt_E or a click on it), and the whole list can be given again, in
// list order, to the participants placed already (Strg_X).

namespace zrk {

struct Program;

// Runs until ESC, Strg_C or "< Abbruch >"; the capture view follows.
void AssignTimesMode(Program& program);

// Gives the listed times, separators skipped, to the placed participants in
// place order; places beyond the list keep their time. Message 62 without a
// placed event (two records and two places at least); question 17 first.
void ReassignTimes(Program& program);

}  // namespace zrk
