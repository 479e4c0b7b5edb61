// Printing the merge template: what each placeholder writes, the kinds of
// lines, a run over the places with its criterion and count, the direct
// print and the index card carried on by the template.
#include "merge/merge_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_code.h"
#include "app/menu_states.h"
#include "base/cp437.h"
#include "core/merge_template.h"
#include "printing/list_fixture.h"
#include "printing/printing.h"
#include "app/command_loop.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::marked;
using test::TestProgram;

// The template's content lines (UTF-8), the end marker behind them.
void setLines(MergeTemplate& t, const std::vector<std::string>& lines) {
  ClearMergeTemplate(t);
  int i = 0;
  for (const std::string& line : lines) setText(t.line(++i), cp437::fromUtf8(line));
  t.lineCount = static_cast<std::int16_t>(i + 1);
  t.line(i + 1).fill('\0');
  t.line(i + 1)[0] = kEndMarker;
}

// The place (3) and the number (12) passed to addRecord, like the fields set below, are the values
// the placeholder table expects back. The reference lets a caller change the record afterwards.
ParticipantRecord& runner(TestProgram& t, const char* sex) {
  ParticipantRecord& r = t.addRecord(12, "Maier", 3);
  setText(r.VORNAME, "Hans");
  setText(r.STRASSE, "Hauptstr. 5");
  setText(r.ORT, "Nordheim");
  setText(r.LAND, "D");
  setText(r.GESCHLECHT, sex);
  setText(r.KLASSE, "M 35");
  r.KLPLATZ = 2;
  setText(r.VEREIN, "LG Nord");
  setText(r.KRIT, "A");
  setText(r.ZEIT, "0:35:12,4");
  return r;
}

// One copy for record 1, as one job.
std::string printedCopy(TestProgram& t) {
  MergePrint(t.program(), 1);
  // MergePrint leaves the job open for further copies, so it is ended here before the printer's
  // job list is read.
  EndPrintJob(t.program());
  // With no job the copy reads as empty, so the comparison fails with a message; back() on an
  // empty list would be undefined.
  if (t.fake.printer.jobs.empty()) return "";
  return marked(t.fake.printer.jobs.back());
}

TEST(MergePrint, EachPlaceholderWritesItsValue) {
  struct Case {
    const char* placeholder;
    const char* sex;
    std::string written;
  };
  // The names match in either case (ANREDE, anrede), and so does the sex. PLATZ is the overall
  // place 3, KLPLATZ the class place 2. INFO and UNBEKANNT write nothing and raise no error.
  const Case cases[] = {
      {"ANREDE", "M", "Herrn"},      {"anrede", "m", "Herrn"},     {"ANREDE", "W", "Frau"},
      {"VORNAME", "M", "Hans"},      {"NAME", "M", "Maier"},       {"STRASSE", "M", "Hauptstr. 5"},
      {"ORT", "M", "Nordheim"},      {"LAND", "M", "D"},           {"KLASSE", "M", "M 35"},
      {"KLPLATZ", "M", "2"},         {"VEREIN", "M", "LG Nord"},   {"KRIT", "M", "A"},
      {"ZEIT", "M", "0:35:12,4"},    {"PLATZ", "M", "3"},          {"STNR", "M", "12"},
      {"TITEL", "M", "Volkslauf"},   {"AKVORSATZ", "M", "AK-"},    {"DATEI", "M", "95LAUF"},
      {"DATUM", "M", "17.6.1995"},   {"PLAETZE", "M", "1"},        {"MELDUNGEN", "M", "2"},
      {"FETT", "M", "<1B 45>"},      {"INFO", "M", ""},            {"UNBEKANNT", "M", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placeholder);
    // A new program for each row keeps the records from adding up: MELDUNGEN expects 2, which is
    // the runner and the one added below.
    TestProgram t;
    test::prepareListEvent(t);
    setText(t->store.header.DATEI, "95LAUF");
    runner(t, c.sex);
    t.addRecord(13, "Zweiter");
    // The count of places is set by hand and is what PLAETZE writes; MELDUNGEN counts the records
    // instead, so the two differ here.
    t->store.placed = 1;
    setLines(t->merge.tmpl, {std::string("[«") + c.placeholder + "»]"});
    // The brackets make an empty value visible: INFO gives "[]", and a stray blank around a value
    // would show as well.
    EXPECT_EQ(printedCopy(t), "[" + c.written + "]\n\r");
  }
}

TEST(MergePrint, ThePlaceholderRunsToTheLineEndWithoutItsClosingMark) {
  TestProgram t;
  runner(t, "M");
  // With no closing mark the name is taken up to the end of the line, here NAME, and is still
  // looked up as a field.
  setLines(t->merge.tmpl, {"Hallo «NAME"});
  EXPECT_EQ(printedCopy(t), "Hallo Maier\n\r");
}

TEST(MergePrint, APrinterCommandNamedLikeAFieldWritesBoth) {
  TestProgram t;
  runner(t, "M");
  // The bytes 27 and 78 are shown by marked() as 1B 4E. The field's value comes first and the
  // command's bytes follow it, so neither hides the other.
  test::setCommand(t->printing.profile, 5, "NAME", {27, 78});
  setLines(t->merge.tmpl, {"«NAME»"});
  EXPECT_EQ(printedCopy(t), "Maier<1B 4E>\n\r");
}

TEST(MergePrint, LineKinds) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool pageFeed;
    std::string written;
  };
  // In the control line the word " Text" is dropped and no line end is sent, so the "x" of the
  // next line follows Maier directly. In the third case just "y" is left, because MergePrint makes
  // a copy without the set-up line; MergeRun is what prints that one.
  const Case cases[] = {
      {"text lines and an empty one", {"Urkunde", "", "für «VORNAME» «NAME»"}, false,
       cp437::fromUtf8("Urkunde\n\r\n\rfür Hans Maier\n\r")},
      {"a control line sends its placeholders only, no line end", {"#«FETT»«NAME» Text", "x"}, false,
       "<1B 45>Maierx\n\r"},
      {"set-up and comment lines print nothing per copy", {"$Init «NAME»", "%Notiz «NAME»", "y"}, false, "y\n\r"},
      {"page feed on: a form feed after the copy", {"z"}, true, "z\n\r\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    test::prepareListEvent(t);
    runner(t, "M");
    setLines(t->merge.tmpl, c.lines);
    t->merge.tmpl.pageFeed = c.pageFeed ? 1 : 0;
    EXPECT_EQ(printedCopy(t), c.written);
  }
}

// Places 1..20, criterion empty everywhere but on place 3.
void twentyPlaced(TestProgram& t) {
  // The numbers run from 101 to 120 beside the places 1 to 20, so a printed place cannot be
  // mistaken for a number.
  for (int p = 1; p <= 20; ++p) {
    ParticipantRecord& r = t.addRecord(100 + p, "Läufer", p);
    if (p == 3) setText(r.KRIT, "X");
  }
  t->store.placed = 20;
}

TEST(MergeRun, CountAndCriterionOverThePlaces) {
  TestProgram t;
  test::prepareListEvent(t);
  twentyPlaced(t);
  MergeTemplate& tmpl = t->merge.tmpl;
  // The $ line is printed once, ahead of the first copy, and its NAME writes nothing there: the
  // job begins with "Start " and a line end.
  setLines(tmpl, {"$Start «NAME»", "«PLATZ»"});
  // The count is of copies printed, not of places passed. Place 3 carries "X", which the empty
  // criterion does not match, so ten copies cover the places 1, 2 and 4 to 11.
  tmpl.count = 10;
  tmpl.startPlace = 1;
  MergeRun(t.program());

  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);  // the whole run is one job
  EXPECT_EQ(marked(t.fake.printer.jobs[0]), "Start \n\r1\n\r2\n\r4\n\r5\n\r6\n\r7\n\r8\n\r9\n\r10\n\r11\n\r");
  // The start place moves to the one behind the last copy, 11 + 1, so that a second run would
  // carry on from there.
  EXPECT_EQ(tmpl.startPlace, 12);
  EXPECT_TRUE(t.messages().empty());
}

TEST(MergeRun, ACriterionNobodyCarriesIsMessage45) {
  TestProgram t;
  twentyPlaced(t);
  MergeTemplate& tmpl = t->merge.tmpl;
  setLines(tmpl, {"«PLATZ»"});
  setText(tmpl.criterion, "Q");
  tmpl.count = 5;
  // The key that closes the message has to be queued before the run, which waits for it inside
  // MergeRun.
  t.backend.key(key::Enter);
  MergeRun(t.program());
  EXPECT_EQ(t.messages(), std::vector<int>{msg::NoSuchPrintCriterion});
  EXPECT_TRUE(t.fake.printer.jobs.empty());
  // The search went through all 20 places, so the start place stands behind the last one although
  // nothing was printed.
  EXPECT_EQ(tmpl.startPlace, 21);
}

TEST(MergeRun, TheCriterionMatchesWithoutRegardToCase) {
  TestProgram t;
  twentyPlaced(t);
  MergeTemplate& tmpl = t->merge.tmpl;
  setLines(tmpl, {"«PLATZ»"});
  setText(tmpl.criterion, "x");
  // Three copies are asked for but just place 3 matches. The run ends at the last place with one
  // copy and no message, and the start place becomes 21.
  tmpl.count = 3;
  MergeRun(t.program());
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(marked(t.fake.printer.jobs[0]), "3\n\r");
  EXPECT_EQ(tmpl.startPlace, 21);
}

TEST(MergeRun, RefusalsBeforeAnythingIsPrinted) {
  struct Case {
    const char* name;
    bool present;
    bool ready;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"no template: message 48", false, true, {msg::NoTemplate}},
      {"printer not ready: message 38", true, false, {msg::PrinterNotReady}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    twentyPlaced(t);
    // Without lines the template of a new program counts as not there, which is the first case.
    if (c.present) setLines(t->merge.tmpl, {"«PLATZ»"});
    if (!c.ready) t.fake.printer.statusByte = 0x10;
    t.backend.key(key::Enter);
    MergeRun(t.program());
    EXPECT_EQ(t.messages(), c.messages);
    EXPECT_TRUE(t.fake.printer.jobs.empty());
    // A refusal comes before the search, so the start place is untouched, unlike the run whose
    // criterion nobody carries.
    EXPECT_EQ(t->merge.tmpl.startPlace, 1);
  }
}

// The printer does not take the run's job: the failure is shown and the
// next run starts again at the first copy that did not reach it.
TEST(MergeRun, AFailedJobIsShownAndTheStartPlaceStaysOnItsFirstCopy) {
  TestProgram t;
  twentyPlaced(t);
  MergeTemplate& tmpl = t->merge.tmpl;
  setLines(tmpl, {"«PLATZ»"});
  // Copies for the places 4, 5 and 6 belong to this run; had the job gone through, the start place
  // would have become 7.
  tmpl.startPlace = 4;
  tmpl.count = 3;
  t.fake.printer.failEnd = true;
  t.backend.key(key::Enter);
  MergeRun(t.program());
  EXPECT_EQ(t.messages(), std::vector<int>{msg::PrinterNotReady});  // the job did not reach the spooler
  EXPECT_EQ(tmpl.startPlace, 4);
}

TEST(DirectMerge, ChecksInTheirOrderThenOneCopyOfTheCurrentRecord) {
  struct Case {
    const char* name;
    DirectMergeOrder order;
    bool present;
    bool ready;
    std::vector<int> messages;
    std::size_t jobs;
  };
  // The first and third cases have the same two faults, no template and no printer, and differ in
  // the order alone: the message shown tells which check came first. One fault ends the call, so
  // there is never a second message.
  const Case cases[] = {
      {"main screen, empty template, printer off: 38", DirectMergeOrder::PrinterFirst, false, false, {38}, 0},
      {"main screen, empty template: 48", DirectMergeOrder::PrinterFirst, false, true, {48}, 0},
      {"find dialog, empty template, printer off: 48", DirectMergeOrder::TemplateFirst, false, false, {48}, 0},
      {"find dialog, printer off: 38", DirectMergeOrder::TemplateFirst, true, false, {38}, 0},
      {"a copy", DirectMergeOrder::PrinterFirst, true, true, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.addRecord(1, "Erster");
    t.addRecord(2, "Zweiter");
    // The current record is not the first one, so a copy made from record 1 would print "Erster"
    // and be noticed.
    t->store.current = 2;
    if (c.present) setLines(t->merge.tmpl, {"«NAME»"});
    if (!c.ready) t.fake.printer.statusByte = 0;
    // One Enter for each message expected; a case without messages gets no key.
    for (std::size_t i = 0; i < c.messages.size(); ++i) t.backend.key(key::Enter);
    DirectMergePrint(t.program(), c.order);
    EXPECT_EQ(t.messages(), c.messages);
    ASSERT_EQ(t.fake.printer.jobs.size(), c.jobs);
    if (c.jobs == 1) {
      EXPECT_EQ(marked(t.fake.printer.jobs[0]), "Zweiter\n\r");
    }
  }
}

TEST(DirectMerge, StrgDOnTheMainScreen) {
  TestProgram t;
  t.startUp();
  t.addRecord(7, "Kurz");
  // The record was added after the start, so the menu states are worked out again before the
  // command loop sees Strg_D.
  RefreshMenuStates(t.program());
  setLines(t->merge.tmpl, {"«STNR»"});
  t.backend.key(key::CtrlD);
  RunCommandLoop(t.program());
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(marked(t.fake.printer.jobs[0]), "7\n\r");
}

TEST(IndexCard, ATemplateWithCriterionKartCarriesTheCardOn) {
  // KART is matched whole and without regard to case; the shorter KAR does not tie the template to
  // the card.
  for (const char* criterion : {"KART", "kart", "KAR"}) {
    SCOPED_TRACE(criterion);
    TestProgram t;
    t.startUp();
    test::prepareListEvent(t);
    t.addRecord(7, "Kurz");
    setLines(t->merge.tmpl, {"Urkunde «NAME»"});
    setText(t->merge.tmpl.criterion, criterion);
    t->merge.tmpl.pageFeed = 1;
    PrintIndexCard(t.program());
    ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
    const std::string card = marked(t.fake.printer.jobs[0]);
    const bool tied = std::string(criterion) != "KAR";
    // Just the tail of the job is compared, as the card's own text is not the subject here. Tied,
    // the template's line stands before the closing form feed; otherwise the card ends with its
    // own line end and form feed.
    const std::string end = tied ? "Urkunde Kurz\n\r\f" : "\n\r\f";
    // Checked first because the subtraction below is unsigned: a shorter card would wrap round and
    // make substr throw.
    ASSERT_GE(card.size(), end.size());
    EXPECT_EQ(card.substr(card.size() - end.size()), end);
    EXPECT_EQ(card.find("Urkunde") != std::string::npos, tied);
  }
}

}  // namespace
}  // namespace zrk
