/*
 * Turns the merge template into print output. A copy is made line by line: the kind of line
 * decides whether its text is printed, and each placeholder is replaced by a field of the record
 * and also sent as a printer command. The run over the places and the direct print open and end
 * their own print job around such copies, while the index card adds one to a job its caller
 * already has open. The run also moves the template's start place forward, so a later run goes on
 * where it stopped.
 */
#include "merge/merge_print.h"

#include <string>
#include <string_view>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/merge_template.h"
#include "printing/printing.h"

namespace zrk {
namespace {

// Placeholder names, the sex letter and the criterion compare by the letters
// A-Z without regard to case.
bool sameName(std::string_view a, std::string_view b) { return cp437::equalNoCaseAZ(a, b); }

std::string number(int n) { return std::to_string(n); }

// Day and month get no leading zero: the fifth of March 2024 becomes 5.3.2024.
std::string dateText(const platform::DateTime& d) {
  return number(d.day).append(".").append(number(d.month)).append(".").append(number(d.year));
}

// What one placeholder row writes for record r.
using Substitution = std::string (*)(Program&, const ParticipantRecord&);

struct Row {
  std::string_view name;
  Substitution write;
};

// The placeholders that stand for data. Most write a field of the record; those from TITEL on
// ignore the record and take the event header, the clock or the store's counts. The names are
// compared without regard to case.
constexpr Row kRows[] = {
    {"ANREDE",
     [](Program&, const ParticipantRecord& r) {
       // Only M or m gives Herrn; any other content, an empty field included, gives Frau.
       return std::string(sameName(text(r.GESCHLECHT), "M") ? "Herrn" : "Frau");
     }},
    {"VORNAME", [](Program&, const ParticipantRecord& r) { return std::string(text(r.VORNAME)); }},
    {"NAME", [](Program&, const ParticipantRecord& r) { return std::string(text(r.NAME)); }},
    {"STRASSE", [](Program&, const ParticipantRecord& r) { return std::string(text(r.STRASSE)); }},
    {"ORT", [](Program&, const ParticipantRecord& r) { return std::string(text(r.ORT)); }},
    {"LAND", [](Program&, const ParticipantRecord& r) { return std::string(text(r.LAND)); }},
    {"KLASSE", [](Program&, const ParticipantRecord& r) { return std::string(text(r.KLASSE)); }},
    {"KLPLATZ", [](Program&, const ParticipantRecord& r) { return number(r.KLPLATZ); }},
    {"VEREIN", [](Program&, const ParticipantRecord& r) { return std::string(text(r.VEREIN)); }},
    {"KRIT", [](Program&, const ParticipantRecord& r) { return std::string(text(r.KRIT)); }},
    {"ZEIT", [](Program&, const ParticipantRecord& r) { return std::string(text(r.ZEIT)); }},
    {"PLATZ", [](Program&, const ParticipantRecord& r) { return number(r.PLATZ); }},
    {"STNR", [](Program&, const ParticipantRecord& r) { return number(r.STNR); }},
    {"TITEL", [](Program& p, const ParticipantRecord&) { return std::string(text(p.store.header.TITEL)); }},
    {"AKVORSATZ", [](Program& p, const ParticipantRecord&) { return std::string(text(p.store.header.AKVORSATZ)); }},
    {"DATEI", [](Program& p, const ParticipantRecord&) { return std::string(text(p.store.header.DATEI)); }},
    {"DATUM", [](Program& p, const ParticipantRecord&) { return dateText(p.host.clock.now()); }},
    {"PLAETZE", [](Program& p, const ParticipantRecord&) { return number(p.store.placed); }},
    {"MELDUNGEN", [](Program& p, const ParticipantRecord&) { return number(p.store.count); }},
};

// Every row is tested, so a printer command named like a field gives both.
void substitute(Program& program, const ParticipantRecord& r, std::string_view name) {
  for (const Row& row : kRows)
    if (sameName(name, row.name)) PrintText(program, row.write(program, r));
  // Names without a row, such as that of a printer command put in by the editor's sequence button,
  // have their effect only here.
  SendPrinterCommand(program, name);
}

// The placeholder's name: from behind « to the next » or the line's end.
std::string_view nameAt(std::string_view line, std::size_t& i) {
  // On entry `i` is on the «, on return it is behind the ». For «NAME» at 0 the name is NAME and
  // `i` becomes 6; without a » the rest of the line is the name and `i` becomes the line's length.
  // The name is a view into `line`, valid only as long as that is.
  const std::size_t start = i + 1;
  const std::size_t close = line.find(kPlaceholderClose, start);
  const std::size_t end = close == std::string_view::npos ? line.size() : close;
  i = close == std::string_view::npos ? line.size() : close + 1;
  return line.substr(start, end - start);
}

void printLine(Program& program, const ParticipantRecord& r, std::string_view line) {
  const TemplateLineKind kind = KindOfLine(line);
  if (kind == TemplateLineKind::Setup || kind == TemplateLineKind::Comment) return;
  // Only a text line prints its characters and a line end. A control line sends what its
  // placeholders give and so takes up no line on the paper.
  const bool plain = kind == TemplateLineKind::Text;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != kPlaceholderOpen) {
      // Without a further « find returns npos, and the minimum turns that into the line's end.
      // Each round moves `i` forward, so the loop ends.
      const std::size_t next = std::min(line.find(kPlaceholderOpen, i), line.size());
      if (plain) PrintText(program, line.substr(i, next - i));
      i = next;
      continue;
    }
    substitute(program, r, nameAt(line, i));
  }
  // An empty text line skips the loop and still prints this line end, which keeps blank lines in
  // the letter.
  if (plain) PrintText(program, kPrintedLineEnd);
}

// A set-up line from its second character on, without its placeholders and
// without any stray ».
void printSetupLine(Program& program, std::string_view line) {
  std::string out;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == kPlaceholderOpen) {
      nameAt(line, i);
      // nameAt has already gone past the », and the loop adds one more, so one step back keeps the
      // next character. With « at 1 and » at 6, `i` goes to 7, back to 6, and the loop continues
      // at 7.
      --i;
      continue;
    }
    if (line[i] != kPlaceholderClose) out.push_back(line[i]);
  }
  PrintText(program, out);
  PrintText(program, kPrintedLineEnd);
}

// The first record, in store order, on place `place`; 0 when none.
int firstOnPlace(const EventStore& store, int place) {
  // Records count from 1, which leaves 0 free for "none". When several records share a place, only
  // the first one is ever looked at.
  for (int k = 1; k <= store.count; ++k)
    if (store.record(k).PLATZ == place) return k;
  return 0;
}

}  // namespace

bool MergePrint(Program& program, int record) {
  const MergeTemplate& t = program.merge.tmpl;
  const ParticipantRecord& r = program.store.record(record);
  {
    // The inner block ends the notice's life before the result is determined.
    BusyNotice notice(program.console, "Drucke Schablone!"_cp);
    // The last of the template's lines is the end marker, so the loop stops before it.
    for (int i = 1; i < t.lineCount; ++i) printLine(program, r, text(t.line(i)));
    if (t.pageFeed == 1) PrintText(program, std::string_view(&kFormFeed, 1));
  }
  // The error is only looked at, not taken, so that the caller can still report it.
  return program.host.errors.pending() == platform::kNoCriticalError;
}

void MergeRun(Program& program) {
  MergeTemplate& t = program.merge.tmpl;
  const MessageContext context = program.messages();
  // Template, store and printer are checked in this order before a job is begun, so each early
  // return leaves no job open.
  if (!t.present()) {
    MessageBox(context, msg::NoTemplate);
    return;
  }
  EventStore& store = program.store;
  if (store.count == 0) return;
  if (!PrinterReadyOrSaySo(program)) return;
  BeginPrintJob(program, "Serienbrief");

  // Set-up lines go out once, ahead of all copies, wherever they stand in the template; printLine
  // leaves them out of each copy.
  for (int i = 1; i < t.lineCount; ++i)
    if (KindOfLine(text(t.line(i))) == TemplateLineKind::Setup) printSetupLine(program, text(t.line(i)));

  int printed = 0;
  int firstCopyPlace = 0;
  bool goOn = true;
  while (goOn) {
    // One round looks at one place. Example: start place 1, count 2, five places, the criterion
    // carried on places 2 and 4. Place 1 prints nothing, 2 gives the first copy, 3 nothing, 4 the
    // second; the run stops with the start place at 5. Should the job fail, it goes back to 2.
    const int place = t.startPlace;
    const int k = firstOnPlace(store, place);
    if (k != 0 && sameName(text(store.record(k).KRIT), text(t.criterion))) {
      if (printed == 0) firstCopyPlace = place;
      // A pending device error ends the run after this copy. The copy is counted all the same,
      // which the reset of the start place below relies on.
      goOn = MergePrint(program, k);
      ++printed;
    }
    ++t.startPlace;
    // Tested after the advance, so it appears once at most: only when the places have run out and
    // no copy was printed.
    if (printed == 0 && t.startPlace > store.placed) MessageBox(context, msg::NoSuchPrintCriterion);
    if (t.startPlace > store.placed) goOn = false;
    if (printed == t.count) goOn = false;
  }
  // The copies are one job: when it fails, none of them reached the
  // printer, and the next run starts again with the first.
  if (!EndPrintJob(program) && printed > 0) t.startPlace = static_cast<std::int16_t>(firstCopyPlace);
}

void DirectMergePrint(Program& program, DirectMergeOrder order) {
  EventStore& store = program.store;
  // Also refuses a current record outside 1..count, because that number is used to fetch the
  // record.
  if (store.count == 0 || store.current < 1 || store.current > store.count) return;
  // The template's presence is read once and tested on one side of the printer check or the other;
  // `order` only decides which of the two messages comes first when both apply.
  const bool present = program.merge.tmpl.present();
  if (order == DirectMergeOrder::TemplateFirst && !present) {
    MessageBox(program.messages(), msg::NoTemplate);
    return;
  }
  if (!PrinterReadyOrSaySo(program)) return;
  if (!present) {
    MessageBox(program.messages(), msg::NoTemplate);
    return;
  }
  BeginPrintJob(program, "Serienbrief");
  MergePrint(program, store.current);
  EndPrintJob(program);
}

bool ContinueIndexCardWithTemplate(Program& program) {
  if (!sameName(text(program.merge.tmpl.criterion), "KART")) return false;
  // No job is begun or ended here, as the copy belongs to the card's own. The result stays true
  // even when an error is pending, since it only tells that the template was printed.
  MergePrint(program, program.store.current);
  return true;
}

}  // namespace zrk
