// ZRK: results for folk runs and cross-country ski races.
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/command_processor.h"
#include "platform/device_errors.h"
#include "platform/disk.h"
#include "platform/host_file_system.h"
#include "platform/host.h"
#include "platform/cups_printer.h"
#include "app/program.h"
#include "app/recovery_copy.h"
#include "shell/command_line.h"
#include "shell/startup.h"
#include "shell/working_directory_claim.h"
#include "ui/console.h"
#include "ui/terminal_backend.h"

// Sets the program up in stages, each of which can end it with a status before the next begins:
// options, directory claim, terminal. The locals are destroyed in reverse order, so the program
// goes before the devices and the console it was built on.
int main(int argc, char** argv) {
  using namespace zrk;
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  // --help, --version and --export run without a terminal.
  if (const auto status = RunCommandLineOption(arguments, stdout, stderr)) return *status;

  // Before the terminal and before any file: a second program in this
  // directory would write the first one's files over.
  platform::HostFileSystem files;
  // With an error code passed in, current_path reports a failure instead of throwing; the claim is
  // then made for "." instead.
  std::error_code noCurrentPath;
  const std::filesystem::path workingDirectory = std::filesystem::current_path(noCurrentPath);
  // Kept in a named local, so the claim lives until main returns and covers the whole run.
  const DirectoryClaim claim = ClaimWorkingDirectory(files, noCurrentPath ? std::filesystem::path(".") : workingDirectory);
  if (!claim.refusal.empty()) {
    std::fprintf(stderr, "zrk: %s\n", claim.refusal.c_str());
    return 1;
  }

  std::string error;
  auto backend = ui::makeTerminalBackend(error);
  if (!backend) {
    std::fprintf(stderr, "zrk: %s\n", error.c_str());
    return 1;
  }
  // The console works on the backend by reference, so `backend` has to outlive it.
  ui::Console console(*backend);

  auto hostClock = platform::makeSystemClock();
  platform::RaceClock clock(*hostClock, files, platform::defaultClockStateFile());
  platform::DeviceErrors errors;
  platform::HostDisk disk;
  platform::CupsPrinter printer(errors);
  platform::HostCommandProcessor shell;
  platform::Host host{clock, errors, disk, files, printer, shell};

  auto program = std::make_unique<Program>(console, host);
  program->recoveryDirectory = DefaultRecoveryDirectory();
  RunProgram(*program, arguments);
  return 0;
}
