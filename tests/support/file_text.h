#pragma once
// Bytes as the text the end-to-end runs compare and hand to a program:
// an encoded file as a string, and a whole file read back.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zrk::test {

std::string bytesOf(std::span<const std::uint8_t> bytes);
// The file's bytes; empty when it cannot be read.
std::string readWhole(const std::filesystem::path& path);

}  // namespace zrk::test
