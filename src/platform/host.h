#pragma once
// The host services the program runs on, gathered so that one reference
// reaches them all. main() wires the real ones; tests wire fakes.

#include "platform/clock.h"
#include "platform/command_processor.h"
#include "platform/device_errors.h"
#include "platform/disk.h"
#include "platform/file_system.h"
#include "platform/printer_port.h"

namespace zrk::platform {

struct Host {
  RaceClock& clock;
  DeviceErrors& errors;
  const Disk& disk;
  FileSystem& files;  // every program file is read and written through it
  PrinterPort& printer;
  CommandProcessor& shell;
};

}  // namespace zrk::platform
