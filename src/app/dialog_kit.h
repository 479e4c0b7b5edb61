#pragma once
// The dialog kit: a dialog is a declaration of its window, texts, fields and
// buttons, plus the rules that are its own. The kit draws it, derives its
// mouse zones, and runs the one edit loop that turns keys and clicks into
// the dialog's actions.
//
// Declaring a dialog (the arrays live at namespace scope, constexpr):
//
//   enum FieldId : int { kName, kYear, kFieldCount };
//   constexpr std::array<dialog::FieldSpec, kFieldCount> kFields = {{
//       {{4, 8, 20, kDialogColour, ui::InputKind::Text}, key::alt('N'), dialog::EditMode::Insert},
//       {{4, 10, 4, kDialogColour, ui::InputKind::Digits}, key::alt('J'), dialog::EditMode::Overwrite},
//   }};
//   constexpr std::array<dialog::Text, 2> kTexts = {{{3, 7, "Name:"_cp}, {3, 9, "Jahr:"_cp}}};
//   constexpr std::array<ui::Point, 2> kHotLetters = {{{3, 7}, {3, 9}}};
//   constexpr std::array<dialog::FocusKey, 2> kFocusKeys = {{
//       {key::Tab, dialog::Focus::Next}, {key::Up, dialog::Focus::Previous}}};
//   constexpr auto kButtons = dialog::OkCancel(53, 14);
//   constexpr dialog::Layout kLayout{.window = {1, 4, 78, 15},
//                                    .frame = ui::FrameStyle::DoubleVertical,
//                                    .texts = kTexts, .hotLetters = kHotLetters,
//                                    .dividers = kDividerRows, .fields = kFields,
//                                    .focusKeys = kFocusKeys, .buttons = kButtons};
//
//   class Namer : public dialog::Rules {           // only what is this dialog's own
//     bool confirm(dialog::Dialog& d) override;    // ENTER or "<  OK  >": true closes
//     bool refuseLeaving(dialog::Dialog& d, int field, const ui::Event& e,
//                        dialog::Exit exit) override;  // true: a refused value
//     void other(dialog::Dialog& d, const ui::Event& e) override;  // own keys, zones
//   };
//
//   dialog::Dialog d(console, kLayout);
//   d.bind(kName, nameSlot);                      // a CP437 text slot
//   d.bind(kYear, yearNumber);                    // an int shown blank when 0
//   Namer rules;
//   d.run(rules);                                 // opens, loops, closes
//
// The loop, for every input that ended the edit of the focused field (or
// every input, in a dialog without fields):
//   1. a click on a field, the field's hot key or a focus key names the field
//      to go to; ENTER (unless it is a focus key) and "<  OK  >" confirm;
//      ESC, Strg_C and "< Abbruch >" cancel; a click on a button shows it
//      pressed until the mouse button comes up;
//   2. Rules::refuseLeaving may keep the focus in the field (a refused value);
//   3. the focus moves, or confirm / cancel / button / other are called.
// The dialog's own zones (marks, option lines) follow the fields' and the
// buttons' zones and reach Rules::other as zone events with their own ids.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "app/messages.h"
#include "ui/console.h"
#include "ui/line_editor.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace zrk::dialog {

// Whether typing inserts or overwrites when the focus comes to a field; Keep
// leaves it as the dialog's last field left it (a dialog starts inserting).
// It is the dialog's own: nothing that ran before changes it.
enum class EditMode { Keep, Insert, Overwrite };

struct Text {
  int col = 0;
  int row = 0;
  std::string_view text;  // CP437
};

// A framed box inside the window; its title is one of the texts.
struct Box {
  ui::Rect rect{};
  ui::FrameStyle style = ui::FrameStyle::Single;
};

struct FieldSpec {
  ui::Field field;
  int hotKey = 0;  // the key that puts the focus here (0: none)
  EditMode mode = EditMode::Keep;
  bool clickable = true;  // a click on it moves the focus there
};

enum class Focus { Next, Previous, To };
struct FocusKey {
  int key = 0;
  Focus move = Focus::Next;
  int field = 0;  // for Focus::To
};

enum class Role { Ok, Cancel, Own };
struct Button {
  int col = 0;
  int row = 0;
  std::string_view label;
  Role role = Role::Own;
  int id = 0;  // for Role::Own: handed to Rules::button
};

// The "<  OK  >   < Abbruch >" row at (col, row).
constexpr std::array<Button, 2> OkCancel(int col, int row) {
  return {{{col, row, button::kOk, Role::Ok, 0},
           {col + button::kCancelOffset, row, button::kCancel, Role::Cancel, 0}}};
}

struct Layout {
  ui::Rect window{};
  ui::FrameStyle frame = ui::FrameStyle::DoubleHorizontal;
  std::span<const Box> boxes{};
  std::span<const Text> texts{};
  std::span<const ui::Point> hotLetters{};  // cells drawn in the hot colour
  std::span<const int> dividers{};          // rows of dividers across the window
  std::span<const FieldSpec> fields{};
  std::span<const FocusKey> focusKeys{};
  std::span<const Button> buttons{};
  ui::Attr colour = kDialogColour;        // frame, inside, boxes, dividers
  ui::Attr textColour = kDialogColour;    // texts
  ui::Attr buttonColour = kDialogColour;  // buttons
  ui::Attr hotColour = kDialogHotColour;  // hot letters, a pressed button
  bool shadow = true;
};

// Zone ids: field f is zone f (a field that is not clickable has none),
// button b is zone kButtonZones + b, and the
// dialog's own zones keep the ids it gives them (kOwnZones and above).
inline constexpr int kButtonZones = 50;
inline constexpr int kOwnZones = 100;

// The zones a layout's fields and buttons give, in that order.
ui::ZoneSet ZonesOf(const Layout& layout);

// What ended the edit of a field, as the loop understood it.
enum class Exit { Focus, Confirm, Cancel, Button, Other };

class Dialog;

// A dialog's own rules. Every hook is optional.
class Rules {
 public:
  virtual ~Rules() = default;
  // Before the input that ended the edit of `field` is acted on: true keeps
  // the focus in the field, to be edited again, and drops the input.
  virtual bool refuseLeaving(Dialog&, int /*field*/, const ui::Event&, Exit) { return false; }
  // ENTER or "<  OK  >": true closes the dialog.
  virtual bool confirm(Dialog&) { return true; }
  // Before each edit of the focused field (or each read, without fields):
  // the dialog may turn the focus elsewhere.
  virtual void beforeEdit(Dialog&) {}
  // ESC, Strg_C or "< Abbruch >" (Dialog::event() tells which): true closes.
  virtual bool cancel(Dialog&) { return true; }
  // A button of Role::Own was clicked (already shown pressed).
  virtual void button(Dialog&, int /*id*/) {}
  // Any other key or click: the dialog's own keys and zones.
  virtual void other(Dialog&, const ui::Event&) {}
};

class Dialog {
 public:
  // `ownZones` follow the layout's zones; their ids should be kOwnZones and up.
  Dialog(ui::Console& console, const Layout& layout, ui::ZoneSet ownZones = {});
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // What field f shows and edits.
  void bind(int f, std::span<char> text);
  // A number is shown blank when 0, unless `zeroShown` (then "0").
  void bind(int f, int& number, bool zeroShown = false);

  // Opens the window, pushes the zones and draws everything; run() does it
  // when it has not been done. Rules that draw more do it after open().
  void open();
  // Opens (if needed), loops until closed, then closes the window and pops
  // the zones.
  void run(Rules& rules);
  // Takes the window away and puts it back (over a screen redrawn meanwhile).
  void hide();
  void show();

  void close() { done_ = true; }
  bool closed() const { return done_; }

  int focus() const { return active_; }
  // Where the cursor stood in the focused field when its last edit ended.
  int cursorColumn() const { return endColumn_; }
  // The input the loop acts on now (its moment: when it arrived).
  const ui::Event& event() const { return event_; }
  // Moves the focus to field f; the edit starts at startColumn within it.
  void focusField(int f, int startColumn = 0);
  void showField(int f);
  void showFields();
  // The value in field f was refused with a message and stays shown: the
  // next character typed into it replaces it whole (moving into it first
  // edits it as it stands).
  void replaceOnType(int f);
  // Shows a button pressed until the mouse button comes up, then released.
  void press(const Button& b);

  ui::Console& console() { return console_; }
  ui::Screen& screen() { return console_.screen(); }
  const Layout& layout() const { return layout_; }

 private:
  struct Intent {
    Exit exit = Exit::Other;
    int field = -1;      // Exit::Focus
    int startColumn = 0;
    int button = -1;     // Exit::Button, and Confirm/Cancel by button
  };
  ui::Event editFocused();
  Intent classify(const ui::Event& e) const;
  int moved(const FocusKey& k) const;
  void draw();
  void enter(int f);
  void act(Rules& rules, const ui::Event& e, const Intent& intent);

  ui::Console& console_;
  const Layout& layout_;
  ui::ZoneSet ownZones_;
  struct Number {
    int* value;
    bool zeroShown;
  };
  std::vector<std::variant<std::monostate, std::span<char>, Number>> values_;
  std::vector<bool> replaceOnType_;  // per field
  ui::EditState editing_;
  ui::Event event_;
  int active_ = 0;
  int startColumn_ = 0;
  int endColumn_ = 0;
  int entered_ = -1;  // the field whose edit mode was last applied
  bool open_ = false;
  bool done_ = false;
};

}  // namespace zrk::dialog
