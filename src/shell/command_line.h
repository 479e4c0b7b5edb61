#pragma once
// The command line besides the event file: the options that run without a
// terminal.
//
//   zrk [LAUF.ZRK]                              the program on the terminal
//   zrk --export ART LAUF.ZRK [VERZEICHNIS]     one export file, no terminal
//   zrk --help, zrk --version
//
// An export reads the event file (and the race clock's date) and writes
// only VERZEICHNIS/DATEI + the kind's extension: no settings, no printer
// profile, no recovery copy. It ends with 0, or with 1 and a one-line German
// reason on stderr; a usage error (an unknown option or kind, arguments
// missing) prints the usage on stderr and ends with 2.

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

namespace zrk {

inline constexpr std::string_view kProgramVersion = "ZielbogenRangKontor 2.01";

// The exit status when the arguments name an option (or are a usage error);
// nothing when the program is to start on the terminal.
std::optional<int> RunCommandLineOption(std::span<const std::string_view> arguments, std::FILE* out,
                                        std::FILE* err);

}  // namespace zrk
