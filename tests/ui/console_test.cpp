#include "ui/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ui/headless_backend.h"
#include "ui/keys.h"

namespace zrk::ui {
namespace {

struct ConsoleTest : ::testing::Test {
  HeadlessBackend backend;
  Console console{backend};
};

TEST_F(ConsoleTest, KeysArriveAsTheyWereTyped) {
  backend.keys({'a', key::F(10), key::alt('Z')});
  EXPECT_TRUE(console.nextEvent().isKey('a'));
  EXPECT_TRUE(console.nextEvent().isKey(key::F(10)));
  EXPECT_TRUE(console.nextEvent().isKey(256 + 44));
}

// The idle work runs once the input pauses, never between the keys of a
// burst, and the wait for the next key goes on after it.
TEST_F(ConsoleTest, TheIdleHandlerRunsOnlyWhenTheInputPauses) {
  int idle = 0;
  console.setIdleHandler([&] { ++idle; });
  backend.keys({'a', 'b', 'c'}).hold(1).key('d');
  EXPECT_TRUE(console.nextEvent().isKey('a'));
  EXPECT_TRUE(console.nextEvent().isKey('b'));
  EXPECT_TRUE(console.nextEvent().isKey('c'));
  EXPECT_EQ(idle, 0);
  EXPECT_TRUE(console.nextEvent().isKey('d'));  // the pause came first
  EXPECT_EQ(idle, 1);
  console.setIdleHandler(nullptr);
}

// However steady the input, and however much of it waits while a tone
// plays, the idle work still runs every kKeepUpMs or so: it keeps a copy of
// the state, and a finish line never pauses.
TEST_F(ConsoleTest, TheIdleHandlerKeepsUpWithInputThatNeverPauses) {
  struct Case {
    const char* what;
    int gapMs;   // between two keys
    int toneMs;  // played after each key, taking in the keys that come meanwhile
  };
  constexpr Case cases[] = {
      {"a key every 40 ms", 40, 0},
      {"a key every 25 ms, an 80 ms tone after each", 25, 80},
      {"a key every 10 ms", 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessBackend input;
    Console keys(input);
    std::vector<HeadlessBackend::Clock::time_point> runs;
    keys.setIdleHandler([&] { runs.push_back(input.now()); });
    const HeadlessBackend::Clock::time_point start = input.now();
    constexpr int kKeys = 100;
    for (int i = 0; i < kKeys; ++i) input.at(start + std::chrono::milliseconds(c.gapMs * (i + 1))).key('x');
    for (int i = 0; i < kKeys; ++i) {
      ASSERT_TRUE(keys.nextEvent().isKey('x'));
      if (c.toneMs > 0) keys.tone(800, c.toneMs);
    }
    const auto span = input.now() - start;
    ASSERT_FALSE(runs.empty());
    EXPECT_GE(static_cast<long>(runs.size()), span / std::chrono::milliseconds(Console::kKeepUpMs + c.gapMs + c.toneMs));
    auto previous = start;
    for (const auto run : runs) {
      EXPECT_LE(run - previous, std::chrono::milliseconds(Console::kKeepUpMs + c.gapMs + c.toneMs));
      previous = run;
    }
    keys.setIdleHandler(nullptr);
  }
}

// What a key changed reaches the idle work (the recovery copy) soon after
// the key was taken, at any pace of input: a kill 0.1 s later must find the
// change on disk, and the disk needs its share of that time.
TEST_F(ConsoleTest, EveryKeyIsFollowedByTheIdleWorkWithinFortyMilliseconds) {
  constexpr auto kHandOver = std::chrono::milliseconds(40);
  struct Case {
    const char* what;
    int gapMs;
  };
  constexpr Case cases[] = {
      {"a burst, 2 ms apart", 2},       {"typed fast, 9 ms apart", 9}, {"30 a second", 33},
      {"a key every 45 ms", 45},         {"a key every 90 ms", 90},     {"at leisure, 400 ms apart", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessBackend input;
    Console keys(input);
    std::vector<HeadlessBackend::Clock::time_point> runs;
    keys.setIdleHandler([&] { runs.push_back(input.now()); });
    const HeadlessBackend::Clock::time_point start = input.now();
    constexpr int kKeys = 60;
    for (int i = 0; i < kKeys; ++i) input.at(start + std::chrono::milliseconds(c.gapMs * (i + 1))).key('x');
    input.after(1000).key('y');  // the pause after them
    std::vector<HeadlessBackend::Clock::time_point> taken;
    for (int i = 0; i < kKeys; ++i) {
      ASSERT_TRUE(keys.nextEvent().isKey('x'));
      taken.push_back(input.now());
    }
    ASSERT_TRUE(keys.nextEvent().isKey('y'));
    // The longest wait from a key to the next run.
    HeadlessBackend::Clock::duration longest{0};
    for (std::size_t i = 0; i < taken.size(); ++i) {
      const auto next = std::lower_bound(runs.begin(), runs.end(), taken[i]);
      ASSERT_NE(next, runs.end()) << "key " << i;
      longest = std::max(longest, *next - taken[i]);
    }
    EXPECT_LE(longest, kHandOver) << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
    keys.setIdleHandler(nullptr);
  }
}

TEST_F(ConsoleTest, PressesAreMatchedAgainstTheTopZoneSetOnly) {
  console.pushZones(ZoneSet().add(1, Rect{0, 0, 9, 0}).add(2, Rect{10, 0, 19, 0}));
  console.pushZones(ZoneSet().add(7, Rect{5, 0, 14, 0}).add(8, Rect{0, 0, 79, 0}));
  backend.click(6, 0).click(17, 0).click(3, 5);
  backend.click(17, 0);

  Event e = console.nextEvent();
  EXPECT_TRUE(e.isZone(7));  // first added wins where zones overlap
  EXPECT_EQ(e.col, 6);
  EXPECT_TRUE(console.nextEvent().isZone(8));
  e = console.nextEvent();
  EXPECT_EQ(e.type, Event::Type::Click);
  EXPECT_EQ((Point{e.col, e.row}), (Point{3, 5}));

  console.popZones();
  EXPECT_TRUE(console.nextEvent().isZone(2));  // the caller's zones are back
  console.popZones();
  console.popZones();  // popping an empty stack is harmless
  EXPECT_TRUE(console.zones().empty());
}

TEST_F(ConsoleTest, ReleasesOnlyUpdateTheMouse) {
  backend.press(4, 4).release(9, 8).key('x');
  EXPECT_EQ(console.nextEvent().type, Event::Type::Click);
  EXPECT_TRUE(console.buttonDown());
  EXPECT_TRUE(console.nextEvent().isKey('x'));
  EXPECT_FALSE(console.buttonDown());
  EXPECT_EQ(console.mouse(), (Point{9, 8}));
}

// A press handed back is read once more, against the zones in force then;
// after its release it is not handed back.
TEST_F(ConsoleTest, APressHandedBackIsReadAgainAgainstTheZonesThen) {
  console.pushZones(ZoneSet().add(3, Rect{0, 0, 9, 0}));
  console.pushZones(ZoneSet().add(5, Rect{20, 20, 29, 20}));
  backend.click(4, 0).key('x');
  const Event press = console.nextEvent();
  EXPECT_EQ(press.type, Event::Type::Click);
  console.popZones();
  console.readPressAgain(press);
  const Event again = console.nextEvent();
  EXPECT_TRUE(again.isZone(3));
  EXPECT_EQ(again.arrival, press.arrival);
  console.waitForRelease();
  EXPECT_FALSE(console.buttonDown());
  console.readPressAgain(press);
  EXPECT_TRUE(console.nextEvent().isKey('x'));
}

TEST_F(ConsoleTest, AfterTheEndOfInputEveryEventIsEsc) {
  backend.key('a');
  EXPECT_TRUE(console.nextEvent().isKey('a'));
  EXPECT_FALSE(console.inputEnded());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(console.nextEvent().isKey(key::Esc));
  EXPECT_TRUE(console.inputEnded());
  Event e;
  EXPECT_TRUE(console.pollEvent(e, 10));
  EXPECT_TRUE(e.isKey(key::Esc));
}

TEST_F(ConsoleTest, TheScreenIsShownBeforeEveryWait) {
  console.write(0, 3, "ready", 0x1F);
  console.showCursor(12, 4);
  backend.key('a');
  console.nextEvent();
  EXPECT_EQ(backend.frames(), 1);
  EXPECT_EQ(backend.lastFrame().text(0, 3, 5), "ready");
  EXPECT_EQ(backend.lastCursor(), (Cursor{12, 4, true}));

  console.hideCursor();
  console.pause(250);
  EXPECT_EQ(backend.frames(), 2);
  EXPECT_FALSE(backend.lastCursor().visible);
  EXPECT_EQ(backend.pauses(), std::vector<int>{250});
}

TEST_F(ConsoleTest, PollEventGivesUpOnSilence) {
  backend.hold(1).release(1, 1).key('k');
  Event e;
  EXPECT_FALSE(console.pollEvent(e, 50));
  EXPECT_TRUE(console.pollEvent(e, 50));  // the release is passed over
  EXPECT_TRUE(e.isKey('k'));
}

TEST_F(ConsoleTest, ButtonHeldPollsUntilTheReleaseAndKeepsKeys) {
  backend.press(79, 2).hold(2).key('x').release(79, 2).key('y');
  EXPECT_EQ(console.nextEvent().type, Event::Type::Click);
  EXPECT_TRUE(console.buttonHeld());
  EXPECT_TRUE(console.buttonHeld());
  EXPECT_FALSE(console.buttonHeld());
  EXPECT_FALSE(console.buttonHeld());  // up: nothing more is read
  EXPECT_EQ(backend.remaining(), 1u);
  EXPECT_TRUE(console.nextEvent().isKey('x'));
  EXPECT_TRUE(console.nextEvent().isKey('y'));
}

TEST_F(ConsoleTest, WaitForReleaseSkipsHeldPollsAndKeepsKeys) {
  backend.press(5, 5).hold(3).key('a').release(6, 7).key('b');
  console.nextEvent();
  console.waitForRelease();
  EXPECT_FALSE(console.buttonDown());
  EXPECT_EQ(console.mouse(), (Point{6, 7}));
  console.waitForRelease();  // already up: returns at once
  EXPECT_TRUE(console.nextEvent().isKey('a'));
  EXPECT_TRUE(console.nextEvent().isKey('b'));
}

TEST_F(ConsoleTest, WaitForReleaseEndsWithTheInput) {
  backend.press(5, 5);
  console.nextEvent();
  console.waitForRelease();
  EXPECT_TRUE(console.inputEnded());
  EXPECT_FALSE(console.buttonHeld());
}

TEST_F(ConsoleTest, WindowsAndSuspensionGoThroughTheConsole) {
  const Cell before = console.screen().cell(11, 6);
  console.openWindow(Rect{10, 5, 20, 8}, FrameStyle::Double, 0x1F, 0x1F);
  EXPECT_EQ(console.windowDepth(), 1);
  EXPECT_NE(console.screen().cell(11, 6), before);
  console.closeWindow();
  EXPECT_EQ(console.screen().cell(11, 6), before);

  console.suspend();
  console.resume();
  EXPECT_EQ(backend.suspensions(), 1);
  EXPECT_EQ(backend.frames(), 1);  // shown again after coming back
  console.tone(150, 75);
  EXPECT_EQ(backend.tones(), (std::vector<HeadlessBackend::Tone>{{150, 75}}));
}

// A key or click keeps the moment it came, also when it came during a tone
// and was read after it.
TEST_F(ConsoleTest, EventsCarryTheMomentTheyCame) {
  using std::chrono::milliseconds;
  const auto start = HeadlessBackend::kStart;
  backend.after(30).key('k').after(20).press(3, 4);
  console.tone(150, 75);
  ASSERT_EQ(backend.now(), start + milliseconds(75));
  Event e = console.nextEvent();
  EXPECT_TRUE(e.isKey('k'));
  EXPECT_EQ(e.arrival, start + milliseconds(30));
  EXPECT_EQ(console.lastEventArrival(), e.arrival);
  ASSERT_TRUE(console.pollEvent(e, 10));
  EXPECT_EQ(e.type, Event::Type::Click);
  EXPECT_EQ(e.arrival, start + milliseconds(50));
  EXPECT_EQ(console.lastEventArrival(), e.arrival);
  // A key kept while the button was held keeps its moment too.
  backend.after(10).key('z').release(3, 4);
  backend.at(start + milliseconds(200)).press(9, 9);
  EXPECT_FALSE(console.buttonHeld());
  e = console.nextEvent();
  EXPECT_TRUE(e.isKey('z'));
  EXPECT_EQ(e.arrival, start + milliseconds(60));
  e = console.nextEvent();
  EXPECT_EQ(e.arrival, start + milliseconds(200));
  // The end of input comes when it is noticed.
  e = console.nextEvent();
  EXPECT_TRUE(e.isKey(key::Esc));
  EXPECT_EQ(e.arrival, backend.now());
  EXPECT_EQ(console.lastEventArrival(), backend.now());
}

}  // namespace
}  // namespace zrk::ui
