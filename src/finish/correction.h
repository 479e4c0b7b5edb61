#pragma once
// The three corrections of the placing as the operator runs them: each shows
// what it does on the status line while it runs, changes the store (see
// finish/ranking.h) and shows the current record afterwards. PlaceByTimes is
// in finish/finish.h.

#include "finish/finish.h"

namespace zrk {

// Closes the gaps in the places and resolves the first doubled place.
void RenumberPlaces(Program& program);

// Takes every place, class rank and time back, shows record 1 and refreshes
// the menu states. Asks nothing: question 7 is the caller's.
void UndoAllPlacing(Program& program);

}  // namespace zrk
