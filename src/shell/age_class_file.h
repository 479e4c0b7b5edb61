#pragma once
// Reading and writing the age-class file ZRK.$$$ in the current directory.

#include "app/messages.h"
#include "core/age_classes.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace zrk {

// Reads ZRK.$$$. Returns whether a file was read, so that the caller
// redisplays the current record. Without a file the built-in rule applies
// silently, as it does for a file that ends before its first class; a bad
// or unreadable file shows message 56.
bool LoadAgeClasses(AgeClassTable& table, const MessageContext& context, platform::FileSystem& files);

// Writes ZRK.$$$. False when the file could not be written (the previous
// file then stays as it was). Too little free space shows message 29 and
// counts as done (true) without writing anything.
bool SaveAgeClasses(const AgeClassTable& table, const MessageContext& context, platform::Host& host);

}  // namespace zrk
