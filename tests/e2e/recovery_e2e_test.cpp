// The real program killed in the middle of a race: the next start offers
// what it held and brings it back; a quit afterwards leaves no copy behind.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/settings_file.h"
#include "support/fake_host.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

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

}  // namespace
}  // namespace zrk
