// A copy left over by a program that died is offered at start-up: OK brings
// the race back exactly, Abbruch keeps the copy as a dated backup and starts
// empty, a damaged copy is refused and kept. A normal end removes the own
// copy; a lost terminal keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/recovery_copy.h"
#include "core/event_file.h"
#include "core/recovery_image.h"
#include "shell/recovery_offer.h"
#include "shell/startup.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using test::TestProgram;

struct Race {
  std::unique_ptr<EventStore> store = std::make_unique<EventStore>();
  TimeList times;
};

Race raceUnderWay() {
  Race r;
  setText(r.store->header.DATEI, "95SILV");
  r.store->workingDirectory = "RENNEN\\";
  r.store->count = 2;
  r.store->placed = 1;
  r.store->current = 2;
  r.store->record(1).STNR = 11;
  r.store->record(1).PLATZ = 1;
  setText(r.store->record(1).ZEIT, "0:10:01");
  r.store->record(2).STNR = 12;
  appendTime(r.times, "0:10:01");
  appendTime(r.times, "0:10:07");
  return r;
}

fs::path recoveryDir(const TestProgram& t) { return t.dir.stateHome() / "zrk" / "recovery"; }

void leaveCopy(TestProgram& t, std::string_view bytes) {
  fs::create_directories(recoveryDir(t));
  t.dir.writeFile(recoveryDir(t) / "copy-99-1.zrk", bytes);
}

std::string imageOf(const Race& r) {
  const auto image = encodeRecoveryImage(*r.store, r.times);
  return {image.begin(), image.end()};
}

std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RecoveryOffer, OkRestoresTheRaceExactly) {
  TestProgram t;
  t->recoveryDirectory = recoveryDir(t);
  const Race race = raceUnderWay();
  leaveCopy(t, imageOf(race));
  t.backend.key(key::Enter);
  t.startUp();
  EXPECT_EQ(t.questions(), std::vector<int>{19});
  EXPECT_EQ(encodeEventFile(t->store), encodeEventFile(*race.store));
  EXPECT_EQ(t->store.workingDirectory, "RENNEN\\");
  EXPECT_EQ(t->store.current, 2);
  EXPECT_EQ(t.text(35, 1, 8), " 95SILV ");
  const auto list = t.dir.readFile("ZRK.LST");
  ASSERT_TRUE(list.has_value());
  const auto expected = encodeTimeList(race.times);
  EXPECT_EQ(*list, std::string(expected.begin(), expected.end()));
  // The left-over copy is gone; this program's own copy holds the state.
  ASSERT_NE(t->recovery, nullptr);
  t->recovery->flush();
  const auto own = names(recoveryDir(t));
  EXPECT_EQ(std::count_if(own.begin(), own.end(), [](const std::string& n) { return n.starts_with("copy-99-1"); }), 0);
  EXPECT_EQ(t.dir.readFile(t->recovery->file()), imageOf(race));
}

// A program that died in the middle of the race: two placed of three
// entrants, twenty captured times, and a fourth entrant half typed. The next
// program brings back exactly what was completed.
TEST(RecoveryOffer, ARestartBringsBackWhatWasCompletedAndNoHalfTypedEntry) {
  std::vector<std::uint8_t> completed, times;
  fs::path shared;
  TestProgram a;  // lives on: its state directory holds the copy
  {
    shared = recoveryDir(a);
    a->recoveryDirectory = shared;
    a.startUp();
    a.name("95SILV");
    for (int k = 1; k <= 3; ++k) a.addRecord(10 + k, "Name").KL_IDX = 17;
    a->store.record(1).PLATZ = 1;
    a->store.record(3).PLATZ = 2;
    a->store.placed = 2;
    for (int i = 0; i < 20; ++i) appendTime(a->timeList, "0:1" + std::to_string(i / 10) + ":0" + std::to_string(i % 10));
    completed = encodeEventFile(a->store);
    times = encodeTimeList(a->timeList);
    a.addRecord(0, "Hal");  // the entry form's record, half typed
    a->typingNewEntry = true;
    UpdateRecoveryCopy(a.program());
    a->recovery->flush();
    a->recovery.reset();  // the program is gone; its copy stays
    a->typingNewEntry = false;
  }
  TestProgram b;
  b->recoveryDirectory = shared;
  b.backend.key(key::Enter);
  b.startUp();
  EXPECT_EQ(b.questions(), std::vector<int>{19});
  EXPECT_EQ(encodeEventFile(b->store), completed);
  EXPECT_EQ(text(b->store.header.DATEI), "95SILV");
  EXPECT_EQ(encodeTimeList(b->timeList), times);
  const auto list = b.dir.readFile("ZRK.LST");
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, std::string(times.begin(), times.end()));
}

TEST(RecoveryOffer, AbbruchKeepsTheCopyAndStartsEmpty) {
  TestProgram t;
  t->recoveryDirectory = recoveryDir(t);
  leaveCopy(t, imageOf(raceUnderWay()));
  t.backend.key(key::Esc);
  t.startUp();
  EXPECT_EQ(t->store.count, 0);
  EXPECT_FALSE(t.dir.readFile("ZRK.LST").has_value());
  const auto kept = names(recoveryDir(t));
  EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& n) { return n.starts_with("kept-"); }), 1);
  EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& n) { return n == "copy-99-1.zrk"; }), 0);
}

TEST(RecoveryOffer, ADamagedCopyIsRefusedAndKept) {
  TestProgram t;
  t->recoveryDirectory = recoveryDir(t);
  std::string damaged = imageOf(raceUnderWay());
  damaged.resize(damaged.size() / 2);
  leaveCopy(t, damaged);
  t.backend.key(key::Enter).key(key::Enter);  // OK to the question, then message 46
  t.startUp();
  EXPECT_EQ(t.messages(), std::vector<int>{46});
  EXPECT_EQ(t->store.count, 0);
  const auto kept = names(recoveryDir(t));
  EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& n) { return n.starts_with("kept-"); }), 1);
}

TEST(RecoveryOffer, ANormalEndRemovesTheCopyALostTerminalKeepsIt) {
  for (const bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "terminal lost");
    TestProgram t;
    t->recoveryDirectory = recoveryDir(t);
    const Race race = raceUnderWay();
    auto image = encodeEventFile(*race.store);
    t.dir.writeFile("95SILV.ZRK", std::string(image.begin(), image.end()));
    if (quit) t.backend.key(key::CtrlC).key(key::Enter);
    t.run({"95SILV.ZRK"});
    const auto left = names(recoveryDir(t));
    const auto copies = std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.ends_with(".zrk"); });
    EXPECT_EQ(copies, quit ? 0 : 1);
    if (!quit) {
      // What the copy holds is the event as it was when the terminal went;
      // once its program is gone, it is left over.
      EXPECT_FALSE(FindLeftOverCopy(recoveryDir(t)).has_value());
      t->recovery.reset();
      const auto leftOver = FindLeftOverCopy(recoveryDir(t));
      ASSERT_TRUE(leftOver.has_value());
      auto store = std::make_unique<EventStore>();
      TimeList times;
      const auto bytes = t.dir.readFile(leftOver->file);
      ASSERT_TRUE(bytes.has_value());
      ASSERT_EQ(decodeRecoveryImage({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, *store, times),
                RecoveryRead::Ok);
      EXPECT_EQ(store->count, 2);
      EXPECT_EQ(text(store->header.DATEI), "95SILV");
    }
  }
}

}  // namespace
}  // namespace zrk
