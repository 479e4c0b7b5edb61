// Deleting a record: moving the later records down, the last record, the two
// questions and what the screen and the menus show afterwards.
#include "registration/delete_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "base/cp437.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

// Every one of the sixteen fields different from record to record, and
// bytes behind a NUL that must travel with the record.
ParticipantRecord fullRecord(int k) {
  ParticipantRecord r;
  const std::string n = std::to_string(k);
  r.STNR = static_cast<std::int16_t>(100 + k);
  setText(r.NAME, "Name" + n);
  setText(r.VORNAME, "Vorname" + n);
  setText(r.STRASSE, "Weg " + n);
  setText(r.ORT, "Ort" + n);
  setText(r.LAND, "L" + n);
  r.JG = static_cast<std::int16_t>(1950 + k);
  setText(r.GESCHLECHT, k % 2 ? "M" : "W");
  setText(r.KLASSE, "K" + n);
  r.KLPLATZ = static_cast<std::int16_t>(k);
  setText(r.VEREIN, "Verein" + n);
  r.VEREIN[21] = static_cast<char>('a' + k);
  r.MA = static_cast<std::int16_t>(k);
  setText(r.KRIT, "C" + n);
  setText(r.ZEIT, "0:1" + n + ":00");
  r.PLATZ = static_cast<std::int16_t>(k);
  r.KL_IDX = static_cast<std::int16_t>(k);
  return r;
}

std::unique_ptr<EventStore> storeOf(int n, int current) {
  auto store = std::make_unique<EventStore>();
  for (int k = 1; k <= n; ++k) store->record(k) = fullRecord(k);
  store->count = static_cast<std::int16_t>(n);
  store->current = static_cast<std::int16_t>(current);
  store->placed = static_cast<std::int16_t>(n);
  store->classRankCounters[3] = 7;
  return store;
}

struct DeleteCase {
  const char* name;
  int count, deleted;
  bool done;
  int countAfter, currentAfter;
  std::vector<int> recordsAfter;  // which former record stands at 1, 2, ...
};

TEST(DeleteRecord, LaterRecordsMoveDownWhole) {
  const DeleteCase cases[] = {
      {"record 4 of 5", 5, 4, true, 4, 4, {1, 2, 3, 5}},
      {"the last of 5", 5, 5, true, 4, 4, {1, 2, 3, 4}},
      {"the first of 5", 5, 1, true, 4, 1, {2, 3, 4, 5}},
      {"one of two", 2, 1, true, 1, 1, {2}},
      {"the last of two", 2, 2, true, 1, 1, {1}},
      {"the only record stays", 1, 1, false, 1, 1, {1}},
      {"no record 0", 3, 0, false, 3, 0, {1, 2, 3}},
      {"no record past the count", 3, 4, false, 3, 4, {1, 2, 3}},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = storeOf(c.count, c.deleted);
    EXPECT_EQ(DeleteRecord(*store, c.deleted), c.done);
    EXPECT_EQ(store->count, c.countAfter);
    EXPECT_EQ(store->current, c.currentAfter);
    for (std::size_t i = 0; i < c.recordsAfter.size(); ++i)
      EXPECT_EQ(store->record(static_cast<int>(i) + 1), fullRecord(c.recordsAfter[i])) << "record " << i + 1;
    // The highest place given and the class ranks stay given.
    EXPECT_EQ(store->placed, c.count);
    EXPECT_EQ(store->classRankCounters[3], 7);
  }
}

// Three runners, the second one placed; the menu bar built, as at start-up.
struct DeleteScreen {
  TestProgram t;
  DeleteScreen() {
    t.startUp();
    t.addRecord(11, "Anton");
    t.addRecord(22, "Berta", 1);
    t.addRecord(33, "Cäsar");
    RefreshMenuStates(t.program());
  }
  EventStore& store() { return t->store; }
};

TEST(DeleteEntryCommand, QuestionFiveForAnUnplacedRunnerTenForAPlacedOne) {
  struct Case {
    int current;
    int key;  // answer
    int question;
    int countAfter;
    const char* shown;  // surname on screen afterwards
  };
  const Case cases[] = {
      {1, key::Enter, ask::DeleteEntry, 2, "Berta"},
      {1, key::Esc, ask::DeleteEntry, 3, nullptr},
      {2, key::Enter, ask::DeletePlaced, 2, "Cäsar"},
      {2, key::Esc, ask::DeletePlaced, 3, nullptr},
      {3, key::Enter, ask::DeleteEntry, 2, "Berta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.current << (c.key == key::Enter ? " OK" : " Abbruch"));
    DeleteScreen d;
    d.store().current = static_cast<std::int16_t>(c.current);
    ShowRecord(d.t.program(), c.current, true);
    const ui::Screen before = d.t.console.screen();
    d.t.backend.key(c.key);
    DeleteEntryCommand(d.t.program());
    EXPECT_EQ(d.t.questions(), std::vector<int>{c.question});
    EXPECT_EQ(d.store().count, c.countAfter);
    EXPECT_EQ(d.store().placed, 1);
    if (c.shown) {
      EXPECT_EQ(d.t.text(35, 6, 5), c.shown);
    } else {
      EXPECT_EQ(d.t.console.screen().cells(), before.cells());  // Abbruch: nothing changed
    }
    EXPECT_TRUE(d.t.backend.exhausted());
  }
}

TEST(DeleteEntryCommand, TheMenuStatesFollowTheCount) {
  DeleteScreen d;
  d.store().current = 3;
  d.t.backend.key(key::Enter).key(key::Enter);
  DeleteEntryCommand(d.t.program());
  ASSERT_EQ(d.store().count, 2);
  EXPECT_TRUE(d.t->menu.enabled(cmd::DeleteEntry));
  EXPECT_TRUE(d.t->menu.enabled(cmd::Find));
  EXPECT_EQ(d.t.text(35, 4, 5), "22   ");  // the record before the deleted last one
  EXPECT_EQ(d.store().current, 2);

  DeleteEntryCommand(d.t.program());  // the placed runner
  ASSERT_EQ(d.store().count, 1);
  EXPECT_FALSE(d.t->menu.enabled(cmd::DeleteEntry));
  EXPECT_FALSE(d.t->menu.enabled(cmd::Find));
  EXPECT_EQ(d.store().placed, 1);  // the highest place given stays
  EXPECT_EQ(d.t.questions(), (std::vector<int>{ask::DeleteEntry, ask::DeletePlaced}));

  DeleteEntryCommand(d.t.program());  // the last record: no question, nothing happens
  EXPECT_EQ(d.store().count, 1);
  EXPECT_EQ(d.t.questions().size(), 2u);
  EXPECT_EQ(d.t.text(35, 6, 5), "Anton");
}

}  // namespace
}  // namespace zrk
