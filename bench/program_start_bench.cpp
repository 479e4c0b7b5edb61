// The real program started on a pseudo-terminal, against a minimal ncurses
// program started the same way in the same run:
//
//   BM_StartToFirstFrame   the time from the start of each program to the
//                          last byte of its first complete screen (the output
//                          then stays quiet until a key comes); counters
//                          zrk_ms, curses_ms and their ratio
//   BM_ResidentMemory900   the program's resident memory with an event of
//                          900 entrants open on the main screen, before
//                          anything was printed (rss_mb)
//
// Each run starts in a fresh directory with a ZRK.INI of the default
// settings, the state directory beside it, and no printer set up.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/event_store.h"
#include "core/settings_file.h"
#include "support/cups_sandbox.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kQuiet = 150ms;  // no output for this long: the screen is complete

void writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> eventWith(int entrants) {
  auto store = std::make_unique<zrk::EventStore>();
  zrk::setText(store->header.TITEL, "Volkslauf am Schluchsee");
  zrk::setText(store->header.JAHR, "95");
  zrk::setText(store->header.LAUFBEZ, "LAUF");
  for (int k = 1; k <= entrants; ++k) {
    zrk::ParticipantRecord& r = store->record(++store->count);
    r.STNR = static_cast<std::int16_t>(k);
    zrk::setText(r.NAME, zrk::cp437::fromUtf8("Müller-Lüdenscheidt"));
    zrk::setText(r.VORNAME, "Friedrich");
    zrk::setText(r.VEREIN, zrk::cp437::fromUtf8("LG Überlingen"));
    zrk::setText(r.ORT, "79111 Freiburg");
    r.JG = static_cast<std::int16_t>(1950 + k % 50);
    zrk::setText(r.GESCHLECHT, k % 2 ? "M" : "W");
  }
  store->current = 1;
  return zrk::encodeEventFile(*store);
}

struct Started {
  pid_t pid = -1;
  double firstFrameMs = 0;
};

// Starts `argv` in `dir` on a fresh 80 x 25 pseudo-terminal and waits for
// its first screen to be complete; the child is left running.
Started startOnTerminal(const std::string& dir, const std::vector<std::string>& argv, int& master) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  std::vector<char*> args;
  std::vector<std::string> copy = argv;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  const std::string state = dir + "-state";
  const auto start = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    setenv("CUPS_SERVER", (dir + "/no-such.sock").c_str(), 1);
    execv(args[0], args.data());
    _exit(127);
  }
  Started started{pid, 0};
  if (pid < 0) return started;
  auto last = start;
  bool any = false;
  for (;;) {
    pollfd in{master, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(kQuiet.count()));
    if (ready <= 0) {
      if (any || Clock::now() - start > 5s) break;
      continue;
    }
    char buffer[8192];
    if (read(master, buffer, sizeof buffer) <= 0) break;
    last = Clock::now();
    any = true;
  }
  started.firstFrameMs = std::chrono::duration<double, std::milli>(last - start).count();
  return started;
}

void stop(pid_t pid, int master) {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (master >= 0) close(master);
}

double residentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  zrk::test::TempDir dir;
  writeFile(dir.path() + "/ZRK.INI", zrk::encodeSettings(zrk::Settings{}));
  double zrkTotal = 0, cursesTotal = 0;
  for (auto _ : state) {
    int master = -1;
    const Started program = startOnTerminal(dir.path(), {ZRK_BINARY_PATH}, master);
    stop(program.pid, master);
    const Started curses = startOnTerminal(dir.path(), {ZRK_MINIMAL_CURSES_PATH}, master);
    stop(curses.pid, master);
    zrkTotal += program.firstFrameMs;
    cursesTotal += curses.firstFrameMs;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["zrk_ms"] = zrkTotal / n;
  state.counters["curses_ms"] = cursesTotal / n;
  state.counters["ratio"] = cursesTotal > 0 ? zrkTotal / cursesTotal : 0;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResidentMemory900(benchmark::State& state) {
  zrk::test::TempDir dir;
  writeFile(dir.path() + "/ZRK.INI", zrk::encodeSettings(zrk::Settings{}));
  writeFile(dir.path() + "/95LAUF.ZRK", eventWith(900));
  double total = 0;
  for (auto _ : state) {
    int master = -1;
    const Started program = startOnTerminal(dir.path(), {ZRK_BINARY_PATH, "95LAUF.ZRK"}, master);
    total += residentMegabytes(program.pid);
    stop(program.pid, master);
  }
  state.counters["rss_mb"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResidentMemory900)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
