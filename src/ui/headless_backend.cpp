#include "ui/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/cp437.h"

namespace zrk::ui {

namespace {

// A program still asking for input this many reads after the script ended is
// stuck in a loop that ignores the end of input; it is stopped rather than
// left spinning.
constexpr long kReadsAfterEndAllowed = 10000;

// Set in the environment, this names the moment a run first wants more
// input than its script holds; unset, tests stay quiet.
constexpr const char* kTraceVariable = "ZRK_TRACE_SCRIPT";

void traceScriptUsedUp() {
  if (std::getenv(kTraceVariable) != nullptr) std::fputs("headless script used up: input ends here\n", stderr);
}

InputEvent keyEvent(int code) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.key = code;
  return e;
}

InputEvent mouseEvent(InputEvent::Type type, int col, int row) {
  InputEvent e;
  e.type = type;
  e.col = col;
  e.row = row;
  return e;
}

}  // namespace

void HeadlessBackend::script(InputEvent event) {
  event.arrival = moment_;
  script_.push_back({event, timed_});
}

HeadlessBackend& HeadlessBackend::key(int code) {
  script(keyEvent(code));
  return *this;
}

HeadlessBackend& HeadlessBackend::keys(std::initializer_list<int> codes) {
  for (const int code : codes) key(code);
  return *this;
}

HeadlessBackend& HeadlessBackend::type(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const int code = cp437::fromUnicode(cp437::decodeUtf8(utf8, i));
    // A character the code page lacks cannot be typed on the DOS keyboard.
    if (code > 0) key(code);
  }
  return *this;
}

HeadlessBackend& HeadlessBackend::press(int col, int row) {
  script(mouseEvent(InputEvent::Type::Press, col, row));
  return *this;
}

HeadlessBackend& HeadlessBackend::release(int col, int row) {
  script(mouseEvent(InputEvent::Type::Release, col, row));
  return *this;
}

HeadlessBackend& HeadlessBackend::click(int col, int row) { return press(col, row).release(col, row); }

HeadlessBackend& HeadlessBackend::hold(int polls) {
  for (int i = 0; i < polls; ++i) script(InputEvent{});
  return *this;
}

HeadlessBackend& HeadlessBackend::at(Clock::time_point moment) {
  moment_ = moment;
  timed_ = true;
  return *this;
}

void HeadlessBackend::useClock(std::function<Clock::time_point()> now, std::function<void(Clock::duration)> pass) {
  clockNow_ = std::move(now);
  clockPass_ = std::move(pass);
}

HeadlessBackend::Clock::time_point HeadlessBackend::now() const { return clockNow_ ? clockNow_() : now_; }

void HeadlessBackend::pass(Clock::duration d) {
  if (clockPass_)
    clockPass_(d);
  else
    now_ += d;
}

HeadlessBackend& HeadlessBackend::after(int ms) {
  return at((timed_ ? moment_ : now()) + std::chrono::milliseconds(ms));
}

void HeadlessBackend::tone(int frequency, int ms) {
  tones_.push_back({frequency, ms});
  if (ms > 0) pass(std::chrono::milliseconds(ms));
}

void HeadlessBackend::pause(int ms) {
  pauses_.push_back(ms);
  if (ms > 0) pass(std::chrono::milliseconds(ms));
}

void HeadlessBackend::present(const Screen& screen, const Cursor& cursor) {
  lastFrame_ = screen;
  lastCursor_ = cursor;
  ++frames_;
}

InputEvent HeadlessBackend::read(int timeoutMs) {
  // A scripted silent poll answers only a read that may time out; a blocking
  // read would have waited through it.
  while (timeoutMs < 0 && !script_.empty() && script_.front().event.type == InputEvent::Type::None)
    script_.pop_front();
  if (script_.empty()) {
    if (readsAfterEnd_ == 0) traceScriptUsedUp();
    if (++readsAfterEnd_ > kReadsAfterEndAllowed) {
      std::fputs("headless script exhausted: the program kept asking for input\n", stderr);
      std::abort();
    }
    InputEvent end;
    end.type = InputEvent::Type::End;
    end.arrival = now();
    return end;
  }
  const Scripted next = script_.front();
  if (next.timed && timeoutMs >= 0 && next.event.arrival > now() + std::chrono::milliseconds(timeoutMs)) {
    pass(std::chrono::milliseconds(timeoutMs));  // nothing came meanwhile
    return InputEvent{};
  }
  script_.pop_front();
  if (next.event.type == InputEvent::Type::None) {
    if (timeoutMs > 0) pass(std::chrono::milliseconds(timeoutMs));  // waited it out
    return next.event;
  }
  InputEvent in = next.event;
  if (next.timed && in.arrival > now())
    pass(in.arrival - now());  // a read waits for what is still to come
  else if (!next.timed)
    in.arrival = now();
  return in;
}

}  // namespace zrk::ui
