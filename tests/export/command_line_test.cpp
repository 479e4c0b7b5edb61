// The program's command line without a terminal: --help, --version, usage
// errors and --export of every kind, run as the real binary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "export/export.h"
#include "export_fixture.h"
#include "reader_fixture.h"
#include "support/fake_host.h"

namespace zrk::test {
namespace {

namespace fs = std::filesystem;

// What one run of the binary left behind. The status stays -1 unless the process exited by itself,
// so a run ended by a signal matches none of the expected values 0, 1 and 2.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// becomes '\'' (close, escaped quote, reopen): it's turns into 'it'\''s'. An empty argument
// becomes '' and still counts as an argument.
std::string shellQuoted(std::string_view s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The binary in the current directory, no terminal: stdin from /dev/null,
// no TERM.
ProgramRun zrk(const std::vector<std::string>& arguments) {
  // ZRK_BINARY names the program to test; without it the name zrk is left to the search path.
  const char* binary = std::getenv("ZRK_BINARY");
  std::string command = "env -u TERM " + shellQuoted(binary != nullptr ? binary : "zrk");
  for (const std::string& a : arguments) command += " " + shellQuoted(a);
  // The process number keeps test processes that run side by side from writing into the same file.
  // Within one process the runs follow one another and each removes its file at the end.
  const fs::path err = fs::temp_directory_path() / ("zrk-cli-err-" + std::to_string(::getpid()));
  // The redirections belong to the binary's own command, and the exit after it hands the binary's
  // status on as that of the shell.
  const ReaderRun run = runReader(command + " </dev/null 2>" + shellQuoted(err.string()) + " ; exit $?");
  ProgramRun result;
  // The status is in the form of wait(), so the exit code has to be taken out of it before it is
  // compared.
  result.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
  // runReader folds stderr in: here stderr went to its own file first.
  result.out = run.output;
  std::ifstream in(err);
  // Reads to the end of the file, line ends included, because the tests compare stderr to the last
  // character.
  result.err.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove(err);
  return result;
}

// Paths below the directory, subdirectories as entries of their own. They are sorted because the
// iterator promises no order; a test can then compare the whole list and notice any additional
// file.
std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(fs::relative(e.path(), dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

// An event file 26SILV.ZRK: a men's team, places and classes.
struct EventFileCase {
  // The tests name files relative to this directory, so the case must exist before the binary is
  // started.
  TempWorkDir dir;
  std::unique_ptr<EventStore> store;

  EventFileCase() {
    // Three placed runners share class M 40 and team 4, which gives the class and team lists
    // something to print. The fourth has neither place nor team and so covers the unplaced.
    store = storeOf({
        {.STNR = 1, .NAME = "Adler", .VORNAME = "Tom", .PLATZ = 1, .KL_IDX = 5, .KLPLATZ = 1, .KLASSE = "M 40",
         .VEREIN = "TV Eiche", .ZEIT = "0:40:00", .MA = 4},
        {.STNR = 2, .NAME = "Bär", .VORNAME = "Uli", .PLATZ = 2, .KL_IDX = 5, .KLPLATZ = 2, .KLASSE = "M 40",
         .VEREIN = "TV Eiche", .ZEIT = "0:41:00", .MA = 4},
        {.STNR = 3, .NAME = "Cox", .VORNAME = "Al", .PLATZ = 3, .KL_IDX = 5, .KLPLATZ = 3, .KLASSE = "M 40",
         .ZEIT = "0:42:00", .MA = 4},
        {.STNR = 4, .NAME = "Dorn", .VORNAME = "Eva", .GESCHLECHT = "W"},
    });
    write(*store, "26SILV.ZRK");
  }
  // Takes the store as a parameter so that a failure case can put a second event file, say an
  // empty one, beside 26SILV.ZRK.
  void write(const EventStore& s, const fs::path& name) const {
    const std::vector<std::uint8_t> bytes = encodeEventFile(s);
    dir.writeFile(name, std::string(bytes.begin(), bytes.end()));
  }
  std::string expected(ExportKind kind) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 126 and 11 mean December 2026.
    const auto file = ExportBytes(kind, *store, {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    return file ? std::string(file->bytes.begin(), file->bytes.end()) : "<none>";
  }
};

TEST(CommandLine, HelpAndVersionRunWithoutATerminal) {
  TempWorkDir dir;
  const ProgramRun version = zrk({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "ZielbogenRangKontor 2.01\n");
  EXPECT_EQ(version.err, "");

  const ProgramRun help = zrk({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Aufruf:\n")) << help.out;
  EXPECT_NE(help.out.find("zrk --export ART LAUF.ZRK [VERZEICHNIS]"), std::string::npos);
  EXPECT_NE(help.out.find("egl akl stl apl mal sdf dbf"), std::string::npos);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing written";
  EXPECT_FALSE(fs::exists(dir.stateHome()));
}

// Status 2 is for a command line that cannot be understood, status 1 for an export that failed.
// The event file exists here, so the refusal comes from the arguments alone. Kinds are
// case-sensitive: egl is known, EGL is not.
TEST(CommandLine, UsageErrorsEndWithStatusTwo) {
  EventFileCase c;
  const struct {
    std::vector<std::string> arguments;
    const char* firstLine;
  } cases[] = {
      {{"--frobnicate"}, "zrk: unbekannte Option: --frobnicate"},
      {{"-x", "26SILV.ZRK"}, "zrk: unbekannte Option: -x"},
      {{"--export"}, "zrk: --export braucht die Exportart und die ZRK-Datei."},
      {{"--export", "egl"}, "zrk: --export braucht die Exportart und die ZRK-Datei."},
      {{"--export", "egl", "26SILV.ZRK", ".", "mehr"}, "zrk: --export braucht die Exportart und die ZRK-Datei."},
      {{"--export", "pdf", "26SILV.ZRK"}, "zrk: unbekannte Exportart: pdf"},
      {{"--export", "EGL", "26SILV.ZRK"}, "zrk: unbekannte Exportart: EGL"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.firstLine);
    const ProgramRun run = zrk(k.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The reason comes first, then an empty line and the usage text, all on stderr; stdout stays
    // empty for a caller that reads it.
    EXPECT_TRUE(run.err.starts_with(std::string(k.firstLine) + "\n\nAufruf:\n")) << run.err;
  }
  // One look after the loop is enough, since none of the cases may leave a file.
  EXPECT_EQ(listing(c.dir.path()), (std::vector<std::string>{"26SILV.ZRK"}));
}

TEST(CommandLine, EveryKindWritesTheBytesOfItsExport) {
  const struct {
    const char* kind;
    ExportKind exportKind;
    const char* file;
  } cases[] = {{"egl", ExportKind::Results, "26SILV.EGL"}, {"akl", ExportKind::Classes, "26SILV.AKL"},
               {"stl", ExportKind::Numbers, "26SILV.STL"}, {"apl", ExportKind::Alpha, "26SILV.APL"},
               {"mal", ExportKind::Teams, "26SILV.MAL"},   {"sdf", ExportKind::Sdf, "26SILV.SDF"},
               {"dbf", ExportKind::Dbf, "26SILV.DBF"},     {"html", ExportKind::Html, "26SILV.HTML"},
               {"csv", ExportKind::Csv, "26SILV.CSV"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    // A new directory for each kind, or the listing below would also hold the exports of the kinds
    // before.
    EventFileCase c;
    fs::create_directory(c.dir.path() / "web");
    c.dir.writeFile("ZRK.INI", "settings as they were");
    // The event file is named in lower case although it is stored as 26SILV.ZRK. It must be found
    // all the same, and the export takes its name from the stored spelling.
    const ProgramRun run = zrk({"--export", k.kind, "26silv.zrk", "web"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(c.dir.readFile(std::string("web/") + k.file), c.expected(k.exportKind));
    // Nothing else: no settings or printer profile written, no recovery copy.
    EXPECT_EQ(listing(c.dir.path()),
              (std::vector<std::string>{"26SILV.ZRK", "ZRK.INI", "web", std::string("web/") + k.file}));
    EXPECT_EQ(c.dir.readFile("ZRK.INI"), "settings as they were");
    EXPECT_FALSE(fs::exists(c.dir.stateHome()));
  }
}

TEST(CommandLine, ExportGoesToTheCurrentDirectoryAndReplacesAnOldFile) {
  EventFileCase c;
  c.dir.writeFile("26silv.csv", "old");
  // No directory follows the event file, so the current one is the target. The listing below must
  // show 26silv.csv alone, with no 26SILV.CSV beside it.
  const ProgramRun run = zrk({"--export", "csv", (c.dir.path() / "26SILV.ZRK").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(c.dir.readFile("26silv.csv"), c.expected(ExportKind::Csv)) << "the old file, found in any case";
  EXPECT_EQ(listing(c.dir.path()), (std::vector<std::string>{"26SILV.ZRK", "26silv.csv"}));
}

TEST(CommandLine, FailuresEndWithStatusOneAndAReason) {
  // Some cases need a file to prove their point: .ZRK really exists and is still refused, having
  // nothing before its extension, and 26SILV.ZRK given as the target exists but is no directory.
  const struct {
    std::vector<std::string> arguments;
    std::string reason;  // the whole of stderr after "zrk: ", but for the path
    // Null where the standard event file is enough; otherwise it adds what the case needs before
    // the program starts.
    void (*prepare)(EventFileCase&) = nullptr;
  } cases[] = {
      {{"--export", "egl", "26SILV.ZRK", "fehlt"}, "Das Verzeichnis existiert nicht: fehlt"},
      {{"--export", "egl", "26SILV.ZRK", "26SILV.ZRK"}, "Das Verzeichnis existiert nicht: 26SILV.ZRK"},
      {{"--export", "egl", "FEHLT.ZRK"}, "Die ZRK-Datei konnte nicht geöffnet werden! FEHLT.ZRK"},
      {{"--export", "egl", "26SILV.TXT"}, "Die zuladende Datei muß die Erweiterung *.ZRK besitzen!"},
      {{"--export", "egl", ".ZRK"}, "Die zuladende Datei muß die Erweiterung *.ZRK besitzen!",
       [](EventFileCase& c) { c.write(*c.store, ".ZRK"); }},
      {{"--export", "egl", "ALT.ZRK"}, "Datei besitzt ein unbekanntes Format! ALT.ZRK",
       [](EventFileCase& c) { c.dir.writeFile("ALT.ZRK", std::string("\x02", 1) + std::string(210, '\0')); }},
      {{"--export", "egl", "LEER.ZRK"}, "Die ZRK-Datei enthält keine Meldungen.",
       [](EventFileCase& c) { c.write(*storeOf({}), "LEER.ZRK"); }},
      {{"--export", "akl", "OFFEN.ZRK"}, "In der ZRK-Datei ist noch kein Teilnehmer plaziert.",
       [](EventFileCase& c) { c.write(*storeOf({{.NAME = "Noch"}}), "OFFEN.ZRK"); }},
      {{"--export", "mal", "SOLO.ZRK"}, "Es sind keine Mannschaften vorhanden!",
       [](EventFileCase& c) { c.write(*storeOf({{.NAME = "Solo", .PLATZ = 1}}), "SOLO.ZRK"); }},
      {{"--export", "dbf", "26SILV.ZRK", "out"}, "Die Datei out/26SILV.DBF konnte nicht geschrieben werden: "
                                                 "keine Schreibberechtigung.",
       [](EventFileCase& c) {
         fs::create_directory(c.dir.path() / "out");
         c.dir.writeFile("out/26SILV.DBF", "alt");
         // Only the old file is read-only; the directory keeps its normal rights, so the refusal
         // is due to the file's own mode.
         fs::permissions(c.dir.path() / "out/26SILV.DBF", fs::perms::owner_read | fs::perms::group_read);
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.reason);
    EventFileCase c;
    if (k.prepare) k.prepare(c);
    // Taken after the preparation, so that the files added there count as present before the run.
    const std::vector<std::string> before = listing(c.dir.path());
    const ProgramRun run = zrk(k.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zrk: " + k.reason + "\n");
    EXPECT_EQ(listing(c.dir.path()), before) << "nothing written";
  }
}

TEST(CommandLine, AnExportIntoADirectoryItMayNotWriteFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
  EventFileCase c;
  fs::create_directory(c.dir.path() / "zu");
  // Read and execute without write: the directory can be entered and searched, but no entry can be
  // created in it.
  fs::permissions(c.dir.path() / "zu", fs::perms::owner_read | fs::perms::owner_exec);
  const ProgramRun run = zrk({"--export", "sdf", "26SILV.ZRK", "zu"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zrk: Die Datei zu/26SILV.SDF konnte nicht geschrieben werden: keine Schreibberechtigung.\n");
  // Not even a partial or temporary file may remain.
  EXPECT_TRUE(fs::is_empty(c.dir.path() / "zu"));
}

}  // namespace
}  // namespace zrk::test
