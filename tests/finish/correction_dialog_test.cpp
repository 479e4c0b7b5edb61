// The correction dialog: its screen, the keys and clicks that choose and
// confirm, the three operations as the operator runs them, with the status
// text, message 54 and question 7.
#include "finish/correction_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/messages.h"
#include "base/cp437.h"
#include "app/command_loop.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::TestProgram;
using Ints = std::vector<int>;

// Places 1, 2, 4, 5 (3 removed by hand), every record with a time that would
// place them the other way round.
void addPlacedField(TestProgram& t) {
  // The highest place is 5 with only four records, and the cases that change nothing expect
  // store.placed to be 5. Renumbering therefore has to bring the count down to 4 as well as close
  // the gap.
  const int places[] = {1, 2, 4, 5};
  const char* times[] = {"40:00", "30:00", "20:00", "10:00"};
  for (int k = 0; k < 4; ++k) {
    ParticipantRecord& r = t.addRecord(k + 1, "Läufer", places[k]);
    // Records 1 and 3 get class 17, records 2 and 4 class 47, so ranks within a class differ from
    // overall places.
    r.KL_IDX = static_cast<std::int16_t>(k % 2 == 0 ? 17 : 47);
    setText(r.ZEIT, times[k]);
  }
}

// Places come in record order: the first number belongs to record 1, whatever its place.
Ints places(TestProgram& t) {
  Ints out;
  for (int k = 1; k <= t->store.count; ++k) out.push_back(t->store.record(k).PLATZ);
  return out;
}

TEST(CorrectionDialog, ShowsThreeChoicesTheFirstChosen) {
  TestProgram t({.keepFrames = true});
  addPlacedField(t);
  t.backend.key(key::Esc);
  CorrectionDialog(t.program());
  // The first kept frame shows the dialog as it opened. After the call the window is closed, so
  // the live screen could no longer be checked.
  const ui::Screen& open = t.backend.keptFrames.front();
  EXPECT_EQ(open.text(17, 5, 2), "\xD5\xCD");
  // Expected texts are CP437 bytes as they stand in the screen cells; \x07 is the mark of the
  // chosen line.
  EXPECT_EQ(open.text(20, 7, 38), "(\x07)  Korrektur von Fehlern in der Pla-");
  EXPECT_EQ(open.text(20, 8, 40), "     zierung durch Disqualifikation etc.");
  EXPECT_EQ(open.text(20, 10, 35), "( )  Korrektur entsprechend Zeiten.");
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // c of "ckgenommen" would become part of \x81.
  EXPECT_EQ(open.text(20, 12, 44), "( )  Gesamte Plazierung wird zur\x81" "ckgenommen\x13");
  EXPECT_EQ(open.text(17, 14, 2), "\xC3\xC4");
  EXPECT_EQ(open.text(42, 15, 22), "<  OK  >   < Abbruch >");
  EXPECT_EQ(open.attr(25, 7), kDialogHotColour);   // K
  // K already chooses the first line, so the second has its hot letter further on: column 25 plus
  // the 23 characters of "Korrektur entsprechend " is 48.
  EXPECT_EQ(open.attr(48, 10), kDialogHotColour);  // Z of "Zeiten"
  EXPECT_EQ(open.attr(25, 12), kDialogHotColour);  // G
  EXPECT_EQ(open.attr(26, 7), kDialogColour);
  EXPECT_EQ(t.console.windowDepth(), 0);
  EXPECT_EQ(places(t), (Ints{1, 2, 4, 5}));
}

// places and placed are the state after the dialog; questions stays empty unless the third choice
// is confirmed.
struct ChoiceCase {
  const char* name;
  std::vector<Input> script;
  Ints places;
  Ints questions;
  int placed;
};

TEST(CorrectionDialog, KeysAndClicksChooseAndConfirm) {
  // The outcome tells which operation ran: renumbering gives 1, 2, 3, 4, placing by times the
  // reverse, taking back zeros, and a cancelled dialog leaves the gap at 3. Taking back needs a
  // second ENTER for its question, and ESC there leaves everything as it was. In row 15 OK covers
  // columns 42 to 49 and Abbruch 53 to 63.
  const ChoiceCase cases[] = {
      {"ENTER renumbers", {K(key::Enter)}, {1, 2, 3, 4}, {}, 4},
      {"OK clicked renumbers", {C(45, 15)}, {1, 2, 3, 4}, {}, 4},
      {"Alt_Z places by times", {K(key::alt('Z')), K(key::Enter)}, {4, 3, 2, 1}, {}, 4},
      {"a click on the second mark, then OK", {C(21, 10), C(42, 15)}, {4, 3, 2, 1}, {}, 4},
      {"TAB moves to the next choice", {K(key::Tab), K(key::Enter)}, {4, 3, 2, 1}, {}, 4},
      {"TAB from the third wraps to the first", {K(key::Tab), K(key::Tab), K(key::Tab), K(key::Enter)},
       {1, 2, 3, 4}, {}, 4},
      {"Alt_K after Alt_G", {K(key::alt('G')), K(key::alt('K')), K(key::Enter)}, {1, 2, 3, 4}, {}, 4},
      {"Alt_G asks question 7; OK takes all back", {K(key::alt('G')), K(key::Enter), K(key::Enter)},
       {0, 0, 0, 0}, {ask::UndoAllPlacing}, 0},
      {"a click on the third mark; Abbruch to question 7", {C(22, 12), K(key::Enter), K(key::Esc)},
       {1, 2, 4, 5}, {ask::UndoAllPlacing}, 5},
      {"ESC", {K(key::alt('Z')), K(key::Esc)}, {1, 2, 4, 5}, {}, 5},
      {"Strg_C", {K(key::CtrlC)}, {1, 2, 4, 5}, {}, 5},
      {"Abbruch clicked", {K(key::alt('Z')), C(60, 15)}, {1, 2, 4, 5}, {}, 5},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    addPlacedField(t);
    test::play(t.backend, c.script);
    CorrectionDialog(t.program());
    // Nothing may be left over: a dialog that closed too early would leave keys behind even where
    // the places happen to agree.
    EXPECT_TRUE(t.backend.exhausted());
    EXPECT_EQ(places(t), c.places);
    EXPECT_EQ(t.questions(), c.questions);
    EXPECT_EQ(t->store.placed, c.placed);
    EXPECT_EQ(t.console.windowDepth(), 0);
  }
}

TEST(CorrectionDialog, RenumberingRecountsTheClassRanksAndShowsTheLastRecord) {
  // Frames are kept because the status text is looked for among what was shown during the run, not
  // on the final screen.
  TestProgram t({.keepFrames = true});
  addPlacedField(t);
  t.backend.key(key::Enter);
  CorrectionDialog(t.program());
  EXPECT_TRUE(t.backend.everShown(1, 24, "Gesamtplazierungen und Altersklassenr\x84nge werden korrigiert! ..."));
  // Ranks count within each class in the order of the places: records 1 and 3 are first and second
  // of class 17, records 2 and 4 of class 47.
  const int ranks[] = {1, 1, 2, 2};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(t->store.record(k).KLPLATZ, ranks[k - 1]) << k;
  EXPECT_EQ(t->store.current, 4);
  EXPECT_EQ(t.text(35, 20, 3), "4  ");
}

TEST(CorrectionDialog, PlacingByTimesShowsMessage54ForEachOverLongTime) {
  TestProgram t({.keepFrames = true});
  addPlacedField(t);
  // Records 1 and 3 are over the limit in two different forms, one with colons and one of bare
  // digits; each brings its own message.
  setText(t->store.record(1).ZEIT, "999999:0:0");
  setText(t->store.record(3).ZEIT, "99999999");
  // Text that is no time takes the record out of the placing: record 2 ends with place 0 and
  // without a message.
  setText(t->store.record(2).ZEIT, "NEUE ZEIT");
  t.backend.key(key::alt('Z')).key(key::Enter).key(key::Enter).key(key::Enter);  // two boxes closed
  CorrectionDialog(t.program());
  EXPECT_EQ(t.messages(), (Ints{msg::TimeLimit, msg::TimeLimit}));
  EXPECT_TRUE(t.backend.everShown(1, 24, "Plazierung entsprechend Sekunden wird durchgef\x81hrt! ..."));
  // Both over-long times count as 61 seconds, the later of them first.
  EXPECT_EQ(places(t), (Ints{2, 0, 1, 3}));
  // Only three of the four are placed; record 4 with 10:00, 600 seconds, comes after the two
  // counted as 61.
  EXPECT_EQ(t->store.placed, 3);
  // The limit applies to the ordering alone; the text the operator entered stays in the record.
  EXPECT_EQ(text(t->store.record(1).ZEIT), "999999:0:0");
}

TEST(CorrectionDialog, TakingAllBackThenPlacingByTimesPlacesNobody) {
  TestProgram t({.keepFrames = true});
  t.startUp();
  addPlacedField(t);
  // Set away from 1 so that the return to the first record, checked below, is visible.
  t->store.current = 3;
  // The first ENTER confirms the choice, the second answers question 7 with yes.
  t.backend.key(key::alt('G')).key(key::Enter).key(key::Enter);
  // Run through Dispatch rather than directly, since the menu states checked below belong to the
  // command and not to the dialog.
  Dispatch(t.program(), cmd::Correction);
  EXPECT_TRUE(
      t.backend.everShown(1, 24, "Gesamtplazierungen, Altersklassenr\x84nge und Zeiten werden gel\x94scht! ..."));
  EXPECT_EQ(t->store.current, 1);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(isEmpty(t->store.record(k).ZEIT)) << k;
  EXPECT_FALSE(t->menu.enabled(cmd::Correction));
  EXPECT_FALSE(t->menu.enabled(cmd::ResultList));

  // Nothing placed: the command does not run at all.
  t.backend.key(key::Esc);
  Dispatch(t.program(), cmd::Correction);
  // The ESC still waiting proves that no dialog opened to read it.
  EXPECT_FALSE(t.backend.exhausted());
  // A count set by hand lets the command run although no record has a place. The dialog then takes
  // the waiting ESC.
  t->store.placed = 1;
  Dispatch(t.program(), cmd::Correction);  // ESC leaves the dialog
  // TAB chooses placing by times. Had the ESC above not been used, it would be read first, the
  // dialog would close and the count would remain 1 instead of the expected 0.
  t.backend.key(key::Tab).key(key::Enter);
  Dispatch(t.program(), cmd::Correction);
  EXPECT_EQ(places(t), (Ints{0, 0, 0, 0}));
  EXPECT_EQ(t->store.placed, 0);
  EXPECT_FALSE(t->menu.enabled(cmd::Correction));
}

}  // namespace
}  // namespace zrk
