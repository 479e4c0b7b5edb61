/*
 * Builds the results page and the spreadsheet file, both as UTF-8 converted from the stored CP437
 * texts. ResultsPage fills one Page section by section: the result list, the age classes, then the
 * men's and the women's teams. CsvFile takes its columns and values from the database files, so a
 * change to those fields changes the spreadsheet too. Both leave the head length at 0.
 */
#include "export/web_files.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "core/event_store.h"
#include "core/race_time.h"
#include "export/database_files.h"
#include "export/record_order.h"
#include "scoring/scoring.h"

namespace zrk {
namespace {

// A CP437 text as UTF-8, escaped for HTML text and attribute values alike.
std::string escaped(std::string_view cp437Text) {
  std::string out;
  // Converting before escaping works byte by byte, because in UTF-8 the bytes of a character
  // beyond ASCII are all 0x80 or higher and match none of the cases. "Lauf & Ski" becomes "Lauf
  // &amp; Ski".
  for (const char c : cp437::toUtf8(cp437Text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

template <std::size_t N>
std::string escaped(const TextSlot<N>& slot) {
  return escaped(text(slot));
}

// A number, blank when it is 0 ("none"), as the entry screen shows it.
std::string number(int value) { return value == 0 ? std::string() : std::to_string(value); }

// The style sits in the page itself, so the file needs no second one beside it. In print, the
// header group repeats the column heads on each page a table runs over, and a row is not split
// between pages.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#000;background:#fff}"
    "h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.5em}h3{font-size:1em;margin:1em 0 .3em}"
    "table{border-collapse:collapse;margin-bottom:1em}"
    "th,td{padding:.15em .6em;text-align:left;border-bottom:1px solid #bbb;vertical-align:top}"
    "th{border-bottom:2px solid #000}.n{text-align:right}"
    "@page{size:A4;margin:15mm}"
    "@media print{body{margin:0;font-size:9pt}h2,h3{break-after:avoid}tr{break-inside:avoid}"
    "thead{display:table-header-group}section{break-inside:auto}}";

// Collects the page as one string. Nothing is escaped here, so stored texts must go through
// escaped() before they are passed in. A table is head(), its rows, then endTable().
class Page {
 public:
  void add(std::string_view html) { html_ += html; }
  // `numeric` must hold at least one entry per column, as the iterator moves along without an end
  // check. Passing the same array to row() aligns the cells with their heads.
  void head(std::initializer_list<std::string_view> columns, std::span<const bool> numeric) {
    add("<table>\n<thead><tr>");
    auto n = numeric.begin();
    for (const std::string_view c : columns) {
      add(*n++ ? "<th scope=\"col\" class=\"n\">" : "<th scope=\"col\">");
      add(c);
      add("</th>");
    }
    add("</tr></thead>\n<tbody>\n");
  }
  void row(std::initializer_list<std::string> cells, std::span<const bool> numeric) {
    add("<tr>");
    auto n = numeric.begin();
    for (const std::string& c : cells) {
      add(*n++ ? "<td class=\"n\">" : "<td>");
      add(c);
      add("</td>");
    }
    add("</tr>\n");
  }
  void endTable() { add("</tbody>\n</table>\n"); }
  ExportFile take() {
    ExportFile file;
    file.bytes.assign(html_.begin(), html_.end());
    return file;
  }

 private:
  std::string html_;
};

void resultList(Page& page, const EventStore& store, const std::string& prefix) {
  page.add("<section id=\"ergebnisliste\">\n<h2>Ergebnisliste</h2>\n");
  constexpr std::array<bool, 8> numeric = {true, false, false, false, false, true, false, true};
  page.head({"Platz", "Name", "Vorname", "Verein", "Zeit", "Jg", "Klasse", "Kl.-Rang"}, numeric);
  for (const int k : RecordsByPlace(store)) {
    const ParticipantRecord& r = store.record(k);
    // The prefix arrives already escaped; escaping it again would show "&amp;" as text. A record
    // without a class gets an empty cell and not the bare prefix.
    page.row({std::to_string(r.PLATZ) + ".", escaped(r.NAME), escaped(r.VORNAME), escaped(r.VEREIN), escaped(r.ZEIT),
              number(r.JG), isEmpty(r.KLASSE) ? std::string() : prefix + escaped(r.KLASSE), number(r.KLPLATZ)},
             numeric);
  }
  page.endTable();
  page.add("</section>\n");
}

void classLists(Page& page, const EventStore& store, const std::string& prefix) {
  page.add("<section id=\"altersklassen\">\n<h2>Altersklassen</h2>\n");
  constexpr std::array<bool, 6> numeric = {true, false, false, false, false, true};
  // 0 means that no table is open, which works because RecordsByClassRank gives only classes 1 to
  // 58. It also gives each class in one run: for classes 3, 3, 7 a table opens at the first 3,
  // closes and reopens at 7, and the last one closes after the loop. The heading thus follows the
  // change of class, not rank 1 as in the ".AKL" list.
  int openClass = 0;
  for (const int k : RecordsByClassRank(store)) {
    const ParticipantRecord& r = store.record(k);
    if (r.KL_IDX != openClass) {
      if (openClass != 0) page.endTable();
      openClass = r.KL_IDX;
      page.add("<h3>" + prefix + escaped(r.KLASSE) + "</h3>\n");
      page.head({"Rang", "Name", "Vorname", "Verein", "Zeit", "Jg"}, numeric);
    }
    page.row({std::to_string(r.KLPLATZ) + ".", escaped(r.NAME), escaped(r.VORNAME), escaped(r.VEREIN),
              escaped(r.ZEIT), number(r.JG)},
             numeric);
  }
  if (openClass != 0) page.endTable();
  page.add("</section>\n");
}

void teamResults(Page& page, const EventStore& store, TeamSex sex) {
  const bool men = sex == TeamSex::Men;
  page.add(men ? "<section id=\"mannschaften-herren\">\n<h2>Mannschaftenwertung Herren (Zeit)</h2>\n"
               : "<section id=\"mannschaften-damen\">\n<h2>Mannschaftenwertung Damen (Zeit)</h2>\n");
  const TeamRanking ranking = RankTeams(store, TeamMode::Time, sex);
  // Without a ranked team the section holds a sentence in place of a table with no rows.
  if (ranking.count == 0) {
    page.add(men ? "<p>Es konnte keine Herren-Mannschaft zugeordnet werden!</p>\n"
                 : "<p>Es konnte keine Damen-Mannschaft zugeordnet werden!</p>\n");
  } else {
    constexpr std::array<bool, 4> numeric = {true, false, true, false};
    page.head({"Platz", "Verein", "Gesamtzeit", "Mitglieder"}, numeric);
    for (const RankedTeam& team : ranking.listed()) {
      TimeText total{};
      SecondsToTimeText(team.total, total);
      std::string members;
      for (const int m : team.members) {
        const ParticipantRecord& r = store.record(m);
        // The separator goes before each member but the first, giving "NAME ZEIT; NAME ZEIT".
        if (!members.empty()) members += "; ";
        members += escaped(r.NAME) + " " + escaped(r.ZEIT);
      }
      // The team's name is the VEREIN of its first member, so a listed team must have one.
      page.row({std::to_string(team.rank) + ".", escaped(store.record(team.members[0]).VEREIN),
                escaped(text(total)), members},
               numeric);
    }
    page.endTable();
  }
  page.add("</section>\n");
}

}  // namespace

ExportFile ResultsPage(const EventStore& store) {
  Page page;
  // Escaped once here and used for both the title element and the heading.
  const std::string title = isEmpty(store.header.TITEL) ? std::string("Ergebnisse") : escaped(store.header.TITEL);
  const std::string prefix = escaped(store.header.AKVORSATZ);
  page.add("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n");
  page.add("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
  page.add("<title>" + title + "</title>\n<style>");
  page.add(kStyle);
  page.add("</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n");
  resultList(page, store, prefix);
  classLists(page, store, prefix);
  teamResults(page, store, TeamSex::Men);
  teamResults(page, store, TeamSex::Women);
  page.add("</body>\n</html>\n");
  return page.take();
}

ExportFile CsvFile(const EventStore& store) {
  std::string csv;
  for (const DbfField& field : kDbfFields) {
    // The text is empty only before the first field name, so the line gets no leading comma.
    if (!csv.empty()) csv += ',';
    csv += field.name;
  }
  csv += "\r\n";
  // Left unescaped and in CP437, unlike the page's prefix: DatabaseRowOf joins it to the class,
  // and the whole value is converted below.
  const std::string prefix(text(store.header.AKVORSATZ));
  for (const int k : RecordsPlacedFirst(store)) {
    const DatabaseRow row = DatabaseRowOf(store.record(k), prefix);
    for (std::size_t f = 0; f < row.values.size(); ++f) {
      if (f > 0) csv += ',';
      // Numbers go out bare. Texts are always quoted, even when empty, so a comma inside one does
      // not start a new column.
      if (!row.isText[f]) {
        csv += row.values[f];
        continue;
      }
      csv += '"';
      for (const char c : cp437::toUtf8(row.values[f])) {
        // A quote inside a text is doubled, so that it does not end the value: Lauf "Nord" is
        // written as "Lauf ""Nord""".
        if (c == '"') csv += '"';
        csv += c;
      }
      csv += '"';
    }
    // The CR is written out here, because this text does not pass through TextFileBuilder, which
    // would add it.
    csv += "\r\n";
  }
  ExportFile file;
  file.bytes.assign(csv.begin(), csv.end());
  return file;
}

}  // namespace zrk
