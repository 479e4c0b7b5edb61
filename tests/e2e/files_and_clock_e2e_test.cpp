// The real program in tmux: an event file named on the command line, saved
// elsewhere with the save-as dialog; the race clock started, the program
// restarted, and the race time reading on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/event_file.h"
#include "core/settings_file.h"
#include "support/fake_host.h"
#include "support/file_text.h"
#include "support/tmux_session.h"
#include "base/cp437.h"

namespace zrk {
namespace {

using test::bytesOf;
using test::readWhole;

std::string settingsFile() { return bytesOf(encodeSettings(Settings{})); }

// Three entrants of a run "LAUF" in 1995.
std::string eventFile() {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, "Volkslauf am See"_cp);
  setText(store->header.JAHR, "95"_cp);
  setText(store->header.LAUFBEZ, "LAUF"_cp);
  const char* names[] = {"Müller", "Schäfer", "Öztürk"};
  for (int i = 1; i <= 3; ++i) {
    ParticipantRecord& r = store->record(i);
    r.STNR = static_cast<std::int16_t>(100 + i);
    setText(r.NAME, cp437::fromUtf8(names[i - 1]));
    setText(r.GESCHLECHT, "M");
  }
  store->count = 3;
  return bytesOf(encodeEventFile(*store));
}

TEST(EventFileE2E, OpenFromTheCommandLineAndSaveElsewhere) {
  const std::string original = eventFile();
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", settingsFile()}, {"95LAUF.ZRK", original}};
  options.args = {"95lauf.zrk"};
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  std::filesystem::create_directories(app.workDir() / "sicher");
  ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
  EXPECT_EQ(app.text(35, 6, 6), "Müller") << app.dump();
  EXPECT_EQ(app.text(72, 24, 3), "1•3") << app.dump();

  // "Datei" -> "Speichern unter ...", a directory typed into the working
  // directory field, ENTER saves there.
  ASSERT_TRUE(app.sendKeys({"M-d"}));
  ASSERT_TRUE(app.waitForText("Speichern unter")) << app.dump();
  ASSERT_TRUE(app.sendText("u"));
  ASSERT_TRUE(app.waitForText("[95LAUF.ZRK] speichern unter")) << app.dump();
  ASSERT_TRUE(app.sendText("sicher\\"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return std::filesystem::exists(app.workDir() / "sicher" / "95LAUF.ZRK"); }))
      << app.dump();
  ASSERT_TRUE(app.waitUntil([&] { return app.dump().find("speichern unter") == std::string::npos; }))
      << app.dump();

  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);
  EXPECT_EQ(readWhole(app.workDir() / "sicher" / "95LAUF.ZRK"), original);
  EXPECT_EQ(readWhole(app.workDir() / "95LAUF.ZRK"), original);
}

TEST(RaceClockE2E, TheRaceTimeReadsOnAfterARestart) {
  test::TempWorkDir shared;  // the state directory both runs share
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", settingsFile()}};
  options.env = {"XDG_STATE_HOME=" + shared.stateHome().string()};
  {
    test::TmuxSession app(options);
    ASSERT_TRUE(app.started()) << app.error();
    ASSERT_TRUE(app.waitForText("Datum :", 24)) << app.dump();
    // F10, then the hot letters of "Ziel" and "Stoppuhr starten".
    ASSERT_TRUE(app.sendKeys({"F10"}));
    ASSERT_TRUE(app.sendText("z"));
    ASSERT_TRUE(app.waitForText("Stoppuhr starten")) << app.dump();
    ASSERT_TRUE(app.sendText("s"));
    ASSERT_TRUE(app.waitForText("Zum Starten der Stoppuhr bitte ENTER")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Enter"}));
    ASSERT_TRUE(app.waitUntil([&] { return app.text(58, 24, 7) == "[0:00:0"; })) << app.dump();
    // Quitting while the stopwatch runs offers the time dialog; ESC leaves it.
    ASSERT_TRUE(app.sendKeys({"C-c"}));
    ASSERT_TRUE(app.waitForText("Stunden  :")) << app.dump();
    ASSERT_TRUE(app.sendKeys({"Escape"}));
    ASSERT_TRUE(app.waitForExit()) << app.dump();
    EXPECT_EQ(app.exitStatus(), 0);
  }
  test::TmuxSession again(options);
  ASSERT_TRUE(again.started()) << again.error();
  ASSERT_TRUE(again.waitForText("Datum :", 24)) << again.dump();
  ASSERT_TRUE(again.sendKeys({"Tab"}));
  ASSERT_TRUE(again.waitUntil([&] { return again.text(58, 24, 1) == "["; })) << again.dump();
  EXPECT_EQ(again.text(58, 24, 6), "[0:00:") << again.dump();
  ASSERT_TRUE(again.sendKeys({"C-c"}));
  ASSERT_TRUE(again.waitForExit()) << again.dump();
  EXPECT_EQ(again.exitStatus(), 0);
}

}  // namespace
}  // namespace zrk
