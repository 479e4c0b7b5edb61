/*
 * Drives the program through a terminal session as an organiser would and reads the answers off
 * the screen. Most helpers send keys and then wait for a visible change, so that the next keys do
 * not reach the wrong dialog. Fields are read at fixed columns and rows, so a new screen layout
 * means new numbers here. entryKeys only builds a key list, which the caller sends.
 */
#include "e2e/whole_race_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "base/cp437.h"
#include "e2e/whole_race_checks.h"
#include "support/file_text.h"

namespace zrk::test::whole_race {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the digits after the last dot of the date, so 24.12.2026 gives 2026. Without a dot the
// result is 0.
int shownYear(TmuxSession& app) {
  const std::string date = app.text(44, 24, 12);
  const std::size_t lastDot = date.rfind('.');
  return lastDot == std::string::npos ? 0 : std::atoi(date.c_str() + lastDot + 1);
}

std::string counter(int current, int count) { return std::to_string(current) + "•" + std::to_string(count); }

// Both branches must leave the cursor on the criterion, which the last lines fill or skip. Entry 1
// gives 1, Enter, Müller, Enter, An, F1, then Up, 11, Enter for its team, and a last Enter.
std::vector<std::string> entryKeys(const TypedEntry& e) {
  std::vector<std::string> keys = {std::to_string(e.startNumber), "Enter", e.name, "Enter"};
  if (!e.firstPrefix.empty()) {
    keys.insert(keys.end(), {e.firstPrefix, "F1"});
    // The look-up went on to the criterion: back up to the team number.
    if (e.team != 0) keys.insert(keys.end(), {"Up", std::to_string(e.team), "Enter"});
  } else {
    const Runner& r = e.runner;
    const std::string yy = std::to_string(r.year % 100);
    // The sex is typed in lower case and the year with two digits, 1985 as 85. F1 gives the club
    // only after makeSettings has put it there.
    keys.insert(keys.end(), {r.first, "Enter", r.street, "Enter", r.town, "Enter", r.land, "Enter",
                             std::string(1, static_cast<char>(r.sex + ('a' - 'A'))), "Enter", yy, "Enter",
                             "F1", "Enter"});  // the club on F1
    if (e.team != 0) keys.push_back(std::to_string(e.team));
    keys.push_back("Enter");
  }
  if (!e.criterion.empty()) keys.push_back(e.criterion);
  keys.push_back("Enter");
  return keys;
}

std::unique_ptr<EventStore> save(TmuxSession& app, const fs::path& file) {
  // Time and contents are taken before F8, as the save overwrites them. Either one changing is
  // enough, since a quick second save may keep the same time stamp.
  const auto before = fs::exists(file) ? fs::last_write_time(file) : fs::file_time_type{};
  const std::string old = fs::exists(file) ? readWhole(file) : "";
  EXPECT_TRUE(app.sendKeys({"F8"}));
  // The save replaces the file whole: wait until it is there and has
  // changed, or stayed as it was for a moment after the notice went.
  EXPECT_TRUE(app.waitUntil([&] {
    return fs::exists(file) && !app.shows("Speichere ZRK-Datei!") &&
           (fs::last_write_time(file) != before || readWhole(file) != old);
  }, kLong)) << app.dump();
  return decoded(readWhole(file));
}

void goToPlace(TmuxSession& app, int place) {
  ASSERT_TRUE(app.sendKeys({"F5"}));
  ASSERT_TRUE(app.waitForText("Platz : [")) << app.dump();
  ASSERT_TRUE(app.sendText(std::to_string(place)));
  ASSERT_TRUE(app.sendKeys({"Enter", "Escape"}));
  // An empty place field also reads as 0, so the check proves something only for places from 1.
  ASSERT_TRUE(app.waitUntil([&] {
    return !app.shows("Platz : [") && std::atoi(app.text(35, 20, 3).c_str()) == place;
  })) << app.dump();
}

void quit(TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"C-c"}));
  ASSERT_TRUE(app.waitForText("Beenden von ZielbogenRangKontor?")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
}

void expectShown(TmuxSession& app, const ParticipantRecord& r) {
  const auto field = [](auto& slot, int width) {
    std::string t = cp437::toUtf8(text(slot));
    // Counted in code page 437, one byte per character: Müller is 6 wide and gets 14 blanks,
    // though its UTF-8 form has 7 bytes.
    const int chars = static_cast<int>(text(slot).size());
    return t + std::string(static_cast<std::size_t>(std::max(0, width - chars)), ' ');
  };
  const auto number = [](int n, int width) {
    std::string t = n == 0 ? "" : std::to_string(n);
    // n must fit the width, or the subtraction wraps round.
    return t + std::string(static_cast<std::size_t>(width) - t.size(), ' ');
  };
  EXPECT_TRUE(app.waitUntil([&] { return app.text(35, 6, 20) == field(r.NAME, 20); })) << app.dump();
  EXPECT_EQ(app.text(35, 4, 5), number(r.STNR, 5));
  EXPECT_EQ(app.text(35, 7, 15), field(r.VORNAME, 15));
  EXPECT_EQ(app.text(35, 15, 20), field(r.VEREIN, 20));
  EXPECT_EQ(app.text(35, 19, 10), field(r.ZEIT, 10));
  EXPECT_EQ(app.text(35, 20, 3), number(r.PLATZ, 3));
}

namespace {

// Down, and the wait for the screen to answer it: a step is never taken
// twice because the screen was slow to show the first.
void stepDown(TmuxSession& app, int row) {
  const std::string before = app.line(row);
  ASSERT_TRUE(app.sendKeys({"Down"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.line(row) != before; })) << app.dump();
}

}  // namespace

void chooseMenuItem(TmuxSession& app, std::string_view altKey, std::string_view helpLine) {
  ASSERT_TRUE(app.sendKeys({altKey}));
  // The menu is open when the status line shows an item's help.
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Datum :"); })) << app.dump();
  for (int down = 0; app.line(24).find(helpLine) == std::string::npos; ++down) {
    ASSERT_LT(down, 16) << helpLine << "\n" << app.dump();
    // A fatal failure inside stepDown returns only from stepDown; the macro ends this loop too.
    ASSERT_NO_FATAL_FAILURE(stepDown(app, 24));
  }
  ASSERT_TRUE(app.sendKeys({"Enter"}));
}

void chooseFile(TmuxSession& app, const std::string& name) {
  ASSERT_TRUE(app.waitForText("Dateiname: [*.ZRK", 4)) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  // In the list, the first name selected.
  ASSERT_TRUE(app.waitUntil([&] { return app.line(4).find("Dateiname: [*.ZRK") == std::string::npos; }))
      << app.dump();
  // The bracket ties the match to the start of the name, so MELD does not find 26MELD. After 30
  // steps the file counts as missing.
  for (int down = 0; app.line(4).find("[" + name) == std::string::npos; ++down) {
    ASSERT_LT(down, 30) << name << "\n" << app.dump();
    ASSERT_NO_FATAL_FAILURE(stepDown(app, 4));
  }
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return !app.shows("Dateiname: ["); })) << app.dump();
}

void makeSettings(TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"F4"}));
  ASSERT_TRUE(app.waitForText("Vereine auf F-Tasten")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"F1"}));
  ASSERT_TRUE(app.sendText(kClubOnF1));
  ASSERT_TRUE(app.sendKeys({"Enter", "M-u", "M-u", "M-u", "M-z"}));
  // These marks answer the last keys sent, so the club can be read after them. The dialog is still
  // open on return.
  ASSERT_TRUE(app.waitUntil([&] { return app.text(64, 14, 1) == "•" && app.text(64, 7, 1) == "X"; })) << app.dump();
  EXPECT_EQ(app.text(20, 5, 20), "LG Feldberg         ") << app.dump();
}

}  // namespace zrk::test::whole_race
