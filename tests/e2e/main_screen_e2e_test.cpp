// The real program in tmux: the main screen, menus by key and by mouse, a
// colour scheme switch that outlives the run in ZRK.INI, and quitting.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/settings_file.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

std::string defaultSettingsFile() {
  const auto bytes = encodeSettings(Settings{});
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(MainScreenE2E, MenusColoursAndQuit) {
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", defaultSettingsFile()}};
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("Datum :", 24)) << app.dump();
  EXPECT_EQ(app.text(35, 1, 10), " namenlos ") << app.dump();
  EXPECT_EQ(app.text(72, 24, 3), "0•0") << app.dump();
  EXPECT_EQ(app.text(18, 4, 16), "Startnummer    :");

  // Alt + D opens "Datei" on its first available item ("Neu" is greyed
  // while the store is empty); its help line stands on the status line.
  ASSERT_TRUE(app.sendKeys({"M-d"}));
  ASSERT_TRUE(app.waitForText("Vorhandene Datei öffnen  F9")) << app.dump();
  EXPECT_TRUE(app.waitForText("Öffnet eine bereits vorhandene ZRK-Datei.", 24)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitForText("Datum :", 24)) << app.dump();

  // A click on the title "Ziel" opens its menu.
  const int ziel = static_cast<int>(app.line(0).find("Ziel"));
  ASSERT_GT(ziel, 0);
  ASSERT_TRUE(app.click(ziel, 0));
  ASSERT_TRUE(app.waitForText("Stoppuhr starten")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.dump().find("Stoppuhr starten") == std::string::npos; }))
      << app.dump();

  // Strg_F2: the pop-art scheme, yellow labels on black, magenta fields.
  ASSERT_TRUE(app.sendKeys({"C-F2"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.cellStyle(18, 4).attr() == 14; })) << app.dump();
  EXPECT_EQ(app.cellStyle(35, 4).attr(), 95);

  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);

  std::ifstream in(app.workDir() / "ZRK.INI", std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(saved.size(), kSettingsFileSize);
  EXPECT_EQ(saved[166], 2);  // dataScheme
  EXPECT_EQ(saved[167], 2);  // menuScheme
}

}  // namespace
}  // namespace zrk
