#include "ui/console.h"

#include <chrono>

#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk::ui {

namespace {

const ZoneSet kNoZones;

Event escEvent() {
  Event e;
  e.type = Event::Type::Key;
  e.key = key::Esc;
  return e;
}

}  // namespace

Console::Console(Backend& backend) : backend_(backend) {}

void Console::openWindow(Rect r, FrameStyle style, Attr frame, Attr inside, bool shadow) {
  windows_.open(screen_, r, style, frame, inside, shadow);
}

void Console::closeWindow() { windows_.close(screen_); }

void Console::pushZones(ZoneSet zones) { zoneStack_.push_back(std::move(zones)); }

void Console::popZones() {
  if (!zoneStack_.empty()) zoneStack_.pop_back();
}

const ZoneSet& Console::zones() const { return zoneStack_.empty() ? kNoZones : zoneStack_.back(); }

InputEvent Console::readInput(int timeoutMs) {
  if (!pending_.empty()) {
    const InputEvent next = pending_.front();
    pending_.pop_front();
    return next;
  }
  return backend_.read(timeoutMs);
}

// Turns raw input into an event for the dialogs; false for input that only
// updates the mouse state (a release) or for nothing at all.
bool Console::translate(const InputEvent& in, Event& out) {
  switch (in.type) {
    case InputEvent::Type::None:
      return false;
    case InputEvent::Type::End:
      ended_ = true;
      buttonDown_ = false;
      out = escEvent();
      out.arrival = in.arrival;
      return true;
    case InputEvent::Type::Key:
      out = Event{};
      out.type = Event::Type::Key;
      out.key = in.key;
      out.col = mouse_.col;
      out.row = mouse_.row;
      out.arrival = in.arrival;
      return true;
    case InputEvent::Type::Release:
      mouse_ = Point{in.col, in.row};
      buttonDown_ = false;
      return false;
    case InputEvent::Type::Press: {
      mouse_ = Point{in.col, in.row};
      buttonDown_ = true;
      out = Event{};
      out.col = in.col;
      out.row = in.row;
      out.arrival = in.arrival;
      if (const auto zone = zones().find(in.col, in.row)) {
        out.type = Event::Type::Zone;
        out.zone = *zone;
      } else {
        out.type = Event::Type::Click;
      }
      return true;
    }
  }
  return false;
}

Event Console::nextEvent() {
  present();
  Event out;
  // Once the input has ended, every read reports the end again; the backend
  // still sees each one, so a program that never stops asking is noticed.
  while (!translate(readWaiting(), out)) {
  }
  lastArrival_ = out.arrival;
  return out;
}

// Input as the program waits for it: the idle handler runs once nothing
// has come for a moment and again every while nothing comes; a steady run
// of keys (or keys kept while a tone played) still reaches it every
// kKeepUpMs.
InputEvent Console::readWaiting() {
  if (!idle_) return readInput(-1);
  if (backend_.now() - lastIdle_ >= std::chrono::milliseconds(kKeepUpMs)) runIdle();
  if (!pending_.empty()) return readInput(-1);
  InputEvent in = backend_.read(kQuietMs);
  while (in.type == InputEvent::Type::None) {
    runIdle();
    in = backend_.read(kIdleRepeatMs);
  }
  return in;
}

void Console::runIdle() {
  lastIdle_ = backend_.now();
  idle_();
}

void Console::readPressAgain(const Event& press) {
  // Once the button is up again its release was taken in, and a press read
  // anew would wait for a release that never comes.
  if (press.type == Event::Type::Key || !buttonDown_) return;
  pending_.push_front(InputEvent{InputEvent::Type::Press, 0, press.col, press.row, press.arrival});
}

bool Console::pollEvent(Event& out, int timeoutMs) {
  present();
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const InputEvent in = readInput(left < 0 ? 0 : static_cast<int>(left));
    if (translate(in, out)) {
      lastArrival_ = out.arrival;
      return true;
    }
    if (in.type == InputEvent::Type::None) return false;
  }
}

bool Console::buttonHeld() {
  if (!buttonDown_) return false;
  for (;;) {
    const InputEvent in = backend_.read(0);
    switch (in.type) {
      case InputEvent::Type::None:
        return true;
      case InputEvent::Type::Release:
        mouse_ = Point{in.col, in.row};
        buttonDown_ = false;
        return false;
      case InputEvent::Type::End:
        ended_ = true;
        buttonDown_ = false;
        return false;
      case InputEvent::Type::Key:
      case InputEvent::Type::Press:
        pending_.push_back(in);
        break;
    }
  }
}

void Console::waitForRelease() {
  if (!buttonDown_) return;
  present();
  for (;;) {
    const InputEvent in = backend_.read(-1);
    switch (in.type) {
      case InputEvent::Type::None:
        break;
      case InputEvent::Type::Release:
        mouse_ = Point{in.col, in.row};
        buttonDown_ = false;
        return;
      case InputEvent::Type::End:
        ended_ = true;
        buttonDown_ = false;
        return;
      case InputEvent::Type::Key:
      case InputEvent::Type::Press:
        pending_.push_back(in);
        break;
    }
  }
}

void Console::showCursor(int col, int row) { cursor_ = Cursor{col, row, true}; }

void Console::hideCursor() { cursor_ = Cursor{}; }

void Console::tone(int frequency, int ms) {
  // Input the console holds already is waiting too, unseen by the backend.
  backend_.tone(frequency, pending_.empty() ? ms : 0);
}

void Console::pause(int ms) {
  present();
  backend_.pause(ms);
}

void Console::present() { backend_.present(screen_, cursor_); }

void Console::suspend(std::string_view banner) { backend_.suspend(cp437::toUtf8(banner)); }

void Console::resume() {
  backend_.resume();
  present();
}

}  // namespace zrk::ui
