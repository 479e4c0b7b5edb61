#pragma once
// The seven menus: every item's command code, text (with "^" before the
// hot-key letter) and help line, in menu order. A separator takes the code
// after the entry before it.

#include <span>
#include <string_view>

#include "app/command_code.h"
#include "ui/menu_bar.h"

namespace zrk {

struct MenuEntry {
  int code;               // kSeparator for a separator
  std::string_view text;
  std::string_view help;
  static constexpr int kSeparator = -1;
  constexpr bool isTitle() const { return code >= 0 && cmd::isTitle(code); }
  constexpr bool isSeparator() const { return code == kSeparator; }
};

std::span<const MenuEntry> menuEntries();
// The help line of a code, empty for separators and unknown codes.
std::string_view helpLine(int code);
// Fills the menu bar from the table.
void buildMenuBar(ui::MenuBar& bar);

}  // namespace zrk
