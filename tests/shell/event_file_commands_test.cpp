// Saving and opening the event file, and the file commands New, Open, Save,
// re-opening the last event and opening from the command line.
#include "shell/event_file_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/recovery_image.h"
#include "core/time_list.h"
#include "support/test_program.h"
#include "base/cp437.h"
#include "ui/keys.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using platform::FileStep;
using test::TestProgram;
using test::kFileTest;

// An event file image built byte by byte, independently of the writer.
struct Image {
  // Raw bytes, not C text: NULs and values above 127 are ordinary content here, so the size counts
  // them too.
  std::string bytes;
  // Keeps the low eight bits only; i16 masks before calling, so no high bits reach it.
  void u8(int v) { bytes.push_back(static_cast<char>(v)); }
  // Low byte first, as a two's complement value: 1961 (0x07A9) becomes A9 07, and -1 becomes FF
  // FF, which read as an unsigned number is 65535.
  void i16(int v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  // The text, its NUL, then remnants of older text up to the width.
  void slot(std::string_view text, std::size_t width, char remnant = 'r') {
    // The width is measured from here, since the slot begins wherever the earlier fields ended.
    const std::size_t start = bytes.size();
    // The text is never cut: it must be shorter than the width to leave room for its NUL, or all
    // later fields move. "W" in a slot of 2 just fits and gets no remnants; "W 30" in a slot of 6
    // gets one.
    bytes += text;
    bytes.push_back('\0');
    while (bytes.size() - start < width) bytes.push_back(remnant++);
  }
};

// Appends one record of exactly 144 bytes, field by field, so the order and widths of the calls
// are the file layout. A record with platz 0 counts as not placed and has an empty time. Keep
// platz below 10: it is appended as the last digit of the time, 1 giving "0:40:01".
void appendRecord(Image& b, int stnr, int platz) {
  b.i16(stnr);
  b.slot("Laeufer" + std::to_string(stnr), 21, 'n');
  b.slot("Eva", 16);
  b.slot("Weg 2", 21);
  b.slot("99999 Dorf", 21);
  b.slot("D", 7);
  b.i16(1961);
  b.slot("W", 2);
  b.slot("W 30", 6);
  b.i16(platz);
  b.slot("SC Berg", 22);
  b.i16(4);
  b.slot("X", 5);
  // Even an empty time is followed by remnants after its NUL, so a reader or writer that clears or
  // normalises the rest of a field fails the byte comparison.
  b.slot(platz > 0 ? "0:40:0" + std::to_string(platz) : "", 11, 'z');
  // The place appears twice in a record, at offset 98 and again here at offset 140; both must
  // agree.
  b.i16(platz);
  b.i16(50);
}

// Builds a 211-byte header (1 + 73 + 3 + 9 + 5 + 2 + 2 + 116) followed by the records. The count
// in the header, claimed, is separate from the number of records really written, present, so that
// a test can make the two disagree. The version is a parameter for the same purpose.
std::string handMadeFile(int claimed, int present, int version = 1) {
  Image b;
  b.u8(version);
  b.slot("Silvesterlauf", 73, 't');
  b.slot("95", 3);
  b.slot("LAUF", 9);
  b.slot("AK", 5);
  b.i16(claimed);
  b.i16(2);
  // Each counter gets a value of its own, so a shift by one place shows: counter 1 is 3 and
  // counter 58 is 174.
  for (int k = 1; k <= 58; ++k) b.i16(k * 3);
  // Start numbers run from 101, so record i can be recognised by 100 + i. The first two records
  // are placed, matching the 2 written in the header.
  for (int i = 1; i <= present; ++i) appendRecord(b, 100 + i, i <= 2 ? i : 0);
  return b.bytes;
}

// Adds records with start numbers 1 to n on top of what the store holds; the event stays unnamed
// until the test calls name().
void fill(TestProgram& t, int n) {
  for (int i = 1; i <= n; ++i) t.addRecord(i, "Läufer");
}

// Names of all entries in one directory, without descending into subdirectories. Directory
// iteration has no defined order, hence the sort; without it comparisons with an expected list
// could fail at random. A temporary file left behind by a save would show up here.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A round trip through the reader and the writer. Because the image carries remnants behind its
// texts, equality at the end also proves that bytes after a NUL survive loading and saving.
TEST(EventFileCommands, AHandMadeFileOpensAndSavesAgainByteIdentically) {
  TestProgram t(kFileTest);
  const std::string image = handMadeFile(3, 3);
  t.dir.writeFile("95LAUF.ZRK", image);
  t.name("95LAUF");
  // The file ends its counters at 58. A reader that wrote one counter too many, or cleared the
  // whole array first, would change this 7.
  t.program().store.classRankCounters[59] = 7;  // not in the file: left alone

  // The second argument is the directory; the file name comes from the name given to the event
  // beforehand.
  ASSERT_TRUE(OpenEventFile(t.program(), ""));
  const EventStore& store = t.program().store;
  EXPECT_EQ(store.count, 3);
  EXPECT_EQ(store.placed, 2);
  EXPECT_EQ(store.current, 1);
  EXPECT_EQ(text(store.header.TITEL), "Silvesterlauf");
  EXPECT_EQ(store.record(3).STNR, 103);
  EXPECT_EQ(store.classRankCounters[58], 174);
  EXPECT_EQ(store.classRankCounters[59], 7);
  EXPECT_EQ(t.text(35, 1, 10), " 95LAUF   ");
  EXPECT_TRUE(t.backend.everShown(32, 12, "Öffne ZRK-Datei!"_cp));
  EXPECT_TRUE(t.messages().empty());

  // With the source gone, the bytes read back below can only come from the save; otherwise a save
  // that wrote nothing would pass.
  fs::remove(t.dir.path() / "95LAUF.ZRK");
  ASSERT_TRUE(SaveEventFile(t.program()));
  EXPECT_EQ(t.dir.readFile("95LAUF.ZRK"), image);
  EXPECT_TRUE(t.backend.everShown(32, 12, "Speichere ZRK-Datei!"_cp));
  EXPECT_EQ(text(t.program().settings.lastFileName), "95LAUF");
  EXPECT_EQ(text(t.program().settings.lastSaveDirectory), "");
  EXPECT_EQ(listing(t.dir.path()), (std::vector<std::string>{"95LAUF.ZRK"}));
}

// Sizes for no record, one record and 900, the most that opening a file reads: 211, 355 and 129811
// bytes.
TEST(EventFileCommands, ASavedFileHoldsTheHeaderAnd144BytesPerRecord) {
  for (int n : {0, 1, 900}) {
    SCOPED_TRACE(n);
    TestProgram t(kFileTest);
    fill(t, n);
    t.name("SIZE");
    ASSERT_TRUE(SaveEventFile(t.program()));
    EXPECT_EQ(fs::file_size(t.dir.path() / "SIZE.ZRK"), 211u + 144u * static_cast<unsigned>(n));
  }
}

// Tests both sides of the limit, with and without an old file. An old file of 660 bytes raises
// 1000 free bytes to exactly the 1660 needed, while 659 leaves one byte too few. The demand is
// slightly above the 1651 bytes the file finally has.
TEST(EventFileCommands, SaveChecksTheFreeSpaceFirst) {
  struct Case {
    std::uint32_t free;
    // Zero means that no old file is written at all, not that an empty one exists.
    std::size_t oldLength;
    bool saved;
  };
  // 10 records need 145 x 10 + 210 = 1660 bytes; the old file's length counts as free.
  const Case cases[] = {{1659, 0, false}, {1660, 0, true}, {1000, 660, true}, {1000, 659, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.free << " free, old " << c.oldLength);
    TestProgram t(kFileTest);
    fill(t, 10);
    t.name("LAUF");
    const std::string old(c.oldLength, 'o');
    if (c.oldLength > 0) t.dir.writeFile("LAUF.ZRK", old);
    t.fake.disk.available = c.free;
    if (!c.saved) t.backend.key(key::Enter);  // closes message 29
    EXPECT_EQ(SaveCommand(t.program()), c.saved);
    EXPECT_TRUE(t.questions().empty());  // an existing file is overwritten silently
    EXPECT_TRUE(t.scriptUsedExactly());
    if (c.saved) {
      EXPECT_TRUE(t.messages().empty());
      EXPECT_EQ(fs::file_size(t.dir.path() / "LAUF.ZRK"), 211u + 1440u);
    } else {
      EXPECT_EQ(t.messages(), (std::vector<int>{29}));
      // A refused save must neither create a file nor touch the old one, so the expected content
      // is the old text or no file.
      EXPECT_EQ(t.dir.readFile("LAUF.ZRK"), c.oldLength > 0 ? std::optional(old) : std::nullopt);
    }
  }
}

// The drive error has to end the command by itself: going on to the space check or to the general
// failure would add message 29 or 24 to the list.
TEST(EventFileCommands, SaveOnADriveThatIsNotReadyShowsOnlyThatError) {
  TestProgram t(kFileTest);
  fill(t, 1);
  t.name("LAUF");
  t.program().store.workingDirectory = "D:\\ALT\\";
  t.backend.key(key::Enter);  // closes message 2; a second box would wait in vain
  EXPECT_FALSE(SaveCommand(t.program()));
  EXPECT_EQ(t.messages(), (std::vector<int>{2}));
  EXPECT_TRUE(t.scriptUsedExactly());
}

// Breaks the save at each step from creating the file to renaming it, and expects the same outcome
// each time: false, one message, the old file intact and nothing else in the directory. That holds
// only if new content is written under another name, takes the old file's place last, and is
// removed on failure.
TEST(EventFileCommands, AFailedSaveLeavesTheOldFileAndIsReportedAsFailure) {
  struct Case {
    FileStep step;
    int err;
    // How far writing gets before the error. Five records make a file of 931 bytes, so 50 falls
    // inside the 211-byte head and 500 among the records.
    std::size_t afterBytes;
    // The error code decides the message, not just the step: EROFS gives 0, EIO and ENOSPC give
    // 10, and EACCES and EFBIG give 24.
    int message;
    int skip = 0;  // the writes that get through first
  };
  const Case cases[] = {
      {FileStep::Create, EROFS, 0, 0},      // write-protected
      {FileStep::Create, EACCES, 0, 24},
      {FileStep::Write, EIO, 50, 10},       // within the head
      {FileStep::Write, ENOSPC, 500, 10},   // among the records
      {FileStep::Write, EIO, 0, 10, 1},     // the second write, the records
      {FileStep::Write, EFBIG, 500, 24},    // no device error: still a failure
      {FileStep::Flush, ENOSPC, 0, 10},
      {FileStep::Sync, EIO, 0, 10},
      {FileStep::Close, EIO, 0, 10},
      {FileStep::Rename, EACCES, 0, 24},
  };
  for (const Case& c : cases) {
    // The case's index, found by pointer distance. This works only while c is a reference into the
    // array; a copy would make the subtraction meaningless.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    TestProgram t(kFileTest);
    fill(t, 5);
    t.name("OLD");
    t.dir.writeFile("OLD.ZRK", "the previous save");
    t.fake.files.inject({c.step, c.err, c.afterBytes, c.skip});
    t.backend.key(key::Enter);  // closes the message
    EXPECT_FALSE(SaveEventFile(t.program()));
    EXPECT_TRUE(t.scriptUsedExactly());
    EXPECT_EQ(t.dir.readFile("OLD.ZRK"), "the previous save");
    EXPECT_EQ(listing(t.dir.path()), (std::vector<std::string>{"OLD.ZRK"}));
    EXPECT_EQ(t.messages(), (std::vector<int>{c.message}));
    // The failure must also be used up once reported; an error still pending could be blamed on a
    // later file operation.
    EXPECT_EQ(t.fake.errors.pending(), platform::kNoCriticalError);
  }
}

// The name is needed to form the file name. The empty listing shows that no file called just
// ".ZRK" was created instead.
TEST(EventFileCommands, AnEventWithoutANameIsNotSaved) {
  TestProgram t(kFileTest);
  fill(t, 2);
  t.backend.key(key::Enter);  // closes message 24
  EXPECT_FALSE(SaveEventFile(t.program()));
  EXPECT_EQ(t.messages(), (std::vector<int>{24}));
  EXPECT_TRUE(t.scriptUsedExactly());
  EXPECT_TRUE(listing(t.dir.path()).empty());
}

// A file is accepted whole or not at all. After a failure the store must be empty, with neither
// the old name nor parts of the bad file, and the file on disk must be unchanged.
TEST(EventFileCommands, AFileThatIsNoWholeEventOpensAsAnEmptyUnnamedEvent) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // This image is 643 bytes long. The cuts below leave 100 bytes, which is less than a header, and
  // 549, which is two whole records and 50 bytes of the third.
  const std::string whole = handMadeFile(3, 3);
  const Case cases[] = {
      {"version 2", handMadeFile(3, 3, 2)},
      {"empty file", ""},
      {"header cut", whole.substr(0, 100)},
      {"records cut", whole.substr(0, 211 + 144 * 2 + 50)},
      {"a record missing", handMadeFile(4, 3)},
      {"a count of 65535 with records behind it", handMadeFile(-1, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t(kFileTest);
    t.dir.writeFile("BAD.ZRK", c.bytes);
    t.name("BAD");
    t.backend.key(key::Enter);  // closes message 46
    EXPECT_FALSE(OpenEventFile(t.program(), ""));
    EXPECT_TRUE(t.scriptUsedExactly());
    const EventStore& store = t.program().store;
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(store.current, 0);
    EXPECT_EQ(text(store.header.TITEL), "");
    EXPECT_EQ(text(store.header.DATEI), "");
    // Counter 1 is 3 in the images with a whole header, so a zero shows that no header values were
    // kept from the rejected file.
    EXPECT_EQ(store.classRankCounters[1], 0);
    EXPECT_EQ(t.text(35, 1, 10), " namenlos ");
    EXPECT_EQ(t.messages(), (std::vector<int>{46}));
    EXPECT_EQ(t.dir.readFile("BAD.ZRK"), c.bytes);
  }
}

// The name is cleared so that a later save cannot write under the name of an event that was never
// loaded. A missing file gives 23 and the drive that is not ready gives 2; "1:\" is reported like
// a missing file.
TEST(EventFileCommands, OpenFailuresClearTheName) {
  struct Case {
    std::string_view directory;
    int message;
  };
  for (const Case& c : {Case{"", 23}, Case{"D:\\ALT\\", 2}, Case{"1:\\", 23}}) {
    SCOPED_TRACE(c.directory);
    TestProgram t(kFileTest);
    t.name("FEHLT");
    t.backend.key(key::Enter);  // closes the message
    EXPECT_FALSE(OpenEventFile(t.program(), c.directory));
    EXPECT_TRUE(t.scriptUsedExactly());
    EXPECT_EQ(text(t.program().store.header.DATEI), "");
    EXPECT_EQ(t.text(35, 1, 10), " namenlos ");
    EXPECT_EQ(t.messages(), (std::vector<int>{c.message}));
  }
}

// Too many records are no error: the file is complete, so the first 900 are loaded and the rest
// dropped without a message. Start number 1000 is record 900 (100 + 900); 1001 would be the
// dropped one.
TEST(EventFileCommands, OnlyTheFirst900RecordsAreRead) {
  TestProgram t(kFileTest);
  t.dir.writeFile("VOLL.ZRK", handMadeFile(901, 901));
  t.name("VOLL");
  EXPECT_TRUE(OpenEventFile(t.program(), ""));
  EXPECT_EQ(t.program().store.count, 900);
  EXPECT_EQ(t.program().store.record(900).STNR, 1000);
  EXPECT_TRUE(t.messages().empty());
}

// The part after the last separator is cut to 12 characters first, then divided at the dot, then
// limited to 8 characters for the name and 3 for the extension. The order matters: cutting first
// can remove the dot and with it the extension. The directory keeps its closing backslash, slash
// or colon.
TEST(EventFileCommands, SplitAChosenPath) {
  struct Case {
    std::string_view path, directory, name, extension;
  };
  const Case cases[] = {
      {"D:\\ALT\\95LAUF.ZRK", "D:\\ALT\\", "95LAUF", "ZRK"},
      {"95LAUF.ZRK", "", "95LAUF", "ZRK"},
      {"A:LAUF.Z", "A:", "LAUF", "Z"},
      {"dir/sub/X.ZRKX", "dir/sub/", "X", "ZRK"},
      {"C:\\RENNEN\\VERYLONGNAME.ZRK", "C:\\RENNEN\\", "VERYLONG", ""},  // 12 characters, no dot left
      {"C:\\ABCDEFGHIJ.ZRK", "C:\\", "ABCDEFGH", "Z"},  // cut to "ABCDEFGHIJ.Z"
      {"\\.ZRK", "\\", "", "ZRK"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const EventPathParts parts = SplitEventPath(c.path);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.extension, c.extension);
  }
  // An empty directory gets no separator, which keeps the path relative. One without a closing
  // separator gets a backslash, or a slash if it already contains slashes, so that the two styles
  // are not mixed.
  EXPECT_EQ(EventFilePath("", "X"), "X.ZRK");
  EXPECT_EQ(EventFilePath("E:\\RENNEN\\", "95LAUF"), "E:\\RENNEN\\95LAUF.ZRK");
  EXPECT_EQ(EventFilePath("DATEN", "A"), "DATEN\\A.ZRK");
  EXPECT_EQ(EventFilePath("daten/x", "A"), "daten/x/A.ZRK");
}

// The event lies in ALT, the working directory is RENNEN.
struct TwoDirectories {
  TestProgram t{kFileTest};
  std::string image = handMadeFile(3, 3);

  // Both the saved setting and the store's working directory point to RENNEN, so the tests can
  // tell whether opening from ALT wrongly changes either of them.
  TwoDirectories() {
    fs::create_directories(t.dir.path() / "ALT");
    fs::create_directories(t.dir.path() / "RENNEN");
    t.dir.writeFile("ALT/95LAUF.ZRK", image);
    setText(t.program().settings.lastSaveDirectory, "RENNEN\\");
    t.program().store.workingDirectory = "RENNEN\\";
  }
  // Run after opening from ALT by either route. It saves once more and expects the copy in RENNEN
  // while the original stays. The ASSERT leaves only this function when it fails, not the test
  // that called it.
  void expectOpenedAndSavedIntoRennen() {
    EXPECT_EQ(t.program().store.count, 3);
    EXPECT_EQ(text(t.program().store.header.DATEI), "95LAUF");
    EXPECT_EQ(t.program().store.workingDirectory, "RENNEN\\");
    EXPECT_EQ(t.text(35, 4, 5), "101  ");  // the first record is on screen
    EXPECT_EQ(t.text(35, 1, 10), " 95LAUF   ");
    ASSERT_TRUE(SaveCommand(t.program()));
    EXPECT_EQ(t.dir.readFile("RENNEN/95LAUF.ZRK"), image);
    EXPECT_EQ(t.dir.readFile("ALT/95LAUF.ZRK"), image);
    EXPECT_EQ(text(t.program().settings.lastSaveDirectory), "RENNEN\\");
  }
};

TEST(EventFileCommands, AnEventOpenedFromAnotherDirectoryIsSavedIntoTheWorkingDirectory) {
  TwoDirectories d;
  // The dialog starts in RENNEN\: replace it by "alt", list, choose.
  d.t.backend.key(key::Home);
  // Seven deletions remove "RENNEN\", the proposed directory, exactly. A different working
  // directory in the fixture needs a different count here.
  for (int i = 0; i < 7; ++i) d.t.backend.key(key::Del);
  // Typed in lower case although the directory is ALT, so the lookup has to ignore case. The first
  // Enter lists the directory, the second takes the entry found there.
  d.t.backend.type("alt").key(key::Enter).key(key::Enter);
  OpenCommand(d.t.program());
  EXPECT_TRUE(d.t.questions().empty());
  d.expectOpenedAndSavedIntoRennen();
}

// Arguments may differ in case from the names on disk, including the umlaut in "Läufe", and may
// use either separator. The event's name is then stored in upper case.
TEST(EventFileCommands, OpeningFromTheCommandLine) {
  TwoDirectories d;
  EXPECT_TRUE(OpenFromCommandLine(d.t.program(), "alt/95lauf.zrk"));
  d.expectOpenedAndSavedIntoRennen();

  TestProgram t(kFileTest);
  fs::create_directories(t.dir.path() / "läufe");
  t.dir.writeFile("läufe/95lauf.zrk", handMadeFile(1, 1));
  EXPECT_TRUE(OpenFromCommandLine(t.program(), "Läufe\\95Lauf.zrk"));
  EXPECT_EQ(text(t.program().store.header.DATEI), "95LAUF");
  EXPECT_EQ(t.program().store.count, 1);
  EXPECT_TRUE(t.messages().empty());
}

// Only a wrong extension earns a message; arguments that are too short, too long or without a name
// are passed over silently. In all four cases the store stays empty.
TEST(EventFileCommands, CommandLineArgumentsThatNameNoEventFile) {
  struct Case {
    std::string argument;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"95lauf.txt", {26}},
      {"abc", {}},                      // shorter than 5: not looked at
      {std::string(80, 'A') + ".ZRK", {}},  // longer than 79
      {"dir\\.zrk", {}},                // no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    TestProgram t(kFileTest);
    // A valid event under the empty name: if an argument without a name led to an open in this
    // directory, the count would become 1 instead of staying 0.
    t.dir.writeFile(".ZRK", handMadeFile(1, 1));
    for (std::size_t i = 0; i < c.messages.size(); ++i) t.backend.key(key::Enter);  // closes each box
    EXPECT_FALSE(OpenFromCommandLine(t.program(), c.argument));
    EXPECT_EQ(t.messages(), c.messages);
    EXPECT_TRUE(t.scriptUsedExactly());
    EXPECT_EQ(t.program().store.count, 0);
  }
}

// Saving nothing has two meanings. Without a name it reloads the last event from the last save
// directory, which then becomes the working directory. With a name it returns false, keeps that
// name, loads nothing and writes no file.
TEST(EventFileCommands, SaveOnAnEmptyStoreReopensTheLastEventOnlyWhenUnnamed) {
  TwoDirectories d;
  setText(d.t.program().settings.lastFileName, "95LAUF");
  setText(d.t.program().settings.lastSaveDirectory, "ALT\\");
  EXPECT_TRUE(SaveCommand(d.t.program()));
  EXPECT_EQ(d.t.program().store.count, 3);
  EXPECT_EQ(d.t.program().store.workingDirectory, "ALT\\");
  EXPECT_EQ(d.t.text(35, 4, 5), "101  ");
  EXPECT_TRUE(d.t.messages().empty());

  TwoDirectories named;
  setText(named.t.program().settings.lastFileName, "95LAUF");
  setText(named.t.program().settings.lastSaveDirectory, "ALT\\");
  named.t.name("NEU");
  EXPECT_FALSE(SaveCommand(named.t.program()));
  EXPECT_EQ(named.t.program().store.count, 0);
  EXPECT_EQ(text(named.t.program().store.header.DATEI), "NEU");
  EXPECT_TRUE(named.t.messages().empty());
  EXPECT_EQ(listing(named.t.dir.path() / "RENNEN"), std::vector<std::string>{});

  TestProgram missing(kFileTest);
  setText(missing.program().settings.lastFileName, "WEG");
  missing.backend.key(key::Enter);  // closes message 23
  EXPECT_FALSE(ReloadLastEvent(missing.program()));
  EXPECT_TRUE(missing.scriptUsedExactly());
  EXPECT_EQ(text(missing.program().store.header.DATEI), "");
  EXPECT_EQ(missing.text(35, 1, 10), " namenlos ");
  EXPECT_EQ(missing.messages(), (std::vector<int>{23}));
}

// New empties the store after a successful automatic save or after the user's OK. A failed save or
// Esc must leave both records in place.
TEST(EventFileCommands, NewSavesOrAsksFirst) {
  struct Case {
    bool autoSave;
    // The step at which the save is made to fail, always with EROFS, which is why the expected
    // message is 0.
    std::optional<FileStep> fault;
    int answer;  // key for question 1, 0 when none is expected
    bool emptied;
    std::vector<int> questions;
    std::vector<int> messages;
    bool named = true;
  };
  const Case cases[] = {
      {true, std::nullopt, 0, true, {}, {}},
      {true, FileStep::Create, 0, false, {}, {0}},
      {false, std::nullopt, key::Enter, true, {1}, {}},
      {false, std::nullopt, key::Esc, false, {1}, {}},
      // No name, no file to save into: asked, with the text that says the
      // entries were never saved under a name (question 20).
      {true, std::nullopt, key::Esc, false, {ask::ClearStoreUnnamed}, {}, false},
      {true, std::nullopt, key::Enter, true, {ask::ClearStoreUnnamed}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    TestProgram t(kFileTest);
    fill(t, 2);
    if (c.named) t.name("LAUF");
    t.program().settings.autoSave = c.autoSave;
    // Keys are taken in the order queued, so the answer to the question must come before the keys
    // that close message boxes.
    if (c.answer != 0) t.backend.key(c.answer);
    for (std::size_t i = 0; i < c.messages.size(); ++i) t.backend.key(key::Enter);  // closes each box
    if (c.fault) t.fake.files.inject({*c.fault, EROFS});
    NewCommand(t.program());
    EXPECT_TRUE(t.scriptUsedExactly());
    EXPECT_EQ(t.program().store.count, c.emptied ? 0 : 2);
    EXPECT_EQ(t.questions(), c.questions);
    EXPECT_EQ(t.messages(), c.messages);
    // A file may appear only through a successful automatic save. The OK in the third case empties
    // the store without saving, so no file exists there either.
    EXPECT_EQ(fs::exists(t.dir.path() / "LAUF.ZRK"), c.named && c.autoSave && !c.fault);
    if (c.emptied) {
      EXPECT_EQ(t.text(35, 1, 10), " namenlos ");
    }
  }
}

TEST(EventFileCommands, OpenWithRecordsSavesOrAsksFirst) {
  // Looks through everything shown so far, not just the last screen, because the dialog is already
  // closed when OpenCommand returns.
  const auto dialogShown = [](const TestProgram& t) {
    return t.backend.everShown(3, 4, "Dateiname:");
  };
  {
    TestProgram t(kFileTest);  // Abbruch: nothing changes, no dialog
    fill(t, 2);
    t.name("LAUF");
    t.backend.key(key::Esc);
    OpenCommand(t.program());
    EXPECT_EQ(t.questions(), (std::vector<int>{3}));
    EXPECT_EQ(t.program().store.count, 2);
    EXPECT_FALSE(dialogShown(t));
  }
  {
    TestProgram t(kFileTest);  // OK, then the dialog is cancelled: an empty event
    fill(t, 2);
    t.name("LAUF");
    setText(t.program().settings.lastSaveDirectory, "RENNEN\\");
    // Deliberately different from the last save directory, so that the check at the end shows
    // which of the two wins once the store has been emptied: "RENNEN\".
    t.program().store.workingDirectory = "ANDERS\\";
    t.backend.key(key::Enter).key(key::Esc);  // question 3: OK; the file dialog: ESC
    OpenCommand(t.program());
    EXPECT_EQ(t.questions(), (std::vector<int>{3}));
    EXPECT_TRUE(dialogShown(t));
    EXPECT_TRUE(t.scriptUsedExactly());
    EXPECT_EQ(t.program().store.count, 0);
    EXPECT_EQ(text(t.program().store.header.DATEI), "");
    EXPECT_EQ(t.program().store.workingDirectory, "RENNEN\\");
  }
  {
    // The failed save ends the command before the store is cleared and before the dialog opens;
    // going on would lose the two unsaved records.
    TestProgram t(kFileTest);  // autoSave and a failing save: nothing changes
    fill(t, 2);
    t.name("LAUF");
    t.program().settings.autoSave = true;
    t.fake.files.inject({FileStep::Create, EROFS});
    t.backend.key(key::Enter);  // closes message 0
    OpenCommand(t.program());
    EXPECT_TRUE(t.questions().empty());
    EXPECT_TRUE(t.scriptUsedExactly());
    EXPECT_EQ(t.messages(), (std::vector<int>{0}));
    EXPECT_EQ(t.program().store.count, 2);
    EXPECT_FALSE(dialogShown(t));
  }
}

// A race brought back from a recovery copy at start-up is not thrown away by
// the file named on the command line: that file is opened only as Open does
// it, after the question (or the save, with autoSave on).
struct RestoredAtStartUp {
  TestProgram t;
  // Kept after the image is made, as the reference with which the tests compare the restored
  // store.
  std::unique_ptr<EventStore> race = std::make_unique<EventStore>();

  // Everything has to be in place before startUp(), which looks for recovery copies. The Enter for
  // question 19 is queued here, so keys added by a test answer whatever comes after the restore.
  RestoredAtStartUp() {
    setText(race->header.DATEI, "95SILV");
    race->count = 2;
    race->current = 1;
    race->record(1).STNR = 11;
    race->record(2).STNR = 12;
    const fs::path recovery = t.dir.stateHome() / "zrk" / "recovery";
    // Points the program at the directory in which the copy is written below; the two must be the
    // same or the copy is not found.
    t->recoveryDirectory = recovery;
    fs::create_directories(recovery);
    const auto image = encodeRecoveryImage(*race, TimeList{});
    t.dir.writeFile(recovery / "copy-99-1.zrk", std::string(image.begin(), image.end()));
    t.dir.writeFile("95LAUF.ZRK", handMadeFile(3, 3));
    t.backend.key(key::Enter);  // question 19: restore
  }
};

// Keeping the race, replacing it by the file, and a file with the wrong extension. In the last
// case the extension is rejected before anything is asked, so only one key beyond the restore is
// queued.
TEST(EventFileCommands, ACommandLineFileAfterARestoredRaceAsksFirst) {
  {
    RestoredAtStartUp r;
    r.t.backend.key(key::Esc);  // question 3: keep the restored race
    r.t.startUp({"95lauf.zrk"});
    EXPECT_TRUE(r.t.scriptUsedExactly());
    EXPECT_EQ(r.t.questions(), (std::vector<int>{19, 3}));
    // Comparing the encoded events covers the header and both records at once; the name is checked
    // on the screen as well.
    EXPECT_EQ(encodeEventFile(r.t->store), encodeEventFile(*r.race));
    EXPECT_EQ(r.t.text(35, 1, 8), " 95SILV ");
  }
  {
    RestoredAtStartUp r;
    r.t.backend.key(key::Enter);  // question 3: open the file instead
    r.t.startUp({"95lauf.zrk"});
    EXPECT_TRUE(r.t.scriptUsedExactly());
    EXPECT_EQ(r.t.questions(), (std::vector<int>{19, 3}));
    EXPECT_EQ(r.t->store.count, 3);
    EXPECT_EQ(text(r.t->store.header.DATEI), "95LAUF");
  }
  {
    RestoredAtStartUp r;
    r.t.backend.key(key::Enter);  // closes message 26; the restored race stays
    r.t.startUp({"95lauf.txt"});
    EXPECT_TRUE(r.t.scriptUsedExactly());
    EXPECT_EQ(r.t.messages(), (std::vector<int>{26}));
    EXPECT_EQ(encodeEventFile(r.t->store), encodeEventFile(*r.race));
    EXPECT_EQ(r.t.text(35, 1, 8), " 95SILV ");
  }
}

}  // namespace
}  // namespace zrk

namespace zrk {
namespace {

// With autoSave on, an event without a name cannot be saved first: each
// question is asked with the text that says so, never "Autospeichern ist
// ausgeschaltet!".
TEST(EventFileCommands, AnUnnamedEventWithAutoSaveIsAskedAboutTruthfully) {
  // Pairs the question a command passes in with the one that must really appear when autoSave is
  // on but the event has no name.
  const struct {
    int question, asked;
  } cases[] = {{ask::Quit, ask::QuitUnnamed}, {ask::ClearStore, ask::ClearStoreUnnamed},
               {ask::ClearAndOpen, ask::ClearAndOpenUnnamed}, {ask::SeriesScoring, ask::SeriesScoringUnnamed}};
  for (const auto& c : cases) {
    TestProgram t;
    // A record but no name() call: there is something to lose and no file to save it into.
    t.addRecord(1, "A");
    t->settings.autoSave = true;
    // Esc declines, so MayDiscardEvent must return false and the caller must keep the event.
    t.backend.key(key::Esc);
    EXPECT_FALSE(MayDiscardEvent(t.program(), c.question));
    EXPECT_EQ(t.questions(), std::vector<int>{c.asked}) << c.question;
    // The fourth line of the ordinary Quit question is the yardstick for all four cases: none of
    // the unnamed texts may repeat it.
    EXPECT_NE(questionLine(c.asked, 4), questionLine(ask::Quit, 4)) << c.question;
  }
}

}  // namespace
}  // namespace zrk
