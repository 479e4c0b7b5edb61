#pragma once
// A settings file made by hand, every member away from its default, and the
// image of a settings record, for the tests of the layout and of the file.

#include <cstdint>
#include <vector>

#include "core/settings.h"

namespace zrk::test {

std::vector<std::uint8_t> handMadeSettingsFile();
std::vector<std::uint8_t> encodedSettings(const Settings& s);

}  // namespace zrk::test
