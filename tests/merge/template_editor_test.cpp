// The template editor on screen: its rows, the placeholder keys and their
// refusal, the lines added and deleted, the settings, the slots, and the
// ways out with and without saving.
#include "merge/template_editor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/merge_template.h"
#include "merge/template_file.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using platform::FileStep;
using test::TestProgram;

// The tone expected for a refused key. The tests that look for it switch beepOn on first.
constexpr ui::HeadlessBackend::Tone kBeep{150, 75};

std::string line(TestProgram& t, int i) { return cp437::toUtf8(text(t->merge.tmpl.line(i))); }

// Edits with the keys scripted, then leaves with Strg_C and yes.
void editThenDrop(TestProgram& t) {
  // These keys queue up behind those the test has already scripted. Leaving this way keeps the
  // edits in memory, so the tests can read them from the template without a file.
  t.backend.key(key::CtrlC).key(key::Enter);
  TemplateEditor(t.program());
}

TEST(TemplateEditor, TheScreen) {
  TestProgram t;
  // No key is scripted, so the editor is still open when the script ends, and the last frame shows
  // its opening state.
  t.expectScriptToRunOutInDialog();
  TemplateEditor(t.program());
  EXPECT_EQ(t.endText(2, 4, 76), "«ANREDE» «VORNAME» «NAME» «STRASSE» «ORT» «LAND» «KLASSE» «KLPLATZ» «VEREIN»");
  // The arguments are column, row and width in screen cells. These 34 cells from column 2 reach
  // column 35, and the slots start at 36.
  EXPECT_EQ(t.endText(2, 5, 34), "«KRIT» «ZEIT» «PLATZ» «STNR»      ");
  EXPECT_EQ(t.endText(36, 5, 24), " F1  F2  F3  F4  F5  F6 ");
  EXPECT_EQ(t.endText(66, 5, 9), "Zeile: 1•");
  EXPECT_EQ(t.endText(2, 7, 76), "Drucke ab Platz: [1  ]; Kriterium: [    ]; Seitenvorschub: [ ]; Anzahl: [1 ]");
  // The rule is built in a loop because "─" takes several bytes in UTF-8 and cannot be repeated as
  // a single char. With both ends it makes 78 cells.
  EXPECT_EQ(t.endText(1, 6, 78), "├" + std::string() + [] {
    std::string s;
    for (int i = 0; i < 76; ++i) s += "─";
    return s;
  }() + "┤");
  EXPECT_EQ(t.endText(2, 20, 76), "   < Zeile loeschen >   < Drucken >   < Neu >   < Sequenz >   < Abbruch >   ");
  EXPECT_EQ(t.endText(2, 10, 1), "♦");  // the end marker below line 1
  EXPECT_EQ(t.endText(78, 9, 1), "↑");
  EXPECT_EQ(t.endText(78, 10, 1), "█");
  EXPECT_EQ(t.endText(78, 11, 1), "▒");
  EXPECT_EQ(t.endText(78, 18, 1), "↓");
  // The key letters: on row 4 in attribute 15, on the settings row in 7.
  const ui::Screen& screen = t.backend.endFrame;
  // Row 4 starts with "«" in column 2, so column 3 is the A of ANREDE, and column 4 an ordinary
  // letter.
  EXPECT_EQ(screen.attr(3, 4), 15);
  EXPECT_EQ(screen.attr(4, 4), 112);
  // Column 12 is the P of "Platz", the eleventh character of a text that starts in column 2; Alt_P
  // goes to that field.
  EXPECT_EQ(screen.attr(12, 7), 7);
  EXPECT_EQ(screen.attr(36, 5), 112);  // " F1 ", the current slot
  EXPECT_EQ(screen.attr(40, 5), 7);
}

TEST(TemplateEditor, PlaceholdersAreWrittenOverTheLineAndRefusedPastColumn75) {
  struct Case {
    const char* name;
    std::string typed;
    int key;
    std::string line;
    bool beep;
  };
  // «KLASSE» takes 8 cells: behind 67 characters it ends at 75 and fits, behind 70 it would end at
  // 78 and is refused with the line unchanged. In the second case «ZEIT», 6 cells, replaces
  // "ghijkl" exactly.
  const Case cases[] = {
      {"Strg_N at the start", "", key::ctrl('N'), "«NAME»", false},
      {"over the text from the cursor", "abcdefghijkl", key::Home, "abcdef«ZEIT»", false},
      {"the gap behind the text filled with blanks", "ab", key::End, "", false},
      {"ending at 75 fits", std::string(67, 'x'), key::ctrl('K'), std::string(67, 'x') + "«KLASSE»", false},
      {"at column 70, «KLASSE» does not fit", std::string(70, 'x'), key::ctrl('K'), std::string(70, 'x'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t->settings.beepOn = true;
    t.backend.type(c.typed);
    // Home and End in the table choose a key sequence here; End itself is never pressed.
    if (c.key == key::Home) {
      t.backend.key(key::Home);
      for (int i = 0; i < 6; ++i) t.backend.key(key::Right);
      t.backend.key(key::ctrl('Z'));
    } else if (c.key == key::End) {
      // The cursor goes two cells past "ab", so the placeholder starts in column 5 and the two
      // cells between become blanks.
      for (int i = 0; i < 2; ++i) t.backend.key(key::Right);
      t.backend.key(key::ctrl('R'));
    } else {
      t.backend.key(c.key);
    }
    editThenDrop(t);
    if (c.key == key::End) {
      EXPECT_EQ(line(t, 1), "ab  «KRIT»");
    } else {
      EXPECT_EQ(line(t, 1), c.line);
    }
    // True just when exactly one beep sounded, so a refusal that beeped twice would fail too.
    EXPECT_EQ(t.backend.tones() == std::vector<ui::HeadlessBackend::Tone>{kBeep}, c.beep);
  }
}

TEST(TemplateEditor, EnterAndAltEAddLinesUpTo61) {
  TestProgram t;
  t->settings.beepOn = true;
  // Up returns to "eins", and Alt_E puts the new line above it: null, eins, zwei. With the end
  // marker that makes a lineCount of 4.
  t.backend.type("eins").key(key::Enter).type("zwei").key(key::Up).key(key::alt('E')).type("null");
  editThenDrop(t);
  EXPECT_EQ(t->merge.tmpl.lineCount, 4);
  EXPECT_EQ(line(t, 1), "null");
  EXPECT_EQ(line(t, 2), "eins");
  EXPECT_EQ(line(t, 3), "zwei");
  EXPECT_EQ(line(t, 4), "\u2666");

  TestProgram full;
  full->settings.beepOn = true;
  // More Enters than there is room for: the count stops at 61, which is 60 content lines and the
  // marker. The surplus ones stay silent, so the one tone expected below is that of Alt_E.
  for (int i = 0; i < 70; ++i) full.backend.key(key::Enter);
  full.backend.key(key::alt('E'));
  editThenDrop(full);
  EXPECT_EQ(full->merge.tmpl.lineCount, 61);
  EXPECT_EQ(full.backend.tones(), std::vector<ui::HeadlessBackend::Tone>{kBeep});
}

TEST(TemplateEditor, AltODeletesTheLineAndRefusesTheOnlyOne) {
  TestProgram t;
  t->settings.beepOn = true;
  t.backend.key(key::alt('O'));  // one content line: refused
  // Up goes from "c" to "b", and Alt_O removes that line. The marker moves up with the rest,
  // leaving a lineCount of 3.
  t.backend.type("a").key(key::Enter).type("b").key(key::Enter).type("c").key(key::Up).key(key::alt('O'));
  editThenDrop(t);
  EXPECT_EQ(t.backend.tones(), std::vector<ui::HeadlessBackend::Tone>{kBeep});
  EXPECT_EQ(t->merge.tmpl.lineCount, 3);
  EXPECT_EQ(line(t, 1), "a");
  EXPECT_EQ(line(t, 2), "c");
}

TEST(TemplateEditor, TheSettingFields) {
  TestProgram t;
  // The typed 12 replaces the 1 that stood in the field; it is not added to it.
  t.backend.key(key::alt('P')).type("12").key(key::Enter);
  t.backend.key(key::alt('K')).type("kart").key(key::Enter);
  // The page feed is switched by its key alone, with no Enter to close a field.
  t.backend.key(key::alt('S'));
  t.backend.key(key::alt('A')).key(key::Del).key(key::Del).key(key::Enter);  // left empty: 1
  // The editor is left open at the end so that the settings row can be read from the last frame.
  t.expectScriptToRunOutInDialog();
  TemplateEditor(t.program());
  const MergeTemplate& tmpl = t->merge.tmpl;
  EXPECT_EQ(tmpl.startPlace, 12);
  EXPECT_EQ(std::string(text(tmpl.criterion)), "kart");
  EXPECT_EQ(tmpl.pageFeed, 1);
  EXPECT_EQ(tmpl.count, 1);
  EXPECT_EQ(t.endText(2, 7, 76), "Drucke ab Platz: [12 ]; Kriterium: [kart]; Seitenvorschub: [X]; Anzahl: [1 ]");
}

TEST(TemplateEditor, EscSavesAndANewSlotBecomesItsFile) {
  TestProgram t(test::kFileTest);
  // Changing to F7 first saves the text under F1. F7 has no file yet, so it starts as a new
  // template, and Esc then writes it.
  t.backend.type("Urkunde").key(key::F(7)).type("Etikett").key(key::Esc);
  TemplateEditor(t.program());
  EXPECT_EQ(std::string(text(t->merge.tmpl.slotName)), "F7");
  ASSERT_TRUE(t.dir.readFile("F1.SDS").has_value());
  // Asserted, not just expected, because the file's contents are dereferenced below.
  ASSERT_TRUE(t.dir.readFile("F7.SDS").has_value());
  MergeTemplate back;
  const std::string f7 = *t.dir.readFile("F7.SDS");
  ASSERT_EQ(decodeMergeTemplate(std::span(reinterpret_cast<const std::uint8_t*>(f7.data()), f7.size()), back),
            TemplateRead::Ok);
  EXPECT_EQ(std::string(text(back.line(1))), "Etikett");
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(TemplateEditor, AFailedSaveKeepsTheEditorOpenAndTheSlot) {
  TestProgram t(test::kFileTest);
  // One error for each of the two saves that are to fail; the third finds none left and goes
  // through.
  t.fake.files.inject({FileStep::Create, EACCES});
  t.fake.files.inject({FileStep::Create, EACCES});
  t.backend.type("x").key(key::F(2)).key(key::Enter);  // the switch: its save fails, message 10
  t.backend.key(key::Esc).key(key::Enter);             // ESC: the save fails again
  t.backend.key(key::Esc);                             // now it is saved
  TemplateEditor(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::WriteError, msg::WriteError}));
  // The change to F2 was given up when its save failed, so the text still belongs to F1 and is
  // written there.
  EXPECT_EQ(std::string(text(t->merge.tmpl.slotName)), "F1");
  EXPECT_TRUE(t.dir.readFile("F1.SDS").has_value());
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(TemplateEditor, StrgCLeavesTheFileAndKeepsTheEditsInMemory) {
  TestProgram t(test::kFileTest);
  t.backend.type("alt").key(key::Esc);
  TemplateEditor(t.program());
  const std::optional<std::string> saved = t.dir.readFile("F1.SDS");
  // The second call opens on the saved "alt"; End puts the cursor behind it, so the typed text is
  // appended.
  t.backend.key(key::End).type(" neu");
  // Esc at the question returns to the editor, which is why the question is recorded twice.
  t.backend.key(key::CtrlC).key(key::Esc);  // question 11: Abbruch, stays
  t.backend.key(key::CtrlC).key(key::Enter);
  TemplateEditor(t.program());
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::EmergencyExit, ask::EmergencyExit}));
  EXPECT_EQ(t.dir.readFile("F1.SDS"), saved);
  EXPECT_EQ(line(t, 1), "alt neu");
}

}  // namespace
}  // namespace zrk
