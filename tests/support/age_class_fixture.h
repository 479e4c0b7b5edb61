#pragma once
// Age-class files made by hand, for the tests of the layout and of the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrk::test {

// One 9-byte record as the file holds it.
std::vector<std::uint8_t> classRecord(std::string_view name, std::uint16_t minAge, std::uint16_t maxAge);
// "M<slot>" for the men's slots 1..29, "W<slot>" for the women's.
std::string nameInFile(int slot);
// A valid file: slot i is named nameInFile(i) with the ages i, i + 1.
std::vector<std::uint8_t> validClassFile();

}  // namespace zrk::test
