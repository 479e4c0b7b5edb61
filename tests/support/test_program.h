#pragma once
// A program on the recording headless backend, in a fresh temporary working
// directory with fake host services: script keys and clicks into `backend`,
// run, then read the screen, the boxes shown, the files, the printer and the
// tones. It is the program the test binary is made of (TestedProgram): the
// whole program in the tests of the shell and end to end, a layer with the
// layers it uses in the tests of that layer.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "app/command_table.h"
#include "app/program.h"
#include "support/fake_host.h"
#include "support/recording_backend.h"
#include "ui/console.h"

namespace zrk::test {

// What the program of a test binary is made of. Each test binary defines
// TheTestedProgram() once: support/whole_program.cpp the whole program (for
// the shell's tests, the end-to-end tests and the benchmarks), each layer
// below the shell its own in tests/<layer>/tested_program.cpp, through
// LayerProgram, from what that layer sees, so that the binary links nothing
// above it.
struct TestedProgram {
  CommandTables commands;
  // The start-up, and the start-up with the command loop and the end.
  std::function<void(Program&, std::span<const std::string_view> arguments)> startUp;
  std::function<void(Program&, std::span<const std::string_view> arguments)> run;
  std::function<void(Program&)> shutDown;
};
TestedProgram TheTestedProgram();

// A program of the layers below the shell: the main screen's start
// (StartMainScreen) followed by `start`, the command loop, then `end`
// followed by the settings saved, as the whole program orders them, without
// what only the shell does (the age-class file, the recovery copy, a file
// named on the command line: a test that names one fails).
TestedProgram LayerProgram(CommandTables commands, void (*start)(Program&) = nullptr,
                           void (*end)(Program&) = nullptr);

struct TestProgramOptions {
  bool colourDisplay = true;
  // A ZRK.INI of the default settings lies in the working directory, so
  // start-up runs without message 21.
  bool settingsFile = true;
  // The race clock keeps its state file under the temporary state home, so a
  // test can build a second clock on the same file and read on.
  bool clockStateFile = false;
  // The backend keeps every frame (for everShown and keptFrames).
  bool keepFrames = false;
  // The program's files are in memory (fake.memoryFiles, the working
  // directory made there), not on the disk.
  bool filesInMemory = false;
  // The host's local time when the program starts (else the fake's own): the
  // race clock is anchored to it then.
  std::optional<platform::DateTime> hostTime = std::nullopt;
};

// For file work: no ZRK.INI in the working directory, so it holds only what a
// test puts there, and every frame kept.
inline constexpr TestProgramOptions kFileTest{.settingsFile = false, .keepFrames = true};
// The race clock keeps its state file, as in the real program.
inline constexpr TestProgramOptions kKeepsClockState{.clockStateFile = true};

class TestProgram {
 public:
  explicit TestProgram(TestProgramOptions options = {});
  // Fails the test when the script ran out while a dialog or box was open:
  // the dialog then saw the end of input instead of the keys the test meant
  // it to get, unless the test said it expects that.
  ~TestProgram();
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;

  // The script is meant to run out inside a dialog (to read the screen the
  // operator saw there, or to test the end of input itself).
  void expectScriptToRunOutInDialog() { runOutInDialogExpected_ = true; }
  // Every scripted input was read and nothing asked for more: each box and
  // dialog took the key the test gave it and was closed by it, none waited
  // for input the script did not hold.
  bool scriptUsedExactly() const { return backend.exhausted() && !backend.askedPastEnd(); }

  void writeSettingsFile(const Settings& settings);

  Program& program() { return *program_; }
  Program* operator->() { return program_.get(); }

  // Start-up as the tested program does it (settings, printer profile, ...).
  void startUp(std::vector<std::string_view> arguments = {});
  // Start-up, the command loop until the script runs out or the program
  // quits, and the shutdown.
  void run(std::vector<std::string_view> arguments = {});
  // The tested program's shutdown on its own (after startUp).
  void shutDown();

  // The current screen, read back as UTF-8.
  std::string row(int r) const;
  std::string text(int col, int row, int length) const;
  ui::Attr attr(int col, int row) const { return console.screen().attr(col, row); }
  std::string screenDump() const { return console.screen().toUtf8(); }
  // The screen as it stood when the script ran out.
  std::string endText(int col, int row, int length) const;

  // The numbers of the message and question boxes shown, once per frame.
  const std::vector<int>& messages() const { return backend.messages; }
  const std::vector<int>& questions() const { return backend.questions; }

  // A record with the given start number, name and place appended to the store.
  ParticipantRecord& addRecord(int startNumber, std::string_view name, int place = 0);
  // Names the event (DATEI, CP437).
  void name(std::string_view datei);

  TempWorkDir dir;
  RecordingBackend backend;
  ui::Console console;
  FakeHost fake;
  platform::RaceClock clock;
  platform::Host host;

 private:
  TestedProgram tested_;
  std::unique_ptr<Program> program_;
  bool filesInMemory_ = false;
  bool ranOutInDialog_ = false;
  bool runOutInDialogExpected_ = false;
};

}  // namespace zrk::test
