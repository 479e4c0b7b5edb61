// Writes the seed corpora of the fuzz targets: valid files of several sizes,
// made by the program's own encoders, up to a full event of 900 records and a
// full times list. Run as `zrk_fuzz_corpus DIR`; it fills DIR/<target>/.
// The files are committed; run this again only when a layout changes.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/age_classes.h"
#include "core/event_file.h"
#include "core/printer_profile.h"
#include "core/recovery_image.h"
#include "core/settings_file.h"
#include "core/time_list.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNames[] = {"Mueller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner",
                                       "Becker",  "Schulz",  "Hoffmann",  "Koch",    "Bauer", "Richter", "Klein"};
constexpr std::string_view kFirstNames[] = {"Anna", "Bernd", "Carla", "Dieter", "Eva", "Franz", "Gisela", "Hans"};
constexpr std::string_view kClubs[] = {"SC Oberhof", "TSV Hinterzarten", "", "LG Feldberg", "SV Titisee-Neustadt"};
constexpr int kRaceYear = 2026;

void write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <std::size_t N>
std::vector<std::uint8_t> asVector(const std::array<std::uint8_t, N>& image) {
  return {image.begin(), image.end()};
}

std::string finishTime(int k) {
  const int tenths = 21000 + k * 37;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d:%02d.%d", tenths / 36000, tenths / 600 % 60, tenths / 10 % 60,
                tenths % 10);
  return text;
}

// An event of `count` runners, the first `placed` of them at the finish.
std::unique_ptr<EventStore> event(int count, int placed) {
  auto store = std::make_unique<EventStore>();
  setText(store->header.TITEL, "Volkslauf am Zielbogen");
  setText(store->header.JAHR, "26");
  setText(store->header.LAUFBEZ, "VL10KM");
  setText(store->header.AKVORSATZ, "VL");
  const AgeClassTable classes = startupAgeClasses();
  const Settings settings;
  for (int k = 1; k <= count; ++k) {
    ParticipantRecord& r = store->record(k);
    r.STNR = static_cast<std::int16_t>(k * 3 % 29999 + 1);
    setText(r.NAME, kNames[k % std::size(kNames)]);
    setText(r.VORNAME, kFirstNames[k % std::size(kFirstNames)]);
    setText(r.STRASSE, "Hauptstr. " + std::to_string(k));
    setText(r.ORT, "Feldberg");
    setText(r.LAND, "D");
    r.JG = static_cast<std::int16_t>(1940 + k % 75);
    setText(r.GESCHLECHT, k % 3 == 0 ? "W" : "M");
    setText(r.VEREIN, kClubs[k % std::size(kClubs)]);
    r.MA = static_cast<std::int16_t>(k % 7 == 0 ? k % 100 : 0);
    setText(r.KRIT, k % 5 == 0 ? "L" : "");
    DeriveAgeClass(r, kRaceYear, classes, settings);
    if (k <= placed) {
      r.PLATZ = static_cast<std::int16_t>(k);
      setText(r.ZEIT, finishTime(k));
      r.KLPLATZ = ++store->classRankCounters[static_cast<std::size_t>(r.KL_IDX)];
    }
  }
  store->count = static_cast<std::int16_t>(count);
  store->placed = static_cast<std::int16_t>(placed);
  store->current = static_cast<std::int16_t>(count > 0 ? 1 : 0);
  return store;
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

PrinterProfile profile(int commands) {
  PrinterProfile p;
  setNoPrinterProfile(p);
  setText(p.printerName, "Nadeldrucker 24 Nadeln");
  constexpr std::string_view kCommandNames[] = {kBoldOnCommand, kBoldOffCommand, kPageCommand, kReportCommand,
                                                kResetCommand};
  for (int k = 1; k <= commands; ++k) {
    PrinterCommand& c = p.command(k);
    setText(c.name, k <= 5 ? std::string(kCommandNames[k - 1]) : "CMD" + std::to_string(k));
    c.bytes.fill(kUnusedCommandByte);
    c.bytes[0] = 27;
    c.bytes[1] = static_cast<std::uint8_t>('@' + k % 30);
  }
  return p;
}

std::vector<std::uint8_t> settingsWithYear(const Settings& settings) {
  // The target takes the clock's year from the last two bytes.
  std::vector<std::uint8_t> bytes = asVector(encodeSettings(settings));
  bytes.push_back(0x07);
  bytes.push_back(0xEA);
  return bytes;
}

void writeAll(const fs::path& root) {
  constexpr int kEventSizes[][2] = {{0, 0}, {1, 0}, {2, 1}, {17, 9}, {120, 80}, {450, 450}, {kMaxRecords, 600}};
  for (const auto& [count, placed] : kEventSizes) {
    const auto store = event(count, placed);
    const std::string name = "event_" + std::to_string(count) + ".zrk";
    write(root / "event_file_fuzz", name, encodeEventFile(*store));
    write(root / "archive_lookup_fuzz", name, encodeEventFile(*store));
    const TimeList list = times(count / 2);
    write(root / "recovery_image_fuzz", "copy_" + std::to_string(count), encodeRecoveryImage(*store, list));
  }
  for (const int count : {0, 1, 12, 300, kTimeListCapacity})
    write(root / "time_list_fuzz", "list_" + std::to_string(count) + ".lst", encodeTimeList(times(count)));

  write(root / "age_classes_fuzz", "startup.cls", asVector(encodeAgeClasses(startupAgeClasses())));
  write(root / "age_classes_fuzz", "custom.cls", asVector(encodeAgeClasses(customClasses())));

  for (const int commands : {0, 5, kPrinterCommands})
    write(root / "printer_profile_fuzz", "profile_" + std::to_string(commands) + ".ini",
          asVector(encodePrinterProfile(profile(commands))));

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
