#pragma once
// What the whole-race scenario checks the program against, worked out from
// the saved files and the rules of a race: records compared field by field,
// a field ranked by its times, the times sheet, the series' surname rule,
// and a print as the program makes it on the in-memory printer.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/event_store.h"
#include "core/time_list.h"

namespace zrk::test::whole_race {

using Job = std::vector<std::uint8_t>;
using Files = std::vector<std::pair<std::string, std::string>>;

std::unique_ptr<EventStore> decoded(const std::string& bytes);

// The fields in which two records differ, for a failure message.
std::string differences(const ParticipantRecord& a, const ParticipantRecord& b);

double seconds(const ParticipantRecord& r);
const ParticipantRecord* withNumber(const EventStore& store, int startNumber);

// A placed field: places 1 .. placed without a gap, each once; times never
// falling with the place, and after a placing by times equal times the
// latest record first; the class ranks counted by place within each class,
// the counters at the class sizes.
enum class Placed { AtTheLine, ByTimes };
void expectRanked(const EventStore& store, Placed how, std::string_view when);

// The sheet of the times list, three entries a line, with room to write the
// start numbers by hand; the title in bold (ESC E, ESC F) above it.
std::string timeSheet(const TimeList& list, std::string_view title);

// The same print on the in-memory printer, started on `files` with `event`
// on the command line and `keys`: its jobs. ENTER answers the prompt and
// every question after it; those left over go to the main screen, which
// takes no ENTER. A print whose keys end in ESC (the certificates from
// their editor) gets none.
std::vector<Job> printedInMemory(const Files& files, const std::string& event, const std::vector<int>& keys);

// The series of `race` with `second`, as saved: the header renamed; every
// runner of the first race who was placed in both (same surname by A-Z
// without case, first letter of the first name and class) with the second
// race's number, the two times summed and the team kept only where both
// races had it; everybody else without number, time, team and place; the
// field placed again by the summed times.
void expectSeries(const EventStore& series, const EventStore& race, const EventStore& second, int year);

// What the printed pages of the race hold, beside being the pages of the
// in-memory printer, by the name of their print: the club on F1; every
// paged list's pages begun with the page command and ended with a form
// feed; every finisher once on the result list with place and time, every
// entrant on the start-number list; the report in condensed print, reset
// at its end; the index card; the certificates of places 1-3; the teams.
void expectPagesHold(std::map<std::string, std::vector<Job>>& printed, const EventStore& race);

// The exports of the race in `dir`, read by the programs they are for:
// dbfread and dbview the dBase table, python's csv the semicolon file; the
// result list file and the team file by their lines.
void expectExportsRead(const std::filesystem::path& dir, const std::string& datei, const EventStore& race);

}  // namespace zrk::test::whole_race
