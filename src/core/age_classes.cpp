#include "core/age_classes.h"

#include <algorithm>

#include "base/byte_cursor.h"

namespace zrk {
namespace {

constexpr std::string_view kErrorClassName = "ERR!";
constexpr std::string_view kBadNameMark = "$$$$$";
constexpr int kMaxStoredAge = 99;

constexpr std::array<std::string_view, kAgeClassSlots> kStartupNames = {
    "ERR!",
    "M 8",   "M 9",   "M 10",  "M 11",  "M 12",  "M 13",  "M 14",  "M 15",
    "M SE",  "M SD",  "M SC",  "M SB",  "M SA",  "M JgB", "M JgA", "M Jun", "M HK",
    "M 30",  "M 35",  "M 40",  "M 45",  "M 50",  "M 55",  "M 60",  "M 65",  "M 70", "M 75", "M 80",
    "M Hob", "W Hob",
    "W 8",   "W 9",   "W 10",  "W 11",  "W 12",  "W 13",  "W 14",  "W 15",
    "W SE",  "W SD",  "W SC",  "W SB",  "W SA",  "W JgB", "W JgA", "W Jun", "W HK",
    "W 30",  "W 35",  "W 40",  "W 45",  "W 50",  "W 55",  "W 60",  "W 65",  "W 70", "W 75", "W 80",
};

// Built-in rule under 20, by age 8..19 (younger counts as 8): men and women,
// with and without school classes. The women's bands lie one year lower.
struct YouthClasses {
  int menSchool, womenSchool, menSingle, womenSingle;
};
constexpr int kYoungestBand = 8;
constexpr std::array<YouthClasses, 12> kYouthClasses = {{
    {10, 40, 1, 31},   // 8 and under
    {10, 41, 2, 32},   // 9
    {11, 41, 3, 33},   // 10
    {11, 42, 4, 34},   // 11
    {12, 42, 5, 35},   // 12
    {12, 43, 6, 36},   // 13
    {13, 43, 7, 37},   // 14
    {13, 44, 8, 44},   // 15
    {14, 44, 14, 44},  // 16
    {14, 45, 14, 45},  // 17
    {15, 45, 15, 45},  // 18
    {15, 45, 15, 45},  // 19
}};

constexpr int kMenJuniorClass = 16;
constexpr int kMenMainClass = 17;   // "M HK", 20 to 29
constexpr int kMenFirstSenior = 18; // "M 30"; then one class per five years up to "M 80"
constexpr int kSeniorBands = 10;

int builtInMenAdultIndex(int age, const Settings& settings) {
  if (age < 30) return settings.juniorClass && age <= 21 ? kMenJuniorClass : kMenMainClass;
  const int band = std::min((age - 30) / 5, kSeniorBands);
  // Ten-year bands take the lower of each pair of five-year classes.
  return kMenFirstSenior + (settings.tenYearBands ? band / 2 * 2 : band);
}

int builtInIndex(char sex, int age, const Settings& settings) {
  const bool woman = sex == 'W';
  if (age >= 20) return builtInMenAdultIndex(age, settings) + (woman ? kWomenOffset : 0);
  const YouthClasses& row = kYouthClasses[static_cast<std::size_t>(std::max(age, kYoungestBand) - kYoungestBand)];
  if (settings.schoolClasses) return woman ? row.womenSchool : row.menSchool;
  return woman ? row.womenSingle : row.menSingle;
}

// The first slot whose name begins with the sex letter and whose range holds
// the age. Compared unsigned, so a negative age matches no class.
int customIndex(char sex, std::int16_t age, const AgeClassTable& table) {
  const auto unsignedAge = static_cast<std::uint16_t>(age);
  for (int i = 1; i <= kStoredAgeClasses; ++i) {
    const AgeClass& c = table.slots[static_cast<std::size_t>(i)];
    if (c.name[0] != sex) continue;
    if (static_cast<std::uint16_t>(c.minAge) <= unsignedAge &&
        unsignedAge <= static_cast<std::uint16_t>(c.maxAge))
      return i;
  }
  return 0;
}

enum class AgeRead { Ok, Missing, OutOfRange };

// Reads one stored age; an age above 99 becomes 0. Missing: the file ends
// here, which leaves the age as it was.
AgeRead readAge(ByteReader& in, std::int16_t& age) {
  std::uint16_t value = 0;
  if (!in.u16(value)) return AgeRead::Missing;
  if (value > kMaxStoredAge) {
    age = 0;
    return AgeRead::OutOfRange;
  }
  age = static_cast<std::int16_t>(value);
  return AgeRead::Ok;
}

}  // namespace

AgeClassTable startupAgeClasses() {
  AgeClassTable table;
  for (std::size_t i = 0; i < table.slots.size(); ++i) setText(table.slots[i].name, kStartupNames[i]);
  return table;
}

int DeriveAgeClassIndex(char sex, std::int16_t birthYear, int currentYear, const AgeClassTable& table,
                        const Settings& settings) {
  // A 16-bit difference, as the record's year of birth is 16 bits wide.
  const auto age = static_cast<std::int16_t>(currentYear - birthYear);
  if (sex != 'M' && sex != 'W') return kMenHobbyClass;
  if (table.customClasses) return customIndex(sex, age, table);
  return builtInIndex(sex, age, settings);
}

void DeriveAgeClass(ParticipantRecord& record, int currentYear, const AgeClassTable& table,
                    const Settings& settings) {
  const int index = DeriveAgeClassIndex(record.GESCHLECHT[0], record.JG, currentYear, table, settings);
  record.KL_IDX = static_cast<std::int16_t>(index);
  setText(record.KLASSE, text(table.slots[static_cast<std::size_t>(index)].name));
}

std::array<std::uint8_t, kAgeClassFileSize> encodeAgeClasses(const AgeClassTable& table) {
  std::array<std::uint8_t, kAgeClassFileSize> file{};  // names shorter than 5 stay NUL-padded
  for (int i = 1; i <= kStoredAgeClasses; ++i) {
    const AgeClass& c = table.slots[static_cast<std::size_t>(i)];
    std::uint8_t* record = file.data() + static_cast<std::size_t>(i - 1) * kAgeClassRecordSize;
    const std::string_view name = text(c.name).substr(0, 5);
    std::copy(name.begin(), name.end(), record);
    putI16(record + 5, c.minAge);
    putI16(record + 7, c.maxAge);
  }
  return file;
}

AgeClassRead decodeAgeClasses(std::span<const std::uint8_t> bytes, AgeClassTable& table) {
  ByteReader in(bytes);
  AgeClassRead result = AgeClassRead::Defined;
  for (int i = 1; i <= kStoredAgeClasses; ++i) {
    AgeClass& c = table.slots[static_cast<std::size_t>(i)];
    std::array<char, 5> name{};
    if (!in.bytes(name)) {
      // A file that ends before its first whole name defines no class at
      // all; one cut later keeps what it holds.
      if (i == 1) result = AgeClassRead::NoClasses;
      break;
    }
    std::copy(name.begin(), name.end(), c.name.begin());
    c.name[5] = '\0';
    if (c.name[0] != 'M' && c.name[0] != 'W') {
      setText(c.name, kBadNameMark);
      result = AgeClassRead::Bad;
      break;
    }
    AgeRead age = readAge(in, c.minAge);
    if (age == AgeRead::Ok) age = readAge(in, c.maxAge);
    if (age == AgeRead::Missing) break;
    if (age == AgeRead::OutOfRange) {
      result = AgeClassRead::Bad;
      break;
    }
  }
  setText(table.slots[0].name, kErrorClassName);
  table.customClasses = result == AgeClassRead::Defined;
  return result;
}



}  // namespace zrk
