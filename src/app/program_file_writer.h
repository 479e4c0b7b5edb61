#pragma once
// Writing the program's own files, and the test run before any file is
// written.
//
// Every file goes through the same steps, so that each failure shows the
// message that belongs to it: the free-space check (message 29, or the
// pending device error), creating the file, writing its head, checking for a
// device error, writing the rest, and the commit. The bytes go to a temporary
// file that replaces the target only when everything was written: whatever
// fails, the previous file stays as it was.

#include <cstdint>
#include <span>
#include <string_view>

#include "app/messages.h"
#include "platform/disk.h"
#include "platform/host.h"

namespace zrk {

struct ProgramFile {
  std::string_view dosPath;
  std::span<const std::uint8_t> bytes;
  std::size_t headLength = 0;      // written and checked as a step of its own
  std::string_view busyText;       // the notice while the file is written; empty for none
  int failMessage = 0;             // when the file cannot be created or written; 0 for none
  std::uint32_t spaceNeeded = 0;   // 0: no free-space check
  // A file that cannot be created shows only a pending device error, not
  // failMessage (failMessage still follows a failure after the head).
  bool quietWhenNotCreated = false;
};

enum class FileWritten {
  Saved,       // the whole file is in place
  NoSpace,     // too little free space: nothing written, message 29 or the device error shown
  NotCreated,  // the file could not be created: nothing written, its message shown
  Failed,      // writing failed: the previous file is as it was, its message shown
};

FileWritten WriteProgramFile(const MessageContext& context, platform::Host& host, const ProgramFile& file);

enum class CheckResult { Ok, Exists, NoSpace, DeviceError };

// Before writing `dosPath`: Exists when a non-empty file is there; NoSpace
// when `needed` (0 = existence only) exceeds the free space plus the old
// file's length; DeviceError (reported already) when a device error is
// pending, e.g. for a drive that is not ready. Precedence: DeviceError,
// NoSpace, Exists.
CheckResult CheckTargetFile(std::string_view dosPath, std::uint32_t needed, const MessageContext& context,
                            platform::Host& host);

// Free bytes on the drive of the current directory.
std::uint32_t FreeSpaceOnCurrentDrive(const platform::Disk& disk);

}  // namespace zrk
