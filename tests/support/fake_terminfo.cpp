/*
 * Answers capability lookups from a fixed table, so that a key table can be built without a
 * terminal. The table is filled once, on the first lookup: literal entries first, then the
 * function keys, which are computed by number and modifier. A name not in the table gives an empty
 * view.
 */
#include "support/fake_terminfo.h"

#include <map>
#include <string>

namespace zrk::test {
namespace {

using Strings = std::map<std::string, std::string, std::less<>>;

// tmux-256color's function keys: F1..F4 as SS3 P..S, F5..F12 as CSI n ~;
// twelve per modifier, which CSI 1;m P..S and CSI n;m ~ carry.
void addFunctionKeys(Strings& s) {
  constexpr const char* kNumbers[] = {"15", "17", "18", "19", "20", "21", "23", "24"};
  constexpr int kModifiers[] = {0, 2, 5, 6, 3, 4};  // plain, Shift, Strg, Strg+Shift, Alt, Alt+Shift
  int n = 1;
  for (const int m : kModifiers) {
    // The numbering runs on across the modifiers: plain F1 is kf1, Shift+F1 is kf13 with CSI 1;2P,
    // and Shift+F5 is kf17 with CSI 15;2~. The bound of 63 cuts the last modifier short after F3,
    // so Alt+Shift fills only kf61 to kf63.
    for (int f = 1; f <= 12 && n <= 63; ++f, ++n) {
      std::string value;
      if (f <= 4)
        value = m == 0 ? std::string("\x1bO") + char('P' + f - 1)
                       : std::string("\x1b[1;").append(std::to_string(m)) + char('P' + f - 1);
      else
        value = std::string("\x1b[") + kNumbers[f - 5] + (m == 0 ? std::string() : std::string(";").append(std::to_string(m))) + "~";
      s["kf" + std::to_string(n)] = value;
    }
  }
}

const Strings& strings() {
  static const Strings s = [] {
    Strings t = {
        {"kbs", "\x7f"},           {"kcbt", "\x1b[Z"},        {"kcub1", "\x1bOD"},     {"kcud1", "\x1bOB"},
        {"kcuf1", "\x1bOC"},       {"kcuu1", "\x1bOA"},       {"kdch1", "\x1b[3~"},    {"kend", "\x1b[4~"},
        {"khome", "\x1b[1~"},      {"kich1", "\x1b[2~"},      {"kmous", "\x1b[M"},     {"knp", "\x1b[6~"},
        {"kpp", "\x1b[5~"},        {"kEND3", "\x1b[1;3F"},    {"kEND5", "\x1b[1;5F"},  {"kHOM3", "\x1b[1;3H"},
        {"kHOM5", "\x1b[1;5H"},    {"kLFT3", "\x1b[1;3D"},    {"kLFT5", "\x1b[1;5D"},  {"kNXT3", "\x1b[6;3~"},
        {"kNXT5", "\x1b[6;5~"},    {"kPRV3", "\x1b[5;3~"},    {"kPRV5", "\x1b[5;5~"},  {"kRIT3", "\x1b[1;3C"},
        {"kRIT5", "\x1b[1;5C"},    {"ka1", "\x1bOw"},         {"ka3", "\x1bOy"},       {"kc1", "\x1bOq"},
        {"kc3", "\x1bOs"},         {"kbeg", "\x1bOE"},        {"kent", "\x1bOM"},      {"kfnd", "\x1b[1$"},
        {"kslt", "\x1b[4$"},
    };
    addFunctionKeys(t);
    return t;
  }();
  return s;
}

}  // namespace

// The view points into the static map, which no code changes after it is built, so it stays valid
// after the call returns.
std::string_view fakeTerminfo(const char* capability) {
  const auto it = strings().find(std::string_view(capability));
  return it == strings().end() ? std::string_view() : std::string_view(it->second);
}

ui::KeyTable fakeKeyTable() { return ui::KeyTable::fromTerminfo(fakeTerminfo); }

}  // namespace zrk::test
