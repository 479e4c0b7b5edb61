#pragma once
// A whole program for the fuzz targets that go through the program's own
// commands: its files in memory, a printer that keeps its jobs in memory, a
// fixed date, and a display whose input has ended, so that every box is
// closed at once as by ESC. Built once per fuzzing process: a run resets
// what it uses.

#include <chrono>
#include <filesystem>
#include <string_view>

#include "app/program.h"
#include "platform/clock.h"
#include "platform/command_processor.h"
#include "platform/device_errors.h"
#include "platform/disk.h"
#include "platform/host.h"
#include "platform/memory_file_system.h"
#include "platform/printer_port.h"
#include "ui/backend.h"
#include "ui/console.h"

namespace zrk::fuzz {

// No input ever comes: every read reports the end of input.
class EndedInput : public ui::Backend {
 public:
  bool colourDisplay() const override { return true; }
  void present(const ui::Screen&, const ui::Cursor&) override {}
  ui::InputEvent read(int) override {
    ui::InputEvent end;
    end.type = ui::InputEvent::Type::End;
    end.arrival = now();
    return end;
  }
  void tone(int, int) override {}
  void pause(int) override {}
  std::chrono::steady_clock::time_point now() const override { return std::chrono::steady_clock::time_point{}; }
  void suspend(std::string_view) override {}
  void resume() override {}
};

class FixedClock : public platform::HostClock {
 public:
  explicit FixedClock(int year) : now_{year, 6, 17, 10, 0, 0, 0} {}
  platform::DateTime now() const override { return now_; }
  std::chrono::steady_clock::time_point steadyNow() const override { return {}; }

 private:
  platform::DateTime now_;
};

class RoomyDisk : public platform::Disk {
 public:
  std::uint32_t freeBytes(const std::filesystem::path&) const override { return platform::kUnknownFreeBytes; }
};

class NoShell : public platform::CommandProcessor {
 public:
  int run() override { return -1; }
};

struct FuzzProgram {
  explicit FuzzProgram(int year) : hostClock(year) {}
  FuzzProgram(const FuzzProgram&) = delete;
  FuzzProgram& operator=(const FuzzProgram&) = delete;

  // The files stand in memory; the current directory is there as well, for
  // the relative names the program opens.
  void putFile(const std::filesystem::path& path, std::string_view bytes) { files.files().put(path, bytes); }

  EndedInput backend;
  ui::Console console{backend};
  FixedClock hostClock;
  platform::MemoryFileSystem files;
  platform::RaceClock clock{hostClock, files, {}};
  platform::DeviceErrors errors;
  RoomyDisk disk;
  platform::MemoryPrinter printer;
  NoShell shell;
  platform::Host host{clock, errors, disk, files, printer, shell};
  Program program{console, host};
};

}  // namespace zrk::fuzz
