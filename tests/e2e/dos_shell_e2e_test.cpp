// The real program in tmux hands the terminal to a shell and takes it back:
// the banner row while the shell runs, a command that runs in the working
// directory, and after "exit" the screen exactly as before and the program
// answering keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_file.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

std::string defaultSettingsFile() {
  const auto bytes = encodeSettings(Settings{});
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(DosShellE2E, TheShellRunsAndTheScreenComesBack) {
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", defaultSettingsFile()}, {"marke.txt", "x"}};
  options.env = {"SHELL=/bin/sh", "PS1=$ "};
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("Datum :", 24)) << app.dump();
  const std::vector<std::string> before = app.screen();
  EXPECT_TRUE(app.mouseReporting());

  ASSERT_TRUE(app.sendKeys({"M-F10"}));
  ASSERT_TRUE(app.waitForText("Die DOS-Ebene kann durch den Befehl EXIT verlassen werden", 0)) << app.dump();
  EXPECT_EQ(app.cellStyle(1, 0).attr(), 0x70) << app.dump();
  // The shell reads no mouse reports as typed text.
  EXPECT_FALSE(app.mouseReporting());
  ASSERT_TRUE(app.sendText("ls; echo fertig-$((6*7))"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("fertig-42")) << app.dump();
  EXPECT_NE(app.dump().find("marke.txt"), std::string::npos) << app.dump();
  ASSERT_TRUE(app.sendText("exit"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));

  ASSERT_TRUE(app.waitUntil([&] { return app.screen() == before; })) << app.dump();
  EXPECT_TRUE(app.waitUntil([&] { return app.mouseReporting(); }));
  // The program answers keys again: F7 opens the title dialog.
  ASSERT_TRUE(app.sendKeys({"F7"}));
  ASSERT_TRUE(app.waitForText("Titel der Laufveranstaltung:")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.screen() == before; })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);
}

}  // namespace
}  // namespace zrk
