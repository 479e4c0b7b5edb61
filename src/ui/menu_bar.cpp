/*
 * Runs a menu bar with pull-downs and turns keys and mouse presses into commands, passing on the
 * keys and zone presses of the main screen that no menu claims. The menus, colours, reserved keys
 * and help callback stay in MenuBar, while the selection and the open window belong to a
 * MenuSession built anew for each nextEvent call. The session hands each event to the handler of
 * its current state until one of them yields an AppEvent. Commands go out only after leave() has
 * closed the window and reset the selection, so the next session can start on the main screen.
 */
#include "ui/menu_bar.h"

#include <algorithm>
#include <optional>

#include "base/cp437.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace zrk::ui {

namespace {

// Titles stand from column 2 with three blanks between them; a selected
// title is highlighted with one blank on either side, so highlights never
// touch.
constexpr int kFirstTitleColumn = 2;
constexpr int kTitleGap = 3;
constexpr int kBarRow = 0;
constexpr int kPullDownTop = kBarRow + 1;
// A pull-down keeps its shadow on the screen.
constexpr int kPullDownRightLimit = kColumns - 3;

struct HotText {
  std::string text;
  int hotIndex = -1;
};

// "^" marks the hot-key letter: the character after it.
HotText parseHotText(std::string_view marked) {
  // Only the first "^" with a character after it is a mark; a later or trailing one stays in the
  // text. "Da^tei" becomes "Datei" with hotIndex 2, an index into the text without the mark.
  HotText out;
  for (std::size_t i = 0; i < marked.size(); ++i) {
    if (marked[i] == '^' && out.hotIndex < 0 && i + 1 < marked.size()) {
      out.hotIndex = static_cast<int>(out.text.size());
      continue;
    }
    out.text += marked[i];
  }
  return out;
}

// Takes both key codes and `char` values from a text; the cast brings a negative `char` back to
// its CP437 code, so that accented hot letters compare equal.
std::uint8_t upperByte(int ch) { return cp437::upper(static_cast<std::uint8_t>(ch)); }

}  // namespace

// One run of the bar's event loop: the main screen, the bar activated by F10,
// or an open pull-down. It always ends back on the main screen.
class MenuSession {
 public:
  explicit MenuSession(MenuBar& bar) : bar_(bar), console_(bar.console_) {}

  AppEvent run();
  void drawBar(int selected);

 private:
  enum class State { MainScreen, BarActive, MenuOpen };
  using Menu = MenuBar::Menu;
  using Item = MenuBar::Item;

  std::optional<AppEvent> onMainScreen(const Event& e);
  std::optional<AppEvent> onBar(const Event& e);
  std::optional<AppEvent> onMenu(const Event& e);

  void activateBar(int title);
  void openMenu(int title);
  void leave();
  AppEvent choose(int item);
  void moveItem(int step);

  void drawMenu();
  void drawItem(int index);
  Rect menuRect(int title) const;

  bool titleEnabled(int t) const { return bar_.menus_[static_cast<std::size_t>(t)].title.enabled; }
  const Menu& menu(int t) const { return bar_.menus_[static_cast<std::size_t>(t)]; }
  static bool selectable(const Item& item) { return !item.separator && item.enabled; }
  static bool hasHotLetter(const Item& item, std::uint8_t upperLetter);
  int neighbourTitle(int from, int step) const;
  int titleWithHotLetter(int letter) const;
  int titleAt(int col, int row) const;
  int itemWithHotLetter(int letter) const;
  int itemAt(int col, int row) const;
  bool reserved(int key) const;
  void help(int code);
  Attr attr(MenuAttr which) const { return bar_.attributes_[which]; }

  MenuBar& bar_;
  Console& console_;
  State state_ = State::MainScreen;
  // -1 on the main screen. menu() does not check its index, so whatever reads menu(title_) needs a
  // title set first.
  int title_ = -1;
  // -1 when no item is selected, which also happens in an open menu whose items are all greyed or
  // separators.
  int item_ = -1;
  // Kept apart from `state_` because a menu without items is in MenuOpen with no window on the
  // screen.
  bool windowOpen_ = false;
  // The code last reported to the help callback. It starts at -1, the same code leave() reports,
  // so a new session has nothing to repeat.
  int helpShown_ = -1;
};

AppEvent MenuSession::run() {
  for (;;) {
    const Event e = console_.nextEvent();
    // An empty result means that the event was used up here and the loop waits for the next one.
    std::optional<AppEvent> out;
    switch (state_) {
      case State::MainScreen: out = onMainScreen(e); break;
      case State::BarActive: out = onBar(e); break;
      case State::MenuOpen: out = onMenu(e); break;
    }
    if (out) return *out;
  }
}

std::optional<AppEvent> MenuSession::onMainScreen(const Event& e) {
  if (e.type == Event::Type::Key) {
    if (e.key == key::F(10)) {
      // With every title greyed this is -1, and F10 goes to the caller like an ordinary key.
      const int first = neighbourTitle(-1, +1);
      if (first >= 0) {
        activateBar(first);
        return std::nullopt;
      }
    } else if (key::altLetter(e.key) != 0 && !reserved(e.key)) {
      // Reserved Alt keys skip this search and reach the caller even if a title has that letter.
      // The check applies on the main screen alone; an active bar or open menu takes the letter.
      const int t = titleWithHotLetter(key::altLetter(e.key));
      if (t >= 0) {
        openMenu(t);
        return std::nullopt;
      }
    }
    return AppEvent{AppEvent::Kind::Key, e.key, 0, 0};
  }
  // A mouse press: the bar first, then the zones of the main screen.
  const int t = titleAt(e.col, e.row);
  if (t >= 0) {
    // A press on a greyed title is swallowed, so it does not reach a zone.
    if (titleEnabled(t)) openMenu(t);
    return std::nullopt;
  }
  if (e.type == Event::Type::Zone) return AppEvent{AppEvent::Kind::Zone, e.zone, e.col, e.row};
  return std::nullopt;
}

std::optional<AppEvent> MenuSession::onBar(const Event& e) {
  if (e.type != Event::Type::Key) {
    const int t = titleAt(e.col, e.row);
    // A greyed title leaves the bar active. A press away from the titles only closes the bar; it
    // is not passed on as a zone press.
    if (t >= 0 && titleEnabled(t))
      openMenu(t);
    else if (t < 0)
      leave();
    return std::nullopt;
  }
  switch (e.key) {
    case key::Left: activateBar(neighbourTitle(title_, -1)); break;
    case key::Right: activateBar(neighbourTitle(title_, +1)); break;
    case key::Down:
    case key::Enter: openMenu(title_); break;
    case key::Esc:
    case key::F(10): leave(); break;
    default: {
      // On the active bar a title's letter works with or without Alt.
      const int letter = key::altLetter(e.key) != 0 ? key::altLetter(e.key) : e.key;
      const int t = titleWithHotLetter(letter);
      if (t >= 0) openMenu(t);
      break;
    }
  }
  return std::nullopt;
}

std::optional<AppEvent> MenuSession::onMenu(const Event& e) {
  if (e.type != Event::Type::Key) {
    const int t = titleAt(e.col, e.row);
    if (t >= 0) {
      if (t != title_ && titleEnabled(t)) openMenu(t);
      return std::nullopt;
    }
    const Rect window = menuRect(title_);
    // menuRect gives a small frame even for a menu without items, so `windowOpen_` has to be
    // tested too, or presses there would count as inside a window.
    if (windowOpen_ && window.contains(e.col, e.row)) {
      const int item = itemAt(e.col, e.row);
      // The frame, separators and greyed items keep the menu open.
      if (item < 0) return std::nullopt;
      const AppEvent chosen = choose(item);
      console_.waitForRelease();
      return chosen;
    }
    leave();
    return std::nullopt;
  }
  switch (e.key) {
    case key::Left: openMenu(neighbourTitle(title_, -1)); break;
    case key::Right: openMenu(neighbourTitle(title_, +1)); break;
    case key::Up: moveItem(-1); break;
    case key::Down: moveItem(+1); break;
    case key::Esc:
    case key::F(10): leave(); break;
    case key::Enter:
      // If the menu has items but none can be selected, Enter does nothing.
      if (item_ >= 0) return choose(item_);
      // A menu without items stands for its title's command.
      if (menu(title_).items.empty()) {
        // Read before leave(), which sets `title_` to -1.
        const int code = menu(title_).title.code;
        leave();
        return AppEvent{AppEvent::Kind::Command, code, 0, 0};
      }
      break;
    default:
      // In an open menu Alt + letter changes the title, while the plain letter chooses an item.
      if (key::altLetter(e.key) != 0) {
        const int t = titleWithHotLetter(key::altLetter(e.key));
        if (t >= 0 && t != title_) openMenu(t);
      } else if (key::isCharacter(e.key)) {
        const int item = itemWithHotLetter(e.key);
        if (item >= 0) return choose(item);
      }
      break;
  }
  return std::nullopt;
}

void MenuSession::activateBar(int title) {
  if (windowOpen_) {
    console_.closeWindow();
    windowOpen_ = false;
  }
  state_ = State::BarActive;
  title_ = title;
  item_ = -1;
  drawBar(title_);
  help(menu(title_).title.code);
}

void MenuSession::openMenu(int title) {
  // The old window is closed before the next one opens, so at most one pull-down is open and each
  // openWindow has its closeWindow.
  if (windowOpen_) console_.closeWindow();
  windowOpen_ = false;
  state_ = State::MenuOpen;
  title_ = title;
  const Menu& m = menu(title_);
  const auto first = std::find_if(m.items.begin(), m.items.end(), selectable);
  // The selection must be set before drawMenu, because drawItem compares against `item_` to place
  // the highlight.
  item_ = first == m.items.end() ? -1 : static_cast<int>(first - m.items.begin());
  drawBar(title_);
  if (!m.items.empty()) {
    console_.openWindow(menuRect(title_), FrameStyle::Single, attr(kPullDown), attr(kPullDown));
    windowOpen_ = true;
    drawMenu();
  }
  help(item_ >= 0 ? m.items[static_cast<std::size_t>(item_)].code : m.title.code);
}

void MenuSession::leave() {
  if (windowOpen_) console_.closeWindow();
  windowOpen_ = false;
  state_ = State::MainScreen;
  title_ = -1;
  item_ = -1;
  drawBar(-1);
  help(-1);
}

AppEvent MenuSession::choose(int item) {
  // The code is copied first because leave() clears the title through which the item is found.
  const int code = menu(title_).items[static_cast<std::size_t>(item)].code;
  leave();
  return AppEvent{AppEvent::Kind::Command, code, 0, 0};
}

// Up and Down wrap around and pass over separators and greyed items.
void MenuSession::moveItem(int step) {
  const Menu& m = menu(title_);
  const int n = static_cast<int>(m.items.size());
  if (item_ < 0 || n == 0) return;
  int next = item_;
  // At most n steps, so the search ends back at the starting item when no other can be selected.
  // With 5 items, Up from item 0 gives (0 - 1 + 5) % 5 = 4.
  for (int tries = 0; tries < n; ++tries) {
    next = (next + step + n) % n;
    if (selectable(m.items[static_cast<std::size_t>(next)])) break;
  }
  const int previous = item_;
  item_ = next;
  // Drawn after `item_` has changed, so that the old item loses its highlight.
  drawItem(previous);
  drawItem(item_);
  help(m.items[static_cast<std::size_t>(item_)].code);
}

void MenuSession::drawBar(int selected) {
  Screen& screen = console_.screen();
  screen.fill(Rect{0, kBarRow, kColumns - 1, kBarRow}, ' ', attr(kBarText));
  for (int t = 0; t < bar_.menuCount(); ++t) {
    const Item& title = menu(t).title;
    const int col = menu(t).column;
    const int length = static_cast<int>(title.text.size());
    if (t == selected) {
      // The highlight takes one cell on either side of the text, the same cells titleAt accepts
      // for a press.
      screen.fill(Rect{col - 1, kBarRow, col + length, kBarRow}, ' ', attr(kSelectedTitle));
      screen.write(col, kBarRow, title.text, attr(kSelectedTitle));
      if (title.hotIndex >= 0) screen.setAttr(col + title.hotIndex, kBarRow, attr(kSelectedTitleHotKey));
    } else if (!title.enabled) {
      screen.write(col, kBarRow, title.text, attr(kGreyedTitle));
    } else {
      screen.write(col, kBarRow, title.text, attr(kBarText));
      if (title.hotIndex >= 0) screen.setAttr(col + title.hotIndex, kBarRow, attr(kBarHotKey));
    }
  }
}

Rect MenuSession::menuRect(int title) const {
  const Menu& m = menu(title);
  std::size_t widest = 0;
  for (const Item& item : m.items) widest = std::max(widest, item.text.size());
  // Frame, a blank, the text, a blank, frame.
  const int width = static_cast<int>(widest) + 4;
  // The text starts two cells further right, at the title's column plus one. A window that would
  // pass the limit is moved left until its right edge is on it, but never beyond column 0.
  int left = m.column - 1;
  if (left + width - 1 > kPullDownRightLimit) left = kPullDownRightLimit - width + 1;
  left = std::max(left, 0);
  // Rows are inclusive: three items give top 1, items on rows 2 to 4 and the bottom frame on row
  // 5.
  const int bottom = kPullDownTop + static_cast<int>(m.items.size()) + 1;
  return Rect{left, kPullDownTop, left + width - 1, bottom};
}

void MenuSession::drawMenu() {
  for (int i = 0; i < static_cast<int>(menu(title_).items.size()); ++i) drawItem(i);
}

void MenuSession::drawItem(int index) {
  const Item& item = menu(title_).items[static_cast<std::size_t>(index)];
  const Rect r = menuRect(title_);
  const int row = r.top + 1 + index;
  Screen& screen = console_.screen();
  if (item.separator) {
    // The divider runs from frame to frame, not just across the inside.
    drawDivider(screen, row, r.left, r.right, FrameStyle::Single, attr(kPullDown));
    return;
  }
  const bool selected = index == item_;
  // Grey wins over the highlight.
  const Attr text = !item.enabled ? attr(kGreyedItem) : selected ? attr(kSelectedItem) : attr(kItemText);
  screen.fill(Rect{r.left + 1, row, r.right - 1, row}, ' ', text);
  screen.write(r.left + 2, row, item.text, text);
  if (item.enabled && item.hotIndex >= 0)
    screen.setAttr(r.left + 2 + item.hotIndex, row, selected ? attr(kSelectedItemHotKey) : attr(kItemHotKey));
}

bool MenuSession::hasHotLetter(const Item& item, std::uint8_t upperLetter) {
  // Case is ignored only if the caller passes a letter already put through upperByte.
  return item.hotIndex >= 0 && upperByte(item.text[static_cast<std::size_t>(item.hotIndex)]) == upperLetter;
}

// The next enabled title from `from` in direction `step`, wrapping; -1 when
// every title is greyed. From -1 with step +1 this is the first one.
int MenuSession::neighbourTitle(int from, int step) const {
  const int n = bar_.menuCount();
  for (int k = 1; k <= n; ++k) {
    // The second % n is for negative sums: from 0 with step -1 and n = 4, -1 % 4 is -1, and (-1 +
    // 4) % 4 is 3. At k = n the search reaches `from` itself.
    const int t = ((from + step * k) % n + n) % n;
    if (titleEnabled(t)) return t;
  }
  // A valid `from` comes back unchanged when no title is enabled, so Left and Right never hand -1
  // to activateBar or openMenu.
  return from >= 0 && from < n ? from : -1;
}

int MenuSession::titleWithHotLetter(int letter) const {
  // Extended keys must stop here because upperByte keeps only the low byte: Up is 256 + 72 = 328
  // and would pass for 72, the letter "H".
  if (letter <= 0 || letter > 255) return -1;
  for (int t = 0; t < bar_.menuCount(); ++t)
    if (titleEnabled(t) && hasHotLetter(menu(t).title, upperByte(letter))) return t;
  return -1;
}

int MenuSession::titleAt(int col, int row) const {
  if (row != kBarRow) return -1;
  for (int t = 0; t < bar_.menuCount(); ++t) {
    const int first = menu(t).column;
    // Greyed titles are found as well; the callers decide what a press on them does.
    if (col >= first - 1 && col <= first + static_cast<int>(menu(t).title.text.size())) return t;
  }
  return -1;
}

// The first item, in menu order, that can be chosen by this letter.
int MenuSession::itemWithHotLetter(int letter) const {
  const Menu& m = menu(title_);
  for (std::size_t i = 0; i < m.items.size(); ++i)
    if (selectable(m.items[i]) && hasHotLetter(m.items[i], upperByte(letter))) return static_cast<int>(i);
  return -1;
}

int MenuSession::itemAt(int col, int row) const {
  const Rect r = menuRect(title_);
  if (col <= r.left || col >= r.right) return -1;
  const int index = row - r.top - 1;
  if (index < 0 || index >= static_cast<int>(menu(title_).items.size())) return -1;
  // Callers get -1 for whatever cannot be chosen, so choose() needs no check of its own.
  return selectable(menu(title_).items[static_cast<std::size_t>(index)]) ? index : -1;
}

bool MenuSession::reserved(int key) const {
  return std::find(bar_.reserved_.begin(), bar_.reserved_.end(), key) != bar_.reserved_.end();
}

void MenuSession::help(int code) {
  // Moves that end on the same code do not call the callback again.
  if (code == helpShown_) return;
  helpShown_ = code;
  if (bar_.help_) bar_.help_(code);
}

MenuBar::MenuBar(Console& console) : console_(console) {}

void MenuBar::addMenu(std::string_view title, int code) {
  HotText parsed = parseHotText(title);
  Menu m;
  m.title = Item{std::move(parsed.text), parsed.hotIndex, code, false, true};
  // Columns are fixed as menus are added, each from the one before: a five-letter title at column
  // 2 puts the next at 2 + 5 + 3 = 10.
  m.column = menus_.empty() ? kFirstTitleColumn
                            : menus_.back().column + static_cast<int>(menus_.back().title.text.size()) + kTitleGap;
  menus_.push_back(std::move(m));
}

void MenuBar::addItem(std::string_view text, int code) {
  if (menus_.empty()) return;  // an item belongs to a menu
  HotText parsed = parseHotText(text);
  menus_.back().items.push_back(Item{std::move(parsed.text), parsed.hotIndex, code, false, true});
}

void MenuBar::addSeparator(int code) {
  if (menus_.empty()) return;
  // A separator starts disabled and setEnabled passes it over, so it can never be selected.
  menus_.back().items.push_back(Item{std::string(), -1, code, true, false});
}

void MenuBar::setEnabled(int code, bool enabled) {
  // Every title and item with this code is switched. Nothing is redrawn here; the bar shows the
  // change at its next drawing.
  for (Menu& m : menus_) {
    if (m.title.code == code) m.title.enabled = enabled;
    for (Item& item : m.items)
      if (item.code == code && !item.separator) item.enabled = enabled;
  }
}

bool MenuBar::enabled(int code) const {
  // The first match in menu order answers, a title before its own items; an unknown code counts as
  // disabled.
  for (const Menu& m : menus_) {
    if (m.title.code == code) return m.title.enabled;
    for (const Item& item : m.items)
      if (item.code == code && !item.separator) return item.enabled;
  }
  return false;
}

void MenuBar::setAttributes(const MenuAttributes& attributes) { attributes_ = attributes; }

void MenuBar::setHelpCallback(std::function<void(int code)> help) { help_ = std::move(help); }

void MenuBar::reserveKey(int key) {
  if (std::find(reserved_.begin(), reserved_.end(), key) == reserved_.end()) reserved_.push_back(key);
}

// The session serves only for this one drawing, with no title selected.
void MenuBar::draw() { MenuSession(*this).drawBar(-1); }

// Does not draw the bar at the start, so draw() has to have put it on the screen.
AppEvent MenuBar::nextEvent() { return MenuSession(*this).run(); }

int MenuBar::titleColumn(int menuIndex) const {
  if (menuIndex < 0 || menuIndex >= menuCount()) return -1;
  return menus_[static_cast<std::size_t>(menuIndex)].column;
}

}  // namespace zrk::ui
