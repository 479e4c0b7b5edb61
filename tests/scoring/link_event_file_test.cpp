/*
 * Tests that linking appends the records of another event file to the stored event, and what
 * happens with a full store, duplicate start numbers and files that cannot be used. Linking
 * prepares the program and its store, and link() writes the second event to disk before calling
 * LinkEventFile, so the real reading path is used. Keys that close messages must be queued before
 * the call. Results are read from the store, the list of messages and the jobs of the fake
 * printer.
 */
#include "scoring/link_event_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/age_classes.h"
#include "core/file_bytes.h"
#include "printing/print_fixture.h"
#include "scoring/event_files.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::eventOf;
using test::Runner;
using test::TestProgram;

// A program whose store holds the runners, with the list commands in its
// printer profile.
struct Linking {
  TestProgram t;

  explicit Linking(std::initializer_list<Runner> stored) {
    test::setListCommands(t.program().printing.profile);
    EventStore& store = t.program().store;
    const auto event = eventOf(stored);
    // Records are copied singly into the program's own store, so the rest of that store stays as
    // the program set it up. Only the name and the class prefix, which the report prints, are set
    // in its header.
    for (int k = 1; k <= event->count; ++k) store.record(k) = event->record(k);
    store.count = event->count;
    store.current = 1;
    setText(store.header.DATEI, "95LAUF");
    setText(store.header.AKVORSATZ, "AK ");
  }
  EventStore& store() { return t.program().store; }
  bool link(const EventStore& other, std::string_view file = "ZWEI.ZRK") {
    test::writeEvent(t.dir, file, other);
    // LinkEventFile takes the name without its extension: "ZWEI.ZRK" is written and "ZWEI" is
    // linked.
    return LinkEventFile(t.program(), "", std::string(file.substr(0, file.find('.'))));
  }
};

// A line of the report in CP437; the texts given in UTF-8.
std::string line(int startNumber, std::string_view name, std::string_view club, int year, std::string_view cls) {
  char buffer[200];
  // The columns add up to 80 characters before the line end. The widths count bytes, so the texts
  // are converted to CP437 first; in UTF-8 "ü" would take two bytes and pull the following columns
  // to the left.
  std::snprintf(buffer, sizeof buffer, "%5d   %-29s %-21s %4d   AK %-6s%-4s\n\r", startNumber,
                cp437::fromUtf8(name).c_str(), cp437::fromUtf8(club).c_str(), year, cp437::fromUtf8(cls).c_str(),
                "");
  return buffer;
}

TEST(LinkEventFile, AppendsTheRecordsWithTheirAgeClassDerivedAfresh) {
  Linking l({{101, "Adler"}, {102, "Bär"}});
  const auto other = eventOf({{201, "Chr", "Eva", 0, 0, "", 0, 1950, "W"}, {202, "Dachs", "Ole", 0, 0, "", 0, 1980, "M"}});
  const EventHeader header = l.store().header;
  ASSERT_TRUE(l.link(*other));
  EXPECT_EQ(l.store().count, 4);
  EXPECT_EQ(l.store().current, 4);
  EXPECT_EQ(l.store().placed, 0);
  for (int k = 3; k <= 4; ++k) {
    // Records 3 and 4 come from records 1 and 2 of the file. The expected class is derived with
    // the program's own year, class table and settings, not taken from the file, where both
    // runners carry the same class.
    ParticipantRecord expected = other->record(k - 2);
    DeriveAgeClass(expected, l.t->currentYear, l.t->ageClasses, l.t->settings);
    // Compares the whole record, so everything besides the age class must arrive unchanged.
    EXPECT_EQ(l.store().record(k), expected) << k;
    // Makes sure that a class was really found; two underived records would be equal as well.
    EXPECT_NE(l.store().record(k).KL_IDX, 0);
  }
  EXPECT_EQ(text(l.store().header.TITEL), text(header.TITEL));
  EXPECT_EQ(text(l.store().header.DATEI), "95LAUF");
  EXPECT_TRUE(l.t.messages().empty());
  EXPECT_TRUE(l.t.fake.printer.all().empty());
}

TEST(LinkEventFile, ThirtyRecordsIntoEightHundredEightyAppendTwentyAfterMessage34) {
  Linking l({});
  // Start numbers 1 to 880 here and from 1001 in the file never meet, which keeps the duplicate
  // report out of this test.
  for (int k = 1; k <= 880; ++k) l.store().record(k) = test::recordOf({k, "Alt"});
  l.store().count = 880;
  auto other = std::make_unique<EventStore>();
  for (int k = 1; k <= 30; ++k) other->record(k) = test::recordOf({1000 + k, "Neu"});
  other->count = 30;
  l.t.backend.key(key::Enter);  // closes message 34
  // Linking still succeeds when only part fits: 880 and 20 make 900, the last record taken is
  // 1020, and 1021 to 1030 are left out.
  ASSERT_TRUE(l.link(*other));
  EXPECT_EQ(l.t.messages(), std::vector<int>{34});
  EXPECT_EQ(l.store().count, 900);
  EXPECT_EQ(l.store().record(881).STNR, 1001);
  EXPECT_EQ(l.store().record(900).STNR, 1020);
}

TEST(LinkEventFile, ReportsNewStartNumbersThatStoredRecordsHold) {
  struct Case {
    std::string_view name;
    std::vector<int> stored;
    std::vector<int> linked;
    std::vector<std::pair<int, int>> pairs;  // (stored record, linked record)
  };
  // Linked records are numbered after the stored ones. With 17 and 6 stored, the file's 17, 8 and
  // 17 become records 3, 4 and 5, which gives the pairs 1-3 and 1-5. Of two stored 17s only the
  // first is paired, and equal numbers within the file alone are not reported.
  const Case cases[] = {
      {"two 17s in the file, none stored", {5, 6}, {17, 17}, {}},
      {"one 17 stored, two in the file", {17, 6}, {17, 8, 17}, {{1, 3}, {1, 5}}},
      {"two 17s stored, one in the file", {4, 17, 17}, {17}, {{2, 4}}},
      {"start number 0 is never a duplicate", {0, 9}, {0, 9}, {{2, 4}}},
  };
  for (const Case& c : cases) {
    Linking l({});
    // Stored and linked runners get different names, so that each report line shows which side it
    // comes from.
    for (const int n : c.stored) l.store().record(++l.store().count) = test::recordOf({n, "Müller"});
    auto other = std::make_unique<EventStore>();
    for (const int n : c.linked) other->record(++other->count) = test::recordOf({n, "Neu", "Ole"});
    if (!c.pairs.empty()) l.t.backend.key(key::Enter);  // closes message 50
    ASSERT_TRUE(l.link(*other)) << c.name;
    EXPECT_EQ(l.t.messages(), c.pairs.empty() ? std::vector<int>{} : std::vector<int>{50}) << c.name;
    if (c.pairs.empty()) {
      EXPECT_TRUE(l.t.fake.printer.all().empty()) << c.name;
      continue;
    }
    // marked() makes the printer's control bytes readable, such as <1B 45>, so they can stand in
    // the expected text.
    std::string expected =
        cp437::fromUtf8("<1B 45>\n\r  Folgende Startnummern sind durch «VERKNÜPFUNG» doppelt vorhanden!\n\r<1B 46>\n\r\n\r");
    for (const auto& [j, i] : c.pairs) {
      // Read after linking, because the linked record has by then got its newly derived class, and
      // that is what the report prints.
      const ParticipantRecord& a = l.store().record(j);
      const ParticipantRecord& b = l.store().record(i);
      expected += line(a.STNR, "Müller, Anna", "LG Nord", 1970, cp437::toUtf8(text(a.KLASSE)));
      expected += line(b.STNR, "Neu, Ole", "LG Nord", 1970, cp437::toUtf8(text(b.KLASSE)));
    }
    expected += "\f";
    // Heading, pairs and form feed must arrive as one job.
    ASSERT_EQ(l.t.fake.printer.jobs.size(), 1u) << c.name;
    EXPECT_EQ(test::marked(l.t.fake.printer.jobs[0]), expected) << c.name;
  }
}

TEST(LinkEventFile, DuplicatesGoToThePrinterEvenWhenItIsNotReadyButWithoutHeadOrFormFeed) {
  Linking l({{17, "Müller"}});
  l.t.fake.printer.statusByte = 0x10;
  l.t.backend.key(key::Enter);
  ASSERT_TRUE(l.link(*eventOf({{17, "Neu", "Ole"}})));
  ASSERT_EQ(l.t.fake.printer.jobs.size(), 1u);
  const std::string job = test::marked(l.t.fake.printer.jobs[0]);
  // The heading and the form feed are missing, but the lines of the pair are still printed.
  EXPECT_EQ(job.find("Folgende"), std::string::npos);
  EXPECT_EQ(job.find('\f'), std::string::npos);
  EXPECT_NE(job.find("Neu, Ole"), std::string::npos);
  EXPECT_TRUE(l.t.fake.printer.pending().empty());  // nothing waits for the next print
}

TEST(LinkEventFile, FilesThatMayNotBeLinkedChangeNothing) {
  struct Case {
    std::string_view name;
    std::string bytes;  // empty: no file
    int message;
  };
  // A single runner with a place is enough: eventOf then sets placed to 1, and such a file is
  // refused with message 35.
  auto placed = eventOf({{5, "Platz", "Eva", 31, 1, "0:30:00"}});
  std::string wrongVersion = test::imageOf(*eventOf({{5, "X"}}));
  // The first byte of the file holds the version.
  wrongVersion[0] = 2;
  // Part of a file would add some of its runners and lose the others unseen.
  const std::string threeRunners = test::imageOf(*eventOf({{201, "B"}, {202, "C"}, {203, "D"}}));
  std::string negativeCount = threeRunners;
  negativeCount[91] = '\xFF';  // count -1 in front of three records
  negativeCount[92] = '\xFF';
  // The file cut short ends 100 bytes into its second record while its header still promises
  // three. It gets the same message as a wrong version.
  const Case cases[] = {
      {"missing", "", 23},
      {"wrong version", wrongVersion, 46},
      {"placed already", test::imageOf(*placed), 35},
      {"cut short after a record", threeRunners.substr(0, kEventHeaderSize + kRecordSize + 100), 46},
      {"negative count", negativeCount, 46},
  };
  for (const Case& c : cases) {
    Linking l({{101, "Adler"}});
    if (!c.bytes.empty()) l.t.dir.writeFile("ZWEI.ZRK", c.bytes);
    const ParticipantRecord first = l.store().record(1);
    // Record 2 lies beyond the count of 1, like a leftover in memory. A refused file must not make
    // it part of the event.
    l.store().record(2) = test::recordOf({999, "Alt im Speicher"});
    l.t.backend.key(key::Enter);
    EXPECT_FALSE(LinkEventFile(l.t.program(), "", "ZWEI")) << c.name;
    EXPECT_EQ(l.t.messages(), std::vector<int>{c.message}) << c.name;
    EXPECT_EQ(l.store().count, 1) << c.name;
    EXPECT_EQ(l.store().record(1), first) << c.name;
  }
}

TEST(LinkEventFile, AReadErrorAppendsNothing) {
  Linking l({{101, "Adler"}});
  const auto other = eventOf({{201, "B"}, {202, "C"}, {203, "D"}});
  test::writeEvent(l.t.dir, "ZWEI.ZRK", *other);
  // The error strikes seven bytes into the third record, when two complete ones have already been
  // read. The count of 1 below shows that not even those two are kept.
  l.t.fake.files.inject({platform::FileStep::Read, EIO, kEventHeaderSize + 2 * kRecordSize + 7});
  l.t.backend.key(key::Enter);  // closes message 11
  EXPECT_FALSE(LinkEventFile(l.t.program(), "", "ZWEI"));
  EXPECT_EQ(l.t.messages(), std::vector<int>{11});
  EXPECT_EQ(l.store().count, 1);
}

TEST(LinkCommand, ChoosesTheFileInTheWorkingDirectoryAndKeepsNameAndDirectory) {
  Linking l({{101, "Adler"}});
  std::filesystem::create_directories(l.t.dir.path() / "RENNEN");
  l.store().workingDirectory = "RENNEN\\";
  test::writeEvent(l.t.dir, "RENNEN/ANDERS.ZRK", *eventOf({{201, "Bär"}}));
  l.t.backend.key(key::Enter).key(key::Enter);  // the directory as it stands, then the first file
  std::string title;
  // The title has to be caught while the dialog is open, since it is gone once the command
  // returns. Two keys remaining means that none has been read yet, so the first dialog is on the
  // screen.
  l.t.backend.beforeRead = [&](std::size_t remaining) {
    if (remaining == 2) title = l.t.row(4);
  };
  LinkCommand(l.t.program());
  EXPECT_TRUE(l.t.scriptUsedExactly());
  EXPECT_NE(title.find("  »Verknüpfung«"), std::string::npos) << title;
  EXPECT_EQ(l.store().count, 2);
  EXPECT_EQ(l.store().record(2).STNR, 201);
  // The backslash at the end is still there: the directory is kept exactly as it was written, not
  // in a tidied form.
  EXPECT_EQ(l.store().workingDirectory, "RENNEN\\");
  EXPECT_EQ(text(l.store().header.DATEI), "95LAUF");
  EXPECT_EQ(l.t.text(35, 4, 5), "201  ");  // the last appended record is shown
}

}  // namespace
}  // namespace zrk
