// The settings reader on arbitrary bytes: afterwards every field is in its
// range and every text ends within its slot; a repaired image reads back as
// itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "core/settings_file.h"

namespace zrk {
namespace {

using fuzz::require;

template <std::size_t N>
bool endsWithin(const TextSlot<N>& slot, std::size_t longest) {
  return text(slot).size() <= longest;
}

bool sameSettings(const Settings& a, const Settings& b) {
  return encodeSettings(a) == encodeSettings(b);
}

void checkRanges(const Settings& s, int currentYear) {
  require(s.stopwatchMode <= 3);
  require(s.dataScheme >= 1 && s.dataScheme <= 5);
  require(s.menuScheme >= 1 && s.menuScheme <= 5);
  require(s.sexDefault == 'M' || s.sexDefault == 'W');
  require((s.birthYearDefault >= 1900 && s.birthYearDefault <= 2100) || s.birthYearDefault == currentYear);
  require(s.birthYearCursor <= 3);
  require(endsWithin(s.lastFileName, 8));
  require(endsWithin(s.lastSaveDirectory, 70));
  require(endsWithin(s.backupDirectory, 70));
  for (const auto& club : s.clubKeys) require(endsWithin(club, 20));
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  FuzzedDataProvider input(data, size);
  // The year of the clock is four digits at most.
  const int currentYear = input.ConsumeIntegralInRange<int>(1, 9999);
  const std::vector<std::uint8_t> file = input.ConsumeRemainingBytes<std::uint8_t>();

  Settings settings;
  const bool read = decodeSettings(file, settings, currentYear);
  if (!read) {
    require(sameSettings(settings, Settings{}));
    return 0;
  }
  checkRanges(settings, currentYear);

  // A repaired image is a valid file: read again it changes nothing.
  const auto image = encodeSettings(settings);
  Settings again;
  require(decodeSettings(image, again, currentYear));
  require(sameSettings(again, settings));
  return 0;
}
