#pragma once
// The headless backend with a memory: every frame presented is read back for
// a numbered message or question box, and the number is recorded each time
// such a frame is presented, so a test can state exactly which boxes appeared
// and how often. It also keeps the screen and cursor as they stood when the
// scripted input ran out, optionally every frame, and runs a hook before each
// read of input.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/headless_backend.h"
#include "ui/screen.h"

namespace zrk::test {

class RecordingBackend : public ui::HeadlessBackend {
 public:
  explicit RecordingBackend(bool colour = true, bool keepFrames = false)
      : HeadlessBackend(colour), keepFrames_(keepFrames) {}

  // The number recorded for a box showing the default text of unknown numbers.
  static constexpr int kUnknownNumber = -1;

  void present(const ui::Screen& screen, const ui::Cursor& cursor) override;
  ui::InputEvent read(int timeoutMs) override;

  // Whether some kept frame showed `cp437` at (col, row), in `attr` unless
  // that is negative. Fails the test when frames are not kept.
  bool everShown(int col, int row, std::string_view cp437, int attr = -1) const;

  std::vector<int> messages;           // one entry per frame showing a message box
  std::vector<int> questions;          // one entry per frame showing a question box
  std::vector<ui::Screen> keptFrames;  // every frame, when kept
  // What the operator saw when the last scripted input was used up, before
  // the dialogs unwind on the end of input.
  ui::Screen endFrame;
  ui::Cursor endCursor;
  // Runs before every read of input with the number of scripted inputs still
  // to come, so a test can change files while a dialog waits.
  std::function<void(std::size_t)> beforeRead;
  // Runs once, at the first read that finds the script used up.
  std::function<void()> onScriptEnd;

 private:
  bool keepFrames_;
  bool ended_ = false;
};

}  // namespace zrk::test
