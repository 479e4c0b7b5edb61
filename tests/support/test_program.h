#pragma once
// A whole program on the recording headless backend, in a fresh temporary
// working directory with fake host services: script keys and clicks into
// `backend`, run, then read the screen, the boxes shown, the files, the
// printer and the tones.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "app/program.h"
#include "support/fake_host.h"
#include "support/recording_backend.h"
#include "ui/console.h"

namespace zrk::test {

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

  // Start-up as the real program does it (settings, age classes, ...).
  void startUp(std::vector<std::string_view> arguments = {});
  // Start-up, the command loop until the script runs out or the program
  // quits, and the shutdown.
  void run(std::vector<std::string_view> arguments = {});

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
  std::unique_ptr<Program> program_;
  bool filesInMemory_ = false;
  bool ranOutInDialog_ = false;
  bool runOutInDialogExpected_ = false;
};

}  // namespace zrk::test
