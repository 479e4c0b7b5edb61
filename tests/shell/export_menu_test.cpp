// The export menu in the whole program: an event opened from the command
// line, exported through the menu bar, the program left.
#include <gtest/gtest.h>

#include "app/event_file_save.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

// From the menu bar: Alt_X opens the Export menu, "d" its dBase item.
TEST(ExportDialog, TheExportMenuReachesTheDialog) {
  TestProgram t;
  t.addRecord(5, "Menü", 1);
  t.name("26MENU");
  SaveEventFile(t.program());
  t->store.count = 0;
  t.backend.key(key::alt('X')).type("d").key(key::Enter).key(key::CtrlC).key(key::Enter);
  t.run({"26MENU.ZRK"});
  const auto dbf = t.dir.readFile("26MENU.DBF");
  ASSERT_TRUE(dbf.has_value());
  EXPECT_EQ(dbf->size(), 513u + 140u);
  EXPECT_EQ(dbf->substr(514, 5), "    5");
}

}  // namespace
}  // namespace zrk
