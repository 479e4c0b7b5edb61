#pragma once
// A program for the times list tests: the race clock started at 0:00:00,00
// in stopwatch mode 3 (MM:SS,hh), the n-th read of input at n tenths of a
// second, so that each key arrives at a known race time whatever the program
// did in between (a tone takes less than a tenth); and the screen as it
// stood before a chosen scripted input was read.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/cp437.h"
#include "core/time_list.h"
#include "support/test_program.h"
#include "ui/screen.h"

namespace zrk::test {

struct TimeListRun {
  explicit TimeListRun(TestProgramOptions options = {}) : t(options) {
    t->settings.stopwatchMode = 3;
    (void)t.clock.startStopwatch();
    const auto start = t.fake.hostClock.steadyNow();
    t.backend.beforeRead = [this, start](std::size_t remaining) {
      ++reads;
      const auto due = start + std::chrono::milliseconds(10 * hundredthsPerRead * reads);
      const auto behind = std::chrono::duration_cast<std::chrono::milliseconds>(due - t.fake.hostClock.steadyNow());
      if (behind.count() > 0) t.fake.hostClock.advance(behind.count() / 10);
      if (seen.contains(remaining)) return;
      seen.emplace(remaining, t.console.screen());
      if (const auto action = actions.find(remaining); action != actions.end()) action->second();
    };
  }

  // Runs `action` when the input with `remaining` scripted inputs still to
  // come is first about to be read.
  void at(std::size_t remaining, std::function<void()> action) { actions[remaining] = std::move(action); }

  // The screen when the input with `remaining` scripted inputs still to come
  // (itself included) was first about to be read.
  const ui::Screen& before(std::size_t remaining) const { return seen.at(remaining); }
  std::string textBefore(std::size_t remaining, int col, int row, int length) const {
    return cp437::toUtf8(before(remaining).text(col, row, length));
  }

  std::vector<std::string> entries() {
    std::vector<std::string> out;
    const TimeList& list = t.program().timeList;
    for (int k = 1; k <= list.timeListCount; ++k) out.push_back(std::string(timeListEntryText(list, k)));
    return out;
  }

  // A list of the given entries, cursor at `cursor`.
  void setList(const std::vector<std::string>& values, int cursor = 1) {
    TimeList& list = t->timeList;
    clearTimeList(list);
    for (const std::string& v : values) appendTime(list, v);
    list.timeListCursor = static_cast<std::int16_t>(cursor);
  }

  // The same list as ZRK.LST in the working directory.
  void writeListFile(const std::vector<std::string>& values, int cursor = 1) {
    setList(values, cursor);
    const auto bytes = encodeTimeList(t->timeList);
    t.dir.writeFile("ZRK.LST", std::string(bytes.begin(), bytes.end()));
    clearTimeList(t->timeList);
  }

  // ZRK.LST as it is now, decoded.
  TimeList listFile() const {
    TimeList list;
    const auto bytes = t.dir.readFile("ZRK.LST");
    if (bytes) decodeTimeList(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), list);
    return list;
  }

  TestProgram t;
  int hundredthsPerRead = 10;
  long reads = 0;
  std::map<std::size_t, ui::Screen> seen;
  std::map<std::size_t, std::function<void()>> actions;
};

}  // namespace zrk::test
