#pragma once
// Placing one finisher: the start number typed at the finish gives the
// participant the next overall place, the next rank in the class and the
// time in TimeText, and shows the finisher at once (PlaceStartNumber, in
// finish/finish.h).

#include "finish/finish.h"

namespace zrk {

// Every successful placing takes the times list's next entry, wherever it
// was called from.
void AdvanceTimeListCursor(Program& program);

}  // namespace zrk
