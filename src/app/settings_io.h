#pragma once
// Reading and writing the settings file ZRK.INI in the current directory.

#include "app/messages.h"
#include "core/settings.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace zrk {

// Reads ZRK.INI. False when it is missing or unreadable (a pending device
// error is reported) or of another version; the defaults then stay.
bool LoadSettings(Settings& settings, const MessageContext& context, platform::FileSystem& files,
                  int currentYear);

// Writes ZRK.INI; the previous file stays as it was when that fails. False
// on failure (a pending device error is reported).
bool SaveSettings(const Settings& settings, const MessageContext& context, platform::Host& host);
// The save at program end: message 22 after whatever step failed (after the
// device error's own message, when there was one).
void SaveSettingsAtEnd(const Settings& settings, const MessageContext& context, platform::Host& host);

}  // namespace zrk
