// What a loaded file says stays as it said: a highest place above the number
// of records (a placed runner was deleted) still decides paging and is
// written back unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/event_file.h"
#include "shell/event_file_commands.h"
#include "app/paging.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

TEST(LoadRepairs, AHighestPlaceAboveTheCountIsKept) {
  auto store = std::make_unique<EventStore>();
  setText(store->header.DATEI, "LAUF");
  store->count = 2;
  store->placed = 3;
  store->record(1).STNR = 1;
  store->record(1).PLATZ = 1;
  store->record(2).STNR = 2;
  store->record(2).PLATZ = 3;
  const auto image = encodeEventFile(*store);

  test::TestProgram t;
  t.dir.writeFile("LAUF.ZRK", std::string(image.begin(), image.end()));
  t.name("LAUF");
  ASSERT_TRUE(OpenEventFile(t.program(), ""));
  EXPECT_EQ(t->store.placed, 3);
  // From place 1 the next place is missing: a gap (18), not the last place (17).
  EXPECT_EQ(PageByKey(t->store, key::PgDn).message, msg::PlacingGap);
  t->store.current = 2;
  EXPECT_EQ(PageByKey(t->store, key::PgDn).message, msg::LastPlaceReached);

  ASSERT_TRUE(SaveEventFile(t.program()));
  const auto saved = t.dir.readFile("LAUF.ZRK");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(static_cast<unsigned char>((*saved)[93]), 3);
  EXPECT_EQ(*saved, std::string(image.begin(), image.end()));
}

}  // namespace
}  // namespace zrk
