/*
 * Drives the modal boxes with scripted input and checks what they drew, answered and left behind.
 * The tests queue keys or clicks before the call, because a box reads them while it runs and
 * returns once one closes it. The backend's last frame then shows the box as it stood, while the
 * console shows the screen after it was taken down. The busy notice takes no input and is checked
 * while still up.
 */
#include "app/messages.h"

#include <gtest/gtest.h>

#include "support/test_program.h"
#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

// The blank row sits directly above the text row, so closing up a skipped line would move the text
// and fail the test.
struct LineCase {
  int number;
  int blankRow;        // a row inside the box that must stay blank
  int textRow;         // a row that must carry text
  const char* start;   // what that row begins with
};

TEST(MessageBox, SkippedLinesStayBlank) {
  const LineCase cases[] = {
      {16, 10, 11, "Sie können dieses Datenfeld"},
      {33, 10, 11, "ACHTUNG: Darf nicht höher"},
      {56, 11, 12, "Überprüfen Sie bitte Ihre Alters-"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.number);
    TestProgram t;
    t.backend.key(key::Enter);
    MessageBox(t->messages(), c.number);
    const ui::Screen& frame = t.backend.lastFrame();
    EXPECT_EQ(cp437::toUtf8(frame.text(23, c.blankRow, 40)), std::string(40, ' '));
    EXPECT_EQ(cp437::toUtf8(frame.text(23, c.textRow, 40)).rfind(c.start, 0), 0u)
        << cp437::toUtf8(frame.text(23, c.textRow, 40));
  }
}

TEST(MessageBox, DrawsBoxBeepsAndRestoresTheScreen) {
  TestProgram t;
  // The marked row runs through the box, between its top edge on row 7 and the button on row 15,
  // so the comparison at the end fails if a covered cell is not put back.
  t.console.screen().write(0, 10, std::string(80, 'x'), 7);
  const ui::Screen before = t.console.screen();
  t.backend.key('a').key(key::CtrlC);  // 'a' is ignored, Strg_C closes
  MessageBox(t->messages(), 17);
  const ui::Screen& shown = t.backend.lastFrame();
  EXPECT_EQ(cp437::toUtf8(shown.text(23, 9, 30)), "Der letzte Platz ist erreicht!");
  EXPECT_EQ(cp437::toUtf8(shown.text(23, 15, 8)), "<  OK  >");
  EXPECT_EQ(cp437::toUtf8(shown.text(20, 7, 3)), "╒══");
  EXPECT_EQ(shown.attr(23, 9), 52);  // scheme 1 message box on a colour display
  EXPECT_TRUE(t.backend.exhausted());
  ASSERT_EQ(t.backend.tones().size(), 1u);
  EXPECT_EQ(t.backend.tones()[0], (ui::HeadlessBackend::Tone{150, 75}));
  EXPECT_EQ(t.console.screen().cells(), before.cells());
  // The test backend reads the box back: one number for each frame it showed.
  EXPECT_EQ(t.messages(), (std::vector<int>{17, 17}));
  EXPECT_TRUE(t.questions().empty());
}

TEST(MessageBox, SilentWithoutBeepAndUnknownNumbersShowTheDefault) {
  TestProgram t;
  t->settings.beepOn = false;
  t.backend.key(key::Esc);
  MessageBox(t->messages(), 27);
  EXPECT_TRUE(t.backend.tones().empty());
  EXPECT_EQ(cp437::toUtf8(t.backend.lastFrame().text(23, 9, 19)), "Unbekannter Fehler!");
  EXPECT_EQ(t.messages(), std::vector<int>{test::RecordingBackend::kUnknownNumber});
}

TEST(MessageBox, ClickInsideClosesClickOutsideDoesNot) {
  TestProgram t;
  // The first click misses the box and the second hits it. Had the first closed it, the second
  // would be left in the script; inputEnded tells a real close from one forced by running out of
  // input.
  t.backend.click(5, 5).click(40, 12);
  MessageBox(t->messages(), 17);
  EXPECT_TRUE(t.backend.exhausted());
  EXPECT_FALSE(t.console.inputEnded());
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(AskYesNo, AnswersAndIgnoresStrgC) {
  struct Case {
    std::vector<int> keys;
    bool answer;
  };
  const Case cases[] = {
      {{key::Enter}, true},
      {{key::Esc}, false},
      {{key::CtrlC, 'x', key::Enter}, true},  // Strg_C does nothing in a question
  };
  for (const Case& c : cases) {
    TestProgram t;
    for (int k : c.keys) t.backend.key(k);
    EXPECT_EQ(AskYesNo(t->messages(), 0), c.answer);
    // Had Strg_C answered the third case, 'x' and Enter would still be in the script.
    EXPECT_TRUE(t.backend.exhausted());
    EXPECT_FALSE(t.console.inputEnded());
  }
}

TEST(AskYesNo, LayoutButtonsAndClicks) {
  TestProgram t;
  // The buttons start at column 23: OK fills 23 to 30 and Abbruch 34 to 44, so column 36 cancels
  // and 25, further down, confirms.
  t.backend.click(36, 16);  // "< Abbruch >"
  EXPECT_FALSE(AskYesNo(t->messages(), 7));
  const ui::Screen& shown = t.backend.lastFrame();
  EXPECT_EQ(cp437::toUtf8(shown.text(20, 15, 3)), "├──");
  EXPECT_EQ(shown.ch(65, 15), 0xB4);  // ┤
  EXPECT_EQ(cp437::toUtf8(shown.text(23, 16, 22)), "<  OK  >   < Abbruch >");
  EXPECT_EQ(cp437::toUtf8(shown.text(23, 13, 38)), "‼ DIESE FUNKTION IST NICHT UMKEHRBAR ‼");
  EXPECT_TRUE(t.backend.tones().empty());  // questions never beep
  EXPECT_EQ(t.questions(), (std::vector<int>{7, 7}));
  EXPECT_TRUE(t.messages().empty());

  TestProgram ok;
  ok.backend.click(25, 16);
  EXPECT_TRUE(AskYesNo(ok->messages(), 7));
}

TEST(TakeCriticalError, ShowsThePendingErrorOnce) {
  TestProgram t;
  t.fake.errors.record(0);
  t.backend.key(key::Enter);
  EXPECT_TRUE(TakeCriticalError(t->messages()));
  EXPECT_EQ(cp437::toUtf8(t.backend.lastFrame().text(23, 9, 33)), "Datenträger ist schreibgeschützt!");
  // 0 is a real error number, so it cannot also mean that nothing is pending. The second call must
  // find the error gone and open no box, as the script has no key left.
  EXPECT_FALSE(TakeCriticalError(t->messages()));
  EXPECT_TRUE(t.backend.exhausted());
}

TEST(BusyNotice, ShowsItsTextAndRestores) {
  TestProgram t;
  const ui::Screen before = t.console.screen();
  {
    // The inner block bounds the notice's life: its destructor restores the screen before the last
    // comparison.
    BusyNotice notice(t.console, "Speichere ZRK-Datei!"_cp);
    EXPECT_EQ(t.text(32, 12, 20), "Speichere ZRK-Datei!");
    EXPECT_EQ(t.attr(32, 12), 112);
    EXPECT_EQ(t.text(30, 10, 1), "╒");
    EXPECT_GE(t.backend.frames(), 1);  // shown before the work starts
    // A frame only: the cells where a drop shadow would fall are untouched.
    EXPECT_EQ(t.console.screen().cell(61, 11), before.cell(61, 11));
    EXPECT_EQ(t.console.screen().cell(32, 15), before.cell(32, 15));
  }
  EXPECT_EQ(t.console.screen().cells(), before.cells());
}

}  // namespace
}  // namespace zrk
