#include "scoring/team_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scoring/team_fixture.h"

namespace zrk {
namespace {

using test::storeOf;

std::vector<int> numbers(const TeamRanking& ranking) {
  std::vector<int> out;
  for (const RankedTeam& t : ranking.listed()) out.push_back(t.number);
  return out;
}

std::vector<int> places(const EventStore& store, const RankedTeam& team) {
  std::vector<int> out;
  for (int k : team.members) out.push_back(store.record(k).PLATZ);
  return out;
}

TEST(TeamTable, TakesTheFirstThreeFinishersOfATeamAndIgnoresTheFourth) {
  const EventStore store = storeOf({
      {12, 7, "M", "0:50:00"}, {1, 2, "M", "0:30:00"}, {3, 7, "M", "0:33:00"},
      {5, 7, "M", "0:35:00"}, {9, 7, "M", "0:40:00"},
  });
  const TeamRanking men = RankTeams(store, TeamMode::Time, TeamSex::Men);
  ASSERT_EQ(numbers(men), std::vector<int>{7});
  EXPECT_EQ(places(store, men.teams[0]), (std::vector<int>{3, 5, 9}));
  EXPECT_DOUBLE_EQ(men.teams[0].total, (33 + 35 + 40) * 60.0);
}

TEST(TeamTable, IncompleteAndMixedTeamsAreNotListed) {
  const EventStore store = storeOf({
      // team 4: only two finishers; its runners do not go to another team
      {1, 4, "M", "0:30:00"}, {2, 4, "M", "0:31:00"},
      // team 2: man, woman, man first; a later man does not make it a men's team
      {3, 2, "M", "0:32:00"}, {4, 2, "W", "0:33:00"}, {5, 2, "M", "0:34:00"}, {6, 2, "M", "0:35:00"},
      // team 9: a complete men's team
      {7, 9, "M", "0:36:00"}, {8, 9, "M", "0:37:00"}, {10, 9, "M", "0:38:00"},
  });
  EXPECT_EQ(numbers(RankTeams(store, TeamMode::Time, TeamSex::Men)), std::vector<int>{9});
  EXPECT_EQ(numbers(RankTeams(store, TeamMode::Time, TeamSex::Women)), std::vector<int>{});
  const TeamTable table = BuildTeamTable(store, TeamMode::Points, SecondsTable{});
  EXPECT_EQ(table.slots[4].memberCount, 0);
  EXPECT_EQ(table.slots[2].memberCount, 3);  // formed, then dropped by sex
}

TEST(TeamTable, EqualTotalsGiveTheHigherTeamNumberTheBetterRank) {
  const EventStore store = storeOf({
      {1, 3, "M", "0:30:00"}, {2, 8, "M", "0:30:00"}, {3, 3, "M", "0:31:00"},
      {4, 8, "M", "0:31:00"}, {5, 3, "M", "0:32:00"}, {6, 8, "M", "0:32:00"},
      {7, 5, "M", "0:20:00"}, {8, 5, "M", "0:20:00"}, {9, 5, "M", "0:20:00"},
  });
  const TeamRanking men = RankTeams(store, TeamMode::Time, TeamSex::Men);
  EXPECT_EQ(numbers(men), (std::vector<int>{5, 8, 3}));
  EXPECT_EQ(men.teams[1].rank, 2);
  EXPECT_EQ(men.teams[2].rank, 3);  // ties get consecutive ranks
}

TEST(TeamTable, AMemberWithoutATimeRanksTheTeamAfterEveryTeamWithThreeTimes) {
  const EventStore store = storeOf({
      // team 1: three at 40:00 = 2:00:00
      {1, 1, "M", "0:40:00"}, {2, 1, "M", "0:40:00"}, {3, 1, "M", "0:40:00"},
      // team 2: two at 40:00 and one placed by hand without a time = 1:20:00
      {4, 2, "M", "0:40:00"}, {5, 2, "M", "0:40:00"}, {6, 2, "M", ""},
      // team 3: two at 41:00, one without a time: after team 2 among the incomplete ones
      {7, 3, "M", "0:41:00"}, {8, 3, "M", ""}, {9, 3, "M", "0:41:00"},
      // team 6: nobody has a time: never listed
      {10, 6, "M", ""}, {11, 6, "M", ""}, {12, 6, "M", ""},
  });
  const TeamRanking men = RankTeams(store, TeamMode::Time, TeamSex::Men);
  EXPECT_EQ(numbers(men), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(places(store, men.teams[1]), (std::vector<int>{4, 5, 6}));  // still listed with all members
  EXPECT_DOUBLE_EQ(men.teams[1].total, 80 * 60.0);
}

TEST(TeamTable, PointsAddTheClassRanks) {
  const EventStore store = storeOf({
      {1, 5, "W", "", 1}, {2, 5, "W", "", 4}, {3, 5, "W", "", 2},
      {4, 6, "W", "", 2}, {5, 6, "W", "", 2}, {6, 6, "W", "", 2},
      // class ranks of 0: a total of 0 is never listed
      {7, 7, "W", "", 0}, {8, 7, "W", "", 0}, {9, 7, "W", "", 0},
  });
  const TeamRanking women = RankTeams(store, TeamMode::Points, TeamSex::Women);
  EXPECT_EQ(numbers(women), (std::vector<int>{6, 5}));
  EXPECT_DOUBLE_EQ(women.teams[1].total, 7.0);
}

TEST(TeamTable, ATeamNumberOutsideOneToNinetyNineBelongsToNoTeam) {
  for (const int damaged : {100, 101, 150, 32767, -1, -32768}) {
    auto store = std::make_unique<EventStore>(storeOf({
        {1, damaged, "M", "0:30:00"}, {2, damaged, "M", "0:30:00"}, {3, damaged, "M", "0:30:00"},
        {4, 99, "M", "0:40:00"}, {5, 99, "M", "0:40:00"}, {6, 99, "M", "0:40:00"},
        {7, 1, "M", "0:50:00"}, {8, 1, "M", "0:50:00"}, {9, 1, "M", "0:50:00"},
    }));
    // The runner placed 4th shares the place with a damaged record earlier in the store.
    test::appendFinisher(*store, {10, damaged, "M", "0:20:00"});
    EXPECT_EQ(numbers(RankTeams(*store, TeamMode::Time, TeamSex::Men)), (std::vector<int>{99, 1})) << damaged;
  }
  const EventStore onlyDamaged = storeOf({{1, 100, "M", "0:30:00"}});
  EXPECT_FALSE(HasPlacedTeamMembers(onlyDamaged));
}

TEST(TeamTable, OnlyPlacedRecordsWithATeamCount) {
  EventStore store = storeOf({{0, 3, "M", "0:30:00"}, {1, 0, "M", "0:30:00"}});
  EXPECT_FALSE(HasPlacedTeamMembers(store));
  store.record(1).PLATZ = 2;
  EXPECT_TRUE(HasPlacedTeamMembers(store));
}

TEST(TeamTable, ADamagedPlacedCountBeyondTheRecordsStaysInBounds) {
  EventStore store = storeOf({{1, 2, "M", "0:30:00"}, {2, 2, "M", "0:30:00"}, {3, 2, "M", "0:30:00"}});
  store.placed = 32767;
  EXPECT_EQ(numbers(RankTeams(store, TeamMode::Time, TeamSex::Men)), std::vector<int>{2});
  store.placed = -5;
  EXPECT_EQ(numbers(RankTeams(store, TeamMode::Time, TeamSex::Men)), std::vector<int>{});
}

}  // namespace
}  // namespace zrk
