#pragma once
// The backend for tests: input comes from a script of keys and mouse actions;
// frames, tones and pauses are recorded. When the script is used up every
// read reports the end of input, and askedPastEnd() tells that the run
// wanted more input than its script held (with ZRK_TRACE_SCRIPT set in the
// environment, one line on stderr says so as well); a program that keeps
// asking long after that is stopped with a message, so a test never hangs.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/backend.h"

namespace zrk::ui {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool colour = true) : colour_(colour) {}

  // Script building; each returns *this for chaining.
  HeadlessBackend& key(int code);
  HeadlessBackend& keys(std::initializer_list<int> codes);
  HeadlessBackend& type(std::string_view utf8);  // one key per character
  HeadlessBackend& press(int col, int row);
  HeadlessBackend& release(int col, int row);
  HeadlessBackend& click(int col, int row);      // press then release
  // `polls` reads with a timeout report nothing (the button stays held).
  HeadlessBackend& hold(int polls);

  bool exhausted() const { return script_.empty(); }
  std::size_t remaining() const { return script_.size(); }
  // True once a read found the script used up.
  bool askedPastEnd() const { return readsAfterEnd_ > 0; }

  // Recorded output.
  struct Tone {
    int frequency;
    int ms;
    friend bool operator==(const Tone&, const Tone&) = default;
  };
  const std::vector<Tone>& tones() const { return tones_; }
  const std::vector<int>& pauses() const { return pauses_; }
  int frames() const { return frames_; }
  const Screen& lastFrame() const { return lastFrame_; }
  int suspensions() const { return suspensions_; }

  // Backend
  bool colourDisplay() const override { return colour_; }
  void present(const Screen& screen, const Cursor& cursor) override;
  InputEvent read(int timeoutMs) override;
  void tone(int frequency, int ms) override { tones_.push_back({frequency, ms}); }
  void pause(int ms) override { pauses_.push_back(ms); }
  void suspend() override { ++suspensions_; }
  void resume() override {}

  const Cursor& lastCursor() const { return lastCursor_; }

 private:
  bool colour_;
  std::deque<InputEvent> script_;  // Type::None entries are scripted silent polls
  std::vector<Tone> tones_;
  std::vector<int> pauses_;
  Screen lastFrame_;
  Cursor lastCursor_;
  int frames_ = 0;
  int suspensions_ = 0;
  long readsAfterEnd_ = 0;
};

}  // namespace zrk::ui
