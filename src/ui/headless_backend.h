#pragma once
// The backend for tests: input comes from a script of keys and mouse actions;
// frames, tones and pauses are recorded. When the script is used up every
// read reports the end of input, and askedPastEnd() tells that the run
// wanted more input than its script held (with ZRK_TRACE_SCRIPT set in the
// environment, one line on stderr says so as well); a program that keeps
// asking long after that is stopped with a message, so a test never hangs.
//
// Time is a fake of its own, so that runs are repeatable: now() starts at
// kStart and moves on only with the program's waits (pauses, tones, reads
// that time out) and when a read takes an input scripted to arrive later
// (the read waited for it; a read with a timeout shorter than that wait
// times out instead and leaves the input for a later read, as a terminal
// would). A scripted input arrives at now() when it is
// read, as if typed just when the program asked; after at() or after() the
// inputs scripted next carry that moment instead, so a test can tell the
// moment a key was typed from the moment it was read.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/backend.h"

namespace zrk::ui {

class HeadlessBackend : public Backend {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::time_point kStart{std::chrono::hours(1)};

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
  // The inputs scripted from here on arrive at `moment`, or `ms` later than
  // the ones before (than now() when none had a moment).
  HeadlessBackend& at(Clock::time_point moment);
  HeadlessBackend& after(int ms);

  // The fake clock; by default the backend's own, else the one given, which
  // the backend moves on by the time its waits take.
  Clock::time_point now() const override;
  void useClock(std::function<Clock::time_point()> now, std::function<void(Clock::duration)> pass);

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
  const std::string& lastBanner() const { return lastBanner_; }

  // Backend
  bool colourDisplay() const override { return colour_; }
  void present(const Screen& screen, const Cursor& cursor) override;
  InputEvent read(int timeoutMs) override;
  void tone(int frequency, int ms) override;
  void pause(int ms) override;
  void suspend(std::string_view banner = {}) override {
    ++suspensions_;
    lastBanner_ = std::string(banner);
  }
  void resume() override {}

  const Cursor& lastCursor() const { return lastCursor_; }

 private:
  struct Scripted {
    InputEvent event;  // Type::None: a scripted silent poll
    bool timed;        // event.arrival holds its moment; else it arrives when read
  };
  void script(InputEvent event);

  bool colour_;
  std::deque<Scripted> script_;
  void pass(Clock::duration d);

  Clock::time_point now_ = kStart;
  std::function<Clock::time_point()> clockNow_;
  std::function<void(Clock::duration)> clockPass_;
  Clock::time_point moment_ = kStart;  // of the inputs scripted next, when timed_
  bool timed_ = false;
  std::vector<Tone> tones_;
  std::vector<int> pauses_;
  Screen lastFrame_;
  Cursor lastCursor_;
  int frames_ = 0;
  int suspensions_ = 0;
  std::string lastBanner_;
  long readsAfterEnd_ = 0;
};

}  // namespace zrk::ui
