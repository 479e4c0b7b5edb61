#pragma once
// The operator's keys at the finish, as the end-to-end runs type them into
// the real program: the start shot, the automatic placing window and the
// correction by times. Each fails the test when the program does not answer
// as it should.

#include <string_view>

#include "support/tmux_session.h"

namespace zrk::test {

// F10, "Ziel", "Stoppuhr starten", ENTER at the question.
void startStopwatch(TmuxSession& app);
// F10, "Ziel", "Automatische Plazierung": the window waits for a number.
void openAutomaticPlacing(TmuxSession& app);
// Strg_X, "Korrektur entsprechend Zeiten" with Alt_Z, ENTER: the dialog closes.
void correctByTimes(TmuxSession& app);
// ENTER with the start number typed before it, once the race clock has
// moved on by a hundredth since the finisher before was seen placed (the
// key then gets a later time), and waits until the finisher is shown beside
// the window.
void placeFinisher(TmuxSession& app, std::string_view number);

}  // namespace zrk::test
