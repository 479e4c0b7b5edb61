// Placing one start number in the running program, and the entry screen
// moved left beside a finish window.
#include "finish/placing.h"

#include <gtest/gtest.h>

#include <string>

#include "app/colour_scheme.h"
#include "app/messages.h"
#include "base/cp437.h"
#include "finish/left_entry_screen.h"
#include "support/test_program.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace zrk {
namespace {

using test::TestProgram;

constexpr ui::Rect kFinishWindow{45, 11, 75, 19};

// Three men of class 17 and a woman of class 47, none placed.
// Four entrants, and times captured for them, so that each placing moves the
// times list's cursor on.
void addField(TestProgram& t) {
  for (int i = 0; i < 6; ++i) appendTime(t->timeList, "1:00");
  t.addRecord(11, "Maier").KL_IDX = 17;
  t.addRecord(12, "Huber").KL_IDX = 17;
  t.addRecord(21, "Schulz").KL_IDX = 47;
  t.addRecord(13, "Wagner").KL_IDX = 17;
  for (int k = 1; k <= 4; ++k) setText(t->store.record(k).KLASSE, k == 3 ? "W30" : "M40");
}

TEST(PlaceStartNumber, PlacesAndShowsTheFinisherBesideTheWindow) {
  TestProgram t;
  addField(t);
  ShowEntryScreenLeft(t.program(), 1);
  EXPECT_EQ(PlaceStartNumber(t.program(), 21, "31:02,5"), 1);

  const ParticipantRecord& r = t->store.record(3);
  EXPECT_EQ(r.PLATZ, 1);
  EXPECT_EQ(r.KLPLATZ, 1);
  EXPECT_EQ(text(r.ZEIT), "31:02,5");
  EXPECT_EQ(t->store.current, 3);
  EXPECT_EQ(t->timeList.timeListCursor, 2);
  EXPECT_TRUE(t.messages().empty());
  // Name, class, class place, time and place at the moved columns.
  EXPECT_EQ(t.text(6, 6, 17), "Name           : ");
  EXPECT_EQ(t.text(23, 6, 7), "Schulz ");
  EXPECT_EQ(t.text(23, 13, 3), "W30");
  EXPECT_EQ(t.text(31, 13, 9), "Platz : 1");
  EXPECT_EQ(t.text(23, 19, 8), "31:02,5 ");
  EXPECT_EQ(t.text(23, 20, 3), "1  ");
  EXPECT_EQ(t.text(72, 24, 3), "3•4");  // the status line names the record shown
}

TEST(PlaceStartNumber, AMissingNumberShowsMessage39AndChangesNothing) {
  TestProgram t;
  addField(t);
  t.backend.key(key::Enter);
  EXPECT_EQ(PlaceStartNumber(t.program(), 99, "30:00"), 0);
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::StartNumberMissing}));
  EXPECT_EQ(t->store.placed, 0);
  EXPECT_EQ(t->timeList.timeListCursor, 1);
  EXPECT_EQ(t->store.current, 1);
}

TEST(PlaceStartNumber, APlacedNumberShowsTheParticipantThenMessage40) {
  TestProgram t({.keepFrames = true});
  addField(t);
  ShowEntryScreenLeft(t.program(), 1);
  ASSERT_EQ(PlaceStartNumber(t.program(), 12, "30:00"), 1);
  t->store.current = 4;
  t.backend.key(key::Enter);
  EXPECT_EQ(PlaceStartNumber(t.program(), 12, "30:05"), 0);

  EXPECT_EQ(t.messages(), (std::vector<int>{msg::AlreadyPlaced}));
  EXPECT_EQ(t->store.placed, 1);
  EXPECT_EQ(t->timeList.timeListCursor, 2);
  EXPECT_EQ(text(t->store.record(2).ZEIT), "30:00");
  EXPECT_EQ(t->store.current, 2);
  // The box stood over the participant already shown.
  const ui::Screen& boxFrame = t.backend.keptFrames.back();
  EXPECT_EQ(boxFrame.text(23, 6, 5), "Huber");
  EXPECT_EQ(boxFrame.text(23, 20, 1), "1");
}

TEST(PlaceStartNumber, ThreeMenAndAWomanGetTheirClassRanksInInputOrder) {
  TestProgram t;
  addField(t);
  for (const int number : {13, 11, 21, 12}) EXPECT_EQ(PlaceStartNumber(t.program(), number, ""), 1);
  const int places[] = {2, 4, 3, 1};
  const int ranks[] = {2, 3, 1, 1};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(t->store.record(k).PLATZ, places[k - 1]) << k;
    EXPECT_EQ(t->store.record(k).KLPLATZ, ranks[k - 1]) << k;
  }
  EXPECT_EQ(t->timeList.timeListCursor, 5);
}

TEST(PlaceStartNumber, NumberZeroPlacesNobody) {
  TestProgram t;
  t.addRecord(0, "ohne Nummer");
  EXPECT_EQ(PlaceStartNumber(t.program(), 0, "30:00"), 0);
  EXPECT_EQ(t->store.record(1).PLATZ, 0);
  EXPECT_TRUE(t.messages().empty());
}

TEST(LeftEntryScreen, MovesLabelsAndValues12ColumnsAndKeepsTheWindowWhole) {
  TestProgram t;
  ParticipantRecord& r = t.addRecord(4711, "Abcdefghijklmnopqrst");
  setText(r.LAND, "DEUTSC");
  setText(r.VEREIN, "Vereinsname mit zwan");
  setText(r.ZEIT, "1:02:03,45");
  r.PLATZ = 321;
  r.KLPLATZ = 1234;
  ShowEntryScreenLeft(t.program(), 1);
  t.console.openWindow(kFinishWindow, ui::FrameStyle::DoubleHorizontal, kDialogColour, kDialogColour);
  t.console.write(48, 14, "Startnr. :"_cp, kDialogColour);
  const ui::Screen withWindow = t.console.screen();

  r.STNR = 815;
  setText(r.NAME, "Neu");
  ShowRecordLeft(t.program(), 1);

  // Right of the moved values (LAND on row 9 ends at 49) nothing changed; the
  // scroll bar in column 79 may.
  for (int row = 0; row < ui::kRows; ++row) {
    for (int col = row == 9 ? 50 : 45; col < ui::kColumns - 1; ++col) {
      EXPECT_EQ(t.console.screen().cell(col, row), withWindow.cell(col, row)) << col << "," << row;
    }
  }
  const ui::Attr labels = dataScheme(1).labels.colour;
  const ui::Attr fields = dataScheme(1).fields.colour;
  EXPECT_EQ(t.text(6, 4, 22), "Startnummer    : 815  ");
  EXPECT_EQ(t.attr(23, 4), fields);
  EXPECT_EQ(t.attr(6, 4), labels);
  EXPECT_EQ(t.text(23, 6, 20), "Neu                 ");
  EXPECT_EQ(t.text(44, 9, 6), "DEUTSC");
  EXPECT_EQ(t.text(31, 13, 12), "Platz : 1234");
  EXPECT_EQ(t.text(23, 19, 10), "1:02:03,45");
  EXPECT_EQ(t.text(23, 20, 3), "321");
  EXPECT_EQ(t.text(1, 6, 5), "     ");
  EXPECT_EQ(t.attr(1, 6), labels);
  EXPECT_EQ(t.text(50, 6, 29), std::string(29, ' '));  // nothing left at the normal columns
  EXPECT_EQ(t.text(0, 1, 1), "┌");                      // the frame stays
}

}  // namespace
}  // namespace zrk
