#pragma once
// The byte strings a terminal sends for its keys, each with the DOS key code
// it stands for (keys.h), held as a trie so that the key decoder can follow a
// sequence byte by byte as it arrives.
//
// The strings come from the terminal's description (terminfo's key
// capabilities, looked up by name through a function the caller supplies, so
// the table is built and tested without a terminal), then from the forms
// terminals send without describing them: xterm's Home and End as ESC [ 1 ~
// and ESC [ 4 ~, and the cursor keys in the other of the two cursor modes.
// Only strings that begin with ESC are kept; single bytes (kbs as DEL or
// BS) are decoded as characters. A string that is already in the table keeps
// its first key.
//
// The function keys are numbered as terminfo numbers them: twelve for each
// modifier, in the order plain, Shift, Strg, Strg+Shift, Alt. Strg+Shift gives
// Alt_F (the fallback for terminals that keep Alt + F keys for themselves), and
// Alt + a cursor key gives its Strg form.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace zrk::ui {

inline constexpr int kNoKey = 0;

// The DOS code of terminfo's function key n (kf<n>), kNoKey for one without.
int functionKeyCode(int n);

class KeyTable {
 public:
  // A node of the trie; kRoot is the empty string.
  using Node = int;
  static constexpr Node kRoot = 0;
  static constexpr Node kNone = -1;
  // Longer strings are no key of any terminal and are passed over.
  static constexpr std::size_t kLongestString = 32;

  KeyTable();

  // The capability's string, or an empty view when the terminal has none.
  using CapabilityLookup = std::function<std::string_view(const char* name)>;
  // The keys of a terminal description, then the undescribed forms.
  static KeyTable fromTerminfo(const CapabilityLookup& lookup);

  // Adds one string; false when it is empty, does not begin with ESC, is
  // too long, or is already there.
  bool add(std::string_view bytes, int key);
  // The terminal's undescribed forms, where the table has not got them yet.
  void addUndescribedForms();

  // The node reached from `node` by `byte`, kNone when no string goes on so.
  Node next(Node node, std::uint8_t byte) const {
    const std::uint32_t wanted = edgeKey(node, byte);
    for (std::uint32_t slot = hash(wanted);; slot = (slot + 1) & mask_) {
      const Edge& e = edges_[slot];
      if (e.key == wanted) return e.target;
      if (e.key == 0) return kNone;
    }
  }
  // The key of the string that ends at `node`, kNoKey when none ends there.
  int keyAt(Node node) const { return nodes_[static_cast<std::size_t>(node)].key; }
  // Whether a longer string goes on from `node`.
  bool goesOn(Node node) const { return nodes_[static_cast<std::size_t>(node)].children > 0; }
  // The key of a whole string, kNoKey when it is none.
  int find(std::string_view bytes) const;
  int size() const { return strings_; }

 private:
  struct NodeData {
    int key = kNoKey;
    int children = 0;
  };
  struct Edge {
    std::uint32_t key = 0;  // edgeKey of (from, byte); 0 marks a free slot
    Node target = kNone;
  };
  static std::uint32_t edgeKey(Node from, std::uint8_t byte) {
    return (static_cast<std::uint32_t>(from) << 8 | byte) + 1;
  }
  std::uint32_t hash(std::uint32_t key) const { return (key * 0x9E3779B1u) >> shift_ & mask_; }
  void insertEdge(std::uint32_t key, Node target);
  void grow();

  std::vector<NodeData> nodes_;
  std::vector<Edge> edges_;  // open addressing, a power of two in size
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  int edgeCount_ = 0;
  int strings_ = 0;
};

}  // namespace zrk::ui
