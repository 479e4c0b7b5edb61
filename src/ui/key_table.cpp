#include "ui/key_table.h"

#include <string>

#include "ui/keys.h"

namespace zrk::ui {
namespace {

constexpr char kEsc = '\x1b';
constexpr int kHighestFunctionKey = 63;  // kf1 .. kf63
constexpr int kInitialSlots = 1024;

// The key capabilities other than the function keys, in the order in which
// they claim a string that two of them share.
struct Capability {
  const char* name;
  int key;
};
constexpr Capability kCapabilities[] = {
    {"kcuu1", key::Up},
    {"kcud1", key::Down},
    {"kcub1", key::Left},
    {"kcuf1", key::Right},
    {"khome", key::Home},
    {"kend", key::End},
    {"kpp", key::PgUp},
    {"knp", key::PgDn},
    {"kich1", key::Ins},
    {"kdch1", key::Del},
    {"kbs", key::Backspace},
    {"kcbt", key::ShiftTab},
    {"kent", key::Enter},
    // Keypad keys some terminals send instead of the cursor block.
    {"ka1", key::Home},
    {"ka3", key::PgUp},
    {"kc1", key::End},
    {"kc3", key::PgDn},
    {"kbeg", key::Home},
    {"kfnd", key::Home},
    {"kslt", key::End},
    // Strg + cursor key, and Alt + cursor key as its fallback.
    {"kHOM5", key::CtrlHome},
    {"kEND5", key::CtrlEnd},
    {"kPRV5", key::CtrlPgUp},
    {"kNXT5", key::CtrlPgDn},
    {"kLFT5", key::CtrlLeft},
    {"kRIT5", key::CtrlRight},
    {"kHOM3", key::CtrlHome},
    {"kEND3", key::CtrlEnd},
    {"kPRV3", key::CtrlPgUp},
    {"kNXT3", key::CtrlPgDn},
    {"kLFT3", key::CtrlLeft},
    {"kRIT3", key::CtrlRight},
};

// What terminals send without describing it.
constexpr Capability kUndescribed[] = {
    {"\x1b[1~", key::Home}, {"\x1b[4~", key::End},  {"\x1b[H", key::Home}, {"\x1b[F", key::End},
    {"\x1bOH", key::Home},  {"\x1bOF", key::End},   {"\x1b[A", key::Up},   {"\x1b[B", key::Down},
    {"\x1b[C", key::Right}, {"\x1b[D", key::Left},  {"\x1bOA", key::Up},   {"\x1bOB", key::Down},
    {"\x1bOC", key::Right}, {"\x1bOD", key::Left},
};

}  // namespace

int functionKeyCode(int n) {
  constexpr int kPlainF11 = key::kExtended + 133;  // F11, F12 and their
  constexpr int kShiftF11 = key::kExtended + 135;  // Shift, Strg and Alt
  constexpr int kCtrlF11 = key::kExtended + 137;   // forms have codes of
  constexpr int kAltF11 = key::kExtended + 139;    // their own on DOS
  if (n < 1 || n > 60) return kNoKey;
  const int modifier = (n - 1) / 12;
  const int number = (n - 1) % 12 + 1;
  if (number > 10) {
    constexpr int kEleven[] = {kPlainF11, kShiftF11, kCtrlF11, kNoKey, kAltF11};
    return kEleven[modifier] == kNoKey ? kNoKey : kEleven[modifier] + number - 11;
  }
  switch (modifier) {
    case 0:
      return key::F(number);
    case 1:
      return key::ShiftF(number);
    case 2:
      return key::CtrlF(number);
    default:
      return key::AltF(number);  // Strg+Shift (the fallback) and Alt
  }
}

KeyTable::KeyTable() : nodes_(1), edges_(kInitialSlots) {
  mask_ = kInitialSlots - 1;
  shift_ = 32 - 10;  // log2 of kInitialSlots
}

KeyTable KeyTable::fromTerminfo(const CapabilityLookup& lookup) {
  KeyTable table;
  for (const Capability& c : kCapabilities) table.add(lookup(c.name), c.key);
  for (int n = 1; n <= kHighestFunctionKey; ++n) {
    const std::string name = "kf" + std::to_string(n);
    if (const int code = functionKeyCode(n); code != kNoKey) table.add(lookup(name.c_str()), code);
  }
  table.addUndescribedForms();
  return table;
}

void KeyTable::addUndescribedForms() {
  for (const Capability& c : kUndescribed) add(c.name, c.key);
}

bool KeyTable::add(std::string_view bytes, int key) {
  // ESC ESC is the Alt prefix on a key; no string may begin with it.
  if (bytes.size() < 2 || bytes.size() > kLongestString || bytes[0] != kEsc || bytes[1] == kEsc) return false;
  if (key == kNoKey || find(bytes) != kNoKey) return false;
  Node node = kRoot;
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    Node child = next(node, byte);
    if (child == kNone) {
      child = static_cast<Node>(nodes_.size());
      nodes_.emplace_back();
      ++nodes_[static_cast<std::size_t>(node)].children;
      insertEdge(edgeKey(node, byte), child);
    }
    node = child;
  }
  // A string that runs on into a longer one still counts; the decoder
  // settles such a string when the longer one does not follow.
  nodes_[static_cast<std::size_t>(node)].key = key;
  ++strings_;
  return true;
}

int KeyTable::find(std::string_view bytes) const {
  Node node = kRoot;
  for (const char c : bytes) {
    node = next(node, static_cast<std::uint8_t>(c));
    if (node == kNone) return kNoKey;
  }
  return keyAt(node);
}

void KeyTable::insertEdge(std::uint32_t key, Node target) {
  if (2 * (edgeCount_ + 1) > static_cast<int>(edges_.size())) grow();
  std::uint32_t slot = hash(key);
  while (edges_[slot].key != 0) slot = (slot + 1) & mask_;
  edges_[slot] = Edge{key, target};
  ++edgeCount_;
}

void KeyTable::grow() {
  std::vector<Edge> old(edges_.size() * 2);
  old.swap(edges_);
  mask_ = static_cast<std::uint32_t>(edges_.size() - 1);
  --shift_;
  edgeCount_ = 0;
  for (const Edge& e : old)
    if (e.key != 0) insertEdge(e.key, e.target);
}

}  // namespace zrk::ui
