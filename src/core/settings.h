#pragma once
// The operator's standing choices, with their defaults. Kept in ZRK.INI.

#include <array>
#include <cstdint>

#include "base/text_slot.h"

namespace zrk {

struct Settings {
  TextSlot<9> lastFileName{};
  TextSlot<73> lastSaveDirectory{};
  TextSlot<73> backupDirectory{};
  bool juniorClass = true;
  bool tenYearBands = false;
  bool schoolClasses = true;
  bool autoSave = false;
  bool beepOn = true;
  std::uint8_t stopwatchMode = 0;       // 0..3
  std::int16_t birthYearDefault = 1960;
  std::uint8_t birthYearCursor = 2;     // 0..3, shown as 1..4
  char sexDefault = 'M';
  std::uint8_t dataScheme = 1;          // 1..5
  std::uint8_t menuScheme = 1;          // 1..5
  std::array<TextSlot<21>, 10> clubKeys{};
};

}  // namespace zrk
