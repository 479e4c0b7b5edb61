// The real program killed in the middle of a race: the next start offers
// what it held and brings it back; a quit afterwards leaves no copy behind.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/file_bytes.h"
#include "core/recovery_image.h"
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
             decodeRecoveryImage(file.bytes, *state.store, state.times) == RecoveryRead::Ok;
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

}  // namespace
}  // namespace zrk
