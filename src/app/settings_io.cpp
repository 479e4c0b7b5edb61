/*
 * Carries the settings between memory and ZRK.INI. Loading maps the DOS name to a host path, reads
 * the bytes and decodes them into the caller's object; saving encodes first and hands the finished
 * bytes to WriteProgramFile. The save at program end goes through the ordinary save and only adds
 * a message.
 */
#include "app/settings_io.h"

#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "core/file_bytes.h"
#include "core/settings_file.h"
#include "platform/dos_path.h"

namespace zrk {
namespace {

constexpr std::string_view kFileName = "ZRK.INI";

}  // namespace

bool LoadSettings(Settings& settings, const MessageContext& context, platform::FileSystem& files,
                  int currentYear) {
  const platform::MappedPath path = platform::mapDosPath(files, kFileName);
  FileBytes file;
  if (path.ok) file = readFileBytes(files, path.host, kSettingsFileSize, context.errors);
  // Nothing has written to settings yet, so this exit leaves the caller's values alone.
  if (file.status != FileRead::Ok) {
    TakeCriticalError(context);
    return false;
  }
  bool loaded = false;
  {
    BusyNotice notice(context.console, "Öffne ZRK.INI!"_cp);
    loaded = decodeSettings(file.bytes, settings, currentYear);
  }
  return loaded;
}

bool SaveSettings(const Settings& settings, const MessageContext& context, platform::Host& host) {
  const auto bytes = encodeSettings(settings);
  // The caller shows its own message when this fails.
  return WriteProgramFile(context, host, {.dosPath = kFileName, .bytes = bytes, .busyText = "Speichere ZRK.INI!"_cp}) ==
         FileWritten::Saved;
}

void SaveSettingsAtEnd(const Settings& settings, const MessageContext& context, platform::Host& host) {
  if (!SaveSettings(settings, context, host)) MessageBox(context, msg::SettingsNotSaved);
}

}  // namespace zrk
