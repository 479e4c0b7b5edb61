/*
 * Works out one simulated race by arithmetic alone, so every run of the test meets the same
 * people. archiveRunner turns an index into a person; the event file builders write such people
 * into an EventStore and encode it, and expectedEntries puts them into the store to compare with.
 * Start numbers and archive indices are tied by fixed offsets, so typedEntries, onlineEntriesFile,
 * expectedEntries and archiveIndexOf must change together. teamOf and secondRaceRunners both
 * follow from crossingOrder, which rests on constants only.
 */
#include "e2e/whole_race_fixture.h"

#include <algorithm>
#include <array>
#include <set>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/merge_template.h"
#include "core/printer_profile.h"
#include "support/file_text.h"

namespace zrk::test::whole_race {
namespace {

// archiveRunner takes the surname from i / 30 and the first name from i % 30, so the 900 pairs are
// all different. A surname listed twice would make two runners answer to the same look-up.
constexpr std::array<const char*, 30> kSurnames = {
    "Müller", "Schmidt", "Schneider", "Fischer", "Weber",  "Meyer",   "Wagner", "Becker",  "Schulz",  "Hoffmann",
    "Schäfer", "Koch",   "Bauer",     "Richter", "Klein",  "Wolf",    "Schröder", "Neumann", "Schwarz", "Zimmermann",
    "Braun",  "Krüger",  "Hofmann",   "Hartmann", "Lange", "Schmitt", "Werner", "Schmitz", "Krause",  "Meier"};

struct First {
  const char* name;
  char sex;
};
// No two share their first two letters: those two find a runner in the archive.
constexpr std::array<First, 30> kFirstNames = {{
    {"Andreas", 'M'}, {"Agnes", 'W'},   {"Bernd", 'M'},  {"Birgit", 'W'}, {"Christian", 'M'}, {"Claudia", 'W'},
    {"Dieter", 'M'},  {"Doris", 'W'},   {"Erich", 'M'},  {"Eva", 'W'},    {"Frank", 'M'},     {"Gisela", 'W'},
    {"Georg", 'M'},   {"Hannah", 'W'},  {"Helmut", 'M'}, {"Ilse", 'W'},   {"Ingo", 'M'},      {"Julia", 'W'},
    {"Jürgen", 'M'},  {"Katrin", 'W'},  {"Klaus", 'M'},  {"Lena", 'W'},   {"Lukas", 'M'},     {"Monika", 'W'},
    {"Markus", 'M'},  {"Nina", 'W'},    {"Norbert", 'M'}, {"Petra", 'W'}, {"Oliver", 'M'},    {"Renate", 'W'},
}};

constexpr std::array<const char*, 12> kClubs = {
    "SC Hinterzarten", "TV Titisee",     "LG Hochschwarzwald", "SV Todtnau",   "Skiclub Feldberg", "TuS Lenzkirch",
    "SZ Breitnau",     "WSV Schönwald",  "SC Bräunlingen",     "LSG Dreisam",  "TSV Fürth",        ""};

constexpr std::array<const char*, 6> kTowns = {"79856 Hinterzarten", "79822 Neustadt", "79868 Feldberg",
                                               "79853 Lenzkirch",    "79874 Breitnau",         "79117 Freiburg"};

// Converts to code page 437 for the record and sets personal data only. Number, team, criterion,
// class, time and place are left to the caller.
void fill(ParticipantRecord& r, const Runner& runner) {
  setText(r.NAME, cp437::fromUtf8(runner.name));
  setText(r.VORNAME, cp437::fromUtf8(runner.first));
  setText(r.STRASSE, cp437::fromUtf8(runner.street));
  setText(r.ORT, cp437::fromUtf8(runner.town));
  setText(r.LAND, cp437::fromUtf8(runner.land));
  setText(r.VEREIN, cp437::fromUtf8(runner.club));
  setText(r.GESCHLECHT, std::string(1, runner.sex));
  r.JG = static_cast<std::int16_t>(runner.year);
}

// Call it once the records are in: current becomes 1 if there are any, and 0 for an empty store.
void header(EventStore& store, std::string_view title, std::string_view year, std::string_view code) {
  setText(store.header.TITEL, cp437::fromUtf8(title));
  setText(store.header.JAHR, year);
  setText(store.header.LAUFBEZ, code);
  store.current = store.count > 0 ? 1 : 0;
}

std::string twoDigits(int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); }

// The archive index of the runner with this start number, or -1.
int archiveIndexOf(int startNumber) {
  // Number 1 is index 0 and 847 is index 846. The new runners hold 848 to 850 without an index, so
  // the online entries are shifted by three more: 851 is index 847, 900 is index 896.
  if (startNumber >= 1 && startNumber <= kTypedFromArchive) return startNumber - 1;
  if (startNumber > kTyped && startNumber <= kEntries) return startNumber - 4;
  return -1;
}

}  // namespace

Runner archiveRunner(int i) {
  const First& first = kFirstNames[static_cast<std::size_t>(i % 30)];
  Runner r;
  r.name = kSurnames[static_cast<std::size_t>(i / 30)];
  r.first = first.name;
  r.sex = first.sex;
  // Gives 1940 to 2011. For i = 31 it is (217 + 1) % 72 = 2, so Agnes Schmidt is born in 1942.
  r.year = 1940 + (i * 7 + i / 30) % 72;
  r.street = "Dorfstraße " + std::to_string(1 + i % 97);
  r.town = kTowns[static_cast<std::size_t>(i % kTowns.size())];
  r.land = i % 17 == 0 ? "CH" : "D";
  r.club = kClubs[static_cast<std::size_t>(i % kClubs.size())];
  return r;
}

std::vector<TypedEntry> typedEntries() {
  std::vector<TypedEntry> entries;
  for (int i = 0; i < kTypedFromArchive; ++i) {
    TypedEntry e;
    e.startNumber = i + 1;
    e.runner = archiveRunner(i);
    // One surname typed in capitals: the archive compares A-Z without case,
    // and the record keeps what was typed.
    if (i == 31) e.runner.name = "SCHMIDT";
    e.name = e.runner.name;
    // Two letters, not two bytes: the ü of Jürgen takes two bytes in UTF-8, which its high bit
    // shows, so three are kept. Two would cut the ü in half.
    e.firstPrefix = e.runner.first.substr(0, e.runner.first[1] & 0x80 ? 3 : 2);
    e.team = teamOf(e.startNumber);
    entries.push_back(e);
  }
  // firstPrefix stays empty, which makes entryKeys type every field. The number comes from the
  // size, so these must follow the 847 others to get 848, 849 and 850.
  const auto add = [&](Runner r, int team, const char* criterion) {
    TypedEntry e;
    e.startNumber = static_cast<int>(entries.size()) + 1;
    e.runner = std::move(r);
    e.name = e.runner.name;
    e.team = team;
    e.criterion = criterion;
    entries.push_back(e);
  };
  add({"Özdemir", "Ali", 'M', 1985, "Hauptstraße 1", "79117 Freiburg", "D", kClubOnF1}, 0, "GAST");
  add({"Weiß", "Sophie", 'W', 1992, "Am Bühl 3", "79856 Hinterzarten", "D", kClubOnF1}, 0, "GAST");
  add({"Brückner", "Max", 'M', 1978, "Seeweg 12", "79822 Neustadt", "D", kClubOnF1}, 0, "");
  return entries;
}

std::vector<int> crossingOrder() {
  std::vector<int> order;
  std::set<int> seen;
  // Spread over the whole field, typed and online entries alike.
  for (int k = 0; static_cast<int>(order.size()) < kFinishers; ++k) {
    // 367 and 900 share no factor, so numbers repeat only after 900 steps: 1, 368, 735, 202, 569
    // and so on. With other figures the set drops repeats, but the loop still needs kFinishers
    // different numbers to end.
    const int number = 1 + (k * 367) % kEntries;
    if (seen.insert(number).second) order.push_back(number);
  }
  return order;
}

// The table is built on the first call and kept. Its lambda must not lead back into teamOf, so it
// cannot use typedEntries, which calls teamOf.
int teamOf(int startNumber) {
  // Built from the crossing order and the sexes, so each team is what its
  // name says whatever the order.
  static const std::vector<std::pair<int, int>> teams = [] {
    std::vector<std::pair<int, int>> t;
    const std::vector<int> order = crossingOrder();
    const auto sexOf = [](int number) { return archiveRunner(archiveIndexOf(number)).sex; };
    // Has to be asked before sexOf: a new runner has index -1, which archiveRunner cannot take.
    const auto known = [](int number) { return archiveIndexOf(number) >= 0; };
    const auto taken = [&](int number) {
      return std::any_of(t.begin(), t.end(), [&](const auto& p) { return p.first == number; });
    };
    // Walks the finishers from position from and takes the next free one whose sex stands at the
    // front of sexes, so the list also fixes the order within the team. The men's team becomes 1,
    // 735 and 569, as 368 and 202 between them are women.
    const auto pick = [&](int team, std::size_t from, std::vector<char> sexes) {
      for (std::size_t k = from; k < order.size() && !sexes.empty(); ++k)
        if (known(order[k]) && !taken(order[k]) && sexOf(order[k]) == sexes.front()) {
          t.emplace_back(order[k], team);
          sexes.erase(sexes.begin());
        }
    };
    pick(kMenTeam, 0, {'M', 'M', 'M'});
    pick(kWomenTeam, kAutoPlaced, {'W', 'W', 'W'});
    pick(kMixedTeam, 30, {'M', 'W', 'M'});
    pick(kShortTeam, 45, {'M', 'M'});
    // The third member of the short team does not finish.
    for (int number = kEntries; number > 0; --number)
      if (known(number) && std::find(order.begin(), order.end(), number) == order.end() && sexOf(number) == 'M') {
        // The search runs down from the highest number and finds 900, an online entry, so this
        // team number arrives with the online file.
        t.emplace_back(number, kShortTeam);
        break;
      }
    return t;
  }();
  for (const auto& [number, team] : teams)
    if (number == startNumber) return team;
  return 0;
}

std::unique_ptr<EventStore> expectedEntries(int year, const Settings& settings) {
  auto store = std::make_unique<EventStore>();
  const AgeClassTable classes = startupAgeClasses();
  const auto append = [&](int startNumber, const Runner& runner, int team, std::string_view criterion) {
    ParticipantRecord& r = store->record(++store->count);
    r.STNR = static_cast<std::int16_t>(startNumber);
    fill(r, runner);
    r.MA = static_cast<std::int16_t>(team);
    setText(r.KRIT, cp437::fromUtf8(criterion));
    DeriveAgeClass(r, year, classes, settings);
  };
  for (const TypedEntry& e : typedEntries()) append(e.startNumber, e.runner, e.team, e.criterion);
  // Linked entries stand behind the typed ones. The first is expected under 851, not
  // kDoubledNumber, as the organiser has corrected it by then.
  for (int i = kTypedFromArchive; i < kTypedFromArchive + kLinked; ++i)
    append(i + 4, archiveRunner(i), teamOf(i + 4), "");
  return store;
}

Settings startSettings() {
  Settings settings;
  settings.beepOn = false;
  return settings;
}

Settings raceSettings() {
  Settings settings = startSettings();
  settings.stopwatchMode = 3;
  settings.tenYearBands = true;
  // Index 0 is F1, where makeSettings types the same constant.
  setText(settings.clubKeys[0], cp437::fromUtf8(kClubOnF1));
  return settings;
}

std::string archiveFile() {
  auto store = std::make_unique<EventStore>();
  for (int i = 0; i < kArchiveRunners; ++i) {
    ParticipantRecord& r = store->record(++store->count);
    fill(r, archiveRunner(i));
    // What an earlier race left: its number, place, time and class, none of
    // which an entry takes over.
    r.STNR = static_cast<std::int16_t>(2000 + i);
    // Runner 7 gets place 2, time 0:47:07 and number 2007. The old numbers lie above all 900
    // entries, so one taken over would show.
    r.PLATZ = static_cast<std::int16_t>(i % 5 == 0 ? 0 : 1 + i / 5);
    setText(r.ZEIT, "0:4" + std::to_string(i % 10) + ":" + twoDigits(i % 60));
    setText(r.KLASSE, "M 99");
    r.KL_IDX = 7;
    r.MA = 42;
    setText(r.KRIT, "ALT");
  }
  header(*store, "Archiv Hochschwarzwald 1995-2025", "25", "ARCHIV");
  return bytesOf(encodeEventFile(*store));
}

std::string onlineEntriesFile() {
  auto store = std::make_unique<EventStore>();
  for (int i = kTypedFromArchive; i < kTypedFromArchive + kLinked; ++i) {
    ParticipantRecord& r = store->record(++store->count);
    fill(r, archiveRunner(i));
    // Only the stored number is doubled: the first record carries 17, while its team is still
    // looked up under 851.
    r.STNR = static_cast<std::int16_t>(i == kTypedFromArchive ? kDoubledNumber : i + 4);
    r.MA = static_cast<std::int16_t>(teamOf(i + 4));
    // The online form's own class: the program derives it again.
    setText(r.KLASSE, "?");
  }
  header(*store, "Online-Meldungen", "26", "MELD");
  return bytesOf(encodeEventFile(*store));
}

std::vector<SecondRaceRunner> secondRaceRunners() {
  std::vector<SecondRaceRunner> runners;
  const std::vector<int> order = crossingOrder();
  // Every third finisher of the first race runs the second one, in another
  // order and with other start numbers; two others did not run the first.
  for (std::size_t k = 0; k < order.size(); k += 3) {
    const int index = archiveIndexOf(order[k]);
    if (index < 0) continue;
    // Counts the runners taken so far, so numbers run from 500 without gaps. n = 1 gives minute 30
    // + 7 and second 13: 0:37:13,5.
    const int n = static_cast<int>(runners.size());
    runners.push_back({500 + n, index, "0:" + twoDigits(30 + (n * 7) % 25) + ":" + twoDigits((n * 13) % 60) + ",5"});
  }
  runners.push_back({600, 899, "0:31:00"});  // in the archive, not in the first race
  runners.push_back({601, -1, "0:29:59"});
  return runners;
}

std::string secondRaceFile(int year, const Settings& settings) {
  auto store = std::make_unique<EventStore>();
  const AgeClassTable classes = startupAgeClasses();
  std::vector<SecondRaceRunner> runners = secondRaceRunners();
  // Comparing text works because all times have the same width up to the seconds. No two are
  // equal, so the order is fixed, with 0:29:59 first.
  std::sort(runners.begin(), runners.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  for (const SecondRaceRunner& s : runners) {
    ParticipantRecord& r = store->record(++store->count);
    fill(r, s.archiveIndex >= 0 ? archiveRunner(s.archiveIndex)
                                : Runner{"Neuling", "Nico", 'M', 1990, "", "", "D", "TV Titisee"});
    r.STNR = static_cast<std::int16_t>(s.startNumber);
    DeriveAgeClass(r, year, classes, settings);
    setText(r.ZEIT, s.time);
    r.PLATZ = static_cast<std::int16_t>(store->count);
    // Needs the class index from DeriveAgeClass and the records in time order; the counter then
    // gives the place within the class.
    r.KLPLATZ = ++store->classRankCounters[static_cast<std::size_t>(r.KL_IDX)];
  }
  store->placed = store->count;
  header(*store, "Feldberglauf, zweiter Lauf", twoDigits(year % 100), "LAUF2");
  return bytesOf(encodeEventFile(*store));
}

std::string printerProfileFile() {
  PrinterProfile profile;
  setText(profile.printerName, "Nadeldrucker im Zielhaus");
  // The slot is filled with the unused mark first, so bytes behind a short command are not taken
  // for data. The list must fit into c.bytes.
  const auto set = [&](int k, std::string_view name, std::initializer_list<int> bytes) {
    PrinterCommand& c = profile.command(k);
    setText(c.name, name);
    c.bytes.fill(kUnusedCommandByte);
    std::size_t i = 0;
    for (const int b : bytes) c.bytes[i++] = static_cast<std::uint8_t>(b);
  };
  // The page length with a NUL in it, bold, condensed and reset.
  set(1, "SEITE", {27, 67, 0, 72});
  set(2, "FETT", {27, 69});
  set(3, "FETT!", {27, 70});
  set(4, "BERICHT", {15});
  set(5, "RESET", {27, 64});
  return bytesOf(encodePrinterProfile(profile));
}

std::string certificateTemplateFile() {
  MergeTemplate t;
  const char* lines[] = {"#«FETT»", "URKUNDE", "#«FETT!»", "«ANREDE» «VORNAME» «NAME», «VEREIN»",
                         "Platz «PLATZ» in «ZEIT», «KLASSE» Platz «KLPLATZ»"};
  int i = 0;
  for (const char* line : lines) setText(t.line(++i), cp437::fromUtf8(line));
  t.lineCount = static_cast<std::int16_t>(i + 1);
  t.line(i + 1).fill('\0');
  t.line(i + 1)[0] = kEndMarker;
  t.pageFeed = 1;
  t.count = 3;
  t.startPlace = 1;
  return bytesOf(encodeMergeTemplate(t));
}

}  // namespace zrk::test::whole_race
