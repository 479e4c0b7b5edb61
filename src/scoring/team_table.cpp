/*
 * Forms teams from the placed records and ranks them for one sex. BuildTeamTable walks the places
 * upwards, so a team fills with its best-placed runners, and clears whatever stays incomplete;
 * RankTeams sorts the rest and numbers the teams of the wanted sex. A total of 0 marks an empty
 * slot between the two steps. Teams hold record numbers, so both steps need the same, unchanged
 * store.
 */
#include "scoring/team_table.h"

#include <algorithm>
#include <vector>

namespace zrk {
namespace {

bool isTeamNumber(int number) { return number >= 1 && number <= kHighestTeamNumber; }

// For every place 1..placed the first record in store order that holds it
// and runs for a team; 0 where there is none. One pass over the store
// instead of one per place.
std::vector<std::int16_t> firstTeamMemberByPlace(const EventStore& store) {
  const int placed = std::max<int>(store.placed, 0);
  std::vector<std::int16_t> first(static_cast<std::size_t>(placed) + 1, 0);
  // Counting down lets the lowest record number write last and win: with records 4 and 9 both on
  // place 7, 9 is entered first and then overwritten by 4.
  for (int k = store.count; k >= 1; --k) {
    const ParticipantRecord& r = store.record(k);
    if (r.PLATZ >= 1 && r.PLATZ <= placed && isTeamNumber(r.MA))
      first[static_cast<std::size_t>(r.PLATZ)] = static_cast<std::int16_t>(k);
  }
  return first;
}

bool ofSex(const ParticipantRecord& r, TeamSex sex) {
  return text(r.GESCHLECHT) == (sex == TeamSex::Men ? "M" : "W");
}

// Listing order: teams with all times first, then the smaller total, then
// the higher team number.
bool ranksBefore(const Team& a, int numberA, const Team& b, int numberB) {
  // Team numbers differ, so no two teams compare equal and the unstable std::sort still gives one
  // fixed order. In points scoring allTimed stays true and this test decides nothing.
  if (a.allTimed != b.allTimed) return a.allTimed;
  if (a.total != b.total) return a.total < b.total;
  return numberA > numberB;
}

}  // namespace

TeamTable BuildTeamTable(const EventStore& store, TeamMode mode, const SecondsTable& seconds) {
  TeamTable table;
  const std::vector<std::int16_t> first = firstTeamMemberByPlace(store);
  for (std::size_t place = 1; place < first.size(); ++place) {
    const int k = first[place];
    if (k == 0) continue;
    const ParticipantRecord& r = store.record(k);
    Team& team = table.slots[static_cast<std::size_t>(r.MA)];
    // Runners after the third add nothing to the total: a team on places 2, 6, 9 and 14 takes the
    // first three.
    if (team.memberCount >= kTeamSize) continue;
    const double value = mode == TeamMode::Time ? seconds[static_cast<std::size_t>(k)] : r.KLPLATZ;
    team.total += value;
    if (mode == TeamMode::Time && value <= 0.0) team.allTimed = false;
    team.members[static_cast<std::size_t>(team.memberCount++)] = k;
  }
  // Clearing also puts the total back to 0, by which RankTeams passes over the slot.
  for (Team& team : table.slots)
    if (team.memberCount != kTeamSize) team = Team{};
  return table;
}

TeamRanking RankTeams(const EventStore& store, const TeamTable& table, TeamSex sex) {
  std::array<int, kHighestTeamNumber> order{};
  int candidates = 0;
  for (int number = 1; number <= kHighestTeamNumber; ++number)
    if (table.slots[static_cast<std::size_t>(number)].total > 0.0) order[static_cast<std::size_t>(candidates++)] = number;
  const auto slot = [&](int number) -> const Team& { return table.slots[static_cast<std::size_t>(number)]; };
  std::sort(order.begin(), order.begin() + candidates,
            [&](int a, int b) { return ranksBefore(slot(a), a, slot(b), b); });

  TeamRanking ranking;
  for (int i = 0; i < candidates; ++i) {
    const int number = order[static_cast<std::size_t>(i)];
    const Team& team = slot(number);
    const bool sameSex = std::all_of(team.members.begin(), team.members.end(),
                                     [&](int k) { return ofSex(store.record(k), sex); });
    // A team left out uses up no rank: if the second of three sorted teams is mixed, the others
    // get ranks 1 and 2.
    if (!sameSex) continue;
    RankedTeam& out = ranking.teams[static_cast<std::size_t>(ranking.count)];
    out = {.rank = ranking.count + 1, .number = number, .members = team.members, .total = team.total};
    ++ranking.count;
  }
  return ranking;
}

TeamRanking RankTeams(const EventStore& store, TeamMode mode, TeamSex sex) {
  SecondsTable seconds{};
  if (mode == TeamMode::Time) ComputeAllSeconds(store, seconds);
  return RankTeams(store, BuildTeamTable(store, mode, seconds), sex);
}

bool HasPlacedTeamMembers(const EventStore& store) {
  for (int k = 1; k <= store.count; ++k) {
    const ParticipantRecord& r = store.record(k);
    // One such record is enough, so true does not promise a complete team.
    if (r.PLATZ != 0 && isTeamNumber(r.MA)) return true;
  }
  return false;
}

}  // namespace zrk
