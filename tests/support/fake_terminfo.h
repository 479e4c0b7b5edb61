#pragma once
// A terminal description for key decoding without a terminal: the key
// strings of tmux-256color as its terminfo entry gives them, xterm's keypad
// keys (ka1, ka3, kc1, kc3, kbeg, kent), and for Find and Select two strings
// of the irregular kind some terminals send, which do not end in a control
// sequence's final byte.

#include <string_view>

#include "ui/key_table.h"

namespace zrk::test {

// The string of a key capability, empty for one the description lacks.
std::string_view fakeTerminfo(const char* capability);
// The same as a key table, with the undescribed forms added.
ui::KeyTable fakeKeyTable();

}  // namespace zrk::test
