// The age-class reader on arbitrary bytes: names stay within their slots,
// ages within 0..99, and a table that passed reads back as itself.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/age_classes.h"
#include "fuzz_check.h"

namespace zrk {
namespace {

using fuzz::require;

void checkTable(const AgeClassTable& table) {
  require(text(table.slots[0].name) == "ERR!");
  for (int i = 0; i < kAgeClassSlots; ++i) {
    const AgeClass& c = table.slots[static_cast<std::size_t>(i)];
    require(text(c.name).size() <= 5);
    require(c.minAge >= 0 && c.minAge <= 99);
    require(c.maxAge >= 0 && c.maxAge <= 99);
  }
}

bool sameClasses(const AgeClassTable& a, const AgeClassTable& b) {
  for (int i = 0; i < kAgeClassSlots; ++i) {
    const AgeClass& x = a.slots[static_cast<std::size_t>(i)];
    const AgeClass& y = b.slots[static_cast<std::size_t>(i)];
    if (text(x.name) != text(y.name) || x.minAge != y.minAge || x.maxAge != y.maxAge) return false;
  }
  return a.customClasses == b.customClasses;
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  AgeClassTable table = startupAgeClasses();
  const bool valid =
      decodeAgeClasses(std::span<const std::uint8_t>(data, size), table) == AgeClassRead::Defined;
  require(valid == table.customClasses);
  checkTable(table);
  // Every class index derives a slot that exists, whatever the file held.
  const Settings settings;
  for (const char sex : {'M', 'W', 'X'})
    for (const std::int16_t birthYear : {-32768, 0, 1900, 1950, 1990, 2000, 2010, 32767}) {
      const int index = DeriveAgeClassIndex(sex, birthYear, 2000, table, settings);
      require(index >= 0 && index < kAgeClassSlots);
    }
  if (!valid) return 0;

  const auto image = encodeAgeClasses(table);
  AgeClassTable again = startupAgeClasses();
  require(decodeAgeClasses(image, again) == AgeClassRead::Defined);
  require(sameClasses(again, table));
  return 0;
}
