// The printer-profile reader on arbitrary bytes: every name stays within its
// slot, a read profile survives a write and a second read unchanged, and the
// byte sequence of any name is bounded and holds no 255.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/printer_profile.h"
#include "fuzz_check.h"

namespace zrk {
namespace {

using fuzz::require;

bool sameProfile(const PrinterProfile& a, const PrinterProfile& b) {
  if (a.printerName != b.printerName) return false;
  for (int k = 1; k <= kPrinterCommands; ++k) {
    const PrinterCommand& x = a.command(k);
    const PrinterCommand& y = b.command(k);
    if (x.name != y.name || x.bytes != y.bytes || x.spare != y.spare) return false;
  }
  return true;
}

void checkSequence(const PrinterProfile& profile, std::string_view name) {
  const PrinterSequence sequence = printerCommandSequence(profile, name);
  require(sequence.length <= sequence.bytes.size());
  require(sequence.found == hasPrinterCommand(profile, name));
  require(sequence.found || sequence.length == 0);
  for (const std::uint8_t b : sequence.view()) require(b != kUnusedCommandByte);
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  const std::span<const std::uint8_t> bytes(data, size);

  PrinterProfile profile;
  setNoPrinterProfile(profile);
  const PrinterProfileRead result = decodePrinterProfile(bytes, profile);
  require((result == PrinterProfileRead::Ok) == (size >= kPrinterProfileFileSize));
  require(text(profile.printerName).size() <= kPrinterNameWidth);
  for (int k = 1; k <= kPrinterCommands; ++k) {
    require(text(profile.command(k).name).size() <= kCommandNameWidth);
    checkSequence(profile, text(profile.command(k).name));
  }
  for (const std::string_view name : {kBoldOnCommand, kBoldOffCommand, kPageCommand, kReportCommand, kResetCommand})
    checkSequence(profile, name);

  // The input also serves as a typed name and as byte-field texts.
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  PrinterCommand edited = profile.command(1);
  storeCommandName(edited, typed);
  require(text(edited.name).size() <= kCommandNameWidth);
  const std::uint8_t before = edited.bytes[0];
  if (storeCommandByte(edited, 1, typed) == CommandByteEntry::OutOfRange) require(edited.bytes[0] == before);
  require(commandTableLine(profile, 1 + static_cast<int>(size % kPrinterCommands)).size() < 100);

  const auto image = encodePrinterProfile(profile);
  PrinterProfile again;
  require(decodePrinterProfile(image, again) == PrinterProfileRead::Ok);
  require(sameProfile(again, profile));
  require(encodePrinterProfile(again) == image);
  return 0;
}
