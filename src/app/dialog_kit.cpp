/*
 * Draws a dialog from its layout and runs its edit loop. Each round edits the focused field,
 * classifies the event that ended the edit, lets the rules refuse it, and then moves the focus or
 * calls a hook. Bound values stay in the caller's storage and the layout is held by reference, so
 * both have to live as long as the dialog uses them.
 */
#include "app/dialog_kit.h"

#include <string>

#include "ui/keys.h"

namespace zrk::dialog {

ui::ZoneSet ZonesOf(const Layout& layout) {
  ui::ZoneSet zones;
  for (std::size_t f = 0; f < layout.fields.size(); ++f) {
    // Ids come from the index, so a skipped field leaves a gap and the others keep their numbers.
    if (!layout.fields[f].clickable) continue;
    const ui::Field& field = layout.fields[f].field;
    zones.add(static_cast<int>(f), {field.col, field.row, field.col + field.width - 1, field.row});
  }
  for (std::size_t b = 0; b < layout.buttons.size(); ++b) {
    const Button& button = layout.buttons[b];
    // Button 1 becomes zone 51. Field ids have to stay below 50, or they would collide with the
    // buttons.
    zones.add(kButtonZones + static_cast<int>(b), ButtonArea(button.col, button.row, button.label));
  }
  return zones;
}

Dialog::Dialog(ui::Console& console, const Layout& layout, ui::ZoneSet ownZones)
    : console_(console),
      layout_(layout),
      ownZones_(std::move(ownZones)),
      values_(layout.fields.size()),
      replaceOnType_(layout.fields.size(), false) {}

// Covers a dialog that was opened but did not finish run(), for instance because an exception left
// the loop; run() clears open_ after closing the window itself.
Dialog::~Dialog() {
  if (!open_) return;
  console_.popZones();
  console_.closeWindow();
}

// A field number outside the layout makes at() throw. Binding the same field again replaces the
// earlier value.
void Dialog::bind(int f, std::span<char> text) { values_.at(static_cast<std::size_t>(f)) = text; }
void Dialog::bind(int f, int& number, bool zeroShown) {
  values_.at(static_cast<std::size_t>(f)) = Number{&number, zeroShown};
}

void Dialog::open() {
  if (open_) return;
  ui::ZoneSet zones = ZonesOf(layout_);
  for (const ui::Zone& z : ownZones_.zones()) zones.add(z.id, z.rect);
  console_.openWindow(layout_.window, layout_.frame, layout_.colour, layout_.colour, layout_.shadow);
  console_.pushZones(std::move(zones));
  open_ = true;
  draw();
}

void Dialog::draw() {
  ui::Screen& s = screen();
  for (const Box& b : layout_.boxes) ui::drawFrame(s, b.rect, b.style, layout_.colour);
  for (const Text& t : layout_.texts) s.write(t.col, t.row, t.text, layout_.textColour);
  for (const int row : layout_.dividers)
    ui::drawDivider(s, row, layout_.window.left, layout_.window.right, layout_.frame, layout_.colour);
  for (const Button& b : layout_.buttons) s.write(b.col, b.row, b.label, layout_.buttonColour);
  // Hot letters come after texts and buttons, whose writing would cover their colour.
  for (const ui::Point& p : layout_.hotLetters) s.setAttr(p.col, p.row, layout_.hotColour);
  showFields();
}

// Only the window goes: the zones and open_ stay as they are. show() has to follow before run()
// ends or the destructor runs, since both close a window.
void Dialog::hide() { console_.closeWindow(); }

void Dialog::show() {
  console_.openWindow(layout_.window, layout_.frame, layout_.colour, layout_.colour, layout_.shadow);
  draw();
}

void Dialog::showField(int f) {
  const ui::Field& field = layout_.fields[static_cast<std::size_t>(f)].field;
  const auto& value = values_[static_cast<std::size_t>(f)];
  if (const auto* text = std::get_if<std::span<char>>(&value)) {
    std::string_view shown(text->data(), text->size());
    // Without a NUL, find gives npos and the whole slot is shown.
    shown = shown.substr(0, shown.find('\0'));
    ui::showText(screen(), field, shown);
  } else if (const auto* number = std::get_if<Number>(&value)) {
    if (number->zeroShown)
      ui::showText(screen(), field, std::to_string(*number->value));
    else
      ui::showNumber(screen(), field, *number->value);
  }
}

void Dialog::showFields() {
  for (std::size_t f = 0; f < layout_.fields.size(); ++f) showField(static_cast<int>(f));
}

void Dialog::replaceOnType(int f) { replaceOnType_.at(static_cast<std::size_t>(f)) = true; }

void Dialog::focusField(int f, int startColumn) {
  // Only notes the target; the next editFocused() applies it.
  active_ = f;
  startColumn_ = startColumn;
}

void Dialog::press(const Button& b) {
  ShowPressedButton(console_, b.col, b.row, b.label, layout_.hotColour);
  console_.write(b.col, b.row, b.label, layout_.buttonColour);
  const ui::Rect area = ButtonArea(b.col, b.row, b.label);
  // Rewriting the label removed its hot letters, so those inside this button's area are coloured
  // again.
  for (const ui::Point& p : layout_.hotLetters)
    if (p.row == area.top && p.col >= area.left && p.col <= area.right) screen().setAttr(p.col, p.row, layout_.hotColour);
}

// The edit mode a field declares is set when the focus comes to it, so that
// Ins inside the field holds until the field is left.
void Dialog::enter(int f) {
  if (entered_ == f) return;
  entered_ = f;
  switch (layout_.fields[static_cast<std::size_t>(f)].mode) {
    case EditMode::Insert: editing_.mode = ui::EditMode::Insert; break;
    case EditMode::Overwrite: editing_.mode = ui::EditMode::Overwrite; break;
    case EditMode::Keep: break;
  }
}

ui::Event Dialog::editFocused() {
  if (layout_.fields.empty()) return console_.nextEvent();
  enter(active_);
  const ui::Field& field = layout_.fields[static_cast<std::size_t>(active_)].field;
  // The start column serves one edit: after a click on column 3 the edit begins there, and the
  // next one begins at 0 unless the focus is set anew.
  const int start = startColumn_;
  startColumn_ = 0;
  const auto f = static_cast<std::size_t>(active_);
  auto& value = values_[f];
  editing_.replaceOnType = replaceOnType_[f];
  ui::Event ended;
  if (auto* text = std::get_if<std::span<char>>(&value))
    ended = ui::editText(console_, field, *text, editing_, start, &endColumn_);
  else if (auto* number = std::get_if<Number>(&value))
    ended = ui::editNumber(console_, field, *number->value, editing_, start, &endColumn_);
  else
    ended = console_.nextEvent();
  // Read back so that the state the editor leaves counts for this field's next edit and does not
  // spill over to another field.
  replaceOnType_[f] = editing_.replaceOnType;
  return ended;
}

int Dialog::moved(const FocusKey& k) const {
  // Needs at least one field, as the remainders below divide by the count; classify() calls it
  // only then.
  const int count = static_cast<int>(layout_.fields.size());
  switch (k.move) {
    case Focus::Next: return (active_ + 1) % count;
    // Adding the count keeps the result from going negative: from field 0 of 5, (0 + 5 - 1) % 5
    // gives 4.
    case Focus::Previous: return (active_ + count - 1) % count;
    case Focus::To: return k.field;
  }
  return active_;
}

// Decides without changing anything, so refuseLeaving can see the intended exit before the focus
// moves or a button is drawn pressed.
Dialog::Intent Dialog::classify(const ui::Event& e) const {
  const int fieldCount = static_cast<int>(layout_.fields.size());
  const int buttonCount = static_cast<int>(layout_.buttons.size());
  if (e.type == ui::Event::Type::Zone) {
    if (e.zone >= 0 && e.zone < fieldCount) {
      const ui::Field& field = layout_.fields[static_cast<std::size_t>(e.zone)].field;
      return {Exit::Focus, e.zone, e.col - field.col, -1};
    }
    const int b = e.zone - kButtonZones;
    if (b >= 0 && b < buttonCount) {
      switch (layout_.buttons[static_cast<std::size_t>(b)].role) {
        case Role::Ok: return {Exit::Confirm, -1, 0, b};
        case Role::Cancel: return {Exit::Cancel, -1, 0, b};
        case Role::Own: return {Exit::Button, -1, 0, b};
      }
    }
    // The default intent is Exit::Other, which passes the dialog's own zones on to the rules.
    return {};
  }
  if (e.type != ui::Event::Type::Key) return {};
  if (fieldCount > 0) {
    // The order decides: focus keys, then hot keys, and Enter and Esc last, so a layout can claim
    // those for moving.
    for (const FocusKey& k : layout_.focusKeys)
      if (e.key == k.key) return {Exit::Focus, moved(k), 0, -1};
    for (int f = 0; f < fieldCount; ++f)
      if (layout_.fields[static_cast<std::size_t>(f)].hotKey == e.key && e.key != 0) return {Exit::Focus, f, 0, -1};
  }
  if (e.key == key::Enter) return {Exit::Confirm, -1, 0, -1};
  if (e.key == key::Esc || e.key == key::CtrlC) return {Exit::Cancel, -1, 0, -1};
  return {};
}

void Dialog::run(Rules& rules) {
  open();
  // Allows a second run, and cancels a close() made before the loop.
  done_ = false;
  while (!done_) {
    // A close() from this hook takes effect after the edit that follows, because done_ is tested
    // at the top of the loop.
    rules.beforeEdit(*this);
    event_ = editFocused();
    const ui::Event& e = event_;
    const Intent intent = classify(e);
    // Asked for a cancel too, so a rule that lets Esc through has to look at the exit. A refused
    // button click is not shown pressed.
    if (!layout_.fields.empty() && rules.refuseLeaving(*this, active_, e, intent.exit)) continue;
    act(rules, e, intent);
  }
  console_.popZones();
  console_.closeWindow();
  open_ = false;
}

void Dialog::act(Rules& rules, const ui::Event& e, const Intent& intent) {
  // Set for a click on Ok and Cancel as well; Enter and Esc leave it at -1, and no button is
  // drawn.
  if (intent.button >= 0) press(layout_.buttons[static_cast<std::size_t>(intent.button)]);
  switch (intent.exit) {
    case Exit::Focus: focusField(intent.field, intent.startColumn); break;
    case Exit::Confirm:
      // A false answer keeps the loop running with the focus where the hook left it.
      if (rules.confirm(*this)) done_ = true;
      break;
    case Exit::Cancel:
      if (rules.cancel(*this)) done_ = true;
      break;
    // The rules receive the id from the layout, not the button's index.
    case Exit::Button: rules.button(*this, layout_.buttons[static_cast<std::size_t>(intent.button)].id); break;
    case Exit::Other: rules.other(*this, e); break;
  }
}

}  // namespace zrk::dialog
