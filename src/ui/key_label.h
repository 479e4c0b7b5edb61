#pragma once
// A key's name as the menus, the help lines and the README write it: "F9",
// "Shift_F9", "Strg_F1", "Alt_F10", "Alt_K", "Strg_C", "TAB", "Home",
// "Strg_End" ...

#include <string>

namespace zrk::ui {

// The name of a key code; empty for a code that is no key.
std::string KeyLabel(int code);

}  // namespace zrk::ui
