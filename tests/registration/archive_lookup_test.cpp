// The participant archive: the match rule, what a hit takes over, damaged
// and foreign archives, and the lookup from the first-name field.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/file_bytes.h"
#include "registration/archive_lookup.h"
#include "registration/entry_form.h"
#include "support/input_script.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::Input;
using test::K;
using test::T;
using test::TestProgram;
using test::play;

// The expected classes rest on this year: 1995 - 1950 = 45 gives "M 45" and 1995 - 1961 = 34 gives
// "W 30". The tests also use kYear + 1 as a birth year in the future.
constexpr int kYear = 1995;  // the fake host's year
constexpr test::TestProgramOptions kKeepFrames{.keepFrames = true};

struct Archived {
  const char *name, *vorname, *ort;
  int jg;
  const char* sex;
};

// Builds the archive with the program's own encoder, so the bytes have the layout the lookup
// reads. The store has room for hundreds of records and is therefore kept off the stack.
std::vector<std::uint8_t> archiveImage(const std::vector<Archived>& entries) {
  auto store = std::make_unique<EventStore>();
  int k = 0;
  for (const Archived& a : entries) {
    // Records count from 1, so k is raised before use: the first entry becomes record 1 with start
    // number 501, and k ends as the count.
    ParticipantRecord& r = store->record(++k);
    r.STNR = static_cast<std::int16_t>(500 + k);
    setText(r.NAME, cp437::fromUtf8(a.name));
    setText(r.VORNAME, cp437::fromUtf8(a.vorname));
    setText(r.STRASSE, "Weg 1");
    setText(r.ORT, cp437::fromUtf8(a.ort));
    setText(r.LAND, "D");
    r.JG = static_cast<std::int16_t>(a.jg);
    setText(r.GESCHLECHT, a.sex);
    setText(r.KLASSE, "ALT");
    setText(r.VEREIN, cp437::fromUtf8(std::string("Verein ") + a.ort));
    // KRIT, MA and KL_IDX get values that a hit must leave behind in the archive; the take-over
    // test sets K1, 3 and 0 in the edited record and expects those to survive.
    setText(r.KRIT, "ARCH");
    r.MA = 9;
    r.KL_IDX = 5;
  }
  // The count has to stand before encoding: the damaged-file test relies on an image of exactly
  // the header plus the counted records.
  store->count = static_cast<std::int16_t>(k);
  return encodeEventFile(*store);
}

// Order and number matter. Hans stands before Hannelore and Anna before Andrea to show that the
// first match in the file wins, and the damaged-file test needs Hannelore as the fifth and last
// entry.
const std::vector<Archived> kArchive = {
    {"MEIER", "Hans", "Freiburg", 1950, "M"},   {"Schmidt", "Anna", "Basel", 1961, "W"},
    {"Schmidt", "Andrea", "Bern", 1970, "W"},   {"MÜLLER", "Jörg", "Ulm", 1944, "M"},
    {"Meier", "Hannelore", "Lahr", 1955, "W"},
};

// The search takes a record as its question, reading the surname and the beginning of the first
// name from it. Both go through CP437, because umlauts are compared in their stored form.
ParticipantRecord typed(std::string_view name, std::string_view vorname) {
  ParticipantRecord r;
  setText(r.NAME, cp437::fromUtf8(name));
  setText(r.VORNAME, cp437::fromUtf8(vorname));
  return r;
}

// The surname must match in full and the first name only as far as it was typed. "and" passes over
// Anna, whose third letter differs, and reaches Andrea; "An" fits both and stops at Anna.
TEST(ArchiveMatch, SurnameAndFirstNamePrefixWithLettersAToZWithoutCase) {
  const std::vector<std::uint8_t> image = archiveImage(kArchive);
  struct Case {
    const char *name, *vorname;
    const char* found;  // the first name found, or null
  };
  const Case cases[] = {
      {"Meier", "Ha", "Hans"},           // MEIER in the archive
      {"Meier", "", "Hans"},             // an empty first name: the first of that surname
      {"meier", "hanne", "Hannelore"},
      {"Schmidt", "An", "Anna"},         // the first in the file of Anna and Andrea
      {"SCHMIDT", "and", "Andrea"},
      {"Müller", "J", nullptr},          // ü is no letter A-Z: it must match exactly
      {"MÜLLER", "j", "Jörg"},
      {"Meier", "Hansi", nullptr},       // the typed first name is longer
      {"Meie", "H", nullptr},            // the surname must be equal, not a prefix
      {"Meier ", "H", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " / " << c.vorname);
    const auto hit = FindInArchive(image, typed(c.name, c.vorname));
    if (c.found == nullptr) {
      EXPECT_FALSE(hit.has_value());
    } else {
      // ASSERT leaves the test here on a miss, since the next line reads through the optional,
      // which must not be empty.
      ASSERT_TRUE(hit.has_value());
      EXPECT_EQ(cp437::toUtf8(text(hit->VORNAME)), c.found);
    }
  }
}

TEST(ArchiveMatch, OtherVersionsAndDamagedFilesFindNothingAndNeverReadPastTheEnd) {
  std::vector<std::uint8_t> image = archiveImage(kArchive);
  // "Hanne" does not fit Hans, so only the fifth record can answer. A hit therefore shows that the
  // search reached the end of the file.
  const ParticipantRecord last = typed("Meier", "Hanne");
  // The undamaged image must give a hit first, or the misses below would prove nothing.
  EXPECT_TRUE(FindInArchive(image, last).has_value());

  std::vector<std::uint8_t> otherVersion = image;
  // The first byte decides whether the archive is read at all: the records behind it are unchanged
  // and would still match.
  otherVersion[0] = 2;
  EXPECT_FALSE(FindInArchive(otherVersion, last).has_value());
  EXPECT_FALSE(FindInArchive({}, last).has_value());

  // Cut at every length: only whole records are searched.
  const std::size_t lastRecordEnd = kEventHeaderSize + 5 * kRecordSize;
  // Ties the 5 above to kArchive and shows that nothing follows the last record, so each shorter
  // length below cuts into record 5 or an earlier part.
  ASSERT_EQ(image.size(), lastRecordEnd);
  for (std::size_t n = 0; n < image.size(); ++n) {
    // The bytes behind the cut remain in memory. A search that ignored the span's length would
    // still find record 5 and fail the check.
    const std::span<const std::uint8_t> cut(image.data(), n);
    EXPECT_FALSE(FindInArchive(cut, last).has_value()) << n;
  }
  // A count above 900 and below 0 is brought into range.
  image[91] = 0xFF;
  // The count is stored low byte first: FF 7F is 32767, which is limited, and the five records
  // present are still searched. FF FF in the next step is -1, which becomes 0 and leaves nothing
  // to search.
  image[92] = 0x7F;
  EXPECT_TRUE(FindInArchive(image, last).has_value());
  image[92] = 0xFF;
  EXPECT_FALSE(FindInArchive(image, last).has_value());
}

// The edited record starts with values that differ from the archive's, so that each field shows
// afterwards whether it was copied or left alone.
TEST(ArchiveTakeOver, TheListedFieldsOnlyAndNoImplausibleYearOrSex) {
  ParticipantRecord edited = typed("Meier", "Ha");
  edited.STNR = 17;
  edited.MA = 3;
  setText(edited.KRIT, "K1");
  setText(edited.ZEIT, "1:00:00");
  edited.PLATZ = 0;
  edited.KLPLATZ = 0;
  edited.KL_IDX = 0;
  edited.JG = 1960;
  setText(edited.GESCHLECHT, "W");
  const auto hit = FindInArchive(archiveImage(kArchive), edited);
  ASSERT_TRUE(hit.has_value());
  TakeOverFromArchive(edited, *hit, kYear);
  // The archive holds "MEIER"; the match ignores case, but the surname keeps the operator's
  // spelling.
  EXPECT_EQ(text(edited.NAME), "Meier");  // as typed
  EXPECT_EQ(text(edited.VORNAME), "Hans");
  EXPECT_EQ(text(edited.STRASSE), "Weg 1");
  EXPECT_EQ(text(edited.ORT), "Freiburg");
  EXPECT_EQ(text(edited.LAND), "D");
  EXPECT_EQ(edited.JG, 1950);
  EXPECT_EQ(text(edited.GESCHLECHT), "M");
  // The class text comes over as it stands while KL_IDX stays 0. The form derives both anew from
  // the year and sex after a hit, as the lookup test below shows.
  EXPECT_EQ(text(edited.KLASSE), "ALT");
  EXPECT_EQ(text(edited.VEREIN), "Verein Freiburg");
  EXPECT_EQ(edited.STNR, 17);
  EXPECT_EQ(edited.MA, 3);
  EXPECT_EQ(text(edited.KRIT), "K1");
  EXPECT_EQ(text(edited.ZEIT), "1:00:00");
  EXPECT_EQ(edited.KL_IDX, 0);

  // A copy of a good hit with only year and sex spoiled: a refused value must leave the record's
  // own 1971 and W standing, not blank them.
  ParticipantRecord damaged = *hit;
  damaged.JG = 0;
  setText(damaged.GESCHLECHT, "Q");
  ParticipantRecord own = typed("Meier", "");
  own.JG = 1971;
  setText(own.GESCHLECHT, "W");
  TakeOverFromArchive(own, damaged, kYear);
  EXPECT_EQ(own.JG, 1971);
  EXPECT_EQ(text(own.GESCHLECHT), "W");
  damaged.JG = kYear + 1;
  TakeOverFromArchive(own, damaged, kYear);
  EXPECT_EQ(own.JG, 1971);
}

// The length is passed along because the image contains NUL bytes, at which a plain C string would
// end.
std::string asFile(const std::vector<std::uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// New entries: start number 12, surname, the first name's beginning, then
// `lookupKey` in the first-name field.
std::vector<Input> typeUpToFirstName(const char* name, const char* vorname, int lookupKey) {
  // No ENTER follows the first name: the lookup key must arrive while the cursor is still in that
  // field.
  return {T("12"), K(key::Enter), T(name), K(key::Enter), T(vorname), K(lookupKey)};
}

TEST(ArchiveLookup, AHitFillsTheRecordDerivesTheClassAndGoesOnToKrit) {
  TestProgram t(kKeepFrames);
  t.dir.writeFile("ARCHIV.ZRK", asFile(archiveImage(kArchive)));
  t.startUp();
  std::vector<Input> script = typeUpToFirstName("Meier", "Ha", key::F(4));
  // "K" is typed without any movement key, so it lands in KRIT only if the hit moved the cursor
  // there. ENTER then completes the record, and ESC drops the blank one that follows, leaving a
  // count of 1.
  for (const Input& in : {T("K"), K(key::Enter), K(key::Esc)}) script.push_back(in);
  play(t.backend, script);
  NewEntryForm(t.program());
  ASSERT_EQ(t->store.count, 1);
  const ParticipantRecord& r = t->store.record(1);
  EXPECT_EQ(r.STNR, 12);
  EXPECT_EQ(text(r.VORNAME), "Hans");
  EXPECT_EQ(text(r.ORT), "Freiburg");
  EXPECT_EQ(r.JG, 1950);
  EXPECT_EQ(text(r.KRIT), "K");  // typed in KRIT right after the hit
  EXPECT_EQ(r.MA, 0);
  EXPECT_EQ(r.KL_IDX, 21);  // aged 45: derived anew, not the archive's
  EXPECT_EQ(text(r.KLASSE), "M 45");
  EXPECT_EQ(t.messages(), std::vector<int>{});
  EXPECT_TRUE(t.backend.tones().empty());
  // The notice is no longer on the screen when the form ends, so it has to be looked for among the
  // kept frames.
  EXPECT_TRUE(t.backend.everShown(32, 12, "Öffne ARCHIV.ZRK!"_cp));
  EXPECT_EQ(t.console.windowDepth(), 0);
}

// A damaged archive entry whose year or sex letter is not taken over leaves
// the form's own value standing: one refusal tone makes the operator look.
TEST(ArchiveLookup, AFieldNotTakenOverSoundsTheRefusalTone) {
  struct Case {
    const char* name;
    int jg;
    const char* sex;
    bool beepOn;
    std::vector<ui::HeadlessBackend::Tone> tones;
  };
  const Case cases[] = {
      {"year and sex taken: silence", 1950, "M", true, {}},
      {"year 0 not taken", 0, "M", true, {{150, 75}}},
      {"year in the future not taken", kYear + 1, "M", true, {{150, 75}}},
      {"sex letter Q not taken", 1950, "Q", true, {{150, 75}}},
      {"neither taken: one tone", 0, "X", true, {{150, 75}}},
      {"beepOn off: silence", 0, "Q", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t(kKeepFrames);
    // An archive of one entry, so the hit is certain and only its year and sex letter decide about
    // the tone.
    t.dir.writeFile("ARCHIV.ZRK", asFile(archiveImage({{"MEIER", "Hans", "Freiburg", c.jg, c.sex}})));
    t.startUp();
    t->settings.beepOn = c.beepOn;
    std::vector<Input> script = typeUpToFirstName("Meier", "Ha", key::F(4));
    // ESC straight after the lookup drops the unfinished record; the case looks at tones, messages
    // and windows only.
    script.push_back(K(key::Esc));
    play(t.backend, script);
    NewEntryForm(t.program());
    EXPECT_EQ(t.backend.tones(), c.tones);
    EXPECT_EQ(t.messages(), std::vector<int>{});
    EXPECT_EQ(t.console.windowDepth(), 0);
  }
}

TEST(ArchiveLookup, EditModeKeepsNumberTeamAndCriterionAndGoesToPlatz) {
  TestProgram t(kKeepFrames);
  t.dir.writeFile("archiv.zrk", asFile(archiveImage(kArchive)));  // found without regard to case
  t.startUp();
  ParticipantRecord& r = t.addRecord(7, "Schmidt");
  r.MA = 4;
  setText(r.KRIT, "X");
  setText(r.VORNAME, "An");
  // "3" follows the lookup key directly, so it shows which field has the cursor after a hit. In
  // edit mode that is PLATZ, not KRIT as for new entries.
  play(t.backend, {K(key::F(10)), T("3"), K(key::Esc)});
  // Starts in field 3, the first name, at column 2, just behind the stored "An".
  EditEntryForm(t.program(), 3, 2);
  EXPECT_EQ(text(r.VORNAME), "Anna");
  EXPECT_EQ(r.STNR, 7);
  EXPECT_EQ(r.MA, 4);
  EXPECT_EQ(text(r.KRIT), "X");
  EXPECT_EQ(r.PLATZ, 3);  // typed in PLATZ right after the hit
  EXPECT_EQ(text(r.KLASSE), "W 30");
  // All 15 columns are compared, so leftovers of an earlier, longer text would show.
  EXPECT_EQ(t.text(35, 7, 15), "Anna           ");
}

TEST(ArchiveLookup, MissesAndRefusals) {
  enum class Archive { None, Version1, Version2 };
  struct Case {
    const char* name;
    Archive archive;
    bool beepOn;
    int place;
    std::vector<int> messages;
    std::vector<ui::HeadlessBackend::Tone> tones;
  };
  const Case cases[] = {
      {"no archive file: message 58", Archive::None, true, 0, {58}, {{150, 75}}},
      {"no match: two tones", Archive::Version1, true, 0, {}, {{100, 75}, {200, 75}}},
      {"no match, beepOn off: silence", Archive::Version1, false, 0, {}, {}},
      {"another version: nothing found, no message", Archive::Version2, true, 0, {}, {{100, 75}, {200, 75}}},
      {"a placed record: message 57", Archive::Version1, false, 4, {57}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t(kKeepFrames);
    std::vector<std::uint8_t> image = archiveImage(kArchive);
    if (c.archive == Archive::Version2) image[0] = 2;
    if (c.archive != Archive::None) t.dir.writeFile("ARCHIV.ZRK", asFile(image));
    t.startUp();
    t->settings.beepOn = c.beepOn;
    // A placed Meier would be found; an unplaced one is looked for as Meier Z.
    ParticipantRecord& r = t.addRecord(7, "Meier", c.place);
    // No archived Meier has a first name beginning with Z, so the unplaced record misses. The
    // placed one has an empty first name, which would hit Hans, so only its place can explain that
    // nothing was taken.
    setText(r.VORNAME, c.place == 0 ? "Z" : "");
    const ParticipantRecord before = r;
    std::vector<Input> script = {K(key::F(1))};
    // A message box waits for ENTER. Cases without a message must not send one, as the form itself
    // would take it; the two checks on the script's end catch a box too many or too few.
    if (!c.messages.empty()) script.push_back(K(key::Enter));
    script.push_back(K(key::Esc));
    play(t.backend, script);
    EditEntryForm(t.program(), 3, 0);
    EXPECT_EQ(t.messages(), c.messages);
    EXPECT_EQ(t.backend.tones(), c.tones);
    EXPECT_EQ(r, before);
    EXPECT_EQ(t.console.windowDepth(), 0);
    EXPECT_TRUE(t.backend.exhausted());
    EXPECT_FALSE(t.backend.askedPastEnd());
  }
}

TEST(ArchiveLookup, AReadErrorShowsItsMessageAndTakesNothing) {
  TestProgram t(kKeepFrames);
  t.dir.writeFile("ARCHIV.ZRK", asFile(archiveImage(kArchive)));
  t.startUp();
  t->settings.beepOn = false;
  ParticipantRecord& r = t.addRecord(7, "Meier");
  const ParticipantRecord before = r;
  // The fault strikes just behind the first record, which holds the matching MEIER. Message 11 and
  // the unchanged record show that a partly read archive is not used.
  t.fake.files.inject({platform::FileStep::Read, EIO, kEventHeaderSize + kRecordSize});
  play(t.backend, {K(key::F(1)), K(key::Enter), K(key::Esc)});
  EditEntryForm(t.program(), 3, 0);
  EXPECT_EQ(t.messages(), std::vector<int>{11});
  EXPECT_EQ(r, before);
}

}  // namespace
}  // namespace zrk
