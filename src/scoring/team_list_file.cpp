/*
 * Builds the team list in memory as bytes and hands it to the program-file writer in one call.
 * TeamListFileBytes goes through kTables, joins a head and a body for each entry and turns the
 * text into disk form as it appends. WriteTeamListFile wraps this with the messages, while the
 * byte builder itself shows none.
 */
#include "scoring/team_list_file.h"

#include <string>

#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "platform/dos_path.h"
#include "scoring/team_lines.h"
#include "scoring/team_table.h"

namespace zrk {
namespace {

constexpr int kClosingRuleWidth = 75;
constexpr char kTripleRule = '\xF0';  // "≡"

struct TableKind {
  TeamMode mode;
  TeamSex sex;
  std::string_view title;
};

// The order here is the order in the file, and the head of the first entry is the part reported
// through headLength.
constexpr TableKind kTables[] = {
    {TeamMode::Time, TeamSex::Men, "  Mannschaftenwertung Herren (Zeit):\n\n"},
    {TeamMode::Time, TeamSex::Women, "  Mannschaftenwertung Damen (Zeit):\n\n"},
    {TeamMode::Points, TeamSex::Men, "  Mannschaftenwertung Herren (Punkte):\n\n"},
    {TeamMode::Points, TeamSex::Women, "  Mannschaftenwertung Damen (Punkte):\n\n"},
};

std::string tableHead(const EventStore& store, const TableKind& kind) {
  std::string out = "   " + std::string(text(store.header.TITEL)) + "\n\n";
  out += TeamRuleLine(TeamOutput::File);
  out += TeamColumnHead(kind.mode, TeamOutput::File);
  out += TeamRuleLine(TeamOutput::File);
  out += "\n";
  out += kind.title;
  return out;
}

std::string tableBody(const EventStore& store, const TableKind& kind, const SecondsTable& seconds) {
  const TeamRanking ranking = RankTeams(store, BuildTeamTable(store, kind.mode, seconds), kind.sex);
  std::string out;
  for (const RankedTeam& team : ranking.listed()) out += TeamLines(store, team, kind.mode, TeamOutput::File);
  // The extra line end matches the blank line that TeamLines leaves after a team, so the closing
  // rule stands equally far off in both cases.
  if (ranking.count == 0) out += NoTeamLine(kind.sex, TeamOutput::File) + "\n";
  out += " " + std::string(kClosingRuleWidth, kTripleRule) + "\n\n\n";
  return out;
}

// Text mode: every "\n" goes to disk as CR LF.
void appendAsText(std::vector<std::uint8_t>& out, std::string_view text) {
  for (const char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(static_cast<std::uint8_t>(c));
  }
}

}  // namespace

std::vector<std::uint8_t> TeamListFileBytes(const EventStore& store, std::size_t* headLength) {
  SecondsTable seconds{};
  // The count of times over the limit is dropped here; WriteTeamListFile gets it from a call of
  // its own in order to show the messages.
  ComputeAllSeconds(store, seconds);
  std::vector<std::uint8_t> bytes;
  for (const TableKind& kind : kTables) {
    appendAsText(bytes, tableHead(store, kind));
    // Comparing addresses works because kind is a reference into kTables; a copy would never
    // match. The length is taken after the CRs went in, so it counts bytes on disk.
    if (headLength && &kind == &kTables[0]) *headLength = bytes.size();
    appendAsText(bytes, tableBody(store, kind, seconds));
  }
  return bytes;
}

std::uint32_t TeamListSpaceNeeded(const EventStore& store) {
  // A negative count is taken as 0, which keeps the unsigned conversion from giving a huge size.
  // With 10 placed the division gives 3, so 3 × 320 + 1600 = 2560 bytes.
  const int placed = store.placed < 0 ? 0 : store.placed;
  return static_cast<std::uint32_t>(placed / 3) * 320u + 1600u;
}

bool WriteTeamListFile(Program& program, const EventStore& store, std::string_view directory,
                       std::string_view fileName) {
  const MessageContext context = program.messages();
  if (!HasPlacedTeamMembers(store)) {
    MessageBox(context, msg::NoTeams);
    return false;
  }
  // Each time over the limit counts as 61 s in the tables, and says so once.
  SecondsTable seconds{};
  // This table serves for its count alone, as TeamListFileBytes computes the seconds again.
  for (int over = ComputeAllSeconds(store, seconds); over > 0; --over) MessageBox(context, msg::TimeLimit);
  std::size_t headLength = 0;
  const std::vector<std::uint8_t> bytes = TeamListFileBytes(store, &headLength);
  const std::string path = platform::WithSeparator(directory) + std::string(fileName);
  const FileWritten written = WriteProgramFile(context, program.host,
                                               {.dosPath = path,
                                                .bytes = bytes,
                                                .headLength = headLength,
                                                .busyText = "Speichere Mannschaften!"_cp,
                                                .failMessage = msg::WriteError,
                                                .quietWhenNotCreated = true});
  // False covers both a refusal for lack of teams and every writer result other than Saved.
  return written == FileWritten::Saved;
}

}  // namespace zrk
