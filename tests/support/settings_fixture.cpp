/*
 * Writes the settings image at literal offsets, without encodeSettings(), so that tests can hold
 * the encoder against an independent layout.
 */
#include "support/settings_fixture.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/settings_file.h"

namespace zrk::test {

std::vector<std::uint8_t> handMadeSettingsFile() {
  std::vector<std::uint8_t> b(378, 0);
  const auto put = [&](std::size_t at, std::string_view s) { std::copy(s.begin(), s.end(), b.begin() + static_cast<long>(at)); };
  b[0] = 1;
  put(1, "95SILV");
  put(10, "C:\\RENNEN\\");
  b[10 + 72] = 'r';  // a remnant behind the NUL
  put(83, "A:\\");
  b[156] = 0;        // juniorClass off
  b[157] = 1;        // tenYearBands on
  b[158] = 0;        // schoolClasses off
  b[159] = 1;        // autoSave on
  b[160] = 0;        // beepOn off
  b[161] = 3;        // stopwatchMode
  // Low byte first: 0xB2 + 0x07 * 256 = 178 + 1792 = 1970.
  b[162] = 0xB2;     // 1970
  b[163] = 0x07;
  b[164] = 3;        // birthYearCursor
  b[165] = 'W';
  b[166] = 4;
  b[167] = 5;
  // Ten slots of 21 bytes: the last starts at 168 + 21 * 9 = 357 and ends at 378, the file's size.
  for (int k = 0; k < 10; ++k) put(168 + 21 * static_cast<std::size_t>(k), "Verein " + std::to_string(k + 1));
  return b;
}

std::vector<std::uint8_t> encodedSettings(const Settings& s) {
  const auto a = encodeSettings(s);
  return {a.begin(), a.end()};
}

}  // namespace zrk::test
