#pragma once
// A race in memory and another event file beside it, for the series command
// as the menu runs it.

#include <gtest/gtest.h>

#include "scoring/event_files.h"
#include "scoring/scoring.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk::test {

struct SeriesRun {
  TestProgram t;

  explicit SeriesRun(bool autoSave) {
    t->settings.autoSave = autoSave;
    const auto race = eventOf({{1, "Müller", "Anna", 31, 1, "0:50:00"}, {2, "Kurz", "Kai", 31, 2, "0:51:00"}});
    EventStore& store = t->store;
    store = *race;
    setText(store.header.DATEI, "95LAUF");
    test::writeEvent(t.dir, "01LAUF.ZRK", *eventOf({{9, "Müller", "Anna", 31, 1, "0:45:00"}}, "96"));
  }
  void run() {
    const CommandRow* row = nullptr;
    for (const CommandRow& r : ScoringCommands())
      if (r.code == cmd::Series) row = &r;
    ASSERT_TRUE(row && row->run);
    row->run(t.program(), {});
  }
  // The file dialog: the directory as it stands, then the first file (01LAUF.ZRK, before 95LAUF.ZRK).
  void chooseTheOtherFile() { t.backend.key(key::Enter).key(key::Enter); }
};

}  // namespace zrk::test
