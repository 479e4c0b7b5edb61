#pragma once
// The team list file (".MAL"): a text file (lines end in CR LF on disk) with
// four tables, each built and ranked afresh, in this order: men by time,
// women by time, men by points, women by points. Each table is
//   "   TITEL", a blank line, a rule of 75 "═", the column head of its mode,
//   the rule again, a blank line, its title ("  Mannschaftenwertung Herren
//   (Zeit):") and a blank line;
//   its teams (a team line and a line naming the members, then a blank
//   line), or the line saying that no team could be formed, and a blank line;
//   a closing rule of 75 "≡" and two blank lines.
// There are no page breaks and no limit of teams per table.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/event_store.h"

namespace zrk {

struct Program;

// The bytes of the file as they go to disk. `headLength` receives the length
// of the first table's head, the part written and checked as a step of its own.
std::vector<std::uint8_t> TeamListFileBytes(const EventStore& store, std::size_t* headLength = nullptr);

// The free space the export dialog asks for before the file is written:
// (placed ÷ 3) × 320 + 1600 bytes.
std::uint32_t TeamListSpaceNeeded(const EventStore& store);

// Writes the team list of `store` to `directory` (a separator is added when
// it lacks one) + `fileName` through the program-file writer, with the
// notice "Speichere Mannschaften!". Without a placed team member: message 52
// and nothing written. A file that cannot be created shows only a pending
// device error; a failure after its head was written shows the device error
// or message 10. No free-space check or overwrite question of its own: the
// export dialog asks those first. True when the whole file is in place.
bool WriteTeamListFile(Program& program, const EventStore& store, std::string_view directory,
                       std::string_view fileName);

}  // namespace zrk
