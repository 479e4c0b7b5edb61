// The real program in tmux: it starts on the entry screen in its colours and
// quits with Strg_C.

#include <gtest/gtest.h>

#include "support/tmux_session.h"

namespace zrk {
namespace {

TEST(StartupE2E, ShowsTheEntryScreenAndQuitsWithStrgC) {
  test::TmuxSession app;
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("Datei", 0)) << app.dump();
  const std::string bar = app.line(0);
  for (const char* title : {"Bearbeiten", "Drucken", "Ziel", "Export", "Einstellungen", "Info"})
    EXPECT_NE(bar.find(title), std::string::npos) << title << "\n" << app.dump();
  EXPECT_EQ(app.text(35, 1, 10), " namenlos ") << app.dump();
  EXPECT_NE(app.line(24).find("Datum :"), std::string::npos) << app.dump();

  // Colour scheme 1: the bar in yellow on cyan, the status line in bright
  // white on magenta.
  EXPECT_EQ(app.cellStyle(0, 0).attr(), 0x3E);
  const int datum = static_cast<int>(app.line(24).find("Datum"));
  EXPECT_EQ(app.cellStyle(datum, 24).attr(), 95);

  // Without a settings file the program first says so; ENTER confirms.
  ASSERT_TRUE(app.waitForText("Die Grundeinstellung konnte nicht ge-", 9)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.line(7).find("Vorname") != std::string::npos; })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(app.exitStatus(), 0);
}

}  // namespace
}  // namespace zrk
