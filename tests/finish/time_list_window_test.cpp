// The times list window: its screen over the shifted entry screen, capture
// at ENTER, separators, the printed lines, closing only once the list is
// written, the emergency exit, and the mouse zones.
#include "finish/time_list_window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/command_code.h"
#include "support/fake_host.h"
#include "support/input_script.h"
#include "time_list_fixture.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::K;
using test::play;
using test::T;
using test::TimeListRun;
using Tone = ui::HeadlessBackend::Tone;

constexpr Tone kCaptureTone{650, 80};
constexpr Tone kRefusalTone{150, 75};  // also the message box's

std::vector<std::string> jobTexts(const platform::MemoryPrinter& printer) {
  std::vector<std::string> out;
  for (const auto& job : printer.jobs) out.emplace_back(job.bytes.begin(), job.bytes.end());
  return out;
}

TEST(TimeListWindow, OpensOverTheEntryScreenMovedLeftAndRestoresItOnClosing) {
  TimeListRun r;
  r.t.addRecord(101, "Müller");
  play(r.t.backend, {K(key::Esc)});
  TimeListWindow(r.t.program());

  // Labels and values 12 columns further left, the window on the right.
  EXPECT_EQ(r.textBefore(1, 6, 4, 16), "Startnummer    :");
  EXPECT_EQ(r.textBefore(1, 23, 4, 5), "101  ");
  EXPECT_EQ(r.textBefore(1, 23, 6, 6), "Müller");
  EXPECT_EQ(r.textBefore(1, 52, 4, 24), "╒══════════════════════╕");
  EXPECT_EQ(r.textBefore(1, 59, 5, 14), "┌──────────┬─┐");
  EXPECT_EQ(r.textBefore(1, 59, 10, 14), "│          │ │");
  EXPECT_EQ(r.textBefore(1, 59, 16, 14), "└──────────┴─┘");
  EXPECT_EQ(r.textBefore(1, 75, 5, 1), "↑");
  EXPECT_EQ(r.textBefore(1, 75, 6, 1), "▒");
  EXPECT_EQ(r.textBefore(1, 75, 15, 1), "▒");
  EXPECT_EQ(r.textBefore(1, 75, 16, 1), "↓");
  EXPECT_EQ(r.textBefore(1, 52, 18, 24), "├──────────────────────┤");
  EXPECT_EQ(r.textBefore(1, 61, 19, 11), "< Abbruch >");
  EXPECT_EQ(r.textBefore(1, 60, 15, 12), "»»»ZEIT«««│◄");

  EXPECT_EQ(r.t.console.windowDepth(), 0);
  EXPECT_EQ(r.t.text(18, 4, 16), "Startnummer    :");
  EXPECT_EQ(r.t.text(35, 6, 6), "Müller");
  EXPECT_EQ(r.t.text(52, 9, 10), "          ");  // nothing of the window left
  // An empty list is not written.
  EXPECT_FALSE(r.t.dir.readFile("ZRK.LST"));
}

// Each key read comes a tenth later (the fixture), so the n-th input arrives
// at 0:00:00,n0.
TEST(TimeListWindow, CapturesTimesAndSeparatorsPrintsEachLineAndWritesTheListOnClosing) {
  TimeListRun r;
  play(r.t.backend, {K(key::Enter), K(key::Enter), K(key::Enter), K(key::alt('T')), K(key::Enter), K(key::Enter),
                     K(key::Esc)});
  TimeListWindow(r.t.program());

  const std::vector<std::string> expected = {"00:00,10", "00:00,20", "00:00,30", "-TRENNER-", "00:00,50",
                                             "00:00,60"};
  EXPECT_EQ(r.entries(), expected);
  EXPECT_EQ(r.t.backend.tones(), std::vector<Tone>(5, kCaptureTone));
  EXPECT_EQ(jobTexts(r.t.fake.printer),
            (std::vector<std::string>{
                "                1. __________  00:00,10\n\r\n\r", "                2. __________  00:00,20\n\r\n\r",
                "                3. __________  00:00,30\n\r\n\r", "                4. ZEITEN-TRENNER\n\r\n\r",
                "                5. __________  00:00,50\n\r\n\r", "                6. __________  00:00,60\n\r\n\r"}));
  // Each a line job of its own, so that a page printer gets them gathered;
  // what is gathered goes when the window closes.
  for (const platform::PrintJob& job : r.t.fake.printer.jobs) EXPECT_TRUE(job.line);
  EXPECT_EQ(r.t.fake.printer.gatheredLinesSent, 1);
  const TimeList written = r.listFile();
  EXPECT_EQ(written.timeListCount, 6);
  EXPECT_EQ(written.timeListCursor, 1);
  EXPECT_EQ(timeListEntryText(written, 6), "00:00,60");

  // Before ESC: the newest entry at the bottom with its number and the mark.
  EXPECT_EQ(r.textBefore(1, 54, 15, 18), "6.   │00:00,60  │◄");
  EXPECT_EQ(r.textBefore(1, 54, 14, 18), "     │00:00,50  │ ");
  EXPECT_EQ(r.textBefore(1, 60, 13, 10), "-TRENNER- ");
  EXPECT_EQ(r.textBefore(1, 60, 10, 10), "00:00,10  ");
  EXPECT_EQ(r.textBefore(1, 60, 9, 10), "          ");
  // After the first ENTER the list shows it, the empty mark gone.
  EXPECT_EQ(r.textBefore(6, 54, 15, 18), "1.   │00:00,10  │◄");
}

// The captures go by what was last seen of the printer: the window asks for
// a fresh look once as it opens and never waits for one on the key path.
TEST(TimeListWindow, CapturesGoByTheLastSeenPrinterAndTheWindowAsksForAFreshLookAsItOpens) {
  TimeListRun r;
  play(r.t.backend, {K(key::Enter), K(key::Enter), K(key::Esc)});
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.t.fake.printer.looksAsked, 1);
  EXPECT_EQ(r.t.fake.printer.freshLooks, 0);
  EXPECT_EQ(r.t.fake.printer.jobs.size(), 2u);
}

// The gathered lines could not be sent when the window closed (the spooler
// is gone): message 38 then, and the window still closes with the list
// written.
TEST(TimeListWindow, TimesThatCouldNotBePrintedAreToldWhenTheWindowCloses) {
  TimeListRun r;
  play(r.t.backend, {K(key::Enter), K(key::Esc), K(key::Enter)});
  r.at(2, [&] { r.t.fake.printer.failEnd = true; });
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.t.messages(), std::vector<int>{msg::PrinterNotReady});
  EXPECT_EQ(r.listFile().timeListCount, 1);
  EXPECT_EQ(r.t.console.windowDepth(), 0);
}

TEST(TimeListWindow, ShowsTheLastTenEntriesOfALoadedList) {
  TimeListRun r;
  std::vector<std::string> values;
  for (int k = 1; k <= 12; ++k) values.push_back("T" + std::to_string(k));
  r.writeListFile(values, 4);
  play(r.t.backend, {K(key::Esc)});
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.textBefore(1, 54, 15, 18), "12.  │T12       │◄");
  EXPECT_EQ(r.textBefore(1, 54, 6, 18), "     │T3        │ ");
  // The cursor read from the file is written back.
  EXPECT_EQ(r.listFile().timeListCursor, 4);
}

TEST(TimeListWindow, WithoutBeepNoToneAndWithoutAReadyPrinterNoLine) {
  TimeListRun r;
  r.t->settings.beepOn = false;
  r.t.fake.printer.statusByte = 0xD0;  // ready plus acknowledge: not ready
  play(r.t.backend, {K(key::Enter), K(key::alt('T')), K(key::Esc)});
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.entries(), (std::vector<std::string>{"00:00,10", "-TRENNER-"}));
  EXPECT_TRUE(r.t.backend.tones().empty());
  EXPECT_TRUE(r.t.fake.printer.all().empty());
}

// The printer ran out of paper while taking the line: its message follows the
// capture, and the time is kept.
TEST(TimeListWindow, ADeviceErrorOfThePrintedLineIsShown) {
  TimeListRun r;
  play(r.t.backend, {K(key::Enter), K(key::Enter), K(key::Esc)});
  r.at(3, [&] { r.t.fake.errors.record(msg::PrinterOutOfPaper); });
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.t.messages(), std::vector<int>{msg::PrinterOutOfPaper});
  EXPECT_EQ(r.entries(), std::vector<std::string>{"00:00,10"});
  EXPECT_EQ(r.listFile().timeListCount, 1);
}

TEST(TimeListWindow, AFullListTakesNoMoreTimesNorSeparators) {
  TimeListRun r;
  r.writeListFile(std::vector<std::string>(kTimeListCapacity, "00:01,00"));
  play(r.t.backend, {K(key::Enter), K(key::Enter), K(key::alt('T')), K(key::Enter), K(key::Esc)});
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.t.messages(), (std::vector<int>{msg::TimeListFull, msg::TimeListFull}));
  EXPECT_EQ(r.t->timeList.timeListCount, kTimeListCapacity);
  EXPECT_EQ(r.t.backend.tones(), (std::vector<Tone>{kRefusalTone, kRefusalTone}));  // the boxes' beeps only
  EXPECT_TRUE(r.t.fake.printer.all().empty());
  EXPECT_EQ(r.listFile().timeListCount, kTimeListCapacity);
}

// A disk too full for the list: ESC keeps the window open so that no time is
// lost; the list is written once there is room.
TEST(TimeListWindow, EscStaysOpenWhileTheListCannotBeWritten) {
  TimeListRun r;
  r.t.fake.disk.available = 20;  // one entry needs 21
  play(r.t.backend, {K(key::Enter), K(key::Esc), K(key::Enter), K(key::Enter), K(key::Esc)});
  r.at(2, [&] { r.t.fake.disk.available = 1000; });
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.t.messages(), std::vector<int>{msg::NoSpace});
  // Still open after the message: the next ENTER captured a second time.
  EXPECT_EQ(r.entries(), (std::vector<std::string>{"00:00,10", "00:00,40"}));
  EXPECT_EQ(r.listFile().timeListCount, 2);
  EXPECT_EQ(r.t.console.windowDepth(), 0);
}

TEST(TimeListWindow, AltSWritesTheListAndStaysOpen) {
  TimeListRun r;
  play(r.t.backend, {K(key::alt('S')), K(key::Enter), K(key::alt('S')), K(key::Enter), K(key::CtrlC), K(key::Enter)});
  TimeListWindow(r.t.program());
  // The empty list was not written; the second Alt_S wrote one entry, and
  // the emergency exit did not write the second.
  EXPECT_EQ(r.listFile().timeListCount, 1);
  EXPECT_EQ(r.entries().size(), 2u);
  EXPECT_EQ(r.t.questions(), std::vector<int>{ask::EmergencyExit});
}

TEST(TimeListWindow, StrgCAsksAndStaysOpenOnAbbruch) {
  TimeListRun r;
  play(r.t.backend, {K(key::Enter), K(key::CtrlC), K(key::Esc), K(key::Enter), K(key::CtrlC), K(key::Enter)});
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.t.questions(), (std::vector<int>{ask::EmergencyExit, ask::EmergencyExit}));
  EXPECT_EQ(r.entries().size(), 2u);
  EXPECT_FALSE(r.t.dir.readFile("ZRK.LST"));
}

TEST(TimeListWindow, AnEmptyListCannotBeAssignedNorPrinted) {
  TimeListRun r;
  play(r.t.backend, {K(key::alt('Z')), K(key::Enter), K(key::alt('D')), C(65, 10), K(key::Enter), K(key::Esc)});
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.t.messages(), (std::vector<int>{msg::NothingToPlaceByTimes, msg::NothingToPlaceByTimes}));
  EXPECT_EQ(r.t.backend.tones(), (std::vector<Tone>{kRefusalTone, kRefusalTone, kRefusalTone}));
  EXPECT_EQ(r.t.console.windowDepth(), 0);
}

// A click into a list that holds times opens the assignment from the cursor
// read from the file; ESC there returns to the capture view.
TEST(TimeListWindow, AClickIntoTheListAssignsStartNumbers) {
  TimeListRun r;
  r.t.addRecord(101, "Müller");
  r.writeListFile({"00:01,00", "00:02,00"}, 2);
  play(r.t.backend, {C(65, 10), T("101"), K(key::Enter), K(key::Esc), K(key::Esc)});
  TimeListWindow(r.t.program());
  EXPECT_EQ(r.textBefore(6, 54, 17, 19), "Stnr.:      [     ]");
  EXPECT_EQ(r.textBefore(6, 54, 6, 18), "2.   │00:02,00  │◄");
  EXPECT_EQ(text(r.t->store.record(1).ZEIT), "00:02,00");
  EXPECT_EQ(r.textBefore(1, 54, 17, 19), std::string(19, ' '));
  EXPECT_EQ(r.listFile().timeListCursor, 3);
}

TEST(TimeListWindow, MouseZones) {
  TimeListRun r;
  bool savedByTheTopRow = false;
  play(r.t.backend, {K(key::Enter),
                     C(10, 0),     // the top row: Alt_S
                     C(70, 24),    // right half of row 24: TAB
                     C(10, 24),    // left half of row 24: Alt_D ...
                     K(key::Esc),  // ... its dialog left
                     C(62, 19)});  // "< Abbruch >"
  r.at(6, [&] { savedByTheTopRow = r.listFile().timeListCount == 1; });
  TimeListWindow(r.t.program());
  EXPECT_TRUE(savedByTheTopRow);
  // The clock as the release of the click on row 24 came, 0.5 s in.
  EXPECT_EQ(r.textBefore(5, 58, 24, 10), "[00:00,50]");
  EXPECT_EQ(r.textBefore(3, 24, 10, 18), "Drucke Zeitenliste");
  EXPECT_EQ(r.t.console.windowDepth(), 0);
  EXPECT_EQ(r.listFile().timeListCount, 1);
}

TEST(TimeListWindow, OpensFromF3AndAltZ) {
  for (const int k : {key::F(3), key::alt('Z')}) {
    TimeListRun r;
    play(r.t.backend, {K(k), K(key::Enter), K(key::Esc)});
    r.t.run();
    EXPECT_EQ(r.listFile().timeListCount, 1) << k;
    EXPECT_EQ(r.t.text(18, 4, 16), "Startnummer    :") << k;
  }
}

}  // namespace
}  // namespace zrk
