// Fields that keep a value the program refused with a message: what the
// operator types next replaces it, and each field is typed in its own
// dialog's mode, whatever dialog ran before (the title dialog types over,
// the entry form starts typing over and may leave with insert chosen).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/messages.h"
#include "finish/assign_times.h"
#include "finish/placing_dialogs.h"
#include "finish/time_list_fixture.h"
#include "registration/entry_form.h"
#include "registration/find_dialog.h"
#include "registration/title_dialog.h"
#include "support/input_script.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::Input;
using test::K;
using test::play;
using test::T;
using test::TimeListRun;

// A dialog that runs before the case proper, for the typing mode it leaves behind. Its script must
// close that dialog, because the case's own keys follow on the same backend.
struct Before {
  const char* name;
  std::function<void(Program&)> dialog;
  std::vector<Input> script;
};

// One refused value and what replaces it. setUp fills a fresh run, then the Before dialog runs,
// then this dialog; check looks at the result last. Its script also has to contain the ENTER that
// closes each expected message.
struct Case {
  const char* name;
  std::function<void(TimeListRun&)> setUp;
  std::function<void(Program&)> dialog;
  std::vector<Input> script;  // ends the dialog
  std::vector<int> messages;
  std::function<void(TimeListRun&)> check;
};

// k is the position in the store, counted from 1 in the order of addRecord, not the start number.
std::string zeit(TimeListRun& r, int k) { return std::string(text(r.t->store.record(k).ZEIT)); }

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"times list: a number refused on the separator, then a new one",
       [](TimeListRun& r) {
         r.t.addRecord(3, "Drei");
         r.t.addRecord(12, "Zwölf");
         // Number 32 is what a 3 typed over the first digit of a kept 12 would give. If the
         // refused 12 were not replaced as a whole, this record could be placed instead of number
         // 3.
         r.t.addRecord(32, "Zweiunddreißig");
         r.setList({"-TRENNER-", "10:00,00"});
       },
       AssignTimesMode,
       {T("12"), K(key::Enter), K(key::Enter), T("3"), K(key::Enter), K(key::Esc)},
       {msg::SeparatorNotAssignable},
       [](TimeListRun& r) {
         // Record 1 is number 3, which takes the time below the separator. Records 2 and 3 are
         // numbers 12 and 32, and neither the refused entry nor a mixture of both entries may
         // place them.
         EXPECT_EQ(r.t->store.record(1).PLATZ, 1);
         EXPECT_EQ(zeit(r, 1), "10:00,00");
         EXPECT_EQ(r.t->store.record(2).PLATZ, 0);
         EXPECT_EQ(r.t->store.record(3).PLATZ, 0);
       }},
      {"manual placing: the time kept after message 39, then a new one",
       [](TimeListRun& r) { r.t.addRecord(5, "Fünf"); },
       ManualPlacingDialog,
       {T("99"), K(key::Enter), T("16:00"), K(key::Enter), K(key::Enter),  // message 39, 16:00 kept
        T("5"), K(key::Enter), T("5:00"), K(key::Enter), K(key::Esc)},
       {msg::StartNumberMissing},
       [](TimeListRun& r) {
         EXPECT_EQ(r.t->store.record(1).PLATZ, 1);
         // The exact text matters: 5:00 typed over the kept 16:00 without clearing it would leave
         // 5:000, and inserted before it 5:0016:00.
         EXPECT_EQ(zeit(r, 1), "5:00");
       }},
      {"times list: Alt_E types over a listed time",
       [](TimeListRun& r) { r.setList({"00:02,50", "00:03,00"}); },
       AssignTimesMode,
       {K(key::alt('E')), T("00:02,07"), K(key::Enter), K(key::Esc)},
       {},
       [](TimeListRun& r) { EXPECT_EQ(r.entries(), (std::vector<std::string>{"00:02,07", "00:03,00"})); }},
      {"find dialog: a name not found, then another",
       [](TimeListRun& r) {
         r.t.addRecord(1, "Meier");
         r.t.addRecord(2, "Huber");
         // Starts on Meier, so that current reaches 2 only if the second search finds Huber. With
         // insert mode left on, the kept Hubex could become part of the name searched for.
         r.t->store.current = 1;
       },
       FindDialog,
       {K(key::alt('N')), T("Hubex"), K(key::Enter), K(key::Enter),  // message 44, Hubex kept
        T("Huber"), K(key::Enter), K(key::Esc)},
       {msg::NotFound},
       [](TimeListRun& r) { EXPECT_EQ(r.t->store.current, 2); }},
  };
  return all;
}

TEST(RefusedValues, TheNextValueTypedReplacesTheRefusedOneWhateverRanBefore) {
  const Before befores[] = {
      {"after the title dialog", [](Program& p) { TitleDialog(p); }, {K(key::Esc)}},
      {"after the entry form, left in insert mode", [](Program& p) { EditEntryForm(p); },
       {K(key::Ins), K(key::Esc)}},
  };
  for (const Before& before : befores) {
    for (const Case& c : cases()) {
      SCOPED_TRACE(std::string(c.name) + ", " + before.name);
      TimeListRun r;
      c.setUp(r);
      // Remembered after setUp, because the record added next and the entry form need current for
      // themselves. In the find case it goes from 1 to 3 and back to 1 before the dialog under
      // test opens.
      const int current = r.t->store.current;
      // Added after setUp, so the case's own records keep the positions from 1 that check relies
      // on.
      r.t.addRecord(900, "Vorher");  // the record the entry form edits
      r.t->store.current = r.t->store.count;
      play(r.t.backend, before.script);
      before.dialog(r.t.program());
      r.t->store.current = current;
      play(r.t.backend, c.script);
      c.dialog(r.t.program());
      // Covers both scripts: a key the first dialog left unread would otherwise go to the second
      // one and shift all its input.
      EXPECT_TRUE(r.t.scriptUsedExactly());
      EXPECT_EQ(r.t.messages(), c.messages);
      c.check(r);
    }
  }
}

}  // namespace
}  // namespace zrk
