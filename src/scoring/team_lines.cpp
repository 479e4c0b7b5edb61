/*
 * Formats the rules, heads and team lines shared by the printout and the team list file. The
 * functions return finished strings and change nothing; TeamOutput picks the line end, and
 * TeamLines looks up its members by record index, so it needs the same store the ranking was built
 * from.
 */
#include "scoring/team_lines.h"

#include <cstdarg>
#include <cstdio>

#include "base/cp437.h"
#include "core/race_time.h"

namespace zrk {
namespace {

constexpr int kRuleWidth = 75;
constexpr char kDoubleRule = '\xCD';  // "═"

// The file form stays a bare "\n" because the file writer adds the CR itself; the printer gets
// both characters here.
std::string_view lineEnd(TeamOutput output) { return output == TeamOutput::Printer ? "\n\r" : "\n"; }

// Measures first, then formats into the grown string, so no fixed buffer can cut a line. A
// negative length from vsnprintf leaves the string as it was.
__attribute__((format(printf, 2, 3))) void appendf(std::string& out, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The measuring call uses up args, so the second call needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    const std::size_t at = out.size();
    // The extra byte is for the NUL that vsnprintf writes; the last resize takes it off again.
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
    out.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
}

// A slot's text as a C string, bounded by the slot even without its NUL.
template <std::size_t N>
std::string str(const TextSlot<N>& slot) {
  return std::string(text(slot));
}

}  // namespace

std::string TeamRuleLine(TeamOutput output) {
  std::string line = " " + std::string(kRuleWidth, kDoubleRule);
  line += lineEnd(output);
  return line;
}

std::string TeamColumnHead(TeamMode mode, TeamOutput output) {
  std::string line(mode == TeamMode::Time
                       ? "  Platz  Verein                                               Gesamtzeit    "
                       : "  Platz  Verein                                               Gesamtpunkte  ");
  line += lineEnd(output);
  return line;
}

std::string TeamLines(const EventStore& store, const RankedTeam& team, TeamMode mode, TeamOutput output) {
  // The team goes by the club of its first member. The width of 56 pads a shorter name but does
  // not cut a longer one.
  const ParticipantRecord& first = store.record(team.members[0]);
  const std::string end(lineEnd(output));
  std::string out;
  if (mode == TeamMode::Time) {
    TimeText total{};
    SecondsToTimeText(team.total, total);
    appendf(out, "  %2d. %-56s %-10s%s", team.rank, str(first.VEREIN).c_str(), str(total).c_str(),
            output == TeamOutput::Printer ? " " : "");
  } else {
    appendf(out, "  %2d. %-56s %3.0f Pkt.", team.rank, str(first.VEREIN).c_str(), team.total);
  }
  out += end;
  for (std::size_t m = 0; m < team.members.size(); ++m) {
    const ParticipantRecord& r = store.record(team.members[m]);
    // Class ranks 3, 5 and 9 of members A, B and C give six blanks and "A 3; B 5; C 9", under a
    // total of " 17 Pkt.". The second line end after the last member makes the blank line.
    out += m == 0 ? "      " : " ";
    if (mode == TeamMode::Time)
      appendf(out, "%s %s", str(r.NAME).c_str(), str(r.ZEIT).c_str());
    else
      appendf(out, "%s %d", str(r.NAME).c_str(), r.KLPLATZ);
    out += m + 1 < team.members.size() ? ";" : end + end;
  }
  return out;
}

std::string NoTeamLine(TeamSex sex, TeamOutput output) {
  std::string line(sex == TeamSex::Men ? "  Es konnte keine Herren-Mannschaft zugeordnet werden!"
                                       : "  Es konnte keine Damen-Mannschaft zugeordnet werden!");
  line += lineEnd(output);
  return line;
}

}  // namespace zrk
