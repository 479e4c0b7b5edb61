#pragma once
// The commands as rows: each subsystem keeps a table of its own commands,
// and the command loop, the main screen's keys and the menu states read
// these rows. A command is its row and the function that carries it out.

#include <array>
#include <cstddef>
#include <span>

#include "app/command_code.h"

namespace zrk {

struct Program;
struct EventStore;

// A condition on the store: when a command runs, when a key stands for it.
enum class Need {
  Nothing,
  Records,       // at least one record
  NoRecords,     // an empty store
  Current,       // a record is shown
  TwoRecords,    // at least two records
  RoomForEntry,  // fewer than 900 records
  Placed,        // at least one place given
  RoomForLink,   // 1 to 889 records: a linked file still fits
};
bool NeedMet(const EventStore& store, Need need);

// How the menu item follows the store (RefreshMenuStates); every item but
// the Never ones is greyed for a new, empty event.
enum class MenuGrey {
  Never,         // always available
  UntilRecords,  // enabled once there are records
  TwoRecords,    // greyed with one record, enabled with more
  Placed,        // available exactly while something is placed
  RoomForLink,   // enabled with records, greyed above 890
  RoomForEntry,  // available exactly while there is room for an entry
};

// A key of the main screen that stands for the command while `when` holds.
struct KeyBinding {
  int key = 0;  // 0: no key
  Need when = Need::Nothing;
};

// Where an edit from a clicked field starts (EditFromField).
struct CommandArgs {
  int field = 1;
  int column = 0;
};

using CommandFunction = void (*)(Program&, const CommandArgs&);

struct CommandRow {
  CommandCode code;
  std::array<KeyBinding, 4> keys{};
  Need need = Need::Nothing;          // when it runs at all
  MenuGrey grey = MenuGrey::Never;
  CommandFunction run = nullptr;      // null: not available in this version
  bool refreshMenus = false;          // RefreshMenuStates afterwards
  bool ownsStatusLine = false;        // leaves the status line as it drew it
};

// The tables of every subsystem, gathered once at start-up.
class CommandTables {
 public:
  static constexpr std::size_t kMaxTables = 8;

  CommandTables() = default;
  // Every subsystem's table, in the order keys are looked up. A ninth table
  // is refused when the program is compiled.
  template <typename... Tables>
    requires(sizeof...(Tables) <= kMaxTables)
  explicit CommandTables(Tables... tables)
      : tables_{std::span<const CommandRow>(tables)...}, count_(sizeof...(Tables)) {}

  // The row of a command code, or null.
  const CommandRow* find(int code) const;
  // The row a key stands for on the main screen, given the store; or null.
  const CommandRow* forKey(int key, const EventStore& store) const;

  template <typename F>
  void forEach(F&& f) const {
    for (std::size_t t = 0; t < count_; ++t)
      for (const CommandRow& row : tables_[t]) f(row);
  }

 private:
  std::array<std::span<const CommandRow>, kMaxTables> tables_{};
  std::size_t count_ = 0;
};

}  // namespace zrk
