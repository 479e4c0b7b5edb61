#pragma once
// The operator's keys at the finish, as the end-to-end runs type them into
// the real program: the start shot, the automatic placing window and the
// correction by times. Each fails the test when the program does not answer
// as it should.

#include "support/tmux_session.h"

namespace zrk::test {

// F10, "Ziel", "Stoppuhr starten", ENTER at the question.
void startStopwatch(TmuxSession& app);
// F10, "Ziel", "Automatische Plazierung": the window waits for a number.
void openAutomaticPlacing(TmuxSession& app);
// Strg_X, "Korrektur entsprechend Zeiten" with Alt_Z, ENTER: the dialog closes.
void correctByTimes(TmuxSession& app);

}  // namespace zrk::test
