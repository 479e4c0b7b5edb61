// The real program killed in the middle of a race: the next start offers
// what it held and brings it back; a quit afterwards leaves no copy behind.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/file_bytes.h"
#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "core/settings_file.h"
#include "platform/device_errors.h"
#include "support/fake_host.h"
#include "support/file_text.h"
#include "support/finish_keys.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

using test::bytesOf;
using test::readWhole;

namespace fs = std::filesystem;

std::string eventFile() {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, "Volkslauf"_cp);
  setText(store->header.JAHR, "95"_cp);
  setText(store->header.LAUFBEZ, "LAUF"_cp);
  store->count = 2;
  store->record(1).STNR = 101;
  setText(store->record(1).NAME, cp437::fromUtf8("Müller"));
  store->record(2).STNR = 102;
  setText(store->record(2).NAME, "Meier");
  return bytesOf(encodeEventFile(*store));
}

std::vector<fs::path> copiesIn(const fs::path& dir) {
  std::vector<fs::path> copies;
  std::error_code error;
  for (const auto& e : fs::directory_iterator(dir, error))
    if (e.path().filename().string().starts_with("copy-") && e.path().extension() == ".zrk")
      copies.push_back(e.path());
  return copies;
}

// A copy that holds the two entrants (header, records and the rest).
bool holdsTheEvent(const fs::path& dir) {
  const auto copies = copiesIn(dir);
  std::error_code error;
  return copies.size() == 1 && fs::file_size(copies[0], error) > 211 + 2 * 144;
}

TEST(RecoveryE2E, AKilledProgramsRaceComesBackAtTheNextStart) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  test::TempWorkDir shared;  // one state directory for both runs
  const fs::path state = shared.path() / "state";
  const fs::path recovery = state / "zrk" / "recovery";
  const std::string settings = bytesOf(encodeSettings(Settings{}));
  {
    test::TmuxOptions options;
    options.files = {{"ZRK.INI", settings}, {"95LAUF.ZRK", eventFile()}};
    options.args = {"95LAUF.ZRK"};
    options.env = {"XDG_STATE_HOME=" + state.string()};
    test::TmuxSession app(options);
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    // The copy is written once the program waits for input.
    ASSERT_TRUE(app.waitUntil([&] { return holdsTheEvent(recovery); })) << app.dump();
    const std::optional<int> pid = app.programPid();
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(::kill(*pid, SIGKILL), 0);
    ASSERT_TRUE(app.waitForExit()) << app.dump();
  }
  EXPECT_EQ(copiesIn(recovery).size(), 1u);  // left over by the killed program
  {
    test::TmuxOptions options;
    options.files = {{"ZRK.INI", settings}};
    options.env = {"XDG_STATE_HOME=" + state.string()};
    test::TmuxSession app(options);
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_TRUE(app.waitForText("Gesicherten Stand")) << app.dump();
    app.sendKeys({"Enter"});
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    EXPECT_EQ(app.text(35, 6, 6), "Müller") << app.dump();
    EXPECT_EQ(app.text(72, 24, 3), "1•2") << app.dump();
    app.sendKeys({"C-c"});
    ASSERT_TRUE(app.waitForText("Beenden von")) << app.dump();
    app.sendKeys({"Enter"});
    ASSERT_TRUE(app.waitForExit()) << app.dump();
    EXPECT_EQ(app.exitStatus(), 0);
  }
  EXPECT_EQ(copiesIn(recovery).size(), 0u);
}

// What the one recovery copy in `dir` holds, read as the program reads it.
struct CopyState {
  std::unique_ptr<EventStore> store = std::make_unique<EventStore>();
  TimeList times;
  bool ok = false;
};
CopyState readCopy(const fs::path& dir) {
  CopyState state;
  const auto copies = copiesIn(dir);
  if (copies.size() != 1) return state;
  platform::DeviceErrors errors;
  platform::HostFileSystem files;
  const FileBytes file = readFileBytes(files, copies[0], 1 << 20, errors);
  state.ok = file.status == FileRead::Ok &&
             decodeRecoveryCopy(file.bytes, *state.store, state.times) == RecoveryRead::Ok;
  return state;
}

// Three entrants of "95LAUF", one club each, none placed.
std::string threeEntrants() {
  auto store = std::make_unique<EventStore>();
  setText(store->header.JAHR, "95"_cp);
  setText(store->header.LAUFBEZ, "LAUF"_cp);
  const char* names[] = {"Maier", "Huber", "Wagner"};
  for (int k = 1; k <= 3; ++k) {
    ParticipantRecord& r = store->record(k);
    r.STNR = static_cast<std::int16_t>(10 + k);
    setText(r.NAME, names[k - 1]);
    setText(r.GESCHLECHT, "M");
    r.JG = 1961;
    r.KL_IDX = 17;
    setText(r.KLASSE, "M 40");
  }
  store->count = 3;
  return bytesOf(encodeEventFile(*store));
}

struct Runs {
  test::TempWorkDir shared;  // one state directory for every run
  fs::path state = shared.path() / "state";
  fs::path recovery = state / "zrk" / "recovery";
  std::string settings = [] {
    Settings s;
    s.stopwatchMode = 3;
    s.beepOn = false;
    return bytesOf(encodeSettings(s));
  }();

  test::TmuxOptions options(std::vector<std::pair<std::string, std::string>> files, std::vector<std::string> args) {
    test::TmuxOptions o;
    o.files = std::move(files);
    o.files.emplace_back("ZRK.INI", settings);
    o.args = std::move(args);
    o.env = {"XDG_STATE_HOME=" + state.string()};
    return o;
  }
};

void killHard(test::TmuxSession& app) {
  const std::optional<int> pid = app.programPid();
  ASSERT_TRUE(pid.has_value());
  ASSERT_EQ(::kill(*pid, SIGKILL), 0);
  ASSERT_TRUE(app.waitForExit()) << app.dump();
}

void restoreAtStart(test::TmuxSession& app) {
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("Gesicherten Stand")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
}

TEST(RecoveryE2E, ThreePlacedFinishersSurviveAKill) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Runs runs;
  {
    test::TmuxSession app(runs.options({{"95LAUF.ZRK", threeEntrants()}}, {"95LAUF.ZRK"}));
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    ASSERT_NO_FATAL_FAILURE(test::startStopwatch(app));
    ASSERT_NO_FATAL_FAILURE(test::openAutomaticPlacing(app));
    for (const char* number : {"12", "13", "11"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      ASSERT_TRUE(app.sendText(number));
      ASSERT_TRUE(app.sendKeys({"Enter"}));
    }
    // Killed while the placing window is still open.
    ASSERT_TRUE(app.waitUntil([&] { return readCopy(runs.recovery).store->placed == 3; })) << app.dump();
    killHard(app);
  }
  test::TmuxSession app(runs.options({}, {}));
  restoreAtStart(app);
  ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F8"}));
  const fs::path file = app.workDir() / "95LAUF.ZRK";
  ASSERT_TRUE(app.waitUntil([&] { return fs::exists(file) && fs::file_size(file) == 211 + 3 * 144; })) << app.dump();
  const std::string bytes = readWhole(file);
  auto saved = std::make_unique<EventStore>();
  ASSERT_EQ(decodeEventFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), *saved),
            EventFileRead::Ok);
  EXPECT_EQ(saved->placed, 3);
  const int places[] = {3, 1, 2};  // 12, 13, 11 crossed in that order
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(saved->record(k).PLATZ, places[k - 1]) << k;
    EXPECT_EQ(text(saved->record(k).ZEIT).size(), 8u) << k;  // MM:SS,hh
  }
}

TEST(RecoveryE2E, FiveCapturedTimesSurviveAKill) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Runs runs;
  {
    test::TmuxSession app(runs.options({{"95LAUF.ZRK", threeEntrants()}}, {"95LAUF.ZRK"}));
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    ASSERT_TRUE(app.sendKeys({"F3"}));
    ASSERT_TRUE(app.waitForText("ZEIT")) << app.dump();
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      ASSERT_TRUE(app.sendKeys({"Enter"}));
    }
    ASSERT_TRUE(app.waitUntil([&] { return readCopy(runs.recovery).times.timeListCount == 5; })) << app.dump();
    killHard(app);
  }
  test::TmuxSession app(runs.options({}, {}));
  restoreAtStart(app);
  ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F3"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.text(54, 15, 2) == "5."; })) << app.dump();
  for (int row = 11; row <= 15; ++row) EXPECT_EQ(app.text(62, row, 1), ":") << row << "\n" << app.dump();
  EXPECT_EQ(app.text(62, 10, 1), " ") << app.dump();  // five entries, no more
}

TEST(RecoveryE2E, AHangUpLeavesTheUsersFileAndTheNextStartOffersTheCopy) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Runs runs;
  const std::string original = threeEntrants();
  fs::path userFile;
  std::string afterHangUp;
  {
    test::TmuxSession app(runs.options({{"95LAUF.ZRK", original}}, {"95LAUF.ZRK"}));
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    // A change the file does not hold: Strg_O deletes the entrant shown.
    ASSERT_TRUE(app.sendKeys({"C-o"}));
    ASSERT_TRUE(app.waitForText("LOESCHEN")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitForText("1•2", 24)) << app.dump();
    ASSERT_TRUE(app.waitUntil([&] { return readCopy(runs.recovery).store->count == 2; })) << app.dump();
    const std::optional<int> pid = app.programPid();
    ASSERT_TRUE(pid.has_value());
    userFile = app.workDir() / "95LAUF.ZRK";
    app.kill();  // the terminal goes: a hang-up
    ASSERT_TRUE(app.waitUntil([&] { return ::kill(*pid, 0) != 0; }));
    afterHangUp = readWhole(userFile);
  }
  EXPECT_EQ(afterHangUp, original);  // autoSave is off: the user's file as it was
  EXPECT_EQ(readCopy(runs.recovery).store->count, 2);
  test::TmuxSession app(runs.options({}, {}));
  restoreAtStart(app);
  ASSERT_TRUE(app.waitForText("1•2", 24)) << app.dump();
}


using Clock = std::chrono::steady_clock;

// ENTER at the finish 30 times a second in the times window, then a kill:
// the copy holds every time but those of the last half second, and the
// next start brings them back; with the capture's tone too. The short runs
// are part of every test run; ZRK_LONG_E2E=1 runs the ten seconds as well.
TEST(RecoveryE2E, SteadyCaptureAtThirtyASecondSurvivesAKill) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const char* longRun = std::getenv("ZRK_LONG_E2E");
  struct Case {
    int seconds;
    bool beep;
  };
  constexpr Case cases[] = {{3, false}, {3, true}, {10, false}, {10, true}};
  for (const auto [seconds, beep] : cases) {
    SCOPED_TRACE(testing::Message() << seconds << " s, beep " << (beep ? "on" : "off"));
    if (seconds > 3 && (longRun == nullptr || std::string_view(longRun) != "1")) continue;
    Runs runs;
    runs.settings = [beep = beep] {
      Settings s;
      s.stopwatchMode = 3;
      s.beepOn = beep;
      return bytesOf(encodeSettings(s));
    }();
    std::vector<Clock::time_point> sent;  // when each ENTER had gone out
    Clock::time_point killed;
    {
      test::TmuxSession app(runs.options({{"95LAUF.ZRK", threeEntrants()}}, {"95LAUF.ZRK"}));
      ASSERT_TRUE(app.started()) << app.error();
      ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
      ASSERT_TRUE(app.sendKeys({"F3"}));
      ASSERT_TRUE(app.waitForText("ZEIT")) << app.dump();
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < seconds * 30; ++i) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(33333) * i);
        ASSERT_TRUE(app.sendKeys({"Enter"}));
        sent.push_back(Clock::now());
      }
      const std::optional<int> pid = app.programPid();
      ASSERT_TRUE(pid.has_value());
      killed = Clock::now();
      ASSERT_EQ(::kill(*pid, SIGKILL), 0);
      ASSERT_TRUE(app.waitForExit()) << app.dump();
    }
    const auto before = std::count_if(sent.begin(), sent.end(),
                                      [&](Clock::time_point t) { return t <= killed - std::chrono::milliseconds(500); });
    const CopyState copy = readCopy(runs.recovery);
    ASSERT_TRUE(copy.ok);
    EXPECT_GE(copy.times.timeListCount, before) << "of " << sent.size() << " sent";
    EXPECT_LE(copy.times.timeListCount, static_cast<int>(sent.size()));

    test::TmuxSession app(runs.options({}, {}));
    restoreAtStart(app);
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    const fs::path list = app.workDir() / "ZRK.LST";
    ASSERT_TRUE(app.waitUntil([&] { return fs::exists(list); })) << app.dump();
    const std::string bytes = readWhole(list);
    TimeList restored;
    decodeTimeList(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), restored);
    EXPECT_EQ(restored.timeListCount, copy.times.timeListCount);
  }
}

// A tmpfs of its own for the state directory, where the test may mount one
// (root with the right to mount); gone with the object.
class Mount {
 public:
  Mount(const fs::path& at, const std::string& options) : at_(at) {
    fs::create_directories(at);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~Mount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  bool remount(unsigned long flags, const std::string& options) {
    return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | flags, options.c_str()) == 0;
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// Writes a file of zeros until the file system is full.
void fillUp(const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  const std::string block(4096, '\0');
  while (out.write(block.data(), block.size()) && out.flush()) {
  }
}

// More times than the room left in the copy's last page of a full tmpfs.
constexpr int kFillingTimes = 600;

// The state directory cannot be used: the program says so at start-up,
// naming the directory, works on, and writes the copy as soon as the
// directory can be used; a kill then loses nothing. Also a directory that
// fills up during the run. Read-only and full need a tmpfs of their own
// (root); without the right to mount they are skipped here (a read-only
// directory is then one without write permission).
TEST(RecoveryE2E, AStateDirectoryThatCannotBeUsedIsSaidAndUsedOnceItCan) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  enum class Kind { AFile, ReadOnly, Full, FillsUp };
  struct Case {
    const char* what;
    Kind kind;
  };
  constexpr Case cases[] = {
      {"a regular file", Kind::AFile},
      {"read-only", Kind::ReadOnly},
      {"full", Kind::Full},
      {"filling up during the run", Kind::FillsUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runs runs;
    std::unique_ptr<Mount> mount;
    std::function<void()> unblock;
    const fs::path filler = runs.state / "filler";
    const bool root = ::geteuid() == 0;
    switch (c.kind) {
      case Kind::AFile:
        fs::create_directories(runs.state);
        std::ofstream(runs.state / "zrk") << "x";
        unblock = [&] { fs::remove(runs.state / "zrk"); };
        break;
      case Kind::ReadOnly:
        if (root) {
          mount = std::make_unique<Mount>(runs.state, "size=1m,mode=0700");
          if (!mount->mounted() || !mount->remount(MS_RDONLY, "size=1m,mode=0700")) continue;
          unblock = [&] { ASSERT_TRUE(mount->remount(0, "size=1m,mode=0700")); };
        } else {
          fs::create_directories(runs.state);
          fs::permissions(runs.state, fs::perms::owner_read | fs::perms::owner_exec);
          unblock = [&] { fs::permissions(runs.state, fs::perms::owner_all); };
        }
        break;
      case Kind::Full:
      case Kind::FillsUp:
        if (!root) continue;
        mount = std::make_unique<Mount>(runs.state, "size=256k,mode=0700");
        if (!mount->mounted()) continue;
        if (c.kind == Kind::Full) fillUp(filler);
        unblock = [&] { fs::remove(filler); };
        break;
    }
    {
      test::TmuxSession app(runs.options({{"95LAUF.ZRK", threeEntrants()}}, {"95LAUF.ZRK"}));
      ASSERT_TRUE(app.started()) << app.error();
      if (c.kind == Kind::FillsUp) {
        ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
        ASSERT_TRUE(app.waitUntil([&] { return readCopy(runs.recovery).store->count == 3; })) << app.dump();
        fillUp(filler);
        // Times captured until the copy no longer takes them (the room left
        // in its last page takes a few); the message waits for the main screen.
        ASSERT_TRUE(app.sendKeys({"F3"}));
        ASSERT_TRUE(app.waitForText("ZEIT")) << app.dump();
        for (int i = 0; i < kFillingTimes; i += 10) {
          ASSERT_TRUE(app.sendKeys({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"}));
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(app.waitUntil([&] { return app.line(15).find(" " + std::to_string(kFillingTimes) + ". ") != std::string::npos; }))
            << app.dump();
        ASSERT_TRUE(app.sendKeys({"Escape"}));
      }
      ASSERT_TRUE(app.waitForText("Die Sicherungskopie kann nicht", -1, std::chrono::seconds(10))) << app.dump();
      const std::string directory = runs.recovery.string();
      EXPECT_EQ(app.text(23, 11, 41) + app.text(23, 12, 41),
                directory + std::string(82 - std::min<std::size_t>(82, directory.size()), ' '))
          << app.dump();
      ASSERT_TRUE(app.sendKeys({"Enter"}));
      ASSERT_TRUE(app.waitUntil([&] { return app.dump().find("Sicherungskopie") == std::string::npos; }))
          << app.dump();
      const int expected = c.kind == Kind::FillsUp ? kFillingTimes : 0;
      // Said once: the writes that go on failing say nothing more.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      EXPECT_EQ(app.dump().find("Sicherungskopie"), std::string::npos) << app.dump();

      unblock();
      ASSERT_TRUE(app.waitUntil(
                      [&] {
                        const CopyState copy = readCopy(runs.recovery);
                        return copy.store->count == 3 && copy.times.timeListCount == expected;
                      },
                      std::chrono::seconds(10)))
          << app.dump();
      killHard(app);
    }
    test::TmuxSession app(runs.options({}, {}));
    restoreAtStart(app);
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    EXPECT_EQ(app.text(72, 24, 3), "1•3") << app.dump();
  }
}

// A race left over in a state directory that has become read-only since:
// it is still offered and restored, and the program says that its own copy
// cannot be written; the left-over copy stays for the next start.
TEST(RecoveryE2E, ARaceLeftOverInAReadOnlyStateDirectoryIsRestored) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Runs runs;
  const bool root = ::geteuid() == 0;
  std::unique_ptr<Mount> mount;
  if (root) {
    mount = std::make_unique<Mount>(runs.state, "size=1m,mode=0700");
    if (!mount->mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  auto store = std::make_unique<EventStore>();
  const std::string event = threeEntrants();
  ASSERT_EQ(decodeEventFile(std::span(reinterpret_cast<const std::uint8_t*>(event.data()), event.size()), *store),
            EventFileRead::Ok);
  setText(store->header.DATEI, "95LAUF");
  TimeList times;
  for (int i = 0; i < 4; ++i) appendTime(times, "0:12:3" + std::to_string(i));
  fs::create_directories(runs.recovery);
  const std::vector<std::uint8_t> image = encodeRecoveryImage(*store, times);
  std::ofstream(runs.recovery / "copy-1-1.zrk", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  std::ofstream(runs.recovery / "copy-1-1.lock") << "";
  if (root) {
    ASSERT_TRUE(mount->remount(MS_RDONLY, "size=1m,mode=0700"));
  } else {
    fs::permissions(runs.recovery, fs::perms::owner_read | fs::perms::owner_exec);
  }
  {
    test::TmuxSession app(runs.options({}, {}));
    restoreAtStart(app);
    ASSERT_TRUE(app.waitForText("Die Sicherungskopie kann nicht")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    EXPECT_EQ(app.text(72, 24, 3), "1•3") << app.dump();
    ASSERT_TRUE(app.sendKeys({"C-c"}));
    ASSERT_TRUE(app.waitForText("Beenden von")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitForExit()) << app.dump();
    EXPECT_EQ(app.exitStatus(), 0);
  }
  EXPECT_TRUE(fs::exists(runs.recovery / "copy-1-1.zrk"));
  if (!root) fs::permissions(runs.recovery, fs::perms::owner_all);
}

// A copy taken over and the program killed at once: the next start offers
// that one copy, and after a normal end nothing is offered again.
TEST(RecoveryE2E, ARestoredRaceKilledAgainIsOfferedOnceAndNotAfterANormalEnd) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Runs runs;
  {
    test::TmuxSession app(runs.options({{"95LAUF.ZRK", threeEntrants()}}, {"95LAUF.ZRK"}));
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_TRUE(app.waitUntil([&] { return readCopy(runs.recovery).store->count == 3; })) << app.dump();
    killHard(app);
  }
  {
    test::TmuxSession app(runs.options({}, {}));
    restoreAtStart(app);
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    // Killed as soon as the race is back: whenever that is, one copy stands.
    killHard(app);
  }
  EXPECT_EQ(copiesIn(runs.recovery).size(), 1u);
  {
    test::TmuxSession app(runs.options({}, {}));
    restoreAtStart(app);
    ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
    ASSERT_TRUE(app.sendKeys({"C-c"}));
    ASSERT_TRUE(app.waitForText("Beenden von")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitForExit()) << app.dump();
  }
  EXPECT_EQ(copiesIn(runs.recovery).size(), 0u);
  test::TmuxSession app(runs.options({}, {}));
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("Datum :", 24)) << app.dump();
  EXPECT_EQ(app.dump().find("Gesicherten Stand"), std::string::npos) << app.dump();
}

}  // namespace
}  // namespace zrk
