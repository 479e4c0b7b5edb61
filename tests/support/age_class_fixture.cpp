/*
 * Builds age-class files byte by byte, independently of the program's own encoder.
 */
#include "support/age_class_fixture.h"

namespace zrk::test {

// Names are cut at five bytes and padded with zeros; ages are stored low byte first, so 300
// becomes 2C 01.
std::vector<std::uint8_t> classRecord(std::string_view name, std::uint16_t minAge, std::uint16_t maxAge) {
  std::vector<std::uint8_t> r(9, 0);
  for (std::size_t i = 0; i < name.size() && i < 5; ++i) r[i] = static_cast<std::uint8_t>(name[i]);
  r[5] = static_cast<std::uint8_t>(minAge & 0xFF);
  r[6] = static_cast<std::uint8_t>(minAge >> 8);
  r[7] = static_cast<std::uint8_t>(maxAge & 0xFF);
  r[8] = static_cast<std::uint8_t>(maxAge >> 8);
  return r;
}

std::string nameInFile(int slot) {
  std::string name(slot <= 29 ? "M" : "W");
  return name.append(std::to_string(slot));
}

std::vector<std::uint8_t> validClassFile() {
  std::vector<std::uint8_t> file;
  // 58 records of 9 bytes make 522 bytes.
  for (int i = 1; i <= 58; ++i) {
    const auto r = classRecord(nameInFile(i), static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 1));
    file.insert(file.end(), r.begin(), r.end());
  }
  return file;
}

}  // namespace zrk::test
