#pragma once
// For the event-file commands and the file dialogs: a whole program on a
// headless backend that records which numbered messages and questions
// appeared and keeps every frame, in a fresh temporary working
// directory with fake host services. `beforeRead` runs before every read of
// input, with the number of scripted inputs still to come, so a test can
// change the files while a dialog waits.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message_probe.h"
#include "shell/program.h"
#include "support/fake_host.h"
#include "ui/console.h"
#include "ui/cp437.h"

namespace zrk::test {

class FileTestBackend : public MessageRecorder {
 public:
  explicit FileTestBackend(bool colour) : colour_(colour) {}
  bool colourDisplay() const override { return colour_; }
  void present(const ui::Screen& screen, const ui::Cursor& cursor) override {
    MessageRecorder::present(screen, cursor);
    if (const int number = questionOnScreen(screen); number >= 0) asked.push_back(number);
    frames.push_back(screen);
  }
  ui::InputEvent read(int timeoutMs) override {
    if (beforeRead) beforeRead(remaining());
    return MessageRecorder::read(timeoutMs);
  }

  // Whether some frame showed `cp437` at (col, row) in `attr`.
  bool everShown(int col, int row, std::string_view cp437, int attr = -1) const {
    for (const ui::Screen& s : frames)
      if (s.text(col, row, static_cast<int>(cp437.size())) == cp437 && (attr < 0 || s.attr(col, row) == attr))
        return true;
    return false;
  }

  std::vector<int> asked;
  std::vector<ui::Screen> frames;
  std::function<void(std::size_t)> beforeRead;

 private:
  bool colour_;
  // A question box: lines 2..6 at column 23 of rows 9..13, the buttons on row 16.
  static int questionOnScreen(const ui::Screen& screen) {
    if (screen.text(23, 16, 8) != "<  OK  >" || screen.text(34, 16, 11) != "< Abbruch >") return -1;
    for (int number = 0; number < 40; ++number) {
      bool all = true;
      for (int line = 2; line <= 6 && all; ++line) {
        std::string expected(questionLine(number, line));
        expected.resize(41, ' ');
        all = screen.text(23, 7 + line, 41) == expected;
      }
      if (all) return number;
    }
    return -1;
  }
};

struct FileTestProgram {
  explicit FileTestProgram(bool colour = true) : backend(colour) {}

  // A record with the given start number and name appended to the store.
  ParticipantRecord& addRecord(int startNumber, std::string_view utf8Name) {
    EventStore& store = program.store;
    ++store.count;
    ParticipantRecord& r = store.record(store.count);
    r = ParticipantRecord{};
    r.STNR = static_cast<std::int16_t>(startNumber);
    setText(r.NAME, cp437::fromUtf8(utf8Name));
    if (store.current == 0) store.current = 1;
    return r;
  }
  void name(std::string_view datei) { setText(program.store.header.DATEI, datei); }

  const std::vector<int>& messages() const { return backend.shown; }
  const std::vector<int>& questions() const { return backend.asked; }
  std::string text(int col, int row, int length) const {
    return cp437::toUtf8(console.screen().text(col, row, length));
  }

  TempWorkDir dir;
  FileTestBackend backend;
  ui::Console console{backend};
  FakeHost fake;
  platform::Host host = fake.host();
  Program program{console, host};
};

}  // namespace zrk::test
