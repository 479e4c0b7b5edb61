/*
 * Converts the settings to a fixed-size byte image and back. Encoder and decoder walk the fields
 * in the same sequence, and that sequence alone fixes each offset, so a field moved or resized in
 * one must change in the other too. Decoding checks the version, reads over the values already in
 * the struct, and then sends the whole struct through one repair pass, which also covers fields
 * that a short file never reached.
 */
#include "core/settings_file.h"

#include <algorithm>
#include <vector>

#include "base/byte_cursor.h"
#include "core/participant_record.h"

namespace zrk {
namespace {

constexpr std::size_t kFileNameLength = 8;
constexpr std::size_t kDirectoryLength = 70;
constexpr std::size_t kClubLength = 20;
constexpr std::int16_t kLatestBirthYearDefault = 2100;
constexpr std::uint8_t kHighestStopwatchMode = 3;
constexpr std::uint8_t kHighestBirthYearCursor = 3;
constexpr std::uint8_t kSchemeCount = 5;

std::uint8_t flagByte(bool flag) { return flag ? 1 : 0; }

// A flag byte other than 0 and 1 gives the flag's default.
void readFlag(ByteReader& in, bool& flag, bool defaultValue) {
  // With no byte left the flag keeps the value it came in with; the default is used only for a
  // byte that is there but is neither 0 nor 1.
  std::uint8_t b = 0;
  if (!in.u8(b)) return;
  flag = b == 0 ? false : b == 1 ? true : defaultValue;
}

template <std::size_t N>
void terminateAfter(TextSlot<N>& slot, std::size_t length) {
  slot[length] = '\0';
}

// Needs every field to have been read, since it judges the struct as a whole and not the bytes.
void repair(Settings& s, int currentYear) {
  terminateAfter(s.lastFileName, kFileNameLength);
  // The slot has 73 bytes but the text ends at index 70 at the latest, so the last two bytes never
  // count as text.
  terminateAfter(s.lastSaveDirectory, kDirectoryLength);
  terminateAfter(s.backupDirectory, kDirectoryLength);
  for (auto& club : s.clubKeys) terminateAfter(club, kClubLength);
  if (s.stopwatchMode > kHighestStopwatchMode) s.stopwatchMode = 0;
  // Below 1900 is no year of birth either (the settings dialog refuses it):
  // a damaged file never leaves a value out of range.
  if (s.birthYearDefault > kLatestBirthYearDefault || s.birthYearDefault < kEarliestBirthYear)
    s.birthYearDefault = static_cast<std::int16_t>(currentYear);
  // Positions 0..3 lie inside the four-digit field; 4 would stand behind it.
  if (s.birthYearCursor > kHighestBirthYearCursor) s.birthYearCursor = 2;
  // The test is case-sensitive: a stored 'w' becomes 'M', not 'W'.
  if (s.sexDefault != 'M' && s.sexDefault != 'W') s.sexDefault = 'M';
  if (s.dataScheme < 1 || s.dataScheme > kSchemeCount) s.dataScheme = 1;
  if (s.menuScheme < 1 || s.menuScheme > kSchemeCount) s.menuScheme = 1;
}

}  // namespace

std::array<std::uint8_t, kSettingsFileSize> encodeSettings(const Settings& s) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kSettingsFileSize);
  ByteWriter out(bytes);
  out.u8(kSettingsVersion);
  out.slot(s.lastFileName);
  out.slot(s.lastSaveDirectory);
  out.slot(s.backupDirectory);
  out.u8(flagByte(s.juniorClass));
  out.u8(flagByte(s.tenYearBands));
  out.u8(flagByte(s.schoolClasses));
  out.u8(flagByte(s.autoSave));
  out.u8(flagByte(s.beepOn));
  out.u8(s.stopwatchMode);
  out.i16(s.birthYearDefault);
  out.u8(s.birthYearCursor);
  out.u8(static_cast<std::uint8_t>(s.sexDefault));
  out.u8(s.dataScheme);
  out.u8(s.menuScheme);
  for (const auto& club : s.clubKeys) out.slot(club);
  std::array<std::uint8_t, kSettingsFileSize> file{};
  // The smaller of the two sizes bounds the copy, and bytes not reached stay zero.
  std::copy_n(bytes.begin(), std::min(bytes.size(), file.size()), file.begin());
  return file;
}

bool decodeSettings(std::span<const std::uint8_t> bytes, Settings& s, int currentYear) {
  ByteReader in(bytes);
  std::uint8_t version = 0;
  // Must come before the first write to s, because a refused file has to leave the settings
  // untouched.
  if (!in.u8(version) || version != kSettingsVersion) return false;

  const Settings defaults;
  in.slot(s.lastFileName);
  in.slot(s.lastSaveDirectory);
  in.slot(s.backupDirectory);
  readFlag(in, s.juniorClass, defaults.juniorClass);
  readFlag(in, s.tenYearBands, defaults.tenYearBands);
  readFlag(in, s.schoolClasses, defaults.schoolClasses);
  readFlag(in, s.autoSave, defaults.autoSave);
  readFlag(in, s.beepOn, defaults.beepOn);
  in.u8(s.stopwatchMode);
  in.i16(s.birthYearDefault);
  in.u8(s.birthYearCursor);
  // Starts from the present value, so that a file ending before this byte keeps it.
  std::uint8_t sex = static_cast<std::uint8_t>(s.sexDefault);
  in.u8(sex);
  s.sexDefault = static_cast<char>(sex);
  in.u8(s.dataScheme);
  in.u8(s.menuScheme);
  for (auto& club : s.clubKeys) in.slot(club);
  repair(s, currentYear);
  return true;
}



}  // namespace zrk
