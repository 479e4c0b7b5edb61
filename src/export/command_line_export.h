#pragma once
// Writing one export without a terminal, for scripts and the club website:
// the file goes to a directory given on the command line, through the
// atomic writer, and nothing else is written.

#include <filesystem>
#include <string_view>

#include "export/export_kinds.h"
#include "platform/file_system.h"

namespace zrk {

struct ExportWrite {
  enum class Result {
    Written,
    NoDirectory,  // the directory does not exist (or is no directory)
    NotWritten,   // creating or writing the file failed: `err` says why
  };
  Result result = Result::NotWritten;
  int err = 0;                   // errno of the failure
  std::filesystem::path target;  // the file (for NoDirectory: the directory as typed)
};

// Writes the kind's file for `store` to `directory` (UTF-8 as typed; a host
// path, or one in the program's DOS style; empty: the current directory) +
// DATEI + the kind's extension, an existing file of that name found without
// regard to case. The caller has checked ExportCanRun and, for the team
// list, that there are teams.
ExportWrite WriteExportToDirectory(platform::FileSystem& files, ExportKind kind, const EventStore& store,
                                   CalendarDate today, std::string_view directory);

}  // namespace zrk
