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
#include "scoring/scoring.h"

namespace zrk {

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

// The teams of one sex in rank order: smallest positive total first, the
// higher team number first among equal totals (in time scoring the teams
// with all three times before the others). A team whose three members are
// not all of that sex is left out, as is a team whose total is not above 0.
TeamRanking RankTeams(const EventStore& store, const TeamTable& table, TeamSex sex);


}  // namespace zrk
