// Writes the seed corpora of the fuzz targets: valid files of several sizes,
// made by the program's own encoders, up to a full event of 900 records and a
// full times list. Run as `zrk_fuzz_corpus DIR`; it fills DIR/<target>/.
// The files are committed; run this again only when a layout changes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "core/age_classes.h"
#include "core/event_file.h"
#include "core/printer_profile.h"
#include "core/recovery_image.h"
#include "core/settings_file.h"
#include "core/time_list.h"
#include "core/merge_template.h"
#include "race_fixture.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

using fuzz::finishTime;
using fuzz::kClubs;

void write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <std::size_t N>
std::vector<std::uint8_t> asVector(const std::array<std::uint8_t, N>& image) {
  return {image.begin(), image.end()};
}

TimeList times(int count) {
  TimeList list;
  for (int k = 1; k <= count; ++k) {
    if (k % 50 == 0)
      appendSeparator(list);
    else
      appendTime(list, finishTime(k));
  }
  return list;
}

AgeClassTable customClasses() {
  AgeClassTable table = startupAgeClasses();
  for (int i = 1; i <= kStoredAgeClasses; ++i) {
    AgeClass& c = table.slots[static_cast<std::size_t>(i)];
    c.minAge = static_cast<std::int16_t>((i - 1) % 29 * 3);
    c.maxAge = static_cast<std::int16_t>(c.minAge + 2);
  }
  table.customClasses = true;
  return table;
}

std::vector<std::uint8_t> settingsWithYear(const Settings& settings) {
  // The target takes the clock's year from the last two bytes.
  std::vector<std::uint8_t> bytes = asVector(encodeSettings(settings));
  bytes.push_back(0x07);
  bytes.push_back(0xEA);
  return bytes;
}

// Templates, written here in UTF-8: « and » around the placeholders.
struct TemplateSeed {
  const char* file;
  std::vector<std::string> lines;  // the end marker follows them
  int startPlace = 1;
  std::string_view criterion = "";
  std::uint8_t pageFeed = 0;
  std::uint8_t count = 1;
};

MergeTemplate templateOf(const TemplateSeed& seed) {
  MergeTemplate t;
  t.lineCount = static_cast<std::int16_t>(seed.lines.size() + 1);
  for (std::size_t i = 0; i < seed.lines.size(); ++i) setText(t.line(static_cast<int>(i + 1)), cp437::fromUtf8(seed.lines[i]));
  t.line(t.lineCount).fill('\0');
  t.line(t.lineCount)[0] = kEndMarker;
  t.startPlace = static_cast<std::int16_t>(seed.startPlace);
  setText(t.criterion, seed.criterion);
  t.pageFeed = seed.pageFeed;
  t.count = seed.count;
  return t;
}

// A page of 60 lines filled to the last of their 76 characters, with
// placeholders at the line ends, the last one running on to the end of its
// line without a closing ».
std::vector<std::string> fullPage() {
  constexpr std::string_view kFields[] = {"ANREDE", "VORNAME", "NAME",  "STRASSE", "ORT",   "LAND",    "KLASSE",
                                          "KLPLATZ", "VEREIN", "KRIT",  "ZEIT",    "PLATZ", "STNR",    "TITEL",
                                          "AKVORSATZ", "DATEI", "DATUM", "PLAETZE", "MELDUNGEN", "INFO", "FETT"};
  std::vector<std::string> lines;
  for (int i = 0; i < kTemplateMaxLines - 1; ++i) {
    const std::string_view field = kFields[static_cast<std::size_t>(i) % std::size(kFields)];
    std::string line = i % 10 == 0 ? "#" : i % 10 == 5 ? "%" : "";
    // Counted in code page 437 characters: « and » are one each.
    // The line ends in "«FIELD»" or "«FIELD" at its last character.
    const std::size_t tail = field.size() + 1 + (i % 2 == 0);
    std::size_t width = line.size();
    while (width + field.size() + 3 + tail <= static_cast<std::size_t>(kTemplateLineWidth)) {
      line += "«" + std::string(field) + "» ";
      width += field.size() + 3;
    }
    line.append(static_cast<std::size_t>(kTemplateLineWidth) - width - tail, '.');
    line += "«" + std::string(field);
    if (i % 2 == 0) line += "»";
    lines.push_back(line);
  }
  return lines;
}

void writeTemplates(const fs::path& dir) {
  const std::vector<std::string> page = fullPage();
  const std::vector<TemplateSeed> seeds = {
      {"empty.sds", {""}},
      {"one_line.sds", {"«VORNAME» «NAME»"}},
      {"certificate.sds",
       {"$«RESET»" "Urkunden Volkslauf", "#«FETT»", "% Urkunde für die ersten zehn", "",
        "                 U R K U N D E", "#«FETT!»", "", "          «ANREDE» «VORNAME» «NAME»",
        "          «VEREIN»", "          belegte beim «TITEL» am «DATUM»",
        "          in «ZEIT» den «PLATZ». Platz von «PLAETZE»",
        "          und in der Klasse «AKVORSATZ»«KLASSE» den «KLPLATZ». Platz.",
        "          Startnummer «STNR»  («MELDUNGEN» Meldungen, «INFO»)"},
       1, "", 1, 10},
      {"labels.sds",
       {"«VORNAME» «NAME»", "«STRASSE»", "«LAND»-«ORT»", "#«SEITE»"},
       kTemplateMaxStartPlace, "L", 0, kTemplateMaxCount},
      {"index_card.sds",
       {"", "Zusatz zur Karteikarte: «VORNAME» «NAME», «KRIT»", "«DATEI» «unbekannt»"},
       3, "kart", 1, 1},
      {"full.sds", page, 450, "KART", 0, 25},
  };
  std::vector<std::uint8_t> cardImage;
  for (const TemplateSeed& seed : seeds) {
    std::vector<std::uint8_t> image = encodeMergeTemplate(templateOf(seed));
    if (std::string_view(seed.file) == "index_card.sds") cardImage = image;
    write(dir, seed.file, image);
  }
  // As an editor of old left the file: bytes behind the NUL of each line,
  // the end-marker line's included.
  for (std::size_t at = kTemplateHeadBytes; at + kTemplateLineBytes <= cardImage.size(); at += kTemplateLineBytes) {
    const auto line = cardImage.begin() + static_cast<std::ptrdiff_t>(at);
    const auto lineEnd = line + static_cast<std::ptrdiff_t>(kTemplateLineBytes) - 1;
    if (const auto nul = std::find(line, lineEnd, 0); nul != lineEnd) std::fill(nul + 1, lineEnd, 0xB0);
  }
  write(dir, "index_card_old_editor.sds", cardImage);
}

void writeAll(const fs::path& root) {
  constexpr int kEventSizes[][2] = {{0, 0}, {1, 0}, {2, 1}, {17, 9}, {120, 80}, {450, 450}, {kMaxRecords, 600}};
  for (const auto& [count, placed] : kEventSizes) {
    const auto store = fuzz::raceOf(count, placed);
    const std::string name = "event_" + std::to_string(count) + ".zrk";
    write(root / "event_file_fuzz", name, encodeEventFile(*store));
    write(root / "archive_lookup_fuzz", name, encodeEventFile(*store));
    const TimeList list = times(count / 2);
    write(root / "recovery_image_fuzz", "copy_" + std::to_string(count), encodeRecoveryImage(*store, list));
  }
  // Another race to link (entered, nobody at the finish yet) and to score
  // a series with (at the finish).
  for (const int count : {0, 1, 2, 17, 120, 450, kMaxRecords})
    write(root / "other_event_file_fuzz", "entered_" + std::to_string(count) + ".zrk",
          encodeEventFile(*fuzz::raceOf(count, 0)));
  constexpr int kFinishedSizes[][2] = {{1, 1}, {17, 9}, {120, 120}, {450, 300}, {kMaxRecords, kMaxRecords}};
  for (const auto& [count, placed] : kFinishedSizes)
    write(root / "other_event_file_fuzz", "finished_" + std::to_string(count) + ".zrk",
          encodeEventFile(*fuzz::raceOf(count, placed)));
  writeTemplates(root / "merge_template_fuzz");

  for (const int count : {0, 1, 12, 300, kTimeListCapacity})
    write(root / "time_list_fuzz", "list_" + std::to_string(count) + ".lst", encodeTimeList(times(count)));

  write(root / "age_classes_fuzz", "startup.cls", asVector(encodeAgeClasses(startupAgeClasses())));
  write(root / "age_classes_fuzz", "custom.cls", asVector(encodeAgeClasses(customClasses())));

  for (const int commands : {0, 5, kPrinterCommands})
    write(root / "printer_profile_fuzz", "profile_" + std::to_string(commands) + ".ini",
          asVector(encodePrinterProfile(fuzz::printerProfileOf(commands))));

  Settings plain;
  write(root / "settings_file_fuzz", "default.ini", settingsWithYear(plain));
  Settings full;
  setText(full.lastFileName, "VOLKSL26");
  setText(full.lastSaveDirectory, "C:\\RENNEN\\2026\\");
  setText(full.backupDirectory, "A:\\");
  full.autoSave = true;
  full.stopwatchMode = 3;
  full.birthYearDefault = 1985;
  full.sexDefault = 'W';
  full.dataScheme = 4;
  full.menuScheme = 5;
  for (std::size_t i = 0; i < full.clubKeys.size(); ++i) setText(full.clubKeys[i], kClubs[i % std::size(kClubs)]);
  write(root / "settings_file_fuzz", "full.ini", settingsWithYear(full));

  // What terminals send: keys, Alt forms, mouse reports in both encodings.
  constexpr std::string_view kTerminalInput[] = {
      "abc\r",           "\x1b[A\x1b[B\x1b[C\x1b[D", "\x1bOP\x1b[15~\x1b[24~", "\x1b[1;5H\x1b[6;5~",
      "\x1b" "a\x1bx",   "\x1b[<0;10;5M\x1b[<0;10;5m", "\x1b[M !!\x1b[M#!!",     "\xc3\xa4\xc3\xbc\xc3\x9f",
      "\x1b[Z\x1b[2~\x1b[3~", "\x1b\x1b"};
  int n = 0;
  for (const std::string_view input : kTerminalInput)
    write(root / "key_decoder_fuzz", "input_" + std::to_string(++n),
          std::vector<std::uint8_t>(input.begin(), input.end()));
}

}  // namespace
}  // namespace zrk

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-DIR\n", argv[0]);
    return 2;
  }
  zrk::writeAll(argv[1]);
  return 0;
}
