// The real program in tmux: three entries typed into a named, empty event,
// the blank fourth one left with ESC, the event saved with F8, and the file
// checked byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/cp437.h"
#include "core/age_classes.h"
#include "core/event_file.h"
#include "core/settings_file.h"
#include "support/file_text.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

using test::bytesOf;
using test::readWhole;

void setHeader(EventStore& store) {
  setText(store.header.TITEL, "Volkslauf am See"_cp);
  setText(store.header.JAHR, "95"_cp);
  setText(store.header.LAUFBEZ, "LAUF"_cp);
}

struct Entry {
  int stnr;
  const char *name, *vorname, *strasse, *ort, *land;
  int jg;
  char sex;
  const char* verein;
  int ma;
  const char* krit;
};

// The file the three entries give, with the classes of the program's year.
std::string expectedFile(const Entry (&entries)[3], int year) {
  auto store = std::make_unique<EventStore>();
  setHeader(*store);
  const AgeClassTable classes = startupAgeClasses();
  for (int k = 1; k <= 3; ++k) {
    const Entry& e = entries[k - 1];
    ParticipantRecord& r = store->record(k);
    r.STNR = static_cast<std::int16_t>(e.stnr);
    setText(r.NAME, cp437::fromUtf8(e.name));
    setText(r.VORNAME, cp437::fromUtf8(e.vorname));
    setText(r.STRASSE, cp437::fromUtf8(e.strasse));
    setText(r.ORT, cp437::fromUtf8(e.ort));
    setText(r.LAND, e.land);
    r.JG = static_cast<std::int16_t>(e.jg);
    setText(r.GESCHLECHT, std::string_view(&e.sex, 1));
    setText(r.VEREIN, cp437::fromUtf8(e.verein));
    r.MA = static_cast<std::int16_t>(e.ma);
    setText(r.KRIT, e.krit);
    DeriveAgeClass(r, year, classes, Settings{});
  }
  store->count = 3;
  return bytesOf(encodeEventFile(*store));
}

// The year in "Datum : d.m.yyyy" on the status line.
int shownYear(test::TmuxSession& app) {
  const std::string date = app.text(44, 24, 12);
  const std::size_t lastDot = date.rfind('.');
  return lastDot == std::string::npos ? 0 : std::atoi(date.c_str() + lastDot + 1);
}

TEST(RegistrationE2E, ThreeEntriesTypedSavedAndCheckedByteForByte) {
  auto empty = std::make_unique<EventStore>();
  setHeader(*empty);
  test::TmuxOptions options;
  options.files = {{"ZRK.INI", bytesOf(encodeSettings(Settings{}))},
                   {"95LAUF.ZRK", bytesOf(encodeEventFile(*empty))}};
  options.args = {"95lauf.zrk"};
  test::TmuxSession app(options);
  ASSERT_TRUE(app.started()) << app.error();
  ASSERT_TRUE(app.waitForText("95LAUF", 1)) << app.dump();
  ASSERT_TRUE(app.waitForText("0•0", 24)) << app.dump();
  const int year = shownYear(app);
  ASSERT_GE(year, 1993) << app.dump();

  ASSERT_TRUE(app.sendKeys({"F1"}));
  ASSERT_TRUE(app.waitForText("1•1", 24)) << app.dump();
  // 1: LAND and sex typed in lower case, the year's last digits over 1960.
  for (const char* field :
       {"17", "Müller", "Eva", "Hauptstr. 5", "79100 Freiburg", "d", "w", "61", "LG Dreisam", "3", "A"}) {
    ASSERT_TRUE(app.sendText(field));
    ASSERT_TRUE(app.sendKeys({"Enter"}));
  }
  ASSERT_TRUE(app.waitForText("2•2", 24)) << app.dump();
  EXPECT_EQ(app.text(35, 6, 6), "      ") << app.dump();  // a blank record for the next entry

  // 2: TAB copies street, town, country and team from the entry before.
  ASSERT_TRUE(app.sendText("23"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.sendText("Schäfer"));
  ASSERT_TRUE(app.sendKeys({"Enter", "Enter", "Tab", "Enter", "Tab", "Enter", "Tab", "Enter", "Enter"}));
  ASSERT_TRUE(app.sendText("82"));
  ASSERT_TRUE(app.sendKeys({"Enter", "Enter", "Tab", "Enter", "Enter"}));
  ASSERT_TRUE(app.waitForText("3•3", 24)) << app.dump();

  // 3: no start number; the year typed whole from its first digit.
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.sendText("Öztürk"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.sendText("Ali"));
  ASSERT_TRUE(app.sendKeys({"Enter", "Enter", "Enter", "Enter", "Enter", "Home"}));
  ASSERT_TRUE(app.sendText("1935"));
  ASSERT_TRUE(app.sendKeys({"Enter", "Enter", "Enter"}));
  ASSERT_TRUE(app.sendText("B2"));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForText("4•4", 24)) << app.dump();

  // ESC drops the blank fourth record; F8 saves.
  ASSERT_TRUE(app.sendKeys({"Escape"}));
  ASSERT_TRUE(app.waitForText("3•3", 24)) << app.dump();
  EXPECT_EQ(app.text(35, 6, 6), "Öztürk") << app.dump();
  const Entry entries[3] = {
      {17, "Müller", "Eva", "Hauptstr. 5", "79100 Freiburg", "D", 1961, 'W', "LG Dreisam", 3, "A"},
      {23, "Schäfer", "", "Hauptstr. 5", "79100 Freiburg", "D", 1982, 'M', "", 3, ""},
      {0, "Öztürk", "Ali", "", "", "", 1935, 'M', "", 0, "B2"},
  };
  const std::string expected = expectedFile(entries, year);
  const std::filesystem::path file = app.workDir() / "95LAUF.ZRK";
  ASSERT_TRUE(app.sendKeys({"F8"}));
  ASSERT_TRUE(app.waitUntil([&] { return readWhole(file).size() == expected.size(); })) << app.dump();
  EXPECT_EQ(readWhole(file), expected);

  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitForExit()) << app.dump();
  EXPECT_EQ(readWhole(file), expected);
}

}  // namespace
}  // namespace zrk
