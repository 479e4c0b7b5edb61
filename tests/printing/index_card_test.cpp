// The index card of the record on screen: every line of a full card, the
// lines left out of an unplaced one, the printer check, and the keys and the
// click that print it.
#include "printing/index_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_code.h"
#include "app/menu_states.h"
#include "list_fixture.h"
#include "app/command_loop.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::marked;
using test::TestProgram;

// The card begins directly with the bold command, without the SEITE command that opens most of the
// list pages.
const std::string kCardHeading = "<1B 45>\n\r   Volkslauf\n\r<1B 46>\n\r\n\r";

// Gives a value to all the fields a card can show, so that a test can clear single ones and see
// which lines disappear. The 21 passed to addRecord is the overall place, printed as Gesamtplatz.
ParticipantRecord& fullRecord(TestProgram& t) {
  ParticipantRecord& r = t.addRecord(12, "Maier", 21);
  setText(r.VORNAME, "Hans");
  setText(r.STRASSE, "Hauptstr. 5");
  setText(r.ORT, "12345 Nordheim");
  setText(r.LAND, "D");
  r.JG = 1960;
  setText(r.KLASSE, "M 35");
  r.KLPLATZ = 3;
  setText(r.VEREIN, "LG Nord");
  r.MA = 7;
  setText(r.KRIT, "A");
  setText(r.ZEIT, "0:35:12,4");
  return r;
}

TEST(IndexCard, AFullCard) {
  TestProgram t({.keepFrames = true});
  test::prepareListEvent(t);
  t.addRecord(1, "Anderer");
  fullRecord(t);
  // Another record comes first in the store, so the card must follow store.current and not simply
  // take record 1.
  t->store.current = 2;
  PrintIndexCard(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  // Values are padded to the width of their field, which is why blanks stand before many line
  // ends: the start number 12 takes five places. Blank lines divide the card into groups.
  EXPECT_EQ(marked(t.fake.printer.jobs[0]),
            kCardHeading +
                "              Name           :    Maier               \n\r"
                "              Vorname        :    Hans           \n\r" +
                cp437::fromUtf8("              Straße         :    Hauptstr. 5         \n\r") +
                "              Wohnort        :    12345 Nordheim      \n\r"
                "              Land           :    D     \n\r\n\r"
                "              Startnummer    :    12   \n\r\n\r"
                "              Jahrgang       :    1960\n\r"
                "              Altersklasse   :    AK-M 35   Pl.: 3   \n\r\n\r"
                "              Verein         :    LG Nord             \n\r"
                "              Mannschaft Nr. :    7  \n\r"
                "              Kriterium      :    A   \n\r\n\r"
                "              Zeit           :    0:35:12,4\n\r"
                "              Gesamtplatz    :    21  \n\r"
                "\n\r\f");
  EXPECT_TRUE(t.backend.everShown(32, 12, "Drucke Karteikarte!"));
  EXPECT_TRUE(t.messages().empty());
  EXPECT_TRUE(t.questions().empty());
}

TEST(IndexCard, AnUnplacedEntrantWithoutTimeAndTeam) {
  TestProgram t;
  test::prepareListEvent(t);
  ParticipantRecord& r = fullRecord(t);
  // A zero place removes the Gesamtplatz line, a zero class place the "Pl.:" part, a zero team
  // number the Mannschaft line, and an empty time the Zeit line.
  r.PLATZ = 0;
  r.KLPLATZ = 0;
  r.MA = 0;
  clearText(r.ZEIT);
  PrintIndexCard(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  const std::string card = marked(t.fake.printer.jobs[0]);
  // The blank line after Kriterium stays although the group below it is gone, so two blank lines
  // stand before the form feed.
  EXPECT_TRUE(card.ends_with("              Altersklasse   :    AK-M 35 \n\r\n\r"
                             "              Verein         :    LG Nord             \n\r"
                             "              Kriterium      :    A   \n\r\n\r"
                             "\n\r\f"))
      << card;
  EXPECT_EQ(card.find("Pl.:"), std::string::npos);
}

TEST(IndexCard, PrinterNotReadyShowsMessage38AndPrintsNothing) {
  TestProgram t;
  test::prepareListEvent(t);
  fullRecord(t);
  t.fake.printer.statusByte = 0xD0;
  // Enter closes the message box, without which the script would run out while it is open.
  t.backend.key(key::Enter);
  PrintIndexCard(t.program());
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
  EXPECT_TRUE(t.fake.printer.all().empty());
  // The message window must be gone as well, not just the card withheld.
  EXPECT_EQ(t.console.windowDepth(), 0);
}

TEST(IndexCard, AltKAndAClickOnTheLeftHalfOfTheStatusLine) {
  for (const bool byClick : {false, true}) {
    TestProgram t;
    t.startUp();
    test::prepareListEvent(t);
    t.addRecord(1, "Anderer");
    fullRecord(t);
    t->store.current = 2;
    // The records were put into the store directly after startUp, so the menu states are brought
    // up to date before the loop reads a key or click.
    RefreshMenuStates(t.program());
    if (byClick) {
      // Column 10 lies in the left half of the status line, row 24.
      t.backend.click(10, 24);
    } else {
      t.backend.key(key::alt('K'));
    }
    RunCommandLoop(t.program());
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u) << byClick;
    // Maier is record 2, so both ways must print the current record rather than the first.
    EXPECT_NE(marked(t.fake.printer.jobs[0]).find("Maier"), std::string::npos) << "the record on screen";
  }
}

// The empty store is tried twice: through Dispatch, and by a direct call, where PrintIndexCard
// itself has to cope with having no record.
TEST(IndexCard, NothingWithoutRecords) {
  TestProgram t;
  Dispatch(t.program(), cmd::IndexCard);
  PrintIndexCard(t.program());
  EXPECT_TRUE(t.fake.printer.all().empty());
}

}  // namespace
}  // namespace zrk
