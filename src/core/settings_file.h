#pragma once
// The layout of the settings file ZRK.INI.
//
// Layout, 378 bytes, little-endian, no gaps:
//     0   1  format version, 1
//     1   9  lastFileName, 8 characters + NUL
//    10  73  lastSaveDirectory, up to 70 characters, NUL-terminated
//    83  73  backupDirectory, likewise
//   156   1  juniorClass   0/1
//   157   1  tenYearBands  0/1
//   158   1  schoolClasses 0/1
//   159   1  autoSave      0/1
//   160   1  beepOn        0/1
//   161   1  stopwatchMode 0..3
//   162   2  birthYearDefault, i16
//   164   1  birthYearCursor 0..3
//   165   1  sexDefault 'M' or 'W'
//   166   1  dataScheme 1..5
//   167   1  menuScheme 1..5
//   168 210  clubKeys F1..F10, 21 bytes each, up to 20 characters + NUL
// Only a wrong version is refused; out-of-range values are repaired as the
// file is read, and the fields of a file cut short keep their defaults.

#include <array>
#include <cstdint>
#include <span>

#include "core/settings.h"

namespace zrk {

inline constexpr std::size_t kSettingsFileSize = 378;
inline constexpr std::uint8_t kSettingsVersion = 1;

std::array<std::uint8_t, kSettingsFileSize> encodeSettings(const Settings& settings);

// Reads a file image over `settings` (which holds the defaults). False, and
// nothing changed, when the version byte is not 1 or missing. `currentYear`
// replaces a default year of birth above 2100.
bool decodeSettings(std::span<const std::uint8_t> bytes, Settings& settings, int currentYear);

}  // namespace zrk
