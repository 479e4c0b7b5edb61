/*
 * Turns a key code into its printed name by trying the fixed table, then the four blocks of ten
 * function keys, then the Alt letters and last the control codes; a code that matches none of them
 * gives an empty string.
 */
#include "ui/key_label.h"

#include <array>
#include <string_view>

#include "ui/keys.h"

namespace zrk::ui {
namespace {

struct NamedKey {
  int code;
  std::string_view name;
};

constexpr std::array<NamedKey, 19> kNamedKeys = {{
    {key::Tab, "TAB"},         {key::Enter, "ENTER"},       {key::Esc, "ESC"},
    {key::Backspace, "Backspace"}, {key::Home, "Home"},     {key::End, "End"},
    {key::Up, "Up"},           {key::Down, "Down"},         {key::Left, "Left"},
    {key::Right, "Right"},     {key::PgUp, "PgUp"},         {key::PgDn, "PgDn"},
    {key::Ins, "Ins"},         {key::Del, "Del"},           {key::CtrlHome, "Strg_Home"},
    {key::CtrlEnd, "Strg_End"}, {key::CtrlPgUp, "Strg_PgUp"}, {key::CtrlPgDn, "Strg_PgDn"},
    {key::ShiftTab, "Shift_TAB"},
}};

// "F1".."F10" with a prefix, when `code` is one of the ten keys from `f1`.
bool functionKey(int code, int f1, std::string_view prefix, std::string& out) {
  // `out` is written only on a match, so the calls in KeyLabel can share one string. Code 348 with
  // `f1` 340 gives 348 - 340 + 1 = 9, hence "Shift_F9".
  if (code < f1 || code > f1 + 9) return false;
  out = std::string(prefix) + "F" + std::to_string(code - f1 + 1);
  return true;
}

}  // namespace

std::string KeyLabel(int code) {
  // The table goes first because Backspace (8), Tab (9) and Enter (13) also lie in 1..26 and would
  // otherwise come out as "Strg_H", "Strg_I" and "Strg_M".
  for (const NamedKey& k : kNamedKeys)
    if (k.code == code) return std::string(k.name);
  std::string label;
  if (functionKey(code, key::F(1), "", label) || functionKey(code, key::ShiftF(1), "Shift_", label) ||
      functionKey(code, key::CtrlF(1), "Strg_", label) || functionKey(code, key::AltF(1), "Alt_", label))
    return label;
  if (const char letter = key::altLetter(code)) return std::string("Alt_") + letter;
  if (code >= 1 && code <= 26) return std::string("Strg_") + static_cast<char>('A' + code - 1);
  return {};
}

}  // namespace zrk::ui
