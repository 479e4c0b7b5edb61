#pragma once
// The race the whole-race scenario runs, as the files an organiser brings to
// the results office and as the facts the test checks against: an archive of
// 900 runners of earlier years; 847 of them typed at the desk with the
// archive look-up and 3 the archive does not know; the late entries of 50
// more sent in online (an event file built from the archive); the order in
// which 80 of them cross the line, the teams among them, and a second race
// of the series, already placed.

#include <memory>
#include <string>
#include <vector>

#include "core/age_classes.h"
#include "core/event_store.h"
#include "core/settings.h"

namespace zrk::test::whole_race {

inline constexpr int kArchiveRunners = 900;
// Typed at the desk: archive runners 0 .. kTypedFromArchive - 1 with start
// numbers 1 .. 847, found in the archive by surname and the first two letters
// of the first name; then kNewRunners runners the archive does not know.
inline constexpr int kTypedFromArchive = 847;
inline constexpr int kNewRunners = 3;
inline constexpr int kTyped = kTypedFromArchive + kNewRunners;
// The online entries: archive runners kTypedFromArchive .. + kLinked - 1,
// start number = archive index + 4 (851 .. 900).
inline constexpr int kLinked = 50;
// The first online entry came in with a number already given at the desk;
// the organiser gives it its own (851) after the link.
inline constexpr int kDoubledNumber = 17;
inline constexpr int kEntries = kTyped + kLinked;

// The finish: the first kAutoPlaced placed as they cross, the rest through
// the times list, with a separator after kBeforeSeparator captured times.
inline constexpr int kFinishers = 80;
inline constexpr int kAutoPlaced = 16;
inline constexpr int kBeforeSeparator = 40;

// The club the organiser puts on F1 in the settings and gives the new
// runners with that key.
inline constexpr const char* kClubOnF1 = "LG Feldberg";

// Teams: three men who finish early, three women, a man, a woman and a man
// (listed nowhere), and two finishers only (not complete).
inline constexpr int kMenTeam = 11;
inline constexpr int kWomenTeam = 12;
inline constexpr int kMixedTeam = 13;
inline constexpr int kShortTeam = 14;

struct Runner {
  std::string name, first;  // UTF-8
  char sex;                 // 'M' or 'W'
  int year;
  std::string street, town, land, club;  // UTF-8
};

// Archive runner i, 0 .. 899.
Runner archiveRunner(int i);

// One entry as the organiser types it at the desk.
struct TypedEntry {
  int startNumber;
  std::string name;          // as typed (UTF-8)
  std::string firstPrefix;   // typed before the archive look-up; empty: a new runner
  Runner runner;             // what the record then holds (name as typed)
  int team = 0;
  std::string criterion;     // UTF-8
};
std::vector<TypedEntry> typedEntries();

// The start numbers in the order they cross the line.
std::vector<int> crossingOrder();

// The team number of the runner with this start number (0: none).
int teamOf(int startNumber);

// The store an organiser expects after typing and linking, without places:
// every record as typed or linked, its class derived for `year` with the
// settings the scenario chooses.
std::unique_ptr<EventStore> expectedEntries(int year, const Settings& settings);

// The settings the organiser starts from (the defaults without the beep),
// and what the settings dialog makes of them.
Settings startSettings();
Settings raceSettings();

// The files, ready to place in the working directory.
std::string archiveFile();
std::string onlineEntriesFile();          // 26MELD.ZRK
std::string secondRaceFile(int year, const Settings& settings);  // 26LAUF2.ZRK
std::string printerProfileFile();
std::string certificateTemplateFile();    // F1.SDS: three certificates per run

// The runners of the second race (start number, archive index or -1, time)
// who match runners of the first.
struct SecondRaceRunner {
  int startNumber;
  int archiveIndex;  // -1: a runner who did not run the first race
  std::string time;
};
std::vector<SecondRaceRunner> secondRaceRunners();

}  // namespace zrk::test::whole_race
