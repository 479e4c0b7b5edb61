/*
 * Carries bytes into strings unchanged, zero bytes and line ends included, so binary files can be
 * compared and passed on as text.
 */
#include "support/file_text.h"

#include <fstream>
#include <iterator>

namespace zrk::test {

std::string bytesOf(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace zrk::test
