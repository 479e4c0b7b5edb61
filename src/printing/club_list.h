#pragma once
// The clubs on the function keys F1 to F10, printed on a page of their own
// (from the settings dialog).

#include <string>

#include "printing/printing.h"

namespace zrk {

struct Program;
struct Settings;

// The page's lines below its heading: one for each key, an empty club as an
// empty text.
std::string clubListBody(const Settings& settings);

}  // namespace zrk
