/*
 * Types key sequences into the program running in tmux and waits for the screen to answer before
 * going on, so no key arrives ahead of the window it is meant for. A failed ASSERT leaves only the
 * helper it stands in; the calling test runs on unless it checks for the failure itself.
 */
#include "support/finish_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace zrk::test {

void startStopwatch(TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"F10"}));
  ASSERT_TRUE(app.sendText("z"));
  ASSERT_TRUE(app.waitForText("Stoppuhr starten")) << app.dump();
  ASSERT_TRUE(app.sendText("s"));
  ASSERT_TRUE(app.waitForText("Zum Starten der Stoppuhr bitte ENTER")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
}

void openAutomaticPlacing(TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"F10"}));
  ASSERT_TRUE(app.sendText("z"));
  ASSERT_TRUE(app.waitForText("Automatische Plazierung")) << app.dump();
  ASSERT_TRUE(app.sendText("a"));
  ASSERT_TRUE(app.waitForText("Startnr. :", 14)) << app.dump();
}

void correctByTimes(TmuxSession& app) {
  ASSERT_TRUE(app.sendKeys({"C-x"}));
  ASSERT_TRUE(app.waitForText("Korrektur entsprechend Zeiten.")) << app.dump();
  ASSERT_TRUE(app.sendKeys({"M-z"}));
  // ENTER must wait until the mark shows that Alt_Z has taken effect, or it could close the dialog
  // with the choice not yet made.
  ASSERT_TRUE(app.waitUntil([&] { return app.text(21, 10, 1) == "•"; })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.dump().find("Korrektur entsprechend") == std::string::npos; }))
      << app.dump();
}

namespace {
// Shared by all sessions of the process; it starts at the clock's epoch, so the first finisher
// does not wait.
std::chrono::steady_clock::time_point lastPlacedSeen{};
}  // namespace

void placeFinisher(TmuxSession& app, std::string_view number) {
  // A key arriving 10 ms after the last one was taken falls in a later
  // hundredth of the race clock.
  std::this_thread::sleep_until(lastPlacedSeen + std::chrono::milliseconds(10));
  ASSERT_TRUE(app.sendText(number));
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.text(23, 4, static_cast<int>(number.size())) == number; }))
      << number << "\n" << app.dump();
  lastPlacedSeen = std::chrono::steady_clock::now();
}

}  // namespace zrk::test
