#pragma once
// A whole program on a headless console that records every numbered message
// box it shows (see message_probe.h) and the screen as it stood when the
// script ran out, in a fresh working directory, with a race clock that keeps
// its state file in that directory's state home, so a test can build a
// second clock on the same file and read on.

#include <string>
#include <vector>

#include "core/message_probe.h"
#include "shell/program.h"
#include "support/fake_host.h"
#include "ui/cp437.h"

namespace zrk::test {

class RecordingBackend : public MessageRecorder {
 public:
  ui::InputEvent read(int timeoutMs) override {
    if (exhausted() && !ended_) {
      // What the operator saw when the last scripted input was used up,
      // before the dialogs unwind on the end of input.
      endFrame = lastFrame();
      endCursor = lastCursor();
      ended_ = true;
    }
    return MessageRecorder::read(timeoutMs);
  }

  ui::Screen endFrame;
  ui::Cursor endCursor;

 private:
  bool ended_ = false;
};

struct RecordingProgram {
  TempWorkDir dir;
  RecordingBackend backend;
  ui::Console console{backend};
  FakeHost fake;
  platform::RaceClock clock{fake.hostClock, dir.clockStateFile()};
  platform::Host host{clock, fake.errors, fake.disk, fake.printer, fake.shell};
  Program program{console, host};

  const std::vector<int>& shown() const { return backend.shown; }
  // The current screen.
  std::string text(int col, int row, int length) const {
    return cp437::toUtf8(console.screen().text(col, row, length));
  }
  ui::Attr attr(int col, int row) const { return console.screen().attr(col, row); }
  // The screen when the script ran out.
  std::string endText(int col, int row, int length) const {
    return cp437::toUtf8(backend.endFrame.text(col, row, length));
  }
};

}  // namespace zrk::test
