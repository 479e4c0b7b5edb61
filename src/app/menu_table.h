#pragma once
// The seven menus: every item's command code, text (with "^" before the
// hot-key letter) and help line, in menu order. A separator takes the code
// after the entry before it. An item that shows a key at its right end names
// the command whose key it is: the key comes from that command's row.

#include <span>
#include <string>
#include <string_view>

#include "app/command_code.h"
#include "ui/menu_bar.h"

namespace zrk {

struct MenuEntry {
  int code;               // kSeparator for a separator
  std::string_view text;  // without the key
  std::string_view help;
  // The command whose first key the item shows, right-aligned: its own, or
  // another's in brackets; kNoKey for none.
  int keyOf = kNoKey;
  static constexpr int kSeparator = -1;
  static constexpr int kNoKey = -1;
  constexpr bool isTitle() const { return code >= 0 && cmd::isTitle(code); }
  constexpr bool isSeparator() const { return code == kSeparator; }
};

std::span<const MenuEntry> menuEntries();
// The help line of a code, empty for separators and unknown codes.
std::string_view helpLine(int code);
class CommandTables;

// The item's text as the menu shows it, with the key from the rows.
std::string menuItemText(const MenuEntry& entry, const CommandTables& commands);
// Fills the menu bar from the table and the keys from the rows, and leaves
// every Alt + letter key a row binds to the main screen.
void buildMenuBar(ui::MenuBar& bar, const CommandTables& commands);

}  // namespace zrk
