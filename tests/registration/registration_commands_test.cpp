// The main screen's keys reach finding, deleting and the title dialog.
#include "registration/registration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "base/cp437.h"
#include "app/command_loop.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

TEST(RegistrationCommands, F5FindsStrgODeletesF7Names) {
  TestProgram t;
  t.startUp();
  t.addRecord(11, "Anton");
  t.addRecord(22, "Berta");
  t.addRecord(33, "Cäsar");
  RefreshMenuStates(t.program());
  ShowRecord(t.program(), 1, true);
  t.backend.key(key::F(5)).key(key::alt('N')).type("Berta").key(key::Enter).key(key::Esc);
  t.backend.key(key::CtrlO).key(key::Enter);  // question 5: OK
  t.backend.key(key::F(7)).key(key::alt('L')).type("lauf").key(key::Enter);
  RunCommandLoop(t.program());

  EXPECT_EQ(t->store.count, 2);
  EXPECT_EQ(t->store.current, 2);
  EXPECT_EQ(cp437::toUtf8(text(t->store.record(2).NAME)), "Cäsar");
  EXPECT_EQ(t.questions(), std::vector<int>{ask::DeleteEntry});
  EXPECT_EQ(text(t->store.header.DATEI), std::string(text(t->store.header.JAHR)) + "LAUF");
  EXPECT_EQ(t.text(35, 6, 5), "Cäsar");
  EXPECT_EQ(t.text(72, 24, 3), "2•2");
  EXPECT_EQ(t.console.windowDepth(), 0);
}

// With 900 records the new-entry keys say that the store is full.
TEST(RegistrationCommands, NewEntriesInAFullStoreShowMessage20) {
  for (const int newEntryKey : {key::F(1), key::alt('M')}) {
    TestProgram t;
    t.startUp();
    setText(t->store.header.DATEI, "26VOLL");
    for (int k = 1; k <= kMaxRecords; ++k) t.addRecord(k, "Voll");
    RefreshMenuStates(t.program());
    t.backend.key(newEntryKey).key(key::Enter);  // message 20, confirmed
    RunCommandLoop(t.program());
    EXPECT_EQ(t.messages(), std::vector<int>{msg::StoreFull});
    EXPECT_EQ(t->store.count, kMaxRecords);
    EXPECT_EQ(t.console.windowDepth(), 0);
  }
}

// The first entry of an empty, nameless event asks for its name first: a
// cancelled title dialog starts no entries, a named event goes on to the form.
TEST(RegistrationCommands, NewEntriesNameAnEmptyNamelessEventFirst) {
  {
    TestProgram t;
    t.startUp();
    t.backend.key(key::F(1)).key(key::Esc);  // the title dialog, cancelled
    RunCommandLoop(t.program());
    EXPECT_EQ(t->store.count, 0);
    EXPECT_EQ(text(t->store.header.DATEI), "");
  }
  {
    TestProgram t({.keepFrames = true});
    t.startUp();
    t.backend.key(key::F(1)).key(key::alt('L')).type("lauf").key(key::Enter);  // named
    t.backend.type("17").key(key::Enter).type("Kurz").key(key::Esc);  // the form: one field, then ESC
    RunCommandLoop(t.program());
    EXPECT_EQ(text(t->store.header.DATEI), std::string(text(t->store.header.JAHR)) + "LAUF");
    EXPECT_TRUE(t.backend.everShown(35, 4, "17"));  // the form took the start number
    EXPECT_EQ(t->store.count, 0);                   // ESC dropped the record being typed
  }
}

}  // namespace
}  // namespace zrk
