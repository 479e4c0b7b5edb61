// The information box: its lines and colours in each scheme, and what
// closes it (ENTER, ESC, Strg_C, a click anywhere inside) and what does not.
#include "shell/about_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/colour_scheme.h"
#include "base/cp437.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::play;
using test::TestProgram;

// No input is scripted, so the script runs out at once and endFrame holds the picture the box
// showed while it waited. Scheme 1 appears twice because its attributes depend on the display: 12
// in colour, 112 without.
TEST(AboutBox, ShowsReleaseAndCreditsInTheSchemesFrameAndColours) {
  struct Case {
    int scheme;
    bool colour;
    std::string topLeft;
    ui::Attr window, text;
  } const cases[] = {
      {1, true, "╓", 12, 12}, {1, false, "╓", 112, 112}, {2, true, "╔", 7, 112},
      {3, true, "╓", 12, 12}, {4, true, "┌", 7, 7},      {5, false, "┌", 7, 7},
  };
  for (const Case& c : cases) {
    TestProgram t({.colourDisplay = c.colour});
    t->settings.dataScheme = static_cast<std::uint8_t>(c.scheme);
    t.expectScriptToRunOutInDialog();
    AboutBox(t.program());
    const ui::Screen& f = t.backend.endFrame;
    const std::string what = "scheme " + std::to_string(c.scheme);
    EXPECT_EQ(t.endText(15, 3, 1), c.topLeft) << what;
    EXPECT_EQ(f.attr(15, 3), c.window) << what;
    // Row 17 lies between the credits, which end in row 16, and the button in row 18, so this cell
    // shows the window's own colour; in scheme 2 that is 7 while the text has 112.
    EXPECT_EQ(f.attr(40, 17), c.window) << what;
    EXPECT_EQ(t.endText(21, 5, 34), "     ZielbogenRangKontor Version I") << what;
    // The title is read from column 21 and begins with five blanks, so its first letter stands in
    // column 26.
    EXPECT_EQ(f.attr(26, 5), c.text) << what;
    EXPECT_NE(t.endText(21, 6, 44).find("2.01"), std::string::npos) << what;
    EXPECT_NE(t.endText(21, 6, 44).find("Dezember 2026"), std::string::npos) << what;
    std::string credits;
    for (int row = 8; row <= 16; ++row) credits += t.endText(21, row, 44) + "\n";
    for (const char* name : {"C++20", "ncurses", "CUPS", "Linux"})
      EXPECT_NE(credits.find(name), std::string::npos) << what << " " << name;
    EXPECT_EQ(t.endText(21, 18, 8), "<  OK  >") << what;
    EXPECT_EQ(f.attr(21, 18), 7) << what;
  }
}

// Every script ends with the input that closes the box, and scriptUsedExactly covers both halves:
// a box that closes too early leaves input unread, one that ignores the last input runs past the
// end. (15, 3) is the frame's own corner, so a click there does not count as inside.
TEST(AboutBox, OnlyItsKeysAndAClickInsideCloseIt) {
  struct Case {
    const char* what;
    std::vector<Input> input;  // the last one closes it
  } const cases[] = {
      {"ENTER", {K(key::Enter)}},
      {"ESC", {K(key::Esc)}},
      {"Strg_C", {K(key::CtrlC)}},
      {"a click on OK", {C(23, 18)}},
      {"a click inside, far from OK", {C(60, 4)}},
      {"a click on the last inside row", {C(16, 19)}},
      {"keys and clicks that do not close it", {K('x'), K(key::Tab), K(key::F(1)), K(key::alt('X')), C(15, 3),
                                                 C(70, 10), C(2, 2), K(key::Enter)}},
  };
  for (const Case& c : cases) {
    TestProgram t;
    const ui::Screen before = t.console.screen();
    play(t.backend, c.input);
    AboutBox(t.program());
    EXPECT_TRUE(t.scriptUsedExactly()) << c.what;
    for (int row = 0; row < 25; ++row) EXPECT_EQ(t.console.screen().text(0, row, 80), before.text(0, row, 80)) << c.what;
  }
}

// The pressed button is drawn in passing, so keepFrames is needed to find it afterwards; 112 sets
// it apart from the 7 it has at rest.
TEST(AboutBox, AClickShowsOkPressedFirst) {
  TestProgram t({.keepFrames = true});
  play(t.backend, {C(40, 10)});
  AboutBox(t.program());
  EXPECT_TRUE(t.backend.everShown(21, 18, "<  OK  >", 112));
}

TEST(AboutBox, TheInfoMenuOpensIt) {
  TestProgram t({.keepFrames = true});
  t.startUp();
  // F10 activates the bar; Left from the first title goes round to "Info".
  play(t.backend, {K(key::F(10)), K(key::Left), K(key::Enter), K(key::Enter), K(key::Esc)});
  t.run();
  EXPECT_TRUE(t.backend.everShown(21, 5, "     ZielbogenRangKontor Version I"));
}

}  // namespace
}  // namespace zrk
