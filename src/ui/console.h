#pragma once
// The console: the program's whole view of the screen toolkit. It owns the
// cell screen, the window stack, the stacked mouse-zone sets, the text cursor,
// and reads input from one backend.

#include <chrono>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/backend.h"
#include "ui/screen.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace zrk::ui {

// One input as a dialog sees it.
struct Event {
  enum class Type {
    Key,    // `key` is a DOS key code
    Zone,   // the mouse button went down inside zone `zone` of the top set
    Click,  // the button went down outside every zone of the top set
  };
  Type type = Type::Key;
  int key = 0;
  int zone = -1;
  int col = 0;
  int row = 0;
  // When the key or press came in (the host's monotonic clock), however
  // much later it was read: the moment a time taken for it belongs to.
  std::chrono::steady_clock::time_point arrival{};

  bool isKey(int k) const { return type == Type::Key && key == k; }
  bool isZone(int z) const { return type == Type::Zone && zone == z; }
};

class Console {
 public:
  explicit Console(Backend& backend);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  bool colourDisplay() const { return backend_.colourDisplay(); }

  // Drawing shortcuts on the screen.
  void write(int col, int row, std::string_view cp437, Attr attr) { screen_.write(col, row, cp437, attr); }
  void fill(Rect r, std::uint8_t ch, Attr attr) { screen_.fill(r, ch, attr); }

  // Windows.
  void openWindow(Rect r, FrameStyle style, Attr frame, Attr inside, bool shadow = true);
  void closeWindow();
  int windowDepth() const { return windows_.depth(); }

  // Mouse zones: the top set is the one clicks are matched against.
  void pushZones(ZoneSet zones);
  void popZones();
  const ZoneSet& zones() const;

  // Shows the screen, then waits for the next key or mouse press. Releases
  // are taken silently (they update the mouse position). When input has ended
  // for good, every call returns ESC and inputEnded() is true, so every
  // dialog unwinds.
  Event nextEvent();
  // Hands the mouse press that ended an input back, to be read again by the
  // next nextEvent and matched against the zones in force then: a form that
  // ends on a click leaves the click to its caller's screen. Only while the
  // button is still down from that press (its release not yet taken in).
  void readPressAgain(const Event& press);
  // Like nextEvent but gives up after timeoutMs; false when nothing came.
  bool pollEvent(Event& out, int timeoutMs);
  // While the button is held after a press: true while it is still down.
  // Does not wait; a key typed meanwhile is kept for nextEvent.
  bool buttonHeld();
  // Waits until the mouse button is released (at once when it is up).
  void waitForRelease();
  bool buttonDown() const { return buttonDown_; }
  Point mouse() const { return mouse_; }
  bool inputEnded() const { return ended_; }
  // The arrival of the event nextEvent or pollEvent returned last.
  std::chrono::steady_clock::time_point lastEventArrival() const { return lastArrival_; }

  // Text cursor.
  void showCursor(int col, int row);
  void hideCursor();
  Cursor cursor() const { return cursor_; }

  // A tone never holds up a key that is waiting (see Backend::tone); a
  // pause waits. Keys and clicks that come meanwhile are kept for the next
  // events, with the moment they came.
  void tone(int frequency, int ms);
  void pause(int ms);
  // Sends the screen to the display now (a busy notice before long work);
  // input that came before is taken in with its moment.
  void present();

  // Hands the terminal to a child program and takes it back; a CP437
  // `banner` stands on the top row of the terminal meanwhile.
  void suspend(std::string_view banner = {});
  void resume();

  // Work that must keep up with the input without delaying a key (keeping
  // a copy of the state): it runs while the program waits for input, once
  // none has come for kQuietMs and then every kIdleRepeatMs while none
  // comes, and before the next input is taken once kKeepUpMs have passed
  // since it last ran, however fast the input comes and however much of it
  // is waiting. So what a key changed reaches it within about 35 ms: a
  // copy of the state taken then is on disk well within 0.1 s of the key.
  static constexpr int kQuietMs = 10;
  static constexpr int kKeepUpMs = 25;
  static constexpr int kIdleRepeatMs = 500;
  void setIdleHandler(std::function<void()> handler) {
    idle_ = std::move(handler);
    lastIdle_ = backend_.now();
  }

 private:
  InputEvent readInput(int timeoutMs);
  InputEvent readWaiting();
  void runIdle();
  bool translate(const InputEvent& in, Event& out);

  Backend& backend_;
  Screen screen_;
  WindowStack windows_;
  std::vector<ZoneSet> zoneStack_;
  std::deque<InputEvent> pending_;
  Cursor cursor_;
  Point mouse_;
  bool buttonDown_ = false;
  bool ended_ = false;
  std::function<void()> idle_;
  std::chrono::steady_clock::time_point lastIdle_{};
  std::chrono::steady_clock::time_point lastArrival_{};
};

}  // namespace zrk::ui
