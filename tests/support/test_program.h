#pragma once
// A whole program on the headless backend, in a fresh temporary working
// directory with fake host services: script keys and clicks into `backend`,
// run, then read the screen, the files, the printer and the tones.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"
#include "support/fake_host.h"
#include "ui/console.h"
#include "ui/headless_backend.h"

namespace zrk::test {

class TestProgram {
 public:
  // With `settingsFile`, a ZRK.INI of the default settings lies in the working
  // directory, so start-up runs without message 21.
  explicit TestProgram(bool colourDisplay = true, bool settingsFile = true);

  void writeSettingsFile(const Settings& settings);

  Program& program() { return *program_; }
  Program* operator->() { return program_.get(); }

  // Start-up as the real program does it (settings, age classes, ...).
  void startUp(std::vector<std::string_view> arguments = {});
  // Start-up, the command loop until the script runs out or the program
  // quits, and the shutdown.
  void run(std::vector<std::string_view> arguments = {});

  // The screen, read back as UTF-8.
  std::string row(int r) const;
  std::string text(int col, int row, int length) const;
  ui::Attr attr(int col, int row) const { return console.screen().attr(col, row); }
  std::string screenDump() const { return console.screen().toUtf8(); }

  // A record with the given start number, name and place appended to the store.
  ParticipantRecord& addRecord(int startNumber, std::string_view name, int place = 0);

  TempWorkDir dir;
  ui::HeadlessBackend backend;
  ui::Console console;
  FakeHost fake;
  platform::Host host;

 private:
  std::unique_ptr<Program> program_;
};

}  // namespace zrk::test
