// What every paged list does around its pages, from the menu command: the
// busy notice while the pages print, and a printer that is not ready.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/command_code.h"
#include "app/messages.h"
#include "list_fixture.h"
#include "app/command_loop.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

struct ListCase {
  const char* name;
  int command;
  std::string_view busyText;
  std::size_t jobs;  // a page each; the report's RESET is a job of its own
};

constexpr ListCase kLists[] = {
    {"result list", cmd::ResultList, "Drucke Ergebnisliste!", 1},
    {"class list", cmd::ClassList, "Drucke Alterskl.-Liste!", 1},
    {"number list", cmd::NumberList, "Drucke Startnr.-Liste!", 1},
    {"alphabetical list", cmd::AlphaList, "Drucke alphabet. Liste!", 1},
    {"report", cmd::Report, "Drucke Bericht!", 2},
};

// An event of which every list prints one page: one finisher, placed first
// overall and in class 1, and a profile with the report's commands.
void prepare(TestProgram& t) {
  test::prepareListEvent(t);
  test::setCommand(t->printing.profile, 4, "BERICHT", {15});
  test::setCommand(t->printing.profile, 5, "RESET", {27, 64});
  ParticipantRecord& r = t.addRecord(1, "Maier", 1);
  r.KL_IDX = 1;
  setText(r.KLASSE, text(t->ageClasses.slots[1].name));
  r.KLPLATZ = 1;
  t->store.classRankCounters[1] = 1;
}

TEST(PagedLists, EachShowsItsBusyNoticeWhileItsPagesPrint) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    TestProgram t({.keepFrames = true});
    prepare(t);
    t.backend.key(key::Enter);
    Dispatch(t.program(), c.command);
    EXPECT_EQ(t.fake.printer.jobs.size(), c.jobs);
    EXPECT_TRUE(t.backend.everShown(32, 12, c.busyText));
    EXPECT_TRUE(t.messages().empty());
    EXPECT_EQ(t.console.windowDepth(), 0);
  }
}

// OK on the start prompt with the printer not ready: message 38, the prompt
// stays (ESC leaves it), no question is asked and nothing is sent.
TEST(PagedLists, ANotReadyPrinterShowsMessage38AndPrintsNothing) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    prepare(t);
    t.fake.printer.statusByte = 0xB0;
    t.backend.keys({key::Enter, key::Enter, key::Esc});
    Dispatch(t.program(), c.command);
    EXPECT_EQ(t.messages(), (std::vector<int>{msg::PrinterNotReady}));
    EXPECT_TRUE(t.questions().empty());
    EXPECT_TRUE(t.fake.printer.all().empty());
    EXPECT_EQ(t.console.windowDepth(), 0);
    EXPECT_TRUE(t.scriptUsedExactly());
  }
}

}  // namespace
}  // namespace zrk
