// The real program killed (SIGKILL) at random moments of a race: while an
// entry is typed, right after a finisher is placed or a time captured,
// during a save, while the recovery writer writes its journal or folds it
// into a new image, and when nothing happens. After each kill the program
// is started again in the same working and state directories; it must
// offer the copy, and OK must bring back every change the screen showed at
// least 0.1 s before the kill, as one state the race really went through,
// with nothing damaged: the event file on disk from an earlier save is the
// one before or after that save, whole, and the race saved after the
// restore decodes with places, class ranks and times as they were.
//
// Every trial goes on from the race the last one restored. The trials are
// seeded: the seed is printed, and ZRK_KILL_SEED=N replays a run.
// ZRK_KILL_TRIALS=N sets the number of trials (a few by default).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/race_time.h"
#include "core/settings_file.h"
#include "core/time_list.h"
#include "support/fake_host.h"
#include "support/file_text.h"
#include "support/finish_keys.h"
#include "support/process_watch.h"
#include "support/race_state.h"
#include "support/tmux_session.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using test::bytesOf;
using test::readWhole;

// A change the screen showed this long before the kill must come back.
constexpr auto kCompleteBefore = 100ms;
constexpr int kFirstEntrants = 40;
constexpr std::string_view kEventFile = "95LAUF.ZRK";
constexpr int kLongestStream = 30;  // times captured in one steady run

int envNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::atoi(value);
}

// ---- The race as the test knows it ----

using Race = test::RaceState;

struct Change {
  Race after;
  Clock::time_point seen = Clock::time_point::max();  // when the screen showed it done
};

// Texts a restore must keep once one restore brought them back.
struct Confirmed {
  std::map<int, std::string> finishTimes;  // start number -> ZEIT
  std::vector<std::string> times;          // the times list
};

std::string firstEvent() {
  auto store = std::make_unique<EventStore>();
  setText(store->header.JAHR, "95"_cp);
  setText(store->header.LAUFBEZ, "LAUF"_cp);
  setText(store->header.DATEI, "95LAUF"_cp);
  for (int k = 1; k <= kFirstEntrants; ++k) {
    ParticipantRecord& r = store->record(k);
    r.STNR = static_cast<std::int16_t>(k);
    setText(r.NAME, "Start" + std::to_string(k));
    setText(r.GESCHLECHT, k % 3 == 0 ? "W" : "M");
    r.JG = 1950 + k % 30;
    r.KL_IDX = static_cast<std::int16_t>(k % 3 == 0 ? 41 + k % 4 : 11 + k % 5);
    setText(r.KLASSE, "K" + std::to_string(r.KL_IDX));
  }
  store->count = kFirstEntrants;
  return bytesOf(encodeEventFile(*store));
}

Race firstRace() {
  Race race;
  for (int k = 1; k <= kFirstEntrants; ++k) race.entries.push_back({k, "Start" + std::to_string(k), "", 1950 + k % 30});
  return race;
}

std::string settingsFile(bool beep) {
  Settings s;
  s.stopwatchMode = 3;  // MM:SS,hh
  s.beepOn = beep;
  s.autoSave = false;
  return bytesOf(encodeSettings(s));
}

std::span<const std::uint8_t> spanOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// ---- The program's process ----

// A save under way: the temporary file the event file is written to.
bool saveUnderWay(const fs::path& work) {
  std::error_code error;
  for (const auto& e : fs::directory_iterator(work, error)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("." + std::string(kEventFile) + ".zrk-")) return true;
  }
  return false;
}

std::vector<std::string> temporaryFiles(const fs::path& work) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& e : fs::directory_iterator(work, error)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(".") && name.find(".zrk-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// The files in a directory (the recovery copy and its lock, when it holds
// one program's copy and nothing left over).
int filesIn(const fs::path& dir) {
  std::error_code error;
  int n = 0;
  for (auto it = fs::directory_iterator(dir, error); !error && it != fs::directory_iterator(); it.increment(error)) ++n;
  return n;
}

std::uint64_t inodeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// ---- Kill moments ----

enum class Kind { Typing, Placing, Capture, Save };
constexpr const char* kKindNames[] = {"entry typing", "placing", "capture", "save"};
enum class When {
  Delay,       // a random moment after the keys went out
  WriterBusy,  // as soon as the writer is seen at work
  Fold,        // once the input paused long enough for a fold, when the writer works
  SaveFile,    // while the save's temporary file is there
};

struct Tally {
  int trials = 0, kills = 0, restores = 0;
  int byKind[4] = {};
  int writerWriting = 0, writerIdle = 0;
  int saveFileSeen = 0, foldKills = 0, midEntry = 0, midStream = 0, restoreKills = 0;
  int lostLate = 0;  // changes seen within the last 0.1 s that did not come back
  std::chrono::milliseconds latestLost{0};  // the longest such a change was seen before the kill
};

enum class Mode { Main, Entry, Placing, Times };

class KillTrials {
 public:
  explicit KillTrials(std::uint32_t seed) : random_(seed) {}

  void run(int trials) {
    ASSERT_NO_FATAL_FAILURE(start(true));
    // The trials start from a race the copy holds.
    ASSERT_TRUE(app_->waitUntil([&] {
      const std::optional<Race> copy = raceInCopy();
      return copy && *copy == race();
    })) << app_->dump();
    ASSERT_NO_FATAL_FAILURE(test::startStopwatch(*app_));
    ASSERT_TRUE(app_->waitForText("[00:0", 24)) << app_->dump();
    for (int trial = 0; trial < trials; ++trial) {
      SCOPED_TRACE(testing::Message() << "trial " << trial + 1);
      ++tally_.trials;
      const int before = pick(0, 2);
      for (int i = 0; i < before; ++i) ASSERT_NO_FATAL_FAILURE(observedChange());
      // The kills go round the kinds, so that a few trials see each.
      ASSERT_NO_FATAL_FAILURE(killedChange(static_cast<Kind>(trial % 4)));
      ASSERT_NO_FATAL_FAILURE(restoreAndCheck());
    }
  }

  const Tally& tally() const { return tally_; }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  const Race& race() const { return history_.back().after; }

  test::TmuxOptions options(bool first) const {
    test::TmuxOptions o;
    o.workDir = work_;
    o.env = {"XDG_STATE_HOME=" + dirs_.stateHome().string()};
    if (first) {
      o.files = {{"ZRK.INI", settingsFile(false)}, {std::string(kEventFile), firstEvent()}};
      o.args = {std::string(kEventFile)};
    }
    return o;
  }

  void start(bool first) {
    app_.reset();
    // Every other run with the tones of capture and placing.
    if (!first) std::ofstream(work_ / "ZRK.INI", std::ios::binary | std::ios::trunc) << settingsFile(pick(0, 1) == 1);
    app_ = std::make_unique<test::TmuxSession>(options(first));
    ASSERT_TRUE(app_->started()) << app_->error();
    if (first) {
      ASSERT_TRUE(app_->waitForText("95LAUF", 1, 10s)) << app_->dump();
    } else {
      // The copy the killed program left is offered; OK takes it.
      ASSERT_TRUE(app_->waitForText("Gesicherten Stand", -1, 10s)) << app_->dump();
      ASSERT_TRUE(app_->sendKeys({"Enter"}));
    }
    ASSERT_TRUE(app_->waitUntil([&] { return mainScreen() && app_->dump().find("Gesicherten") == std::string::npos; },
                                10s))
        << app_->dump();
    ASSERT_TRUE(app_->waitUntil([&] { return app_->programPid().has_value(); })) << app_->dump();
    pid_ = *app_->programPid();
    ASSERT_TRUE(app_->waitUntil([&] { return test::recoveryWriterThread(pid_).has_value(); })) << "no writer thread";
    writer_ = *test::recoveryWriterThread(pid_);
    mode_ = Mode::Main;
  }

  // OK at the offer, and a kill a moment later, while the race is taken
  // over, ZRK.LST written and the first copy of the new run made.
  void killTheRestore() {
    app_.reset();
    app_ = std::make_unique<test::TmuxSession>(options(false));
    ASSERT_TRUE(app_->started()) << app_->error();
    ASSERT_TRUE(app_->waitForText("Gesicherten Stand", -1, 10s)) << app_->dump();
    ASSERT_TRUE(app_->waitUntil([&] { return app_->programPid().has_value(); })) << app_->dump();
    const int pid = *app_->programPid();
    ASSERT_TRUE(app_->sendKeys({"Enter"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(pick(0, 40)));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(app_->waitForExit()) << app_->dump();
    ++tally_.restoreKills;
    ++tally_.kills;
  }

  bool mainScreen() { return app_->text(18, 4, 16) == "Startnummer    :"; }
  bool counterShows(int current, int count) {
    const std::string counter = std::to_string(current) + "•" + std::to_string(count);
    const std::string shown = app_->text(72, 24, 8);
    return shown.starts_with(counter) && (shown.size() == counter.size() || shown[counter.size()] == ' ');
  }
  // The number of the newest entry in the times window ("%d." at column 54
  // of row 15), 0 for an empty list.
  int newestTime() {
    const std::string shown = app_->text(54, 15, 5);
    return std::atoi(shown.c_str());
  }

  std::optional<Race> raceInCopy() { return test::raceInRecoveryCopy(recovery_, copyProblem_); }

  // ---- Moving between the screens (no change to the race) ----

  void enter(Mode mode) {
    if (mode_ == mode) return;
    if (mode_ != Mode::Main) {
      // ESC drops the blank entry that followed the last one typed; it
      // closes the placing window, and the times window once it wrote ZRK.LST.
      ASSERT_TRUE(app_->sendKeys({"Escape"}));
      const int count = static_cast<int>(race().entries.size());
      const bool fromEntry = mode_ == Mode::Entry;
      ASSERT_TRUE(app_->waitUntil([&] { return mainScreen() && (!fromEntry || counterShows(count, count)); }))
          << app_->dump();
      mode_ = Mode::Main;
    }
    switch (mode) {
      case Mode::Main:
        break;
      case Mode::Entry: {
        ASSERT_TRUE(app_->sendKeys({"F1"}));
        const int next = static_cast<int>(race().entries.size()) + 1;
        ASSERT_TRUE(app_->waitUntil([&] { return counterShows(next, next); })) << app_->dump();
        break;
      }
      case Mode::Placing:
        ASSERT_NO_FATAL_FAILURE(test::openAutomaticPlacing(*app_));
        break;
      case Mode::Times:
        ASSERT_TRUE(app_->sendKeys({"F3"}));
        ASSERT_TRUE(app_->waitForText("Abbruch", 19)) << app_->dump();
        ASSERT_TRUE(app_->waitUntil([&] { return newestTime() == race().times; })) << app_->dump();
        break;
    }
    mode_ = mode;
  }

  // ---- The changes ----

  // One or more changes of one kind: the keys that make them (one tmux
  // command each, `gap` apart), the race after each change, how many
  // changes the keys sent so far complete, and how many the screen shows.
  struct Action {
    Kind kind;
    std::vector<std::function<bool()>> keys;
    std::chrono::milliseconds gap{0};
    std::vector<Race> after;
    std::function<std::size_t(std::size_t keysSent)> completedBy;
    std::function<int()> shown;
  };

  std::vector<Kind> possibleKinds() const {
    std::vector<Kind> kinds = {Kind::Save};
    if (race().entries.size() < kMaxRecords - 1) kinds.push_back(Kind::Typing);
    if (race().placedOrder.size() < race().entries.size()) kinds.push_back(Kind::Placing);
    if (race().times < kTimeListCapacity - kLongestStream) kinds.push_back(Kind::Capture);
    return kinds;
  }

  // The finishers not placed yet.
  std::vector<int> openNumbers() const {
    std::vector<int> open;
    for (const test::Entrant& e : race().entries)
      if (std::find(race().placedOrder.begin(), race().placedOrder.end(), e.stnr) == race().placedOrder.end())
        open.push_back(e.stnr);
    return open;
  }

  Action prepare(Kind kind) {
    Action a{kind, {}, 0ms, {}, {}, {}};
    test::TmuxSession& app = *app_;
    Race next = race();
    switch (kind) {
      case Kind::Typing: {
        const int number = 1000 + nextEntrant_;
        const std::string name = "Neu" + std::to_string(nextEntrant_++);
        next.entries.push_back({number, name, "Ulla", 1961});
        // Start number, name, first name, street, town, country, sex, year
        // of birth (the last two digits over 1960), club, team, criterion:
        // the last ENTER completes the entry.
        for (const std::string& field : {std::to_string(number), name, std::string("Ulla"), std::string(),
                                         std::string(), std::string(), std::string("m"), std::string("61"),
                                         std::string(), std::string(), std::string()})
          a.keys.push_back([&app, field] { return (field.empty() || app.sendText(field)) && app.sendKeys({"Enter"}); });
        a.after.push_back(next);
        const std::size_t all = a.keys.size();
        a.completedBy = [all](std::size_t sent) -> std::size_t { return sent == all ? 1 : 0; };
        const int blank = static_cast<int>(next.entries.size()) + 1;  // the record that follows it
        a.shown = [this, blank] { return counterShows(blank, blank) ? 1 : 0; };
        break;
      }
      case Kind::Placing: {
        const std::vector<int> open = openNumbers();
        const int number = open[static_cast<std::size_t>(pick(0, static_cast<int>(open.size()) - 1))];
        next.placedOrder.push_back(number);
        a.after.push_back(next);
        const std::string digits = std::to_string(number);
        a.keys.push_back([&app, digits] { return app.sendText(digits) && app.sendKeys({"Enter"}); });
        a.completedBy = [](std::size_t sent) -> std::size_t { return sent; };
        // The finisher shown beside the window with the place just given.
        const std::string place = std::to_string(next.placedOrder.size());
        a.shown = [this, digits, place] {
          const auto field = [&](int row, int width) {
            const std::string shown = app_->text(23, row, width);
            return shown.substr(0, shown.find(' '));
          };
          return field(4, 5) == digits && field(20, 3) == place ? 1 : 0;
        };
        break;
      }
      case Kind::Capture: {
        // One time, or a steady run of them 30 a second as the field comes in.
        const int times = pick(0, 1) == 0 ? 1 : pick(5, kLongestStream);
        if (times > 1) a.gap = 33ms;
        for (int i = 0; i < times; ++i) {
          ++next.times;
          a.after.push_back(next);
          a.keys.push_back([&app] { return app.sendKeys({"Enter"}); });
        }
        a.completedBy = [](std::size_t sent) -> std::size_t { return sent; };
        const int before = race().times;
        a.shown = [this, before, times] { return std::clamp(newestTime() - before, 0, times); };
        break;
      }
      case Kind::Save: {
        a.after.push_back(next);
        a.keys.push_back([&app] { return app.sendKeys({"F8"}); });
        a.completedBy = [](std::size_t sent) -> std::size_t { return sent; };
        const Race saved = test::withoutTimes(next);
        const fs::path file = work_ / kEventFile;
        a.shown = [this, file, saved] {
          auto store = std::make_unique<EventStore>();
          std::string why;
          const std::optional<Race> onDisk = test::raceInEventFile(file, *store, why);
          return onDisk && *onDisk == saved && !saveUnderWay(work_) ? 1 : 0;
        };
        break;
      }
    }
    return a;
  }

  Mode modeFor(Kind kind) const {
    switch (kind) {
      case Kind::Typing:
        return Mode::Entry;
      case Kind::Placing:
        return Mode::Placing;
      case Kind::Capture:
        return Mode::Times;
      case Kind::Save:
        return Mode::Main;
    }
    return Mode::Main;
  }

  Kind pickKind() {
    const std::vector<Kind> kinds = possibleKinds();
    return kinds[static_cast<std::size_t>(pick(0, static_cast<int>(kinds.size()) - 1))];
  }

  // Sends keys [from, to) of the action, `gap` apart.
  bool send(const Action& a, std::size_t from, std::size_t to) {
    const Clock::time_point start = Clock::now();
    for (std::size_t i = from; i < to; ++i) {
      std::this_thread::sleep_until(start + a.gap * static_cast<int>(i - from));
      if (!a.keys[i]()) return false;
    }
    return true;
  }

  // The changes the keys sent complete, with the moments they were seen.
  void record(const Action& a, std::size_t sent, const std::vector<Clock::time_point>& seen) {
    const std::size_t complete = a.completedBy(sent);
    for (std::size_t i = 0; i < complete; ++i) {
      history_.push_back({a.after[i], seen[i]});
      if (a.kind == Kind::Save) mayBeOnDisk_.push_back(test::withoutTimes(a.after[i]));
    }
  }

  // Changes made and seen done before the next ones.
  void observedChange() {
    const Action a = prepare(pickKind());
    ASSERT_NO_FATAL_FAILURE(enter(modeFor(a.kind)));
    test::ScreenObserver observer(a.shown, a.after.size());
    ASSERT_TRUE(send(a, 0, a.keys.size()));
    const int all = static_cast<int>(a.after.size());
    ASSERT_TRUE(app_->waitUntil([&] { return a.shown() == all; }, 10s))
        << kKindNames[static_cast<int>(a.kind)] << "\n" << app_->dump();
    std::vector<Clock::time_point> seen = observer.stop();
    for (Clock::time_point& t : seen) t = std::min(t, Clock::now());
    record(a, a.keys.size(), seen);
    if (a.kind == Kind::Save) mayBeOnDisk_ = {test::withoutTimes(race())};
  }

  // Changes with the kill at a random moment among them or after them.
  void killedChange(Kind wanted) {
    const std::vector<Kind> kinds = possibleKinds();
    const Kind kind = std::find(kinds.begin(), kinds.end(), wanted) != kinds.end() ? wanted : pickKind();
    const Action a = prepare(kind);
    ASSERT_NO_FATAL_FAILURE(enter(modeFor(kind)));
    ++tally_.byKind[static_cast<int>(kind)];

    When when = When::Delay;
    const int roll = pick(0, 9);
    if (kind == Kind::Save) {
      when = roll < 5 ? When::SaveFile : When::Delay;
    } else if (roll < 3) {
      when = When::WriterBusy;
    } else if (roll == 3) {
      when = When::Fold;
    }
    // An entry may be cut off while it is typed, a run of captures at any
    // time in it.
    std::size_t keys = a.keys.size();
    if (keys > 1 && pick(0, 2) < 2) keys = static_cast<std::size_t>(pick(1, static_cast<int>(keys) - 1));
    if (keys < a.keys.size()) ++(kind == Kind::Typing ? tally_.midEntry : tally_.midStream);

    test::ScreenObserver observer(a.shown, a.after.size());
    ASSERT_TRUE(send(a, 0, keys));
    const Clock::time_point sent = Clock::now();
    const auto waitFor = [&](const std::function<bool()>& moment, std::chrono::milliseconds limit) {
      const Clock::time_point deadline = Clock::now() + limit;
      while (!moment() && Clock::now() < deadline) std::this_thread::sleep_for(100us);
    };
    const bool midway = keys < a.keys.size();
    switch (when) {
      case When::Delay: {
        // Midway the next key would come within the gap; otherwise most
        // moments fall in the first 150 ms, where the change is on its way
        // to the copy, some later, when all is quiet again.
        const int ms = midway ? pick(0, static_cast<int>(a.gap.count()))
                              : pick(0, 3) == 0 ? pick(150, 600) : pick(0, 150);
        std::this_thread::sleep_until(sent + std::chrono::milliseconds(ms));
        break;
      }
      case When::WriterBusy:
        waitFor([&] { return test::threadAtWork(pid_, writer_); }, midway ? a.gap : 500ms);
        break;
      case When::Fold:
        // The writer folds the journal once the input paused for a second.
        std::this_thread::sleep_until(sent + 900ms);
        waitFor([&] { return test::threadAtWork(pid_, writer_); }, 1000ms);
        ++tally_.foldKills;
        break;
      case When::SaveFile:
        waitFor([&] { return saveUnderWay(work_); }, 300ms);
        break;
    }
    const bool writing = test::threadAtWork(pid_, writer_);
    const bool saving = saveUnderWay(work_);
    const Clock::time_point killed = Clock::now();
    ASSERT_EQ(::kill(pid_, SIGKILL), 0);
    const std::vector<Clock::time_point> seen = observer.stop();
    ++tally_.kills;
    (writing ? tally_.writerWriting : tally_.writerIdle)++;
    if (saving) ++tally_.saveFileSeen;
    ASSERT_TRUE(app_->waitForExit()) << app_->dump();
    record(a, keys, seen);
    killedAt_ = killed;

    constexpr const char* kWhenNames[] = {"at a random moment", "with the writer at work", "at a fold",
                                          "during the save"};
    std::ostringstream line;
    line << kKindNames[static_cast<int>(kind)];
    if (a.after.size() > 1) line << " (" << keys << " of " << a.after.size() << ")";
    if (kind == Kind::Typing && midway) line << " (cut off)";
    line << ", killed " << kWhenNames[static_cast<int>(when)] << " "
         << std::chrono::duration_cast<std::chrono::milliseconds>(killed - sent).count() << " ms after the keys";
    const std::size_t complete = a.completedBy(keys);
    if (complete > 0 && seen[complete - 1] != Clock::time_point::max())
      line << ", " << std::chrono::duration_cast<std::chrono::milliseconds>(killed - seen[complete - 1]).count()
           << " ms after it showed";
    line << (writing ? "; writer at work" : "; writer idle") << (saving ? "; save under way" : "");
    moment_ = line.str();
  }

  // ---- After the kill ----

  void restoreAndCheck() {
    // What the copy must hold: every change seen in time.
    std::size_t mustHave = 0;
    for (std::size_t i = 0; i < history_.size(); ++i)
      if (history_[i].seen <= killedAt_ - kCompleteBefore) mustHave = i;

    // The copy the killed program left, read as the next start reads it.
    const std::optional<Race> inCopy = raceInCopy();
    ASSERT_TRUE(inCopy.has_value()) << copyProblem_;
    std::cout << "  trial " << tally_.trials << ": " << moment_ << "; the copy holds " << test::describe(*inCopy)
              << std::endl;
    // An empty race has nothing to save: it can only be the race lost.
    ASSERT_FALSE(inCopy->entries.empty()) << "the copy holds no race; "
                                           << test::describe(history_[mustHave].after) << " was seen "
                                           << std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  killedAt_ - history_[mustHave].seen)
                                                  .count()
                                           << " ms before the kill";
    // Now and then the restore itself is killed: the copy it takes over
    // must still be there, as it was, for the start after.
    if (pick(0, 9) == 0) {
      ASSERT_NO_FATAL_FAILURE(killTheRestore());
      const std::optional<Race> again = raceInCopy();
      ASSERT_TRUE(again.has_value()) << "after a kill in the restore: " << copyProblem_;
      EXPECT_EQ(*again, *inCopy) << "after a kill in the restore the copy holds " << test::describe(*again);
    }
    ASSERT_NO_FATAL_FAILURE(start(false));
    ++tally_.restores;
    const fs::path file = work_ / kEventFile;

    // The event file as an earlier save left it: one of the states a save
    // may have written, whole.
    {
      auto store = std::make_unique<EventStore>();
      std::string why;
      const std::optional<Race> onDisk = test::raceInEventFile(file, *store, why);
      ASSERT_TRUE(onDisk.has_value()) << why;
      EXPECT_NE(std::find(mayBeOnDisk_.begin(), mayBeOnDisk_.end(), *onDisk), mayBeOnDisk_.end())
          << "the event file holds " << test::describe(*onDisk) << ", which no save wrote";
    }

    // The restored race, saved and read back.
    const std::uint64_t inode = inodeOf(file);
    ASSERT_TRUE(app_->sendKeys({"F8"}));
    ASSERT_TRUE(app_->waitUntil([&] { return inodeOf(file) != inode && inodeOf(file) != 0; }, 10s)) << app_->dump();
    auto store = std::make_unique<EventStore>();
    std::string why;
    const std::optional<Race> restored = test::raceInEventFile(file, *store, why);
    ASSERT_TRUE(restored.has_value()) << why;
    TimeList times;
    const std::string list = readWhole(work_ / "ZRK.LST");
    if (!list.empty()) {
      ASSERT_EQ(decodeTimeList(spanOf(list), times), TimeListRead::Ok);
    }
    Race back = *restored;
    back.times = times.timeListCount;

    // One state the race went through, not older than what was seen in time.
    std::size_t found = history_.size();
    for (std::size_t i = history_.size(); i-- > 0;)
      if (history_[i].after == back) {
        found = i;
        break;
      }
    ASSERT_NE(found, history_.size()) << "the restored race (" << test::describe(back)
                                      << ") is no state the race went through; the last was "
                                      << test::describe(race());
    EXPECT_GE(found, mustHave) << "lost after the kill: " << test::describe(history_[mustHave].after) << " was seen "
                               << std::chrono::duration_cast<std::chrono::milliseconds>(killedAt_ -
                                                                                        history_[mustHave].seen)
                                      .count()
                               << " ms before the kill; restored " << test::describe(back);
    int late = 0;
    for (std::size_t i = found + 1; i < history_.size(); ++i)
      if (history_[i].seen != Clock::time_point::max()) {
        ++late;
        tally_.latestLost = std::max(tally_.latestLost, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            killedAt_ - history_[i].seen));
      }
    tally_.lostLate += late;
    EXPECT_EQ(back, *inCopy) << "restored " << test::describe(back) << " from a copy of " << test::describe(*inCopy);
    std::cout << "    restored: state " << found << " of " << history_.size() - 1 << ", " << mustHave << " needed"
              << (late > 0 ? "; " + std::to_string(late) + " seen less than 0.1 s before the kill not back" : "")
              << std::endl;

    // The texts earlier restores brought back are unchanged; new ones are
    // times, none earlier than the one before.
    Confirmed confirmed;
    for (int k = 1; k <= store->count; ++k) {
      const ParticipantRecord& r = store->record(k);
      if (r.PLATZ == 0) continue;
      const std::string zeit(text(r.ZEIT));
      if (const auto it = confirmed_.finishTimes.find(r.STNR); it != confirmed_.finishTimes.end()) {
        EXPECT_EQ(zeit, it->second) << "start number " << r.STNR;
      }
      confirmed.finishTimes[r.STNR] = zeit;
    }
    double previous = 0;
    for (int k = 1; k <= times.timeListCount; ++k) {
      const std::string entry(text(times.entry(k)));
      if (static_cast<std::size_t>(k) <= confirmed_.times.size()) {
        EXPECT_EQ(entry, confirmed_.times[static_cast<std::size_t>(k) - 1]) << "time " << k;
      }
      EXPECT_TRUE(test::isHundredthsTime(entry)) << "time " << k << ": \"" << entry << "\"";
      EXPECT_GE(TimeToSecondsUnchecked(entry), previous) << "time " << k;
      previous = TimeToSecondsUnchecked(entry);
      confirmed.times.push_back(entry);
    }
    // A save cut off by the kill leaves nothing behind once the next one
    // ran; the copy taken over is the only one.
    EXPECT_TRUE(app_->waitUntil([&] { return temporaryFiles(work_).empty(); }, 2s))
        << "left in the working directory: " << testing::PrintToString(temporaryFiles(work_));
    EXPECT_TRUE(app_->waitUntil([&] { return filesIn(recovery_) == 2; }, 2s))
        << filesIn(recovery_) << " files in the recovery directory";

    confirmed_ = std::move(confirmed);
    history_ = {Change{back, Clock::time_point::min()}};
    mayBeOnDisk_ = {test::withoutTimes(back)};
  }

  test::TempWorkDir dirs_;
  fs::path work_ = dirs_.path() / "race";
  fs::path recovery_ = dirs_.stateHome() / "zrk" / "recovery";
  std::mt19937 random_;
  std::unique_ptr<test::TmuxSession> app_;
  int pid_ = 0;
  int writer_ = 0;
  Mode mode_ = Mode::Main;
  int nextEntrant_ = 1;
  std::vector<Change> history_ = {Change{firstRace(), Clock::time_point::min()}};
  std::vector<Race> mayBeOnDisk_ = {firstRace()};
  Confirmed confirmed_;
  Clock::time_point killedAt_{};
  std::string moment_;
  std::string copyProblem_;
  Tally tally_;
};

TEST(KillTrialsE2E, EveryChangeSeenBeforeAKillComesBackWhole) {
  if (!test::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const int trials = envNumber("ZRK_KILL_TRIALS", 4);
  const std::uint32_t seed =
      static_cast<std::uint32_t>(envNumber("ZRK_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
  std::cout << "kill trials: seed " << seed << " (ZRK_KILL_SEED=" << seed << " replays it)" << std::endl;
  SCOPED_TRACE(testing::Message() << "ZRK_KILL_SEED=" << seed);
  const Clock::time_point begun = Clock::now();
  KillTrials run(seed);
  run.run(trials);
  const Tally& t = run.tally();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begun).count();
  std::cout << "kill trials: " << t.trials << " trials, " << t.kills << " kills, " << t.restores
            << " restores checked in " << seconds << " s\n"
            << "kill moments: ";
  for (int k = 0; k < 4; ++k) std::cout << kKindNames[k] << " " << t.byKind[k] << (k < 3 ? ", " : "\n");
  std::cout << "  entries cut off while typed " << t.midEntry << ", runs of captures cut off " << t.midStream
            << ", saves cut off with their temporary file "
            << t.saveFileSeen << ", kills aimed at a fold " << t.foldKills << ", restores killed " << t.restoreKills
            << "\n"
            << "  recovery writer at work " << t.writerWriting << ", idle " << t.writerIdle << "\n"
            << "  changes seen within 0.1 s of the kill and not restored: " << t.lostLate;
  if (t.lostLate > 0) std::cout << ", the earliest of them " << t.latestLost.count() << " ms before the kill";
  std::cout << std::endl;
}

}  // namespace
}  // namespace zrk
