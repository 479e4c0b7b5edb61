/*
 * Scripts keys, clicks, held polls and arrival times into a HeadlessBackend, reads the events
 * back, and checks what the backend records of frames, tones and pauses. A test chains its script
 * first and reads afterwards, because reads take the script in order. The clock starts at kStart
 * and moves with tones, pauses and reads that wait, so expected moments are exact sums. Reads past
 * the script give End events up to a limit, after which the process is stopped.
 */
#include "ui/headless_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "ui/keys.h"

namespace zrk::ui {
namespace {

using Type = InputEvent::Type;

TEST(HeadlessBackend, TypeSendsCodePageKeysAndSkipsWhatItLacks) {
  HeadlessBackend b;
  // Five characters give four keys: Ä is 0x8E and ß is 0xE1 in code page 437, which has no euro
  // sign, so € leaves no event behind.
  b.type("aÄ€ß\r");
  const int expected[] = {'a', 0x8E, 0xE1, key::Enter};
  for (const int code : expected) {
    const InputEvent e = b.read(-1);
    EXPECT_EQ(e.type, Type::Key);
    EXPECT_EQ(e.key, code);
  }
  EXPECT_TRUE(b.exhausted());
}

TEST(HeadlessBackend, HeldPollsAnswerOnlyReadsThatMayTimeOut) {
  HeadlessBackend b;
  // A click is two events, Press and Release, at the same cell. The polls with timeouts 0 and 100
  // use up hold(2), so the third one gets 'z'.
  b.click(3, 4).hold(2).key('z').hold(1).key('q');
  EXPECT_EQ(b.read(-1).type, Type::Press);
  const InputEvent release = b.read(-1);
  EXPECT_EQ(release.type, Type::Release);
  EXPECT_EQ(release.col, 3);
  EXPECT_EQ(release.row, 4);
  EXPECT_EQ(b.read(0).type, Type::None);
  EXPECT_EQ(b.read(100).type, Type::None);
  EXPECT_EQ(b.read(0).key, 'z');
  EXPECT_EQ(b.read(-1).key, 'q');  // a blocking read waits through the hold
  EXPECT_EQ(b.read(-1).type, Type::End);
  EXPECT_EQ(b.read(0).type, Type::End);
}

TEST(HeadlessBackend, RecordsFramesTonesAndPauses) {
  HeadlessBackend b(false);
  EXPECT_FALSE(b.colourDisplay());
  Screen s;
  s.write(0, 0, "frame", 7);
  b.present(s, Cursor{1, 2, true});
  b.tone(440, 100);
  b.pause(30);
  EXPECT_EQ(b.frames(), 1);
  EXPECT_EQ(b.lastFrame().text(0, 0, 5), "frame");
  EXPECT_EQ(b.lastCursor(), (Cursor{1, 2, true}));
  EXPECT_EQ(b.tones().size(), 1u);
  EXPECT_EQ(b.pauses(), std::vector<int>{30});
}

using std::chrono::milliseconds;
constexpr auto kStart = HeadlessBackend::kStart;

// The fake clock moves with the program's waits; an input arrives when the
// program reads it unless the script gave it a moment of its own.
TEST(HeadlessBackend, InputsArriveWhenReadOrWhenScripted) {
  HeadlessBackend b;
  b.key('a');
  // at() sets a moment and after() counts on from the last one: 'b' comes at 40 ms, 'c' and 'd'
  // both at 40 + 10 = 50, the click at 50 + 500 = 550.
  b.at(kStart + milliseconds(40)).key('b').after(10).type("cd");
  b.after(500).click(3, 4);
  EXPECT_EQ(b.now(), kStart);

  EXPECT_EQ(b.read(-1).arrival, kStart) << "typed just when asked";
  b.tone(440, 75);
  b.pause(25);
  // A tone takes its length on the clock just as a pause does: 75 + 25 = 100 ms.
  EXPECT_EQ(b.now(), kStart + milliseconds(100));
  // Typed during the tone: the moment stays, however late it is read.
  EXPECT_EQ(b.read(-1).arrival, kStart + milliseconds(40));
  EXPECT_EQ(b.read(-1).arrival, kStart + milliseconds(50));
  EXPECT_EQ(b.read(-1).arrival, kStart + milliseconds(50));
  // Reading inputs whose moment has passed costs no time.
  EXPECT_EQ(b.now(), kStart + milliseconds(100));
  // Still to come: the read waits for it.
  const InputEvent press = b.read(-1);
  EXPECT_EQ(press.type, InputEvent::Type::Press);
  EXPECT_EQ(press.arrival, kStart + milliseconds(550));
  EXPECT_EQ(b.now(), kStart + milliseconds(550));
  EXPECT_EQ(b.read(-1).arrival, kStart + milliseconds(550));  // the release
  const InputEvent end = b.read(-1);
  EXPECT_EQ(end.type, InputEvent::Type::End);
  EXPECT_EQ(end.arrival, b.now());
}

TEST(HeadlessBackend, AHeldPollWaitsOutItsTimeout) {
  HeadlessBackend b;
  b.press(1, 1).hold(2).release(1, 1);
  b.read(-1);
  EXPECT_EQ(b.read(30).type, InputEvent::Type::None);
  EXPECT_EQ(b.read(0).type, InputEvent::Type::None);
  EXPECT_EQ(b.now(), kStart + milliseconds(30));
  // The release has no moment of its own, so it arrives when read, after the two polls took 30 + 0
  // ms.
  EXPECT_EQ(b.read(-1).arrival, kStart + milliseconds(30));
}

TEST(HeadlessBackend, TellsWhenTheRunAskedPastTheScript) {
  struct Case {
    const char* what;
    std::optional<std::string> trace;
    std::string expectedStderr;
  };
  const Case cases[] = {
      {"quiet by default", std::nullopt, ""},
      {"traced", "1", "headless script used up: input ends here\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the backend, so the variable stays as set for the backend's whole life.
    const test::ScopedEnv env("ZRK_TRACE_SCRIPT", c.trace);
    HeadlessBackend b;
    b.key('a').hold(1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(b.read(-1).key, 'a');
    EXPECT_EQ(b.read(0).type, Type::None);  // the held poll is still script
    // Using up the hold is not yet asking past the end; the flag turns true with the first End.
    const bool beforeEnd = b.askedPastEnd();
    EXPECT_EQ(b.read(0).type, Type::End);
    const bool atEnd = b.askedPastEnd();
    EXPECT_EQ(b.read(-1).type, Type::End);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expectedStderr);  // once only
    EXPECT_FALSE(beforeEnd);
    EXPECT_TRUE(atEnd);
    EXPECT_TRUE(b.askedPastEnd());
  }
}

void readPastTheEnd(HeadlessBackend& b, int reads) {
  for (int i = 0; i < reads; ++i) b.read(-1);
}

TEST(HeadlessBackendDeathTest, AProgramThatKeepsAskingIsStopped) {
  HeadlessBackend b;
  readPastTheEnd(b, 9999);  // a generous number of reads is still answered
  EXPECT_EQ(b.read(0).type, Type::End);
  // The 9999 reads and the poll above make 10000 answers past the end; the next read ends the
  // process. EXPECT_DEATH runs it in a child process and matches the message against its stderr.
  EXPECT_DEATH(b.read(-1), "headless script exhausted: the program kept asking for input");
}

}  // namespace
}  // namespace zrk::ui
