/*
 * Reads files through readFileBytes on an in-memory file system and checks, one table row per
 * situation, the status, the unreadable verdict and the device error that come out. Each row
 * builds its own file system and its own DeviceErrors, so neither an injected fault nor a recorded
 * error can carry over into the next row.
 */
#include "core/file_bytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/memory_file_system.h"

namespace zrk {
namespace {

using platform::FileFault;
using platform::FileStep;

// What the program learns from reading a file: the status, whether it is
// "there but unreadable" (kept aside, reported), and the device error
// recorded for the message that follows.
TEST(FileBytes, AReadSaysWhetherTheFileIsMissingOrUnreadable) {
  struct Case {
    const char* what;
    const char* file;
    // Without a fault the outcome follows from the path alone: what kind of thing stands there, or
    // nothing.
    std::optional<FileFault> fault;
    FileRead status;
    bool unreadable;
    int criticalError;
  };
  const Case cases[] = {
      {"a file", "F.BIN", std::nullopt, FileRead::Ok, false, platform::kNoCriticalError},
      {"missing", "MISSING", std::nullopt, FileRead::CannotOpen, false, platform::kNoCriticalError},
      {"below a file", "F.BIN/X", std::nullopt, FileRead::CannotOpen, false, platform::kNoCriticalError},
      {"a directory", "DIR", std::nullopt, FileRead::CannotOpen, true, platform::kNoCriticalError},
      {"a named pipe", "PIPE", std::nullopt, FileRead::CannotOpen, true, platform::kNoCriticalError},
      {"no permission", "F.BIN", FileFault{FileStep::Open, EACCES}, FileRead::CannotOpen, true,
       platform::kNoCriticalError},
      {"a bad sector", "F.BIN", FileFault{FileStep::Read, EIO, 10}, FileRead::ReadError, true, 11},
      {"a drive gone", "F.BIN", FileFault{FileStep::Open, ENXIO}, FileRead::CannotOpen, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::MemoryFileSystem files;
    files.files().put("F.BIN", std::string(1000, 'q'));
    files.files().makeDirectories("DIR", 0755);
    files.files().putOther("PIPE");
    if (c.fault) files.inject(*c.fault);
    platform::DeviceErrors errors;
    // The limit is 378 bytes for a file of 1000: the Ok row gets 378 bytes, while length still
    // reports the full 1000.
    const FileBytes f = readFileBytes(files, c.file, 378, errors);
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(unreadable(f), c.unreadable);
    // EACCES and ENXIO both fail the open, but only ENXIO leaves a device error.
    EXPECT_EQ(errors.take(), c.criticalError);
    if (c.status == FileRead::Ok) {
      EXPECT_EQ(f.bytes.size(), 378u);
      EXPECT_EQ(f.length, 1000u);
      EXPECT_EQ(existingFileLength(files, c.file, errors), 1000u);
    }
  }
}

}  // namespace
}  // namespace zrk
