#pragma once
// The correction of the placing: a choice of three operations, the first
// preselected. "Korrektur von Fehlern in der Plazierung" closes gaps and
// resolves a doubled place, "Korrektur entsprechend Zeiten" places everybody
// by their times, "Gesamte Plazierung wird zurückgenommen" takes the whole
// placing back after question 7.

namespace zrk {

struct Program;

// Alt_K, Alt_Z, Alt_G or a click on a mark selects a choice, TAB the next
// one (from the third back to the first); ENTER or "<  OK  >" closes the
// window and runs the choice; ESC, Strg_C or "< Abbruch >" close it and
// change nothing.
void CorrectionDialog(Program& program);

}  // namespace zrk
