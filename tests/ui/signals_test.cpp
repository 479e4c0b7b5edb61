/*
 * Checks which signals count as end signals and how they are blocked per thread, either by a call
 * inside the thread or by a scoped guard around its start. Both rest on the POSIX rule that a new
 * thread inherits its creator's signal mask.
 */
#include "ui/signals.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <thread>
#include <vector>

namespace zrk::ui {
namespace {

// Which end signals the calling thread blocks.
std::vector<bool> blockedHere() {
  sigset_t mask;
  // With a null set the call changes nothing and only reads the current mask.
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  std::vector<bool> blocked;
  for (const int s : kEndSignals) blocked.push_back(sigismember(&mask, s) == 1);
  return blocked;
}

const std::vector<bool> kAll(kEndSignals.size(), true);
const std::vector<bool> kNone(kEndSignals.size(), false);

TEST(EndSignals, HangUpTerminateInterruptAndQuit) {
  EXPECT_EQ(std::vector<int>(kEndSignals.begin(), kEndSignals.end()),
            (std::vector<int>{SIGHUP, SIGTERM, SIGINT, SIGQUIT}));
}

TEST(EndSignals, ABackgroundThreadBlocksThemForItself) {
  ASSERT_EQ(blockedHere(), kNone);
  std::vector<bool> inThread;
  std::thread worker([&] {
    blockEndSignalsInThisThread();
    inThread = blockedHere();
  });
  worker.join();
  EXPECT_EQ(inThread, kAll);
  EXPECT_EQ(blockedHere(), kNone) << "the thread that started it still takes them";
}

TEST(EndSignals, AThreadStartedWhileTheyAreBlockedKeepsTheBlock) {
  ASSERT_EQ(blockedHere(), kNone);
  std::vector<bool> inThread;
  std::thread worker;
  {
    const EndSignalsBlocked blocked;
    EXPECT_EQ(blockedHere(), kAll);
    worker = std::thread([&] { inThread = blockedHere(); });
  }
  // The guard is gone by now, but the worker keeps the mask it was started with. Joining first
  // makes inThread complete before it is read.
  worker.join();
  EXPECT_EQ(inThread, kAll);
  EXPECT_EQ(blockedHere(), kNone);
}

}  // namespace
}  // namespace zrk::ui
