// A copy left over by a program that died is offered at start-up: OK brings
// the race back exactly, Abbruch keeps the copy as a dated backup and starts
// empty, a damaged copy is refused and kept. A normal end removes the own
// copy; a lost terminal keeps it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recovery_copy.h"
#include "platform/faulty_file_system.h"
#include "base/cp437.h"
#include "core/event_file.h"
#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "merge/template_editor.h"
#include "app/command_loop.h"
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

// A template edited and left with Strg_C (not saved) is in the copy and
// comes back with its slot; a saved one is not carried.
TEST(RecoveryOffer, AnUnsavedTemplateComesBackWithItsSlot) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved" : "unsaved");
    fs::path shared;
    TestProgram a;
    shared = recoveryDir(a);
    a->recoveryDirectory = shared;
    a.startUp();
    a.name("95SILV");
    a.addRecord(11, "Name");
    a.backend.key(key::F(4)).type("Urkunde für «NAME»").key(saved ? key::Esc : key::CtrlC);
    if (!saved) a.backend.key(key::Enter);
    TemplateEditor(a.program());
    UpdateRecoveryCopy(a.program());
    a->recovery->flush();
    a->recovery.reset();

    TestProgram b;
    b->recoveryDirectory = shared;
    b.backend.key(key::Enter);
    b.startUp();
    EXPECT_EQ(b.questions(), std::vector<int>{19});
    EXPECT_EQ(std::string(text(b->merge.tmpl.slotName)), saved ? "F1" : "F4");
    EXPECT_EQ(cp437::toUtf8(text(b->merge.tmpl.line(1))), saved ? "" : "Urkunde für «NAME»");
  }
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

// A copy that cannot be taken over is kept beside the new one: a damaged
// one is refused as of unknown format, one that cannot be read says so.
TEST(RecoveryOffer, ACopyThatCannotBeTakenOverIsRefusedAndKept) {
  std::string damaged = imageOf(raceUnderWay());
  damaged.resize(damaged.size() / 2);
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<platform::FileFault> fault;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"damaged", damaged, std::nullopt, {msg::UnknownFormat}},
      // chmod 000 as seen by a user other than root
      {"no permission", imageOf(raceUnderWay()), platform::FileFault{platform::FileStep::Open, EACCES, 0, 0, "copy-99-1.zrk"},
       {msg::ReadError}},
      {"a read error", imageOf(raceUnderWay()), platform::FileFault{platform::FileStep::Read, EIO, 100, 0, "copy-99-1.zrk"},
       {msg::ReadError}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    t->recoveryDirectory = recoveryDir(t);
    leaveCopy(t, c.bytes);
    if (c.fault) t.fake.files.inject(*c.fault);
    t.backend.key(key::Enter).key(key::Enter);  // OK to the question, then the message
    t.startUp();
    EXPECT_EQ(t.messages(), c.messages);
    EXPECT_EQ(t->store.count, 0);
    const auto kept = names(recoveryDir(t));
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& n) { return n.starts_with("kept-"); }), 1);
  }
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
      EXPECT_FALSE(FindLeftOverCopy(t.fake.files, recoveryDir(t)).has_value());
      t->recovery.reset();
      const auto leftOver = FindLeftOverCopy(t.fake.files, recoveryDir(t));
      ASSERT_TRUE(leftOver.has_value());
      auto store = std::make_unique<EventStore>();
      TimeList times;
      const auto bytes = t.dir.readFile(leftOver->file);
      ASSERT_TRUE(bytes.has_value());
      ASSERT_EQ(decodeRecoveryCopy({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, *store, times),
                RecoveryRead::Ok);
      EXPECT_EQ(store->count, 2);
      EXPECT_EQ(text(store->header.DATEI), "95SILV");
    }
  }
}

}  // namespace
}  // namespace zrk

namespace zrk {
namespace {

std::string copyBytes(const Race& r, std::string_view datei) {
  Race named;
  *named.store = *r.store;
  named.times = r.times;
  setText(named.store->header.DATEI, datei);
  named.store->workingDirectory.clear();
  return imageOf(named);
}

// The file name a copy brings is the name F8 writes to: a name the title
// dialog could not have made is dropped, and the race comes back unnamed.
TEST(RecoveryOffer, ARestoredFileNameThatIsNoRunCodeIsDropped) {
  struct Case {
    const char* datei;
    const char* restored;
  };
  constexpr Case cases[] = {
      {"95SILV", "95SILV"}, {"..\\OUT", ""}, {"/TMP/X", ""}, {"C:\\X", ""},
      {"A.B", ""},          {"95*", ""},     {"..", ""},     {"X/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datei);
    TestProgram t;
    t->recoveryDirectory = recoveryDir(t);
    leaveCopy(t, copyBytes(raceUnderWay(), c.datei));
    t.backend.key(key::Enter);
    t.startUp();
    EXPECT_EQ(text(t->store.header.DATEI), c.restored);
    EXPECT_EQ(t->store.count, 2);  // the race itself comes back
  }
}

fs::path ownLockFile(TestProgram& t) { return fs::path(t->recovery->file()).replace_extension(".lock"); }

std::vector<std::string> copyNames(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code error;
  for (const auto& e : fs::directory_iterator(dir, error))
    if (e.path().filename().string().starts_with("copy-") && e.path().extension() == ".zrk")
      out.push_back(e.path().filename().string());
  return out;
}

// Restored, the left-over copy is this program's own at once: there is
// never a moment with a second copy of the race that a later start could
// offer after this program ended normally.
TEST(RecoveryOffer, ARestoredCopyBecomesTheOwnCopyInOneStep) {
  TestProgram t;
  t->recoveryDirectory = recoveryDir(t);
  leaveCopy(t, imageOf(raceUnderWay()));
  t.backend.key(key::Enter);
  t.startUp();
  ASSERT_NE(t->recovery, nullptr);
  EXPECT_EQ(copyNames(recoveryDir(t)), std::vector<std::string>{t->recovery->file().filename().string()});
  EXPECT_FALSE(fs::exists(recoveryDir(t) / "copy-99-1.lock"));
  EXPECT_TRUE(fs::exists(ownLockFile(t)));

  // Even when this program's first write of its own fails, the race stays
  // on disk, under this program's name.
  TestProgram u;
  u->recoveryDirectory = recoveryDir(u);
  const Race race = raceUnderWay();
  leaveCopy(u, imageOf(race));
  // OK to the offer; message 65 follows when the writer has failed by the
  // time start-up looks.
  u.backend.key(key::Enter).key(key::Enter);
  // ZRK.LST is written; this program's own copy then cannot be, at all.
  u.fake.files.inject({platform::FileStep::Create, ENOSPC, 0, 1});
  for (int i = 0; i < 3; ++i) u.fake.files.inject({platform::FileStep::Create, ENOSPC});
  u.startUp();
  ASSERT_NE(u->recovery, nullptr);
  u->recovery.reset();  // killed
  u.fake.files.faults().clear();
  EXPECT_EQ(copyNames(recoveryDir(u)).size(), 1u);
  const auto leftOver = FindLeftOverCopy(u.fake.files, recoveryDir(u));
  ASSERT_TRUE(leftOver.has_value());
  EXPECT_EQ(u.dir.readFile(leftOver->file), imageOf(race));
}

// The copy cannot be written: message 64 names the directory, once for
// each time it stops working, and the copy is written again as soon as the
// directory can be used.
TEST(RecoveryOffer, ACopyThatCannotBeWrittenIsSaidOnceNamingTheDirectory) {
  struct Case {
    const char* what;
    bool atStartUp;
    bool needsUnprivileged;
    std::function<void(const fs::path& recovery)> block, unblock;
  };
  const Case cases[] = {
      {"a file where the directory would be", true, false,
       [](const fs::path& r) {
         fs::create_directories(r.parent_path());
         std::ofstream(r) << "x";
       },
       [](const fs::path& r) { fs::remove(r); }},
      {"a file where the state directory would be", true, false,
       [](const fs::path& r) {
         fs::create_directories(r.parent_path().parent_path());
         std::ofstream(r.parent_path()) << "x";
       },
       [](const fs::path& r) { fs::remove(r.parent_path()); }},
      {"a read-only directory", true, true,
       [](const fs::path& r) {
         fs::create_directories(r);
         fs::permissions(r, fs::perms::owner_read | fs::perms::owner_exec);
       },
       [](const fs::path& r) { fs::permissions(r, fs::perms::owner_all); }},
      {"the directory replaced by a file during the run", false, false,
       [](const fs::path& r) {
         fs::remove_all(r);
         std::ofstream(r) << "x";
       },
       [](const fs::path& r) { fs::remove(r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsUnprivileged && ::geteuid() == 0) continue;  // root writes a read-only directory
    TestProgram t(test::TestProgramOptions{.keepFrames = true});
    const fs::path recovery = recoveryDir(t);
    t->recoveryDirectory = recovery;
    if (c.atStartUp) c.block(recovery);
    if (c.atStartUp) t.backend.key(key::Enter);  // closes message 64 at start-up
    t.startUp();
    EXPECT_EQ(t.messages(), c.atStartUp ? std::vector<int>{65} : std::vector<int>{});
    t.addRecord(11, "Maier");
    if (!c.atStartUp) {
      c.block(recovery);
      UpdateRecoveryCopy(t.program());
      t->recovery->flush();
    }
    // Between two commands: said once, however often the writes fail.
    if (!c.atStartUp) t.backend.hold(1).key(key::Enter);
    t.backend.hold(1).hold(1).key(key::F(5)).key(key::Esc);
    RunCommandLoop(t.program());
    EXPECT_EQ(t.messages(), std::vector<int>{65});
    EXPECT_FALSE(t->recovery->working());
    const std::string shown = t.backend.keptFrames.empty() ? "" : [&] {
      for (const ui::Screen& frame : t.backend.keptFrames)
        if (frame.text(23, 9, 37) == messageLine(65, 2))
          return frame.text(23, 11, 41) + frame.text(23, 12, 41);
      return std::string();
    }();
    const std::string name = recovery.string();
    EXPECT_EQ(shown.substr(0, std::min(name.size(), shown.size())), name.substr(0, shown.size())) << shown;

    c.unblock(recovery);
    UpdateRecoveryCopy(t.program());
    t->recovery->flush();
    EXPECT_TRUE(t->recovery->working());
    auto store = std::make_unique<EventStore>();
    TimeList times;
    const auto bytes = t.dir.readFile(t->recovery->file());
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(decodeRecoveryCopy({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, *store, times),
              RecoveryRead::Ok);
    EXPECT_EQ(store->count, 1);
  }
}

// A quit right after a save that failed: the question says the event was
// not saved, and the end keeps the copy as kept-... and says where.
TEST(RecoveryOffer, AQuitAfterAFailedSaveKeepsTheCopyAndSaysWhere) {
  struct Case {
    const char* what;
    bool saveFails;
    bool saves;
    int question;
  };
  constexpr Case cases[] = {
      {"the save failed", true, true, 23},
      {"the save succeeded", false, true, 0},
      {"never saved", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t(test::TestProgramOptions{.keepFrames = true});
    t->recoveryDirectory = recoveryDir(t);
    const Race race = raceUnderWay();
    const auto image = encodeEventFile(*race.store);
    t.dir.writeFile("95SILV.ZRK", std::string(image.begin(), image.end()));
    if (c.saves) t.backend.key(key::F(8));
    if (c.saveFails) t.backend.key(key::Enter);  // the save's message
    t.backend.key(key::CtrlC).key(key::Enter);
    if (c.saveFails) t.backend.key(key::Enter).key(key::Enter);  // settings not saved, then where the copy is
    if (c.saveFails) {
      // The working directory goes while the program runs, before F8.
      t.backend.beforeRead = [&, all = t.backend.remaining()](std::size_t left) {
        if (left == all) fs::remove_all(t.dir.path());
      };
    }
    t.run({"95SILV.ZRK"});
    ASSERT_FALSE(t.questions().empty());
    EXPECT_EQ(t.questions().back(), c.question);
    const auto left = names(recoveryDir(t));
    const auto kept = std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.starts_with("kept-"); });
    EXPECT_EQ(kept, c.saveFails ? 1 : 0);
    EXPECT_EQ(copyNames(recoveryDir(t)).size(), 0u);
    const auto messages = t.messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), 66), c.saveFails ? 1 : 0);
    if (c.saveFails && kept == 1) {
      const auto keptName = *std::find_if(left.begin(), left.end(), [](const std::string& n) { return n.starts_with("kept-"); });
      // The box names the kept copy; its end stands on the last of its lines.
      const std::string path = (recoveryDir(t) / keptName).string();
      bool named = false;
      for (const ui::Screen& frame : t.backend.keptFrames) {
        const std::string lines = frame.text(23, 11, 41) + frame.text(23, 12, 41) + frame.text(23, 13, 41);
        if (lines.find(path.substr(path.size() - 30)) != std::string::npos) named = true;
      }
      EXPECT_TRUE(named);
    }
  }
}

}  // namespace
}  // namespace zrk

namespace zrk {
namespace {

// The one rename that makes a left-over copy this program's own may fail,
// or this program's own copy may not be usable at all. The left-over copy
// then stays, held by this program, for as long as it is the only copy of
// the race: it goes once the own copy has been written, or at a normal end
// that leaves nothing to keep; a kill leaves the race to be offered again.
TEST(RecoveryOffer, ALeftOverCopyThatCannotBeTakenOverGoesOnceTheOwnCopyHoldsTheRace) {
  enum class End { Killed, SavedAndQuit, QuitUnsaved };
  struct Case {
    const char* what;
    bool ownCopyWritten;
    End end;
    std::vector<int> messages;
    bool offeredAgain;
  };
  const Case cases[] = {
      {"own copy written, then killed", true, End::Killed, {}, true},
      {"own copy written, then a normal end", true, End::SavedAndQuit, {}, false},
      {"no own copy, then killed", false, End::Killed, {65}, true},
      {"no own copy, then a normal end", false, End::SavedAndQuit, {65}, false},
      {"no own copy, then a quit without saving", false, End::QuitUnsaved, {65, 65}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    t->settings.beepOn = false;
    t->recoveryDirectory = recoveryDir(t);
    const Race race = raceUnderWay();
    leaveCopy(t, imageOf(race));
    if (c.ownCopyWritten) {
      t.fake.files.inject({platform::FileStep::Rename, EIO, 0, 0, "copy-99-1.zrk"});
    } else {
      // The left-over copy is locked for the offer; this program's own lock
      // cannot be taken, so its copy cannot be written.
      t.fake.files.inject({platform::FileStep::Lock, ENOLCK, 0, 1});
      for (int k = 0; k < 20; ++k) t.fake.files.inject({platform::FileStep::Lock, ENOLCK});
    }
    for (std::size_t k = 0; k <= c.messages.size(); ++k) t.backend.key(key::Enter);  // OK to the offer
    t.startUp();
    ASSERT_NE(t->recovery, nullptr);
    t->recovery->flush();
    EXPECT_EQ(t->store.count, 2);
    // While it runs, no other program is offered the race.
    EXPECT_FALSE(FindLeftOverCopy(t.fake.hostFiles, recoveryDir(t)).has_value());
    const std::vector<std::string> copies = copyNames(recoveryDir(t));
    EXPECT_EQ(copies, std::vector<std::string>{c.ownCopyWritten ? t->recovery->file().filename().string()
                                                                : std::string("copy-99-1.zrk")});

    if (c.end == End::Killed) {
      t->recovery.reset();
    } else {
      t->eventNotOnDisk = c.end == End::QuitUnsaved;
      EndRecoveryCopy(t.program());
    }
    EXPECT_EQ(t.messages(), c.messages);
    t.fake.files.faults().clear();
    std::optional<LeftOverCopy> offered = FindLeftOverCopy(t.fake.hostFiles, recoveryDir(t));
    ASSERT_EQ(offered.has_value(), c.offeredAgain);
    if (offered) {
      EXPECT_EQ(copyNames(recoveryDir(t)).size(), 1u);
      auto store = std::make_unique<EventStore>();
      TimeList times;
      const auto bytes = t.dir.readFile(offered->file);
      ASSERT_TRUE(bytes.has_value());
      ASSERT_EQ(decodeRecoveryCopy({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, *store, times),
                RecoveryRead::Ok);
      EXPECT_EQ(store->count, 2);
      EXPECT_EQ(times.timeListCount, 2);
    } else {
      EXPECT_TRUE(copyNames(recoveryDir(t)).empty());
    }
  }
}

}  // namespace
}  // namespace zrk
