#pragma once
// The program's names are code page 437 bytes; the host's file names are
// UTF-8. These convert one name between the two; names are compared with
// cp437::equalNoCase.

#include <optional>
#include <string>
#include <string_view>

namespace zrk::platform {

// CP437 name to the host's UTF-8 (bytes below 128 stay as they are).
std::string hostNameFromDos(std::string_view cp437Name);

// The host's UTF-8 name in CP437, or nothing when it is not valid UTF-8 or
// holds a character CP437 lacks: such a name can be neither shown nor typed.
std::optional<std::string> dosNameFromHost(std::string_view hostName);

}  // namespace zrk::platform
