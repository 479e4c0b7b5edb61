#pragma once
// Age classes: the table of 58 classes plus the error class, the derivation
// of a participant's class, and the layout of the class file ZRK.$$$.
//
// ZRK.$$$ (current directory): 522 bytes, no header, 58 records of 9 bytes
// for slots 1..58 in index order:
//   0  5 bytes  class name, CP437, NUL-padded when shorter than 5
//   5  u16      minAge, 0..99
//   7  u16      maxAge, 0..99
// Slot 0 ("ERR!") is not stored. A reader checks every record as it goes: a
// name that does not begin with 'M' or 'W' becomes "$$$$$", an age above 99
// becomes 0, and reading stops there; the table then no longer counts as
// user-defined. A file that simply ends early is not a fault; one that ends
// before its first whole name defines no class, and the built-in rule stays.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/participant_record.h"
#include "core/settings.h"
#include "base/text_slot.h"

namespace zrk {

inline constexpr int kAgeClassSlots = 59;      // 0 = "ERR!", 1..58 the classes
inline constexpr int kStoredAgeClasses = 58;
inline constexpr int kMenHobbyClass = 29;      // "M Hob", also for an unknown sex letter
inline constexpr int kWomenOffset = 30;        // women's class of the same kind
inline constexpr std::size_t kAgeClassRecordSize = 9;
inline constexpr std::size_t kAgeClassFileSize = kAgeClassRecordSize * kStoredAgeClasses;  // 522

struct AgeClass {
  TextSlot<6> name{};
  std::int16_t minAge = 0;  // used only while customClasses is set
  std::int16_t maxAge = 0;
};

struct AgeClassTable {
  std::array<AgeClass, kAgeClassSlots> slots{};
  bool customClasses = false;  // the user-defined ranges decide; not stored in ZRK.INI
};

// The table as it stands at start-up: the built-in names, all ages 0.
AgeClassTable startupAgeClasses();

// The class index 0..58 for a sex letter (the first character of GESCHLECHT,
// 0 when it is empty), a year of birth and the current calendar year.
int DeriveAgeClassIndex(char sex, std::int16_t birthYear, int currentYear, const AgeClassTable& table,
                        const Settings& settings);

// Sets KL_IDX and KLASSE of the record.
void DeriveAgeClass(ParticipantRecord& record, int currentYear, const AgeClassTable& table,
                    const Settings& settings);

// ZRK.$$$ layout.
std::array<std::uint8_t, kAgeClassFileSize> encodeAgeClasses(const AgeClassTable& table);
enum class AgeClassRead {
  Defined,    // the file's classes stand: customClasses is set
  NoClasses,  // it ends before its first whole name: nothing defined, not a fault
  Bad,        // a bad name or age: reading stopped there
};
// Reads the records into slots 1..58 with the checks above, restores slot 0's
// name and sets customClasses to whether the file defined the classes.
AgeClassRead decodeAgeClasses(std::span<const std::uint8_t> bytes, AgeClassTable& table);

}  // namespace zrk
