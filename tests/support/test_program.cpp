/*
 * Assembles a program around fake host services and drives it from a scripted backend. The
 * constructor wires backend, console, clock and host together and builds the Program on them;
 * startUp(), run() and shutDown() pass that Program to the functions of the TestedProgram, which
 * LayerProgram() can compose. The backend's end-of-script hook notes whether a window was open,
 * and the destructor turns that into a test failure unless the test expected it.
 */
#include "support/test_program.h"

#include <gtest/gtest.h>

#include "app/command_loop.h"
#include "app/main_screen_start.h"
#include "app/settings_io.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "core/settings_file.h"

namespace zrk::test {
namespace {

// The host clock set to its start, before the race clock is anchored to it.
const FixedHostClock& startedAt(FixedHostClock& host, const std::optional<platform::DateTime>& start) {
  if (start) host.set(*start);
  return host;
}

}  // namespace

TestedProgram LayerProgram(CommandTables commands, void (*start)(Program&), void (*end)(Program&)) {
  const auto startUp = [start](Program& program, std::span<const std::string_view> arguments) {
    if (!arguments.empty()) ADD_FAILURE() << "a file named on the command line is opened by the shell";
    StartMainScreen(program);
    if (start) start(program);
    DrawStatusLine(program);
  };
  const auto shutDown = [end](Program& program) {
    if (end) end(program);
    SaveSettingsAtEnd(program.settings, program.messages(), program.host);
  };
  // Reuses the two steps above, so a test that calls startUp() and shutDown() itself goes through
  // the same code as run().
  const auto run = [startUp, shutDown](Program& program, std::span<const std::string_view> arguments) {
    startUp(program, arguments);
    RunCommandLoop(program);
    SaveOnLostTerminal(program);
    shutDown(program);
  };
  return {.commands = commands, .startUp = startUp, .run = run, .shutDown = shutDown};
}

// Members initialise in the order the class declares them: the fake host gets its start time
// through startedAt() before the clock is built on it.
TestProgram::TestProgram(TestProgramOptions options)
    : backend(options.colourDisplay, options.keepFrames),
      console(backend),
      fake(options.filesInMemory),
      clock(startedAt(fake.hostClock, options.hostTime), fake.files,
            options.clockStateFile ? dir.clockStateFile() : std::filesystem::path{}),
      host{clock, fake.errors, fake.disk, fake.files, fake.printer, fake.shell},
      tested_(TheTestedProgram()),
      program_(std::make_unique<Program>(console, host)) {
  program_->commands = tested_.commands;
  // Set before the call of writeSettingsFile() below, which picks memory or disk by it.
  filesInMemory_ = options.filesInMemory;
  if (filesInMemory_) fake.memoryFiles.makeDirectories(dir.path(), 0755);
  if (options.settingsFile) writeSettingsFile(Settings{});
  // One steady clock for the keys' arrival and the race clock read for them.
  backend.useClock([this] { return fake.hostClock.steadyNow(); },
                   [this](std::chrono::steady_clock::duration d) { fake.hostClock.pass(d); });
  backend.onScriptEnd = [this] { ranOutInDialog_ = console.windowDepth() > 0; };
}

TestProgram::~TestProgram() {
  if (ranOutInDialog_ && !runOutInDialogExpected_)
    ADD_FAILURE() << "the script ran out while a dialog was open; the screen then was:\n"
                  << backend.endFrame.toUtf8();
}

void TestProgram::writeSettingsFile(const Settings& settings) {
  const auto bytes = encodeSettings(settings);
  const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (filesInMemory_) {
    fake.memoryFiles.put(dir.path() / "ZRK.INI", file);
  } else {
    dir.writeFile("ZRK.INI", file);
  }
}

void TestProgram::startUp(std::vector<std::string_view> arguments) { tested_.startUp(*program_, arguments); }

void TestProgram::run(std::vector<std::string_view> arguments) { tested_.run(*program_, arguments); }

void TestProgram::shutDown() { tested_.shutDown(*program_); }

std::string TestProgram::row(int r) const { return console.screen().rowUtf8(r); }

std::string TestProgram::text(int col, int r, int length) const {
  return cp437::toUtf8(console.screen().text(col, r, length));
}

std::string TestProgram::endText(int col, int r, int length) const {
  return cp437::toUtf8(backend.endFrame.text(col, r, length));
}

// Appends at the new count, since records are numbered from 1. The place is stored as given and no
// other record changes: place 3 in a store with 1 placed raises `placed` to 3 and leaves place 2
// for the caller to fill.
ParticipantRecord& TestProgram::addRecord(int startNumber, std::string_view name, int place) {
  EventStore& store = program_->store;
  ++store.count;
  ParticipantRecord& r = store.record(store.count);
  r = ParticipantRecord{};
  r.STNR = static_cast<std::int16_t>(startNumber);
  setText(r.NAME, cp437::fromUtf8(name));
  r.PLATZ = static_cast<std::int16_t>(place);
  if (place > store.placed) store.placed = static_cast<std::int16_t>(place);
  // A store with nothing current selects record 1; a selection already made stays.
  if (store.current == 0) store.current = 1;
  return r;
}

// Takes CP437 as it is, whereas addRecord() converts its name from UTF-8.
void TestProgram::name(std::string_view datei) { setText(program_->store.header.DATEI, datei); }

}  // namespace zrk::test
