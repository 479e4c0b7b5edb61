/*
 * Checks the printer profile from file to use: the 837-byte image and its decoding, the lookup of
 * command names, the byte sequences sent for a name, and the editing and printing of the command
 * table. The file tests set two independently built forms of one profile against each other,
 * fixtureImage as raw bytes and fixtureProfile as fields. A change to one of them therefore has to
 * be made in the other too. The later tests mostly build small tables with tableOf, where the
 * unused entries get a name of their own.
 */
#include "core/printer_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"

namespace zrk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a DRUCKER.INI image byte by byte, independently of the code under test.
struct ImageBuilder {
  Bytes bytes;
  // `text` and its NUL, then remnants of older text, and a NUL in the last byte.
  void slot(std::string_view text, std::size_t width, std::uint8_t remnant = 0) {
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), text.begin(), text.end());
    // For "FETT" in 11 bytes with remnant 'x', the text and its NUL take bytes 0 to 4, the
    // remnants x, y, z, { and | take 5 to 9, and the last NUL takes byte 10.
    bytes.push_back(0);
    while (bytes.size() - start < width - 1) bytes.push_back(remnant ? remnant++ : 0);
    // A text of width - 1 characters has filled the slot with its own NUL already, and a second
    // one would shift everything behind it.
    if (bytes.size() - start < width) bytes.push_back(0);
  }
  // One entry is 11 + 8 + 1 = 20 bytes. Forty of them behind the 37-byte printer name make 837.
  void command(std::string_view name, std::initializer_list<std::uint8_t> eight, std::uint8_t spare,
               std::uint8_t remnant = 0) {
    slot(name, 11, remnant);
    bytes.insert(bytes.end(), eight.begin(), eight.end());
    bytes.push_back(spare);
  }
};

// A profile with a printer name, bold on and off, a two-entry reset and
// remnants of older names behind the NULs; the rest of the table is free.
Bytes fixtureImage() {
  ImageBuilder b;
  b.slot("Nadeldrucker 24 Nadeln", 37, 'a');
  b.command("FETT", {27, 69, 255, 255, 255, 255, 255, 255}, 0x11, 'x');
  b.command("FETT!", {27, 70, 255, 255, 255, 255, 255, 255}, 0x22);
  // The free entries have to be written as well, since an entry is found by its position alone:
  // they bring RESET to place 39.
  for (int k = 3; k <= 38; ++k) b.command("", {255, 255, 255, 255, 255, 255, 255, 255}, 0);
  b.command("RESET", {27, 64, 0, 0, 0, 0, 0, 0}, 0x07);
  b.command("reset", {12, 255, 255, 255, 255, 255, 255, 13}, 0xFE, 'q');
  return b.bytes;
}

// Has to give the same bytes as ImageBuilder::slot: it starts behind the text's NUL, counts the
// remnant upwards and leaves the last byte of the slot alone.
void copyRemnants(std::string_view text, std::uint8_t remnant, char* slot, std::size_t width) {
  for (std::size_t i = text.size() + 1; i < width - 1; ++i) slot[i] = static_cast<char>(remnant++);
}

PrinterProfile fixtureProfile() {
  PrinterProfile p;
  setText(p.printerName, "Nadeldrucker 24 Nadeln");
  copyRemnants("Nadeldrucker 24 Nadeln", 'a', p.printerName.data(), 37);
  const auto set = [&](int k, std::string_view name, std::array<std::uint8_t, 8> bytes, std::uint8_t spare) {
    setText(p.command(k).name, name);
    p.command(k).bytes = bytes;
    p.command(k).spare = spare;
  };
  set(1, "FETT", {27, 69, 255, 255, 255, 255, 255, 255}, 0x11);
  copyRemnants("FETT", 'x', p.command(1).name.data(), 11);
  set(2, "FETT!", {27, 70, 255, 255, 255, 255, 255, 255}, 0x22);
  for (int k = 3; k <= 38; ++k) set(k, "", {255, 255, 255, 255, 255, 255, 255, 255}, 0);
  set(39, "RESET", {27, 64, 0, 0, 0, 0, 0, 0}, 0x07);
  set(40, "reset", {12, 255, 255, 255, 255, 255, 255, 13}, 0xFE);
  copyRemnants("reset", 'q', p.command(40).name.data(), 11);
  return p;
}

// Compares the whole name arrays, not just the text up to the NUL, so a lost or altered remnant
// counts as a difference.
bool sameCommand(const PrinterCommand& a, const PrinterCommand& b) {
  return a.name == b.name && a.bytes == b.bytes && a.spare == b.spare;
}

bool sameProfile(const PrinterProfile& a, const PrinterProfile& b) {
  if (a.printerName != b.printerName) return false;
  for (int k = 1; k <= kPrinterCommands; ++k)
    if (!sameCommand(a.command(k), b.command(k))) return false;
  return true;
}

// A profile in which every byte differs from anything a file writes, to show
// which fields a reader left alone.
PrinterProfile markedProfile() {
  // None of the names holds a NUL here, so these fields are for comparing whole, not for reading
  // as text.
  PrinterProfile p;
  p.printerName.fill('P');
  for (PrinterCommand& c : p.commands) {
    c.name.fill('N');
    c.bytes.fill(0xA5);
    c.spare = 0x5A;
  }
  return p;
}

// Keeps NULs, so an expected string with an explicit length can check the terminator too.
std::string bytesOf(std::span<const std::uint8_t> s) { return std::string(s.begin(), s.end()); }

TEST(PrinterProfileFile, EncodesTheExactImage) {
  const Bytes expected = fixtureImage();
  ASSERT_EQ(expected.size(), kPrinterProfileFileSize);
  const auto image = encodePrinterProfile(fixtureProfile());
  EXPECT_EQ(Bytes(image.begin(), image.end()), expected);
  // The offsets of the layout, read from the image.
  EXPECT_EQ(bytesOf(std::span(image).subspan(37, 5)), std::string("FETT\0", 5));
  // Entry 1 starts at 37: its name takes 37 to 47, its eight bytes 48 to 55 and its spare byte 56.
  // Entry 2 follows at 57.
  EXPECT_EQ(image[48], 27);
  EXPECT_EQ(image[49], 69);
  EXPECT_EQ(image[56], 0x11);
  EXPECT_EQ(bytesOf(std::span(image).subspan(57, 6)), std::string("FETT!\0", 6));
  EXPECT_EQ(image[76], 0x22);
  // Entry 40 starts at 37 + 20 * 39 = 817, its bytes at 828, and its spare byte at 836 is the last
  // of the file.
  EXPECT_EQ(bytesOf(std::span(image).subspan(37 + 20 * 39, 6)), std::string("reset\0", 6));
  EXPECT_EQ(image[48 + 20 * 39], 12);
  EXPECT_EQ(image[48 + 20 * 39 + 7], 13);
  EXPECT_EQ(image[836], 0xFE);
}

TEST(PrinterProfileFile, DecodesTheImageAndWritesItBackUnchanged) {
  // Starting from the marked profile shows a field the decoder forgot, which a fresh profile could
  // hide behind its zeros.
  PrinterProfile p = markedProfile();
  const Bytes image = fixtureImage();
  EXPECT_EQ(decodePrinterProfile(image, p), PrinterProfileRead::Ok);
  EXPECT_TRUE(sameProfile(p, fixtureProfile()));
  EXPECT_EQ(text(p.printerName), "Nadeldrucker 24 Nadeln");
  EXPECT_EQ(text(p.command(2).name), "FETT!");
  EXPECT_EQ(p.command(2).spare, 0x22);  // the spare byte survives a read and a write
  const auto again = encodePrinterProfile(p);
  EXPECT_EQ(Bytes(again.begin(), again.end()), image);
}

TEST(PrinterProfileFile, ForcesTheLastByteOfEveryNameToNul) {
  Bytes image = fixtureImage();
  // All 37 bytes are overwritten, the closing NUL included, so the reader has to give up the last
  // character: 36 remain, and 10 of the 11 in a command name.
  for (std::size_t i = 0; i < 37; ++i) image[i] = 'D';
  for (int k = 1; k <= kPrinterCommands; ++k)
    for (std::size_t i = 0; i < 11; ++i) image[37 + 20 * static_cast<std::size_t>(k - 1) + i] = 'B';
  PrinterProfile p;
  EXPECT_EQ(decodePrinterProfile(image, p), PrinterProfileRead::Ok);
  EXPECT_EQ(text(p.printerName), std::string(36, 'D'));
  for (int k = 1; k <= kPrinterCommands; ++k) EXPECT_EQ(text(p.command(k).name), std::string(10, 'B')) << k;
  const auto written = encodePrinterProfile(p);
  // Bytes 36, 47 and 827 are the last ones of the printer name and of the names of entries 1 and
  // 40.
  EXPECT_EQ(written[36], 0);
  EXPECT_EQ(written[37 + 10], 0);
  EXPECT_EQ(written[37 + 20 * 39 + 10], 0);
  // The bytes of the commands are not names: they stay as they were.
  EXPECT_EQ(written[48], 27);
}

// Cut at every length: each field the file holds whole is taken, every other
// stays as it was; nothing is read from the wrong place.
TEST(PrinterProfileFile, AShortFileLeavesTheFieldsItLacksAsTheyWere) {
  const Bytes image = fixtureImage();
  const PrinterProfile full = fixtureProfile();
  const PrinterProfile marked = markedProfile();
  for (std::size_t length = 0; length <= image.size(); ++length) {
    PrinterProfile p = marked;
    const auto result = decodePrinterProfile(std::span(image).first(length), p);
    ASSERT_EQ(result, length == image.size() ? PrinterProfileRead::Ok : PrinterProfileRead::Short) << length;
    const bool nameWhole = length >= 37;
    ASSERT_EQ(p.printerName, nameWhole ? full.printerName : marked.printerName) << length;
    for (int k = 1; k <= kPrinterCommands; ++k) {
      // Entry 1's name ends at 48. A file of 48 to 56 bytes gives its name but not its bytes, and
      // from 57 on the entry is complete.
      const std::size_t nameEnd = 37 + 20 * static_cast<std::size_t>(k - 1) + 11;
      const PrinterCommand& got = p.command(k);
      ASSERT_EQ(got.name, length >= nameEnd ? full.command(k).name : marked.command(k).name) << length;
      // The eight bytes and the spare byte are taken together or not at all: at a length of 56 all
      // eight are there, yet they stay as they were because the spare is missing.
      ASSERT_EQ(got.bytes, length >= nameEnd + 9 ? full.command(k).bytes : marked.command(k).bytes) << length;
      ASSERT_EQ(got.spare, length >= nameEnd + 9 ? full.command(k).spare : marked.command(k).spare) << length;
    }
  }
}

TEST(PrinterProfileFile, IgnoresBytesPastTheLayout) {
  Bytes image = fixtureImage();
  image.insert(image.end(), 50, 0xEE);
  PrinterProfile p;
  EXPECT_EQ(decodePrinterProfile(image, p), PrinterProfileRead::Ok);
  EXPECT_TRUE(sameProfile(p, fixtureProfile()));
}

TEST(PrinterProfile, WithoutAFileTheTableIsEmptyAndThereIsNoPrinter) {
  // Starts from a filled profile, so that what setNoPrinterProfile leaves behind can be seen.
  PrinterProfile p = fixtureProfile();
  setNoPrinterProfile(p);
  EXPECT_EQ(text(p.printerName), "Kein Drucker!");
  for (int k = 1; k <= kPrinterCommands; ++k) {
    EXPECT_TRUE(isEmpty(p.command(k).name)) << k;
    EXPECT_EQ(p.command(k).bytes[0], 0) << k;
  }
  // Only byte 1 is cleared.
  EXPECT_EQ(p.command(1).bytes[1], 69);
  EXPECT_EQ(p.command(40).bytes[7], 13);

  // At start-up every other byte is 0: the image is the name and zeros.
  PrinterProfile startup;
  setNoPrinterProfile(startup);
  const auto image = encodePrinterProfile(startup);
  Bytes expected(kPrinterProfileFileSize, 0);
  const std::string_view name = "Kein Drucker!";
  std::copy(name.begin(), name.end(), expected.begin());
  EXPECT_EQ(Bytes(image.begin(), image.end()), expected);
  EXPECT_FALSE(hasPrinterCommand(startup, "FETT"));
}

struct NameCase {
  std::string_view a, b;
  bool match;
};

TEST(PrinterCommandNames, FoldOnlyTheLettersAToZ) {
  // '[' and '{', '@' and '`', '^' and '~' differ by 0x20, just as a capital and its small letter
  // do. Folding by that bit without a check for A to Z would match them wrongly.
  const NameCase cases[] = {
      {"FETT", "FETT", true},   {"FETT", "fett", true},    {"FeTt!", "fEtT!", true},
      {"FETT", "FETT!", false}, {"FETT!", "FETT", false},  {"", "", true},
      {"", "FETT", false},      {"[", "{", false},         {"@", "`", false},
      {"^", "~", false},        {"SEITE 2", "seite 2", true}, {"SEITE2", "SEITE 2", false},
  };
  for (const NameCase& c : cases) EXPECT_EQ(commandNamesMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
  // Umlauts are not folded by the lookup, though typing upper-cases them.
  EXPECT_FALSE(commandNamesMatch("GRÜN"_cp, "grün"_cp));
  EXPECT_FALSE(commandNamesMatch("GRÜN"_cp, "GRüN"_cp));
  // This pair matches because Ü is the same byte on both sides; only the plain letters around it
  // are folded.
  EXPECT_TRUE(commandNamesMatch("GRÜN"_cp, "grÜn"_cp));
}

PrinterProfile tableOf(std::initializer_list<std::pair<std::string_view, std::array<std::uint8_t, 8>>> entries) {
  PrinterProfile p;
  int k = 1;
  for (const auto& [name, bytes] : entries) {
    setText(p.command(k).name, name);
    p.command(k).bytes = bytes;
    ++k;
  }
  // The unused entries get a name so that a lookup of the empty name finds only the entries a test
  // left nameless on purpose.
  for (; k <= kPrinterCommands; ++k) {
    setText(p.command(k).name, "FREI");
    p.command(k).bytes.fill(255);
  }
  return p;
}

// Goes through printerCommandSequence and copies the bytes out, so a test can compare them with a
// plain list.
Bytes sequenceOf(const PrinterProfile& p, std::string_view name) {
  const PrinterSequence s = printerCommandSequence(p, name);
  return Bytes(s.view().begin(), s.view().end());
}

TEST(PrinterCommandSequence, SendsEveryEntryOfTheNameInTableOrderWithoutThe255s) {
  const PrinterProfile p = tableOf({
      {"FETT", {27, 69, 255, 255, 255, 255, 255, 255}},
      {"FETT!", {27, 70, 255, 255, 255, 255, 255, 255}},
      {"fett", {27, 71, 255, 255, 255, 255, 255, 255}},
      {"INIT", {27, 64, 0, 0, 0, 0, 0, 0}},
      {"KURZ", {27, 64, 255, 255, 255, 255, 255, 255}},
      {"LUECKE", {255, 1, 255, 2, 255, 3, 255, 4}},
      {"LEER", {255, 255, 255, 255, 255, 255, 255, 255}},
  });
  // Entries 1 and 3 both answer to FETT, whatever their case, and FETT! between them does not: 27
  // 69 is followed by 27 71.
  EXPECT_EQ(sequenceOf(p, "FETT"), (Bytes{27, 69, 27, 71}));
  EXPECT_EQ(sequenceOf(p, "Fett!"), (Bytes{27, 70}));
  EXPECT_EQ(sequenceOf(p, "INIT"), (Bytes{27, 64, 0, 0, 0, 0, 0, 0}));  // NULs are sent
  EXPECT_EQ(sequenceOf(p, "KURZ"), (Bytes{27, 64}));
  // A 255 is dropped wherever it stands, not only at the end, and the bytes around it close up in
  // their order.
  EXPECT_EQ(sequenceOf(p, "LUECKE"), (Bytes{1, 2, 3, 4}));

  // A name whose entries hold only 255 is found yet sends nothing.
  EXPECT_TRUE(printerCommandSequence(p, "LEER").found);
  EXPECT_EQ(printerCommandSequence(p, "LEER").length, 0u);
  EXPECT_TRUE(hasPrinterCommand(p, "leer"));

  // An unknown name gives length 0 just as "LEER" does, so only found tells the two apart.
  const PrinterSequence unknown = printerCommandSequence(p, "BERICHT");
  EXPECT_FALSE(unknown.found);
  EXPECT_EQ(unknown.length, 0u);
  EXPECT_FALSE(hasPrinterCommand(p, "BERICHT"));
  // A name longer than any entry can hold matches nothing.
  EXPECT_FALSE(printerCommandSequence(p, "FETTFETTFETT").found);
}

TEST(PrinterCommandSequence, AnEntryWithoutANameSendsEveryEntryWithoutAName) {
  PrinterProfile p = tableOf({{"FETT", {1, 255, 255, 255, 255, 255, 255, 255}},
                              {"", {2, 3, 255, 255, 255, 255, 255, 255}},
                              {"RESET", {4, 255, 255, 255, 255, 255, 255, 255}},
                              {"", {5, 255, 255, 255, 255, 255, 255, 6}}});
  // The name of entry 2 is empty, which matches entries 2 and 4 and gives 2, 3 and then 5, 6.
  EXPECT_EQ(sequenceOf(p, text(p.command(2).name)), (Bytes{2, 3, 5, 6}));
}

TEST(PrinterCommandSequence, HoldsAllFortyEntriesOfOneName) {
  PrinterProfile p;
  for (int k = 1; k <= kPrinterCommands; ++k) {
    setText(p.command(k).name, "LANG");
    // The values k + i run from 1 to 47 and never reach 255, so nothing is dropped and all 40 * 8
    // = 320 bytes have to fit.
    for (int i = 0; i < kPrinterCommandBytes; ++i)
      p.command(k).bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(k + i);
  }
  const Bytes sent = sequenceOf(p, "lang");
  ASSERT_EQ(sent.size(), 320u);
  EXPECT_EQ(sent[0], 1);
  EXPECT_EQ(sent[319], 40 + 7);
}

TEST(PrinterCommandEditing, TypedNamesAreStoredInUpperCase) {
  PrinterCommand c;
  storeCommandName(c, "fett!");
  EXPECT_EQ(text(c.name), "FETT!");
  // Storing turns ü into Ü, while the lookup does not fold umlauts: a name typed as "grün" is
  // stored as "GRÜN" and is then not found under "grün".
  storeCommandName(c, "grün äöü ß"_cp);
  EXPECT_EQ(text(c.name), "GRÜN ÄÖÜ ß"_cp);
  storeCommandName(c, "seitenvorschub");
  EXPECT_EQ(text(c.name), "SEITENVORS");  // cut to 10
  EXPECT_EQ(c.name[10], '\0');

  // Shows storing and lookup together: "bericht" is kept as "BERICHT" and found again as
  // "Bericht".
  PrinterProfile p = tableOf({});
  storeCommandName(p.command(5), "bericht");
  p.command(5).bytes = {15, 255, 255, 255, 255, 255, 255, 255};
  EXPECT_EQ(sequenceOf(p, "Bericht"), (Bytes{15}));
}

struct ByteFieldCase {
  std::string_view field;
  CommandByteEntry result;
  std::uint8_t stored;  // the value afterwards (old value 42)
};

TEST(PrinterCommandEditing, ByteFieldsTakeZeroTo255AndKeepTheOldValueOtherwise) {
  // An empty field counts as 0, and leading spaces and zeros are accepted. The number of twenty
  // nines does not fit into 64 bits, so it must be turned down without wrapping round to a small
  // value.
  const ByteFieldCase cases[] = {
      {"0", CommandByteEntry::Stored, 0},          {"27", CommandByteEntry::Stored, 27},
      {"255", CommandByteEntry::Stored, 255},      {"", CommandByteEntry::Stored, 0},
      {"  7", CommandByteEntry::Stored, 7},        {"007", CommandByteEntry::Stored, 7},
      {"256", CommandByteEntry::OutOfRange, 42},   {"999", CommandByteEntry::OutOfRange, 42},
      {"99999999999999999999", CommandByteEntry::OutOfRange, 42},
      {"1a", CommandByteEntry::OutOfRange, 42},    {"-1", CommandByteEntry::OutOfRange, 42},
  };
  for (const ByteFieldCase& c : cases) {
    PrinterCommand command;
    command.bytes.fill(42);
    // Byte numbers count from 1, so 3 means bytes[2]. The neighbours are checked as well, to catch
    // a store that is off by one.
    EXPECT_EQ(storeCommandByte(command, 3, c.field), c.result) << c.field;
    EXPECT_EQ(command.bytes[2], c.stored) << c.field;
    EXPECT_EQ(command.bytes[1], 42) << c.field;
    EXPECT_EQ(command.bytes[3], 42) << c.field;
  }
  PrinterCommand command;
  command.bytes.fill(42);
  EXPECT_EQ(storeCommandByte(command, 1, "1"), CommandByteEntry::Stored);
  EXPECT_EQ(storeCommandByte(command, 8, "8"), CommandByteEntry::Stored);
  // Numbers 0 and 9 lie just outside 1 to 8. In the file the ninth place belongs to the spare
  // byte, which has to stay 0 here.
  EXPECT_EQ(storeCommandByte(command, 0, "5"), CommandByteEntry::OutOfRange);
  EXPECT_EQ(storeCommandByte(command, 9, "5"), CommandByteEntry::OutOfRange);
  EXPECT_EQ(command.bytes, (std::array<std::uint8_t, 8>{1, 42, 42, 42, 42, 42, 42, 8}));
  EXPECT_EQ(command.spare, 0);
}

TEST(PrinterCommandTable, PrintsOneLinePerCommand) {
  const PrinterProfile p = fixtureProfile();
  // The entry number is right-aligned in seven columns, the name padded to thirteen, and each byte
  // right-aligned in five. The remnants behind the name's NUL must not be printed, and the line
  // ends with the line feed before the carriage return.
  EXPECT_EQ(commandTableLine(p, 1), "      1. FETT         :    27   69  255  255  255  255  255  255\n\r");
  EXPECT_EQ(commandTableLine(p, 3), "      3.              :   255  255  255  255  255  255  255  255\n\r");
  EXPECT_EQ(commandTableLine(p, 39), "     39. RESET        :    27   64    0    0    0    0    0    0\n\r");
  PrinterProfile longName;
  setText(longName.command(40).name, "SEITENVORS");
  EXPECT_EQ(commandTableLine(longName, 40), "     40. SEITENVORS   :     0    0    0    0    0    0    0    0\n\r");
  // Entries count from 1 to 40; a number outside gives an empty text, without even a line end.
  EXPECT_EQ(commandTableLine(p, 0), "");
  EXPECT_EQ(commandTableLine(p, 41), "");
}

}  // namespace
}  // namespace zrk
