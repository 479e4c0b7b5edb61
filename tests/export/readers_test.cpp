// The database files, the spreadsheet file and the results page read by the
// programs they are made for, not by code written beside the writers.
#include <gtest/gtest.h>

#include "export/database_files.h"
#include "export/web_files.h"
#include "export_fixture.h"
#include "reader_fixture.h"
#include "support/fake_host.h"

namespace zrk::test {
namespace {

// Three records, placed 2, 0 and 1, with umlauts, an empty time, start
// number 7 and team 0.
std::unique_ptr<EventStore> threeRecords() {
  // The readers are expected to give these as 11, 21 and 7, which is neither the order of the
  // store (21, 7, 11) nor that of the start numbers, so a writer that kept either would fail.
  // Entrant 7 leaves club, time, team and place unset, to show how empty texts and zeros come
  // through.
  return storeOf({
      {.STNR = 21, .NAME = "Größer", .VORNAME = "Jürgen", .PLATZ = 2, .KL_IDX = 5, .KLPLATZ = 1, .KLASSE = "M 40",
       .VEREIN = "SC Ötztal", .ZEIT = "0:45:12", .JG = 1983, .MA = 12, .KRIT = "A", .STRASSE = "Am Bühl 3",
       .ORT = "79856 Hinterzarten", .LAND = "D"},
      {.STNR = 7, .NAME = "Ohnezeit", .VORNAME = "Ute", .KL_IDX = 31, .KLASSE = "W 20", .JG = 2001, .MA = 0,
       .GESCHLECHT = "W"},
      {.STNR = 11, .NAME = "Äbi", .VORNAME = "Luc", .PLATZ = 1, .KL_IDX = 3, .KLPLATZ = 1, .KLASSE = "M 20",
       .VEREIN = "LC Zürich", .ZEIT = "0:41:07", .JG = 1999, .MA = 3, .LAND = "CH"},
  });
}

// repr keeps the kinds of value apart: an empty text prints as '', a number without quotes, a
// blank numeric field as None. The year of the header date is not printed here; DbfOpensInDbview
// checks it.
constexpr std::string_view kDbfread = R"(import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp437')
print(t.date.month, t.date.day, len(t))
print(' '.join('%s:%s:%d' % (f.name, f.type, f.length) for f in t.fields))
for r in t:
    print('|'.join('None' if v is None else repr(v) for v in r.values()))
)";

TEST(Readers, DbfOpensInDbfreadWithEveryFieldAndValue) {
  TempWorkDir dir;
  const auto path = dir.path() / "26SILV.DBF";
  // The file is written in binary mode and closed when writeBytes returns, so the reader started
  // next finds all of its bytes unchanged.
  writeBytes(path, DbfFile(*threeRecords(), {2026, 3, 15}));
  const ReaderRun run = runPython(kDbfread, path);
  // runReader joins stderr to the output, so a missing module or a Python traceback appears in the
  // failure message.
  ASSERT_EQ(run.status, 0) << run.output;
  // Date and record count come first, then the field layout, then the records. The zeros of
  // entrant 7 have to be written as digits, since a blank number would read as None. The class is
  // stored bare here, as "M 40", while the SDF and CSV files put the prefix before it.
  const std::vector<std::string> expected = {
      "3 15 3",
      "STNR:N:5 NAME:C:20 VORNAME:C:15 STRASSE:C:20 ORT:C:20 LAND:C:6 JG:N:4 KL-IDX:N:2 KLASSE:C:5 KLPLATZ:N:3 "
      "VEREIN:C:20 MA:N:2 KRIT:C:4 ZEIT:C:10 PLATZ:N:3",
      "11|'Äbi'|'Luc'|''|''|'CH'|1999|3|'M 20'|1|'LC Zürich'|3|''|'0:41:07'|1",
      "21|'Größer'|'Jürgen'|'Am Bühl 3'|'79856 Hinterzarten'|'D'|1983|5|'M 40'|1|'SC Ötztal'|12|'A'|'0:45:12'|2",
      "7|'Ohnezeit'|'Ute'|''|''|''|2001|31|'W 20'|0|''|0|''|''|0",
  };
  EXPECT_EQ(splitLines(run.output), expected);
}

TEST(Readers, DbfOpensInDbview) {
  TempWorkDir dir;
  const auto path = dir.path() / "26SILV.DBF";
  writeBytes(path, DbfFile(*threeRecords(), {2026, 3, 15}));
  // -i prints the header information and -o leaves out the records.
  const ReaderRun info = runReader("dbview -i -o '" + path.string() + "'");
  ASSERT_EQ(info.status, 0) << info.output;
  // The year byte counts from 1900: a table written in 2026 says 2026.
  EXPECT_NE(info.output.find("Last update   : 03/15/2026"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Number of recs: 3"), std::string::npos) << info.output;
  // dbview does not decode the texts, so iconv turns its CP437 output into UTF-8 for the
  // comparison. The shell returns the status of the last command in a pipe, here iconv; how dbview
  // fared shows in the records compared below.
  const ReaderRun browse = runReader("dbview -b -t -d '|' '" + path.string() + "' | iconv -f CP437 -t UTF-8");
  ASSERT_EQ(browse.status, 0) << browse.output;
  // dbview ends each field with the separator, hence the bar after the last one. "Luc|||CH" holds
  // two empty fields, STRASSE and ORT.
  const std::vector<std::string> expected = {
      "11|Äbi|Luc|||CH|1999|3|M 20|1|LC Zürich|3||0:41:07|1|",
      "21|Größer|Jürgen|Am Bühl 3|79856 Hinterzarten|D|1983|5|M 40|1|SC Ötztal|12|A|0:45:12|2|",
      "7|Ohnezeit|Ute||||2001|31|W 20|0||0|||0|",
  };
  EXPECT_EQ(splitLines(browse.output), expected) << browse.output;
}

// newline='' leaves the line ends to the csv module, as that module requires. The column count is
// printed before each row, so one stray separator shows as 16 instead of 15.
constexpr std::string_view kCsvRows = R"(import sys, csv
enc, delim = sys.argv[2], sys.argv[3]
with open(sys.argv[1], newline='', encoding=enc) as f:
    for row in csv.reader(f, delimiter=delim):
        print(len(row), '|'.join(row))
)";

// Does the work of runPython itself because the script takes two more arguments, the encoding and
// the separator.
ReaderRun readCsv(const std::filesystem::path& path, std::string_view encoding, char delimiter) {
  const std::filesystem::path script = path.string() + ".py";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // script before python3 opens it.
  std::ofstream(script) << kCsvRows;
  // The separator needs its quotes: a bare semicolon would end the shell command there.
  return runReader("/usr/bin/python3 '" + script.string() + "' '" + path.string() + "' " + std::string(encoding) +
                   " '" + delimiter + "'");
}

TEST(Readers, SdfImportsAsFifteenColumns) {
  TempWorkDir dir;
  const auto path = dir.path() / "26SILV.SDF";
  writeBytes(path, SdfFile(*threeRecords()));
  const ReaderRun run = readCsv(path, "cp437", ';');
  ASSERT_EQ(run.status, 0) << run.output;
  // The first row is already a record, as this file has no row of column names, unlike the CSV
  // file. The class carries the prefix of the store: AK and "M 20" give "AKM 20".
  const std::vector<std::string> expected = {
      "15 11|Äbi|Luc|||CH|1999|3|AKM 20|1|LC Zürich|3||0:41:07|1",
      "15 21|Größer|Jürgen|Am Bühl 3|79856 Hinterzarten|D|1983|5|AKM 40|1|SC Ötztal|12|A|0:45:12|2",
      "15 7|Ohnezeit|Ute||||2001|31|AKW 20|0||0|||0",
  };
  EXPECT_EQ(splitLines(run.output), expected);
}

TEST(Readers, CsvReadsBackEveryValue) {
  auto store = threeRecords();
  // Records count from 1, so this renames the second one, start number 7. The name needs CSV
  // quoting: a bare comma would split it and give 16 columns, and the quote mark has to be doubled
  // inside the quoted field to come back as one.
  setText(store->record(2).NAME, cp437::fromUtf8("O\"Neill, Jr."));
  TempWorkDir dir;
  const auto path = dir.path() / "26SILV.CSV";
  writeBytes(path, CsvFile(*store));
  // Python's utf-8 codec keeps a byte order mark as a character, so one at the start of the file
  // would stand before STNR and fail the first row.
  const ReaderRun run = readCsv(path, "utf-8", ',');
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> expected = {
      "15 STNR|NAME|VORNAME|STRASSE|ORT|LAND|JG|KL-IDX|KLASSE|KLPLATZ|VEREIN|MA|KRIT|ZEIT|PLATZ",
      "15 11|Äbi|Luc|||CH|1999|3|AKM 20|1|LC Zürich|3||0:41:07|1",
      "15 21|Größer|Jürgen|Am Bühl 3|79856 Hinterzarten|D|1983|5|AKM 40|1|SC Ötztal|12|A|0:45:12|2",
      "15 7|O\"Neill, Jr.|Ute||||2001|31|AKW 20|0||0|||0",
  };
  EXPECT_EQ(splitLines(run.output), expected);
}

// Prints the page as the parser sees it: the tags that matter, the text of
// every heading and every table row (cells joined by "|", header cells
// marked "th:"), and anything that would run or load from outside.
constexpr std::string_view kHtmlOutline = R"(import sys
from html.parser import HTMLParser
class Outline(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.cells, self.text, self.inside, self.style = None, '', None, ''
    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ('src', 'href', 'srcset', 'action') or name.startswith('on'):
                print('EXTERNAL', tag, name, value)
        if tag in ('script', 'iframe', 'object', 'embed', 'link', 'img', 'b'):
            print('TAG', tag)
        if tag == 'meta' and ('charset', 'utf-8') in attrs:
            print('CHARSET utf-8')
        if tag == 'tr':
            self.cells = []
        if tag in ('td', 'th', 'h1', 'h2', 'h3', 'title', 'style', 'p'):
            self.inside, self.text = tag, ''
    def handle_endtag(self, tag):
        if tag in ('td', 'th') and self.cells is not None:
            self.cells.append(('th:' if tag == 'th' else '') + self.text)
        elif tag == 'style':
            self.style = self.text
        elif tag in ('h1', 'h2', 'h3', 'title', 'p') and self.inside == tag:
            print(tag.upper(), self.text)
        if tag == 'tr':
            print('ROW', '|'.join(self.cells))
            self.cells = None
        if tag == self.inside:
            self.inside = None
    def handle_data(self, data):
        if self.inside:
            self.text += data
o = Outline()
o.feed(open(sys.argv[1], encoding='utf-8', errors='strict').read())
o.close()
print('A4' if '@page{size:A4' in o.style.replace(' ', '') else 'NO A4')
)";

TEST(Readers, ResultsPageParsesIntoItsTables) {
  // The first name is markup with an ampersand and quotes, and its 20 characters fill the width
  // that the database file gives NAME. Start number 9 has no place and must not appear on the
  // page. Cox counts for team 4 though the club differs, and Berg, the only woman, has no team.
  auto store = storeOf({
      {.STNR = 3, .NAME = "<b>Ärger&\"Söhne\"</b>", .VORNAME = "Ede", .PLATZ = 2, .KL_IDX = 5, .KLPLATZ = 2,
       .KLASSE = "M 40", .VEREIN = "TV 'Eiche'", .ZEIT = "0:44:00", .JG = 1980, .MA = 4},
      {.STNR = 1, .NAME = "Adler", .VORNAME = "Tom", .PLATZ = 1, .KL_IDX = 5, .KLPLATZ = 1, .KLASSE = "M 40",
       .VEREIN = "TV 'Eiche'", .ZEIT = "0:40:00", .JG = 1981, .MA = 4},
      {.STNR = 9, .NAME = "Nicht", .VORNAME = "Da"},
      {.STNR = 2, .NAME = "Berg", .VORNAME = "Ina", .PLATZ = 3, .KL_IDX = 33, .KLPLATZ = 1, .KLASSE = "W 30",
       .ZEIT = "0:50:00", .JG = 1994, .GESCHLECHT = "W"},
      {.STNR = 4, .NAME = "Cox", .VORNAME = "Al", .PLATZ = 4, .KL_IDX = 5, .KLPLATZ = 3, .KLASSE = "M 40",
       .VEREIN = "LG", .ZEIT = "0:51:00", .JG = 1982, .MA = 4},
  });
  // Left unescaped, this title would open real elements in the heading, and the outline would
  // print TAG lines that the expected list does not have.
  setText(store->header.TITEL, cp437::fromUtf8("<b>Ärger & \"Söhne\"</b> <script>x</script>"));
  TempWorkDir dir;
  const auto path = dir.path() / "26SILV.HTML";
  writeBytes(path, ResultsPage(*store));
  // The parser turns character references back into text, so a name that was escaped once prints
  // as it was entered; one escaped twice would still show its references.
  const ReaderRun run = runPython(kHtmlOutline, path);
  ASSERT_EQ(run.status, 0) << run.output;
  // The outline prints in page order, with the A4 check last because it runs after parsing. The
  // team time is the sum of its three members: 0:40:00 + 0:44:00 + 0:51:00 = 2:15:00. Without a
  // women's team a paragraph takes the place of the table. No EXTERNAL line is listed, so a src,
  // href or on... attribute on any tag would fail the comparison.
  const std::vector<std::string> expected = {
      "CHARSET utf-8",
      "TITLE <b>Ärger & \"Söhne\"</b> <script>x</script>",
      "H1 <b>Ärger & \"Söhne\"</b> <script>x</script>",
      "H2 Ergebnisliste",
      "ROW th:Platz|th:Name|th:Vorname|th:Verein|th:Zeit|th:Jg|th:Klasse|th:Kl.-Rang",
      "ROW 1.|Adler|Tom|TV 'Eiche'|0:40:00|1981|AKM 40|1",
      "ROW 2.|<b>Ärger&\"Söhne\"</b>|Ede|TV 'Eiche'|0:44:00|1980|AKM 40|2",
      "ROW 3.|Berg|Ina||0:50:00|1994|AKW 30|1",
      "ROW 4.|Cox|Al|LG|0:51:00|1982|AKM 40|3",
      "H2 Altersklassen",
      "H3 AKM 40",
      "ROW th:Rang|th:Name|th:Vorname|th:Verein|th:Zeit|th:Jg",
      "ROW 1.|Adler|Tom|TV 'Eiche'|0:40:00|1981",
      "ROW 2.|<b>Ärger&\"Söhne\"</b>|Ede|TV 'Eiche'|0:44:00|1980",
      "ROW 3.|Cox|Al|LG|0:51:00|1982",
      "H3 AKW 30",
      "ROW th:Rang|th:Name|th:Vorname|th:Verein|th:Zeit|th:Jg",
      "ROW 1.|Berg|Ina||0:50:00|1994",
      "H2 Mannschaftenwertung Herren (Zeit)",
      "ROW th:Platz|th:Verein|th:Gesamtzeit|th:Mitglieder",
      "ROW 1.|TV 'Eiche'|2:15:00|Adler 0:40:00; <b>Ärger&\"Söhne\"</b> 0:44:00; Cox 0:51:00",
      "H2 Mannschaftenwertung Damen (Zeit)",
      "P Es konnte keine Damen-Mannschaft zugeordnet werden!",
      "A4",
  };
  EXPECT_EQ(splitLines(run.output), expected);
}

}  // namespace
}  // namespace zrk::test
