/*
 * Keeps a printer's table of named commands, each a short row of byte values. Decoding fills the
 * table from a file image and encoding writes it back in the same field order, so the two must
 * change together. Printing looks a command up by name and gets its used bytes as one sequence.
 * Names and byte values typed by the user enter through the store functions, which bring them into
 * the form the table holds.
 */
#include "core/printer_profile.h"

#include <cstdio>

#include "base/byte_cursor.h"
#include "base/cp437.h"

namespace zrk {
namespace {

constexpr std::size_t kCommandBlockSize = kPrinterCommandBytes + 1;  // the bytes and the spare

template <std::size_t N>
void forceLastByteNul(TextSlot<N>& slot) {
  slot[N - 1] = '\0';
}

// The command block is read as one field: a file cut inside it leaves the
// whole entry's bytes as they were rather than mixing old and new.
bool readCommandBlock(ByteReader& in, PrinterCommand& command) {
  // An empty span means the block was cut off; nothing has been copied at that point.
  const auto block = in.take(kCommandBlockSize);
  if (block.empty()) return false;
  for (int i = 0; i < kPrinterCommandBytes; ++i)
    command.bytes[static_cast<std::size_t>(i)] = block[static_cast<std::size_t>(i)];
  command.spare = block[kPrinterCommandBytes];
  return true;
}

}  // namespace

void setNoPrinterProfile(PrinterProfile& profile) {
  for (int k = 1; k <= kPrinterCommands; ++k) {
    PrinterCommand& command = profile.command(k);
    clearText(command.name);
    // Only the first byte is reset; the other bytes and the spare keep their values.
    command.bytes[0] = 0;
  }
  setText(profile.printerName, kNoPrinterName);
}

std::array<std::uint8_t, kPrinterProfileFileSize> encodePrinterProfile(const PrinterProfile& profile) {
  std::array<std::uint8_t, kPrinterProfileFileSize> image{};
  ByteWriter out{std::span<std::uint8_t>(image)};
  out.slot(profile.printerName);
  for (int k = 1; k <= kPrinterCommands; ++k) {
    const PrinterCommand& command = profile.command(k);
    out.slot(command.name);
    out.bytes(command.bytes);
    out.u8(command.spare);
  }
  return image;
}

PrinterProfileRead decodePrinterProfile(std::span<const std::uint8_t> bytes, PrinterProfile& profile) {
  ByteReader in(bytes);
  // A short image does not end the loop: a field is taken only when whole, so entries behind the
  // cut keep their old values. On Short the profile may therefore be partly replaced, unlike a
  // merge template.
  bool complete = in.slot(profile.printerName);
  if (complete) forceLastByteNul(profile.printerName);
  for (int k = 1; k <= kPrinterCommands; ++k) {
    PrinterCommand& command = profile.command(k);
    if (in.slot(command.name)) {
      forceLastByteNul(command.name);
    } else {
      complete = false;
    }
    if (!readCommandBlock(in, command)) complete = false;
  }
  return complete ? PrinterProfileRead::Ok : PrinterProfileRead::Short;
}

bool commandNamesMatch(std::string_view a, std::string_view b) { return cp437::equalNoCaseAZ(a, b); }

// The search goes on after a match, so if entries 3 and 7 share a name, the bytes of 3 are
// followed by those of 7. A command whose bytes are all unused is still found, with length 0.
PrinterSequence printerCommandSequence(const PrinterProfile& profile, std::string_view name) {
  PrinterSequence sequence;
  for (int k = 1; k <= kPrinterCommands; ++k) {
    const PrinterCommand& command = profile.command(k);
    if (!commandNamesMatch(text(command.name), name)) continue;
    sequence.found = true;
    for (const std::uint8_t b : command.bytes)
      if (b != kUnusedCommandByte) sequence.bytes[sequence.length++] = b;
  }
  return sequence;
}

bool hasPrinterCommand(const PrinterProfile& profile, std::string_view name) {
  for (int k = 1; k <= kPrinterCommands; ++k)
    if (commandNamesMatch(text(profile.command(k).name), name)) return true;
  return false;
}

void storeCommandName(PrinterCommand& command, std::string_view typed) {
  setText(command.name, typed);
  cp437::upperInPlace(command.name.data(), text(command.name).size());
}

// Spaces are skipped wherever they stand, so a blank field stores 0 and "1 2" stores 12. The byte
// is written only after the whole field has passed, so a refused entry changes nothing.
CommandByteEntry storeCommandByte(PrinterCommand& command, int position, std::string_view fieldText) {
  if (position < 1 || position > kPrinterCommandBytes) return CommandByteEntry::OutOfRange;
  int value = 0;
  for (const char c : fieldText) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return CommandByteEntry::OutOfRange;
    value = value * 10 + (c - '0');
    // Checking after each digit stops "256" at its last digit and keeps long input from
    // overflowing the int.
    if (value > 255) return CommandByteEntry::OutOfRange;
  }
  command.bytes[static_cast<std::size_t>(position - 1)] = static_cast<std::uint8_t>(value);
  return CommandByteEntry::Stored;
}

std::string commandTableLine(const PrinterProfile& profile, int k) {
  if (k < 1 || k > kPrinterCommands) return {};
  const PrinterCommand& command = profile.command(k);
  const std::string name(text(command.name));
  const auto& b = command.bytes;
  // With a two-digit k and a name of at most 11 characters the line takes 66 characters, line end
  // included. The name is padded but not cut, and snprintf returns the full length wanted, so a
  // wider format must still fit this buffer.
  char line[96];
  const int n = std::snprintf(line, sizeof line, "     %2d. %-11s  :   %3d  %3d  %3d  %3d  %3d  %3d  %3d  %3d\n\r", k,
                              name.c_str(), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
  return std::string(line, static_cast<std::size_t>(n));
}

}  // namespace zrk
