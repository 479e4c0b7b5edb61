#pragma once
// The printer profile: the printer's name and a table of 40 named byte
// sequences, which are the only way the program produces printer effects
// (bold, page set-up, condensed print, reset), and its file DRUCKER.INI.
//
// DRUCKER.INI (current directory): 837 bytes, binary, no header:
//     0               37  printer name, NUL-terminated, 36 characters at most
//    37 + 20 (k - 1)  11  name of command k, NUL-terminated, 10 at most
//    48 + 20 (k - 1)   8  bytes 1..8 of command k
//    56 + 20 (k - 1)   1  spare byte of command k, kept and written back as read
// for k = 1..40. Slots are written as they stand in memory, bytes behind the
// NUL included. A reader forces the last byte of every name field to NUL; a
// short file leaves the fields it does not hold whole as they were; bytes
// past 837 are ignored. There is no version byte: nothing is refused.
//
// Command bytes: 255 marks an empty position and is never sent; 0 is a real
// NUL byte and is sent. Names are compared without regard to case for the
// letters A-Z only. Several entries may carry one name: its sequence is the
// bytes of all of them in table order, which is how a command longer than 8
// bytes is made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/text_slot.h"

namespace zrk {

inline constexpr int kPrinterCommands = 40;
inline constexpr int kPrinterCommandBytes = 8;
inline constexpr std::uint8_t kUnusedCommandByte = 255;
inline constexpr std::size_t kPrinterNameWidth = 36;
inline constexpr std::size_t kCommandNameWidth = 10;
inline constexpr std::size_t kPrinterProfileFileSize = 837;
inline constexpr std::string_view kPrinterProfileFileName = "DRUCKER.INI";
inline constexpr std::string_view kNoPrinterName = "Kein Drucker!";

// The names the program sends by itself; the user decides what they carry.
inline constexpr std::string_view kBoldOnCommand = "FETT";      // before a title or heading line
inline constexpr std::string_view kBoldOffCommand = "FETT!";    // after it
inline constexpr std::string_view kPageCommand = "SEITE";       // at the start of every page of a paged list
inline constexpr std::string_view kReportCommand = "BERICHT";   // before the report (condensed print)
inline constexpr std::string_view kResetCommand = "RESET";      // when the report ends

struct PrinterCommand {
  TextSlot<kCommandNameWidth + 1> name{};  // empty = free entry
  std::array<std::uint8_t, kPrinterCommandBytes> bytes{};
  std::uint8_t spare = 0;                  // never read or changed by the program
};

// All zero at start-up: no printer name, 40 free entries of eight NULs.
struct PrinterProfile {
  TextSlot<kPrinterNameWidth + 1> printerName{};
  std::array<PrinterCommand, kPrinterCommands + 1> commands{};  // 1..40; slot 0 unused

  PrinterCommand& command(int k) { return commands[static_cast<std::size_t>(k)]; }
  const PrinterCommand& command(int k) const { return commands[static_cast<std::size_t>(k)]; }
};

// The state without a profile file: every command name empty, byte 1 of
// every entry 0 (the other bytes keep their values), the printer name
// "Kein Drucker!".
void setNoPrinterProfile(PrinterProfile& profile);

// DRUCKER.INI layout.
std::array<std::uint8_t, kPrinterProfileFileSize> encodePrinterProfile(const PrinterProfile& profile);

enum class PrinterProfileRead {
  Ok,     // every field was in the file
  Short,  // the file ended early; the fields it did not hold whole are unchanged
};

// Takes the fields of a file image into `profile` with the repairs above.
PrinterProfileRead decodePrinterProfile(std::span<const std::uint8_t> bytes, PrinterProfile& profile);

// Command names are equal when they have the same length and the same
// characters, a-z counting as A-Z; every other character must match exactly.
bool commandNamesMatch(std::string_view a, std::string_view b);

// The bytes to send for a named command: bytes 1..8 of every entry with that
// name, in table order, without the 255s.
struct PrinterSequence {
  bool found = false;  // at least one entry had the name
  std::array<std::uint8_t, kPrinterCommands * kPrinterCommandBytes> bytes{};
  std::size_t length = 0;

  std::span<const std::uint8_t> view() const { return {bytes.data(), length}; }
};

PrinterSequence printerCommandSequence(const PrinterProfile& profile, std::string_view name);

// Whether any entry carries the name (the report asks question 9 without a
// "BERICHT" and shows message 47 without a "RESET").
bool hasPrinterCommand(const PrinterProfile& profile, std::string_view name);

// Stores a typed command name, cut to 10 characters and upper-cased by the
// program's rule (a-z, ä ö ü).
void storeCommandName(PrinterCommand& command, std::string_view typed);

enum class CommandByteEntry {
  Stored,      // 0..255 stored; an empty field stores 0
  OutOfRange,  // above 255 (or not a number): message 49, the old value stays
};

// Stores the text of byte field `position` (1..8) of the command. Blanks
// are ignored. A position outside 1..8 stores nothing and gives OutOfRange.
CommandByteEntry storeCommandByte(PrinterCommand& command, int position, std::string_view fieldText);

// Line k (1..40) of the printed command table, with its line end:
// "     %2d. %-11s  :   %3d  %3d  %3d  %3d  %3d  %3d  %3d  %3d\n\r" with
// the number, the name and the eight values (255 printed as 255). Empty for
// a number outside 1..40.
std::string commandTableLine(const PrinterProfile& profile, int k);

}  // namespace zrk
