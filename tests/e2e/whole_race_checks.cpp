/*
 * Checks what the program made of a whole race: the ranking kept in the event file, the printed
 * pages, the exported files and the series of two races. The expected values are worked out again
 * from the participant records of an EventStore, mostly as lines of text that must turn up in the
 * output. Event file bytes go through decoded first, and the ranking check serves the series as
 * well as a single race. An ASSERT that fails leaves only the function it stands in, so the
 * calling test goes on unless it looks for the failure itself.
 */
#include "e2e/whole_race_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "base/cp437.h"
#include "core/event_file.h"
#include "core/race_time.h"
#include "e2e/whole_race_fixture.h"
#include "export/reader_fixture.h"
#include "support/file_text.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk::test::whole_race {

// A failed read is noted as a test failure but does not stop the test: the store comes back either
// way, so the pointer is never null.
std::unique_ptr<EventStore> decoded(const std::string& bytes) {
  auto store = std::make_unique<EventStore>();
  const auto read =
      decodeEventFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), *store);
  EXPECT_EQ(read, EventFileRead::Ok);
  return store;
}

// Lists the fields in which two records differ, for the message of a failed comparison. The result
// is empty when every field compared here is equal.
std::string differences(const ParticipantRecord& a, const ParticipantRecord& b) {
  std::string out;
  const auto field = [&](const char* name, auto x, auto y) {
    if (x != y) out += std::string(name) + " ";
  };
  // Compares in two steps, first the text and then the whole field. Two fields that both read
  // "Ulm" but hold different leftover bytes are reported as "(behind the NUL)", where printing
  // both texts would show no difference.
  const auto txt = [&](const char* name, const auto& x, const auto& y) {
    if (text(x) != text(y))
      out += std::string(name) + " \"" + cp437::toUtf8(text(x)) + "\"/\"" + cp437::toUtf8(text(y)) + "\" ";
    else if (x != y)
      out += std::string(name) + " (behind the NUL) ";
  };
  field("STNR", a.STNR, b.STNR);
  txt("NAME", a.NAME, b.NAME);
  txt("VORNAME", a.VORNAME, b.VORNAME);
  txt("STRASSE", a.STRASSE, b.STRASSE);
  txt("ORT", a.ORT, b.ORT);
  txt("LAND", a.LAND, b.LAND);
  field("JG", a.JG, b.JG);
  txt("GESCHLECHT", a.GESCHLECHT, b.GESCHLECHT);
  txt("KLASSE", a.KLASSE, b.KLASSE);
  field("KLPLATZ", a.KLPLATZ, b.KLPLATZ);
  txt("VEREIN", a.VEREIN, b.VEREIN);
  field("MA", a.MA, b.MA);
  txt("KRIT", a.KRIT, b.KRIT);
  txt("ZEIT", a.ZEIT, b.ZEIT);
  field("PLATZ", a.PLATZ, b.PLATZ);
  field("KL_IDX", a.KL_IDX, b.KL_IDX);
  return out;
}

double seconds(const ParticipantRecord& r) { return TimeToSeconds(text(r.ZEIT)).value; }

// Records count from 1. The first one with the number wins, and nullptr means there is none; the
// pointer leads to the store's own record, so the store must outlive it.
const ParticipantRecord* withNumber(const EventStore& store, int startNumber) {
  for (int k = 1; k <= store.count; ++k)
    if (store.record(k).STNR == startNumber) return &store.record(k);
  return nullptr;
}

// Works in two passes: the first notes which record holds each place, the second walks the places
// upwards and compares neighbours. The class ranks are checked last, from the order the second
// pass found.
void expectRanked(const EventStore& store, Placed how, std::string_view when) {
  SCOPED_TRACE(std::string(when));
  // Indexed by place, with slot 0 unused. As records count from 1, a 0 in a slot means that nobody
  // has that place yet.
  std::vector<int> byPlace(static_cast<std::size_t>(store.placed) + 1, 0);
  std::map<int, std::vector<int>> classes;  // records of each class, by place
  for (int k = 1; k <= store.count; ++k) {
    const ParticipantRecord& r = store.record(k);
    // Place 0 marks a record without a place; it must not have a place in its class either.
    if (r.PLATZ == 0) {
      EXPECT_EQ(r.KLPLATZ, 0) << "record " << k;
      continue;
    }
    // Must be an ASSERT: the place is the index into byPlace in the next lines, and one out of
    // range would reach outside the vector.
    ASSERT_TRUE(r.PLATZ >= 1 && r.PLATZ <= store.placed) << "record " << k << " place " << r.PLATZ;
    EXPECT_EQ(byPlace[static_cast<std::size_t>(r.PLATZ)], 0) << "place " << r.PLATZ << " twice";
    byPlace[static_cast<std::size_t>(r.PLATZ)] = k;
  }
  for (int p = 1; p <= store.placed; ++p) {
    const int k = byPlace[static_cast<std::size_t>(p)];
    ASSERT_NE(k, 0) << "no record on place " << p;
    // The places are walked upwards, so each class collects its records in the order of their
    // places, and a record's position in the list plus one is the class place it must have.
    classes[store.record(k).KL_IDX].push_back(k);
    if (p == 1) continue;
    const int before = byPlace[static_cast<std::size_t>(p - 1)];
    const double a = seconds(store.record(before)), b = seconds(store.record(k));
    EXPECT_LE(a, b) << "places " << p - 1 << " and " << p;
    // With equal times the higher record number stands first: if records 9 and 4 share a time on
    // places 1 and 2, record 9 must hold place 1.
    if (a == b && how == Placed::ByTimes) {
      EXPECT_GT(before, k) << "equal times on places " << p - 1 << " and " << p;
    }
  }
  // A class without placed records gets an empty list from the map, so its counter must be 0.
  for (int c = 0; c < static_cast<int>(store.classRankCounters.size()); ++c) {
    const auto& members = classes[c];
    EXPECT_EQ(store.classRankCounters[static_cast<std::size_t>(c)], static_cast<int>(members.size())) << "class " << c;
    for (std::size_t i = 0; i < members.size(); ++i)
      EXPECT_EQ(store.record(members[i]).KLPLATZ, static_cast<int>(i) + 1) << "record " << members[i];
  }
}

std::string timeSheet(const TimeList& list, std::string_view title) {
  // The literals are split after \x1b because E and F are hex digits too and would otherwise be
  // read as part of the escape.
  std::string out = "\x1b" "E   " + std::string(title) + "\n\r\x1b" "F\n\r";
  for (int k = 1; k <= list.timeListCount; k += 3) {
    for (int j = k; j < k + 3 && j <= list.timeListCount; ++j) {
      // Three entries make a row. The first two end in a semicolon, the third in two blanks; with
      // five entries the second row holds 4 and 5, and both keep their semicolon.
      char entry[64];
      std::snprintf(entry, sizeof entry, j < k + 2 ? " %3d. _______%10s; " : " %3d. _______%10s  ", j,
                    std::string(timeListEntryText(list, j)).c_str());
      out += entry;
    }
    out += "\n\r\n\r";
  }
  return out + "\n\r\f";
}

// Runs the program inside the test with a scripted keyboard and returns the bytes of each print
// job. All keys are queued before the run starts, and keys must not be empty because its last
// element decides whether ENTERs follow.
std::vector<Job> printedInMemory(const Files& files, const std::string& event, const std::vector<int>& keys) {
  test::TestProgram t;
  for (const auto& [name, bytes] : files) t.dir.writeFile(name, bytes);
  for (const int k : keys) t.backend.key(k);
  const bool editor = keys.back() == key::Esc;  // the template editor takes ENTER as a new line
  for (int i = 0; i < (editor ? 0 : 40); ++i) t.backend.key(key::Enter);
  t.run({event});
  EXPECT_TRUE(t.messages().empty()) << event;
  std::vector<Job> jobs;
  // Copied, since the printer belongs to t and is gone when the function returns.
  for (const auto& job : t.fake.printer.jobs) jobs.push_back(job.bytes);
  return jobs;
}

// Builds each expected series record from the first race's record and compares it whole. This
// relies on the series keeping the records in the order of the first race.
void expectSeries(const EventStore& series, const EventStore& race, const EventStore& second, int year) {
  // 1994 gives "SERIE '94" and 2005 gives "SERIE '5", without a leading zero.
  EXPECT_EQ(text(series.header.TITEL), "SERIE '" + std::to_string(year % 100));
  EXPECT_EQ(text(series.header.LAUFBEZ), "SERIE");
  ASSERT_EQ(series.count, kEntries);
  int matched = 0;
  for (int k = 1; k <= kEntries; ++k) {
    const ParticipantRecord& was = race.record(k);
    const ParticipantRecord* other = nullptr;
    // Somebody without a place in the first race gets no partner, whoever is in the second.
    // Partners agree in name, in the first letter of the first name and in class; should several
    // fit, the last one counts.
    for (int j = 1; j <= second.count && was.PLATZ != 0; ++j) {
      const ParticipantRecord& r = second.record(j);
      if (cp437::equalNoCaseAZ(text(r.NAME), text(was.NAME)) && r.VORNAME[0] == was.VORNAME[0] && r.KL_IDX == was.KL_IDX)
        other = &r;
    }
    ParticipantRecord expected = was;
    // The places are taken over from the series so that this comparison leaves them out;
    // expectRanked judges them at the end.
    expected.PLATZ = series.record(k).PLATZ;
    expected.KLPLATZ = series.record(k).KLPLATZ;
    if (other != nullptr) {
      ++matched;
      // The partner's start number replaces the old one, and the two times are added: 40:10 and
      // 41:20 are 2410 and 2480 seconds, together 4890, or 1:21:30. The team survives only if it
      // is the same in both races.
      expected.STNR = other->STNR;
      TimeText sum;
      SecondsToTimeText(seconds(was) + seconds(*other), sum);
      setText(expected.ZEIT, text(sum));
      if (was.MA != other->MA) expected.MA = 0;
      EXPECT_NE(expected.PLATZ, 0) << "record " << k;
    } else {
      expected.STNR = 0;
      clearText(expected.ZEIT);
      expected.MA = 0;
      EXPECT_EQ(expected.PLATZ, 0) << "record " << k;
    }
    // The bytes behind the NUL of a rewritten time are the old time's.
    if (text(expected.ZEIT) == text(series.record(k).ZEIT)) expected.ZEIT = series.record(k).ZEIT;
    EXPECT_EQ(series.record(k), expected) << "record " << k << ": " << differences(series.record(k), expected);
  }
  // Everybody of the second race who was placed in the first; not the
  // two who did not run it.
  int placedInBoth = 0;
  // Counts pairs, while matched counts records of the first race that have a partner. The two
  // agree only if no such record fits two in the second race.
  for (int j = 1; j <= second.count; ++j)
    for (int k = 1; k <= kEntries; ++k) {
      const ParticipantRecord& r = second.record(j);
      const ParticipantRecord& was = race.record(k);
      if (was.PLATZ != 0 && cp437::equalNoCaseAZ(text(r.NAME), text(was.NAME)) && r.VORNAME[0] == was.VORNAME[0] &&
          r.KL_IDX == was.KL_IDX)
        ++placedInBoth;
    }
  EXPECT_EQ(matched, placedInBoth);
  EXPECT_GE(matched, second.count - 3);
  EXPECT_EQ(series.placed, matched);
  expectRanked(series, Placed::ByTimes, "the series");
}

// The map is not const because operator[] is used on it, which adds an empty list for a missing
// name. The lists read with [0] must therefore hold at least one job.
void expectPagesHold(std::map<std::string, std::vector<Job>>& printed, const EventStore& race) {
  // What the pages hold, beside being the same: the club on F1, every
  // finisher once on the result list with place and time, every entrant
  // on the start-number list, the men's team with its three members.
  EXPECT_NE(bytesOf(printed["Vereine"][0]).find(std::string("F1  :    ") + kClubOnF1), std::string::npos);
  // The pages of a list are joined, so an entry is found on whichever page it stands, and turned
  // into UTF-8 like the names they are searched for.
  std::string results, byNumber, teams;
  for (const Job& job : printed["Ergebnisliste"]) results += cp437::toUtf8(bytesOf(job));
  for (const Job& job : printed["Startnummernliste"]) byNumber += cp437::toUtf8(bytesOf(job));
  for (const Job& job : printed["Mannschaftenergebnis"]) teams += cp437::toUtf8(bytesOf(job));
  EXPECT_EQ(printed["Ergebnisliste"].size(), 2u);
  EXPECT_EQ(printed["Startnummernliste"].size(), 17u);
  for (int k = 1; k <= race.count; ++k) {
    const ParticipantRecord& r = race.record(k);
    char number[16];
    std::snprintf(number, sizeof number, "%5d", r.STNR);
    const std::size_t line = byNumber.find(std::string(number) + "   " + cp437::toUtf8(text(r.NAME)));
    EXPECT_NE(line, std::string::npos) << r.STNR;
    // The club the new runners got from F1 of the settings.
    if (text(r.VEREIN) == cp437::fromUtf8(kClubOnF1)) {
      // Looks only at the 80 bytes from the start number on, so that the same club further down
      // the list does not count.
      EXPECT_NE(byNumber.substr(line, 80).find(kClubOnF1), std::string::npos) << r.STNR;
    }
    if (r.PLATZ == 0) continue;
    char place[16];
    std::snprintf(place, sizeof place, "%3d. ", r.PLATZ);
    const std::size_t at = results.find(std::string(place) + cp437::toUtf8(text(r.NAME)));
    ASSERT_NE(at, std::string::npos) << r.STNR;
    EXPECT_EQ(results.substr(at, 90).find(cp437::toUtf8(text(r.ZEIT))) != std::string::npos, true) << r.STNR;
    if (r.MA == kMenTeam) {
      EXPECT_NE(teams.find(cp437::toUtf8(text(r.NAME)) + " " + cp437::toUtf8(text(r.ZEIT))), std::string::npos);
    }
  }
  EXPECT_NE(teams.find("Mannschaftenwertung Herren"), std::string::npos);
  EXPECT_NE(teams.find("Mannschaftenwertung Damen"), std::string::npos);

  // The pages: each paged list's page begins with the page command and
  // ends with a form feed, 53 places or numbers a full page.
  for (const char* list : {"Ergebnisliste", "Startnummernliste", "alphabetische Liste", "Altersklassenliste"}) {
    const std::vector<Job>& pages = printed[list];
    for (std::size_t k = 0; k < pages.size(); ++k) {
      const std::string page = bytesOf(pages[k]);
      // The length 4 is needed because the command contains a NUL; without it the string would end
      // after two bytes.
      EXPECT_EQ(page.substr(0, 4), std::string("\x1b" "C\0H", 4)) << list << " page " << k + 1;
      EXPECT_EQ(page.back(), '\f') << list << " page " << k + 1;
    }
  }
  // Counts the lines that look like an entry. "   1. Name" counts: its first character is at index
  // 3, a digit, with the dot at index 4.
  const auto entryLines = [](const Job& job) {
    int n = 0;
    for (const std::string& line : test::splitLines(bytesOf(job)))
      if (line.size() > 6 && line.find_first_not_of(' ') < 5 && std::isdigit(static_cast<unsigned char>(line[3])) &&
          (line[4] == '.' || line[5] == ' '))
        ++n;
    return n;
  };
  EXPECT_EQ(entryLines(printed["Ergebnisliste"][0]), 53);
  EXPECT_EQ(entryLines(printed["Ergebnisliste"][1]), kFinishers - 1 - 53);
  // The report in condensed print on 17 pages, the printer reset after
  // the last one.
  ASSERT_EQ(printed["Bericht"].size(), 18u);
  EXPECT_EQ(printed["Bericht"][0].front(), 15);
  EXPECT_EQ(bytesOf(printed["Bericht"][17]), "\x1b@");
  EXPECT_EQ(printed["alphabetische Liste"].size(), 17u);
  // The index card of the first entrant; three certificates, places 1-3.
  const ParticipantRecord& firstEntrant = race.record(1);
  const std::string card = cp437::toUtf8(bytesOf(printed["Karteikarte"][0]));
  EXPECT_NE(card.find("Name           :    " + cp437::toUtf8(text(firstEntrant.NAME))), std::string::npos) << card;
  EXPECT_NE(card.find("Startnummer    :    1 "), std::string::npos) << card;
  // The run is one print: the three certificates in one job.
  ASSERT_EQ(printed["Seriendruck"].size(), 1u);
  const std::string certificates = cp437::toUtf8(bytesOf(printed["Seriendruck"][0]));
  EXPECT_EQ(std::count(printed["Seriendruck"][0].begin(), printed["Seriendruck"][0].end(), '\f'), 3);
  for (int place = 1; place <= 3; ++place) {
    const ParticipantRecord* r = nullptr;
    for (int k = 1; k <= race.count; ++k)
      if (race.record(k).PLATZ == place) r = &race.record(k);
    ASSERT_NE(r, nullptr);
    const std::string& certificate = certificates;
    EXPECT_NE(certificate.find(std::string(r->GESCHLECHT[0] == 'M' ? "Herrn " : "Frau ") +
                               cp437::toUtf8(text(r->VORNAME)) + " " + cp437::toUtf8(text(r->NAME))),
              std::string::npos) << certificate;
    EXPECT_NE(certificate.find("Platz " + std::to_string(place) + " in " + cp437::toUtf8(text(r->ZEIT))),
              std::string::npos) << certificate;
  }
  // The teams: the three men and the three women each first of their
  // table with the summed time; the mixed team and the short one nowhere.
  for (const int team : {kMenTeam, kWomenTeam}) {
    // Walking the places on the outside makes lead the best placed member, whose club names the
    // team in the table.
    double total = 0;
    const ParticipantRecord* lead = nullptr;
    for (int p = 1; p <= race.placed; ++p)
      for (int k = 1; k <= race.count; ++k)
        if (race.record(k).PLATZ == p && race.record(k).MA == team) {
          total += seconds(race.record(k));
          if (lead == nullptr) lead = &race.record(k);
        }
    ASSERT_NE(lead, nullptr) << team;
    TimeText sum;
    SecondsToTimeText(total, sum);
    char line[128];
    // Formatted in CP437 and converted afterwards, because %-56s pads by bytes: an umlaut is one
    // byte in CP437 but two in UTF-8, so padding after the conversion would come out a blank
    // short.
    std::snprintf(line, sizeof line, "   1. %-56s %-10s \n\r", std::string(text(lead->VEREIN)).c_str(),
                  std::string(text(sum)).c_str());
    EXPECT_NE(teams.find(cp437::toUtf8(line)), std::string::npos) << team << "\n" << teams;
  }
  for (int k = 1; k <= race.count; ++k) {
    const ParticipantRecord& r = race.record(k);
    if ((r.MA == kMixedTeam || r.MA == kShortTeam) && r.PLATZ != 0) {
      EXPECT_EQ(teams.find(cp437::toUtf8(text(r.NAME)) + " " + cp437::toUtf8(text(r.ZEIT))), std::string::npos)
          << r.STNR;
    }
  }
}

// Has independent readers open the exports and print four columns of each row, then compares that
// with rows built from the store. The text files are searched directly.
void expectExportsRead(const std::filesystem::path& dir, const std::string& datei, const EventStore& race) {
  const auto dbf = test::runPython(R"(import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp437')
print(len(t), len(t.fields))
for r in t:
    print('%s|%s|%s|%s' % (r['STNR'], r['NAME'], r['ZEIT'], r['PLATZ']))
)", dir / (datei + ".DBF"));
  ASSERT_EQ(dbf.status, 0) << dbf.output;
  // The set of row lengths shows that the rows agree: {15} means that each one has 15 fields.
  const auto sdf = test::runPython(R"(import sys, csv
with open(sys.argv[1], newline='', encoding='cp437') as f:
    rows = list(csv.reader(f, delimiter=';'))
print(len(rows), set(len(r) for r in rows))
for r in rows:
    print('%s|%s|%s|%s' % (r[0], r[1], r[13], r[14]))
)", dir / (datei + ".SDF"));
  ASSERT_EQ(sdf.status, 0) << sdf.output;
  // Both: the placed by place first, then the rest in store order.
  std::vector<const ParticipantRecord*> order;
  for (int p = 1; p <= race.placed; ++p)
    for (int k = 1; k <= race.count; ++k)
      if (race.record(k).PLATZ == p) order.push_back(&race.record(k));
  for (int k = 1; k <= race.count; ++k)
    if (race.record(k).PLATZ == 0) order.push_back(&race.record(k));
  std::string rows;
  for (const ParticipantRecord* r : order)
    rows += std::to_string(r->STNR) + "|" + cp437::toUtf8(text(r->NAME)) + "|" + cp437::toUtf8(text(r->ZEIT)) +
            "|" + std::to_string(r->PLATZ) + "\n";
  // The whole output is compared at once, so a missing, additional or misplaced row fails as well
  // as a wrong value.
  EXPECT_EQ(dbf.output, "900 15\n" + rows);
  EXPECT_EQ(sdf.output, "900 {15}\n" + rows);
  const test::ReaderRun info = test::runReader("dbview -i -o '" + (dir / (datei + ".DBF")).string() + "'");
  EXPECT_NE(info.output.find("Number of recs: 900"), std::string::npos) << info.output;

  // The result list file, DOS text: after its head every finisher once,
  // by place, with the time.
  const std::string egl = readWhole(dir / (datei + ".EGL"));
  // The first line feed must belong to the first CR LF. A file without any line feed fails too:
  // both searches give npos, and npos + 1 is 0.
  EXPECT_EQ(egl.find('\n'), egl.find("\r\n") + 1);
  std::size_t from = 0;
  for (const ParticipantRecord* r : order) {
    if (r->PLATZ == 0) break;
    char place[16];
    std::snprintf(place, sizeof place, "%4d. ", r->PLATZ);
    const std::size_t at = egl.find(place + std::string(text(r->NAME)), from);
    ASSERT_NE(at, std::string::npos) << r->PLATZ;
    EXPECT_NE(egl.substr(at, 80).find(text(r->ZEIT)), std::string::npos) << r->PLATZ;
    // The next search starts at this entry, so a finisher listed before someone with a better
    // place is not found.
    from = at;
  }
  // The team file: all four tables, the men's team first by time and by
  // points (its members' class ranks summed).
  const std::string mal = readWhole(dir / (datei + ".MAL"));
  for (const char* table : {"Mannschaftenwertung Herren (Zeit):", "Mannschaftenwertung Damen (Zeit):",
                            "Mannschaftenwertung Herren (Punkte):", "Mannschaftenwertung Damen (Punkte):"})
    EXPECT_NE(mal.find(table), std::string::npos) << table;
  int points = 0;
  std::string club;
  // The order begins with the best placed, so the club comes from the team's first finisher. Class
  // places 1, 2 and 4 make 7 points.
  for (const ParticipantRecord* r : order)
    if (r->MA == kMenTeam && r->PLATZ != 0) {
      if (club.empty()) club = text(r->VEREIN);
      points += r->KLPLATZ;
    }
  char line[128];
  std::snprintf(line, sizeof line, "   1. %-56s %3d Pkt.\r\n", club.c_str(), points);
  // Searched from the heading of the men's points table on, so that nothing in front of it can
  // match; if the heading is missing, the search starts at npos and finds nothing.
  EXPECT_NE(mal.find(line, mal.find("Herren (Punkte)")), std::string::npos) << line << "\n" << cp437::toUtf8(mal);
}

}  // namespace zrk::test::whole_race
