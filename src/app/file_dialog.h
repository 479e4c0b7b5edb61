#pragma once
// The file selection dialog: a directory field, a name (mask) field and a
// horizontally scrolling list of the matching files, five rows by five
// columns, sorted by byte value.
//
// The dialog works in the directory text it is given: what the user types
// there stays in it, and the chosen path is built from it. Callers that pass
// a directory of the program's state save it before and restore it after.

#include <string>
#include <string_view>

#include "app/messages.h"
#include "platform/file_system.h"

namespace zrk {

struct Program;

inline constexpr int kFileListLimit = 256;

// Lets the user pick an existing file. `directory` is upper-cased and edited
// in place; `mask` is used when it has 3 to 12 characters, else "*.*".
// Returns the directory text (with its separator) followed by the chosen
// name, or an empty text when the user cancels.
std::string FileDialog(const MessageContext& context, platform::FileSystem& files, std::string& directory,
                       std::string_view title,
                       std::string_view mask);
// The same in the event's working directory.
std::string FileDialog(Program& program, std::string_view title, std::string_view mask);

// The mask a search uses for the text given or typed: "*.*" unless it has
// 3 to 12 characters.
std::string_view EffectiveMask(std::string_view mask);
// Column of the scroll-bar marker for the selected index of n names.
int FileListMarkerColumn(int index, int count);
// Whether a host name can stand in the list: a DOS name of at most eight
// characters, optionally a dot and at most three more. Longer names could not
// be opened under the name the program keeps for them.
bool IsShortFileName(std::string_view name);

}  // namespace zrk
