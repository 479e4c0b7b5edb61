// A program file that fails while it is read: the event file, the age
// classes and the settings each show the device error (or their own
// message) and take nothing half-read over.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/file_bytes.h"
#include "core/settings_file.h"
#include "shell/age_class_file.h"
#include "shell/event_file_commands.h"
#include "app/settings_io.h"
#include "support/age_class_fixture.h"
#include "support/settings_fixture.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::TestProgram;

// The next file the program reads fails with `err` once `afterBytes` were read.
void failReading(TestProgram& t, int err, std::size_t afterBytes) {
  t.fake.files.inject({platform::FileStep::Read, err, afterBytes});
}

std::string asString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string eventImage() {
  auto store = std::make_unique<EventStore>();
  store->count = 3;
  for (int k = 1; k <= 3; ++k) store->record(k).STNR = static_cast<std::int16_t>(100 + k);
  return asString(encodeEventFile(*store));
}

struct FaultCase {
  int err;
  std::vector<int> eventMessages, ageClassMessages, settingsMessages;
};
// EIO while reading is the read fault (message 11); EINVAL is no device error,
// so only the file's own message remains.
const FaultCase kFaults[] = {
    {EIO, {11}, {11, 56}, {11}},
    {EINVAL, {23}, {56}, {}},
};

TEST(FileReadErrors, TheEventFileOpensAsAnEmptyUnnamedEvent) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.err);
    TestProgram t;
    t.dir.writeFile("LAUF.ZRK", eventImage());
    t.name("LAUF");
    for (std::size_t i = 0; i < c.eventMessages.size(); ++i) t.backend.key(key::Enter);
    failReading(t, c.err, 300);  // inside the second record
    EXPECT_FALSE(OpenEventFile(t.program(), ""));
    EXPECT_EQ(t.messages(), c.eventMessages);
    EXPECT_EQ(t->store.count, 0);
    EXPECT_EQ(text(t->store.header.DATEI), "");
  }
}

TEST(FileReadErrors, TheAgeClassFileIsNotTakenAsUserDefined) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.err);
    TestProgram t;
    t.dir.writeFile("ZRK.$$$", asString(test::validClassFile()));
    for (std::size_t i = 0; i < c.ageClassMessages.size(); ++i) t.backend.key(key::Enter);
    AgeClassTable table = startupAgeClasses();
    failReading(t, c.err, 100);
    EXPECT_TRUE(LoadAgeClasses(table, t->messages(), t.fake.files));
    EXPECT_FALSE(table.customClasses);
    EXPECT_EQ(t.messages(), c.ageClassMessages);
  }
}

TEST(FileReadErrors, TheSettingsKeepTheirDefaults) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.err);
    TestProgram t;
    t.dir.writeFile("ZRK.INI", asString(test::handMadeSettingsFile()));
    for (std::size_t i = 0; i < c.settingsMessages.size(); ++i) t.backend.key(key::Enter);
    Settings settings;
    failReading(t, c.err, 100);
    EXPECT_FALSE(LoadSettings(settings, t->messages(), t.fake.files, 2024));
    EXPECT_EQ(test::encodedSettings(settings), test::encodedSettings(Settings{}));
    EXPECT_EQ(t.messages(), c.settingsMessages);
  }
}

}  // namespace
}  // namespace zrk
