#pragma once
// The menu bar on row 0 with its pull-down menus, and the main event source.
//
// Items are given as CP437 texts where "^" marks the hot-key letter. Every
// title and item carries a command code; separators carry a code that is
// never issued. While an item is highlighted the help callback receives its
// code (and -1 when no menu is open any more).

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"

namespace zrk::ui {

// The eleven menu attributes, in this order.
enum MenuAttr {
  kBarText, kBarHotKey, kSelectedTitle, kSelectedTitleHotKey, kGreyedTitle,
  kItemText, kItemHotKey, kSelectedItem, kSelectedItemHotKey, kGreyedItem,
  kPullDown, kMenuAttrCount
};
using MenuAttributes = std::array<Attr, kMenuAttrCount>;

// What the main loop receives.
struct AppEvent {
  enum class Kind { Command, Key, Zone };
  Kind kind = Kind::Key;
  int code = 0;  // command code, key code or zone number
  int col = 0, row = 0;  // where a zone was clicked
};

class MenuBar {
 public:
  explicit MenuBar(Console& console);

  void addMenu(std::string_view title, int code);
  void addItem(std::string_view text, int code);  // to the last menu added
  void addSeparator(int code);
  void setEnabled(int code, bool enabled);
  bool enabled(int code) const;
  void setAttributes(const MenuAttributes& attributes);
  const MenuAttributes& attributes() const { return attributes_; }
  void setHelpCallback(std::function<void(int code)> help);
  // Alt + letter keys that the program binds itself: the bar lets them
  // through instead of opening the menu with that hot-key letter.
  void reserveKey(int key);

  void draw();

  // Waits for the next event: a command chosen in a menu, a key the bar did
  // not take (F10 and Alt + a title's hot key open menus), or a mouse press in
  // a zone of the console's current zone set (clicks on the bar open menus).
  AppEvent nextEvent();

  // Layout facts for tests: where a title stands on row 0.
  int titleColumn(int menuIndex) const;
  int menuCount() const { return static_cast<int>(menus_.size()); }

 private:
  struct Item {
    std::string text;  // without "^"
    int hotIndex = -1; // position of the hot-key letter in text, -1 none
    int code = 0;
    bool separator = false;
    bool enabled = true;
  };
  struct Menu {
    Item title;
    std::vector<Item> items;
    int column = 0;
  };

  Console& console_;
  std::vector<Menu> menus_;
  std::vector<int> reserved_;
  MenuAttributes attributes_{};
  std::function<void(int)> help_;

  friend class MenuSession;
};

}  // namespace zrk::ui
