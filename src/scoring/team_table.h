#pragma once
// Team scoring: a team is the first three finishers, in overall place order,
// whose records carry its team number (MA 1..99). It is ranked by the sum of
// its members' values: their seconds (time scoring) or their class ranks
// (points scoring).
//
// Building and ranking are rebuilt for every table and change no record. A
// team number outside 1..99 can only come from a damaged file: such a record
// belongs to no team.

#include <array>
#include <cstdint>
#include <span>

#include "core/event_store.h"
#include "core/race_time.h"

namespace zrk {

inline constexpr int kHighestTeamNumber = 99;
inline constexpr int kTeamSize = 3;

enum class TeamMode { Time, Points };
enum class TeamSex { Men, Women };

struct Team {
  int memberCount = 0;
  std::array<int, kTeamSize> members{};  // record numbers, in the order taken
  double total = 0.0;
  // Time scoring: every member has a time. A team with a member without a
  // time is ranked after all teams whose three members have times, so that
  // a missing time never makes a team faster.
  bool allTimed = true;
};

// Slots 1..99 by team number; slot 0 stays empty. Only complete teams (three
// members) are kept; the others are cleared.
struct TeamTable {
  std::array<Team, kHighestTeamNumber + 1> slots{};
};

// `seconds` holds every record's time in seconds (ComputeAllSeconds); it is
// read in time scoring only.
TeamTable BuildTeamTable(const EventStore& store, TeamMode mode, const SecondsTable& seconds);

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

// The teams of one sex in rank order: smallest positive total first, the
// higher team number first among equal totals (in time scoring the teams
// with all three times before the others). A team whose three members are
// not all of that sex is left out, as is a team whose total is not above 0.
TeamRanking RankTeams(const EventStore& store, const TeamTable& table, TeamSex sex);

// Build and rank in one: the table of one mode and sex. Time scoring
// computes the seconds itself (a time over the limit counts as 61 s; no
// message is shown).
TeamRanking RankTeams(const EventStore& store, TeamMode mode, TeamSex sex);

// Whether any placed record carries a team number: without one there are no
// teams (message 52).
bool HasPlacedTeamMembers(const EventStore& store);

}  // namespace zrk
