#pragma once
// What team and series scoring offer the other subsystems, and the one
// header of scoring they may include: it includes nothing of scoring's own.
// - RankTeams and HasPlacedTeamMembers: the men's and women's team rankings
//   by time or by points, for any list of them;
// - WriteTeamListFile, TeamListFileBytes and TeamListSpaceNeeded: the team
//   list file (".MAL") with its four tables, for the export dialog.
//
// A team is the first three finishers, in overall place order, whose records
// carry its team number (MA 1..99), ranked by the sum of its members' values:
// their seconds (time scoring) or their class ranks (points scoring).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/command_table.h"
#include "core/event_store.h"

namespace zrk {

struct Program;

inline constexpr int kHighestTeamNumber = 99;
inline constexpr int kTeamSize = 3;

enum class TeamMode { Time, Points };
enum class TeamSex { Men, Women };

struct RankedTeam {
  int rank = 0;    // 1, 2, 3, ... in listing order; equal totals get consecutive ranks
  int number = 0;  // the team number
  std::array<int, kTeamSize> members{};
  double total = 0.0;
};

struct TeamRanking {
  std::array<RankedTeam, kHighestTeamNumber> teams{};
  int count = 0;
  std::span<const RankedTeam> listed() const { return std::span(teams).first(static_cast<std::size_t>(count)); }
};

// Build and rank in one: the table of one mode and sex. Time scoring
// computes the seconds itself (a time over the limit counts as 61 s; no
// message is shown).
TeamRanking RankTeams(const EventStore& store, TeamMode mode, TeamSex sex);

// Whether any placed record carries a team number: without one there are no
// teams (message 52).
bool HasPlacedTeamMembers(const EventStore& store);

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

// The commands of team and series scoring.
std::span<const CommandRow> ScoringCommands();

}  // namespace zrk
