#include "support/finish_keys.h"

#include <gtest/gtest.h>

#include <string>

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
  ASSERT_TRUE(app.waitUntil([&] { return app.text(21, 10, 1) == "•"; })) << app.dump();
  ASSERT_TRUE(app.sendKeys({"Enter"}));
  ASSERT_TRUE(app.waitUntil([&] { return app.dump().find("Korrektur entsprechend") == std::string::npos; }))
      << app.dump();
}

}  // namespace zrk::test
