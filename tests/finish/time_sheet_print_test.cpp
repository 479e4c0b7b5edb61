// The times sheet: the dialog's start number, its refusals, and the printed
// bytes three entries a line as one job.
#include "finish/time_sheet_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/printer_profile.h"
#include "support/input_script.h"
#include "time_list_fixture.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::C;
using test::Input;
using test::K;
using test::play;
using test::T;
using test::TimeListRun;

// Cells inside the button labels that TheDialogAndItsNotice reads from column 33: "<  OK  >"
// covers 33 to 40 and "< Abbruch >" starts at 44.
constexpr int kOkCol = 35, kCancelCol = 46, kButtonRow = 15;

// The event's title between the profile's "FETT" (ESC E) and "FETT!"
// (ESC F), a blank line, the entries' lines, a line end and a form feed.
std::string sheet(const std::vector<std::string>& lines) {
  // The literals are split after \x1b because a hex escape takes every hex digit that follows, and
  // both E and F are hex digits.
  std::string out = "\x1b" "E   Volkslauf am See\n\r\x1b" "F\n\r";
  for (const std::string& l : lines) out += l + "\n\r\n\r";
  return out + "\n\r\f";
}

// The fill comes before the two bytes are set, so nothing of an earlier command stays behind them;
// 'E' as `second` gives 27, 'E', then unused bytes.
void setCommand(PrinterProfile& profile, int k, std::string_view name, std::uint8_t second) {
  PrinterCommand& c = profile.command(k);
  setText(c.name, name);
  c.bytes.fill(kUnusedCommandByte);
  c.bytes[0] = 27;
  c.bytes[1] = second;
}

// A times list in a program with a titled event and bold print in its
// printer profile.
struct SheetRun : TimeListRun {
  // The base constructor has built the program by the time this body changes it. The list stays
  // the test's own to set.
  explicit SheetRun(test::TestProgramOptions options = {}) : TimeListRun(options) {
    setText(t->store.header.TITEL, "Volkslauf am See"_cp);
    setCommand(t->printing.profile, 1, "FETT", 'E');
    setCommand(t->printing.profile, 2, "FETT!", 'F');
  }
};

std::vector<std::string> jobs(const platform::MemoryPrinter& printer) {
  std::vector<std::string> out;
  for (const auto& job : printer.jobs) out.emplace_back(job.bytes.begin(), job.bytes.end());
  return out;
}

TEST(PrintTimeSheetDialog, PrintsFromTheNumberTypedThreeEntriesALine) {
  struct Case {
    const char* name;
    std::vector<Input> script;
    std::string printed;
  };
  // Times are right-aligned to nine characters, the width of -TRENNER-, hence the extra blank
  // before 00:01,00. A full line of three ends in two blanks, a shorter last one keeps its "; ".
  const std::string fromOne = sheet({"   1. _______  00:01,00;    2. _______ -TRENNER-;    3. _______  00:03,00  ",
                                     "   4. _______  00:04,00;    5. _______ NEUE ZEIT; "});
  // Entries keep their list numbers whatever the start: from 2, the first line holds 2 to 4 and
  // the second holds 5. The last case types 4 without Del and must get 4, not a number joined to
  // the preset 1.
  const Case cases[] = {
      {"preset 1, ENTER", {K(key::Enter)}, fromOne},
      {"preset 1, OK clicked", {C(kOkCol, kButtonRow)}, fromOne},
      {"0 counts as 1", {K(key::Del), T("0"), K(key::Enter)}, fromOne},
      {"from 2", {K(key::Del), T("2"), K(key::Enter)},
       sheet({"   2. _______ -TRENNER-;    3. _______  00:03,00;    4. _______  00:04,00  ",
              "   5. _______ NEUE ZEIT; "})},
      {"from the last", {K(key::Del), T("5"), K(key::Enter)}, sheet({"   5. _______ NEUE ZEIT; "})},
      {"the 1 offered typed over", {T("4"), K(key::Enter)},
       sheet({"   4. _______  00:04,00;    5. _______ NEUE ZEIT; "})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetRun r;
    r.setList({"00:01,00", "-TRENNER-", "00:03,00", "00:04,00", "NEUE ZEIT"});
    play(r.t.backend, c.script);
    PrintTimeSheetDialog(r.t.program());
    // Comparing with a one-element vector also checks that the whole sheet went out as a single
    // job.
    EXPECT_EQ(jobs(r.t.fake.printer), std::vector<std::string>{c.printed});
    EXPECT_FALSE(r.t.fake.printer.jobs.front().line);
    EXPECT_TRUE(r.t.messages().empty());
    EXPECT_EQ(r.t.console.windowDepth(), 0);
  }
}

TEST(PrintTimeSheetDialog, TheDialogAndItsNotice) {
  SheetRun r(test::kFileTest);
  r.setList({"00:01,00"});
  play(r.t.backend, {K(key::Enter)});
  PrintTimeSheetDialog(r.t.program());
  EXPECT_EQ(r.textBefore(1, 22, 8, 37), "╒═══════════════════════════════════╕");
  EXPECT_EQ(r.textBefore(1, 24, 10, 18), "Drucke Zeitenliste");
  EXPECT_EQ(r.textBefore(1, 24, 12, 23), "ab Zeitennummer : [1  ]");
  EXPECT_EQ(r.textBefore(1, 22, 14, 1), "├");
  EXPECT_EQ(r.textBefore(1, 33, 15, 22), "<  OK  >   < Abbruch >");
  // The only scripted input is read before printing starts, so no saved screen can hold the
  // notice; the backend is asked instead.
  EXPECT_TRUE(r.t.backend.everShown(32, 12, "Drucke Zeitenliste!"));
}

TEST(PrintTimeSheetDialog, ANumberAboveTheCountIsRefusedAndTheFieldReturnsToOne) {
  SheetRun r;
  r.setList({"00:01,00", "00:02,00"});
  // 3 exceeds the count of 2, so the first ENTER is refused, the second closes the message and the
  // third prints from the restored 1.
  play(r.t.backend, {T("3"), K(key::Enter), K(key::Enter), K(key::Enter)});
  PrintTimeSheetDialog(r.t.program());
  EXPECT_EQ(r.t.messages(), std::vector<int>{msg::TimeNumberTooHigh});
  EXPECT_EQ(r.textBefore(1, 43, 12, 3), "1  ");
  EXPECT_EQ(jobs(r.t.fake.printer),
            std::vector<std::string>{sheet({"   1. _______  00:01,00;    2. _______  00:02,00; "})});
}

TEST(PrintTimeSheetDialog, APrinterNotReadyShowsMessage38AndTheDialogStays) {
  SheetRun r;
  r.setList({"00:01,00"});
  r.t.fake.printer.statusByte = 0xB0;  // ready plus paper-out
  play(r.t.backend, {K(key::Enter), K(key::Enter), K(key::Esc)});
  PrintTimeSheetDialog(r.t.program());
  EXPECT_EQ(r.t.messages(), std::vector<int>{msg::PrinterNotReady});
  // With one input left the message is already closed, so the title shows that the dialog itself
  // is still open for ESC.
  EXPECT_EQ(r.textBefore(1, 24, 10, 18), "Drucke Zeitenliste");
  EXPECT_TRUE(r.t.fake.printer.all().empty());
}

TEST(PrintTimeSheetDialog, LeftWithoutPrinting) {
  for (const std::vector<Input>& script :
       {std::vector<Input>{K(key::Esc)}, {K(key::CtrlC)}, {T("1"), C(kCancelCol, kButtonRow)}}) {
    SheetRun r;
    r.setList({"00:01,00"});
    play(r.t.backend, script);
    PrintTimeSheetDialog(r.t.program());
    EXPECT_TRUE(r.t.fake.printer.all().empty());
    EXPECT_EQ(r.t.console.windowDepth(), 0);
    // A dialog that closed before reading its last input would leave part of the script unread.
    EXPECT_TRUE(r.t.backend.exhausted());
  }
}

}  // namespace
}  // namespace zrk
