/*
 * Shows the program's modal boxes, a message to acknowledge or a yes-or-no question, and a notice
 * that stays up during work. Texts come from two tables searched by number, each with a fallback
 * for unknown numbers. A modal box opens a window, pushes mouse zones, runs its own event loop
 * until a key or click ends it, then pops the zones and closes the window. BusyNotice has no loop:
 * its constructor opens the window and its destructor closes it.
 */
#include "app/messages.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/colour_scheme.h"
#include "base/cp437.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace zrk {
namespace {

// Lines 2..6 of a box; an empty text leaves its row blank. A message shown
// with a detail keeps lines detailFrom .. detailFrom + detailLines - 1 for it.
struct Entry {
  // Looked up by value, not by position: the message numbers have gaps, for example no 15, 27 or
  // 28.
  int number;
  std::array<std::string_view, 5> lines;
  // Counted like the box lines, from 2, not like the array. With detailLines 0 the range is empty
  // and this value has no effect.
  int detailFrom = 0;
  int detailLines = 0;
};

constexpr Entry kMessages[] = {
    {0, {"Datenträger ist schreibgeschützt!"_cp}},
    {1, {"Unbekanntes Gerät!"_cp}},
    {2, {"Laufwerk nicht bereit!"_cp}},
    {3, {"Unbekannter Befehl!"_cp}},
    {4, {"Cyclic-Redundancy-Check-Error in Data!"_cp}},
    {5, {"Interner Fehler!"_cp}},
    {6, {"Suchfehler!"_cp}},
    {7, {"Unbekanntes Speichermedium!"_cp}},
    {8, {"Sektor nicht gefunden!"_cp}},
    {9, {"Drucker ohne Papier!"_cp}},
    {10, {"Schreibfehler!"_cp}},
    {11, {"Lesefehler!"_cp}},
    {12, {"Allgemeiner Fehler!"_cp}},
    {13, {"Startnummer ist bereits vorhanden!"_cp}},
    {14, {"Bei Geschlecht oder Jahrgang ist kein"_cp, "Eintrag erfolgt bzw. Ihre Altersklas-"_cp,
          "sendefinition weist einen Fehler auf."_cp, "Überprüfen Sie dies bitte!"_cp}},
    {16, {"Jahrgang-Eintrag ist ungültig!"_cp, {}, "Sie können dieses Datenfeld ohne gültige"_cp,
          "Eingabe nicht verlassen!"_cp}},
    {17, {"Der letzte Platz ist erreicht!"_cp}},
    {18, {"Die Reihenfolge der Plazierung weist"_cp, "eine Lücke auf. Überprüfen Sie bitte"_cp,
          "die Ergebnisliste. Es empfiehlt sich"_cp, "die Korrekturfunktion anzuwenden!"_cp}},
    {19, {"Die Datenfelder Geschlecht und Jahr-"_cp, "gang können nur editiert werden, wenn"_cp,
          "der Teilnehmer noch nicht plaziert"_cp, "worden ist!"_cp}},
    {20, {"Die maximal mögliche Teilnehmerzahl ist"_cp, "erreicht!"_cp}},
    {21, {"Die Grundeinstellung konnte nicht ge-"_cp, "laden werden bzw. besitzt altes Format!"_cp,
          "Rufen Sie bitte aus dem Hauptmenü EIN-"_cp, "STELLUNGEN auf und setzen Sie die ent-"_cp,
          "sprechenden Vorgaben neu."_cp}},
    {22, {"Die Grundeinstellung konnte nicht ge-"_cp, "speichert werden!"_cp}},
    {23, {"Die ZRK-Datei konnte nicht geöffnet"_cp, "werden!"_cp}},
    {24, {"Die ZRK-Datei konnte nicht gespeichert"_cp, "werden!"_cp}},
    {25, {"Das Feld Laufbezeichnung muß mindestens"_cp, "ein Zeichen enthalten!"_cp}},
    {26, {"Die zuladende Datei muß die Erweiterung"_cp, "*.ZRK besitzen!"_cp}},
    {29, {"Auf dem Datenträger ist zu wenig freie"_cp, "Speicherkapazität vorhanden!"_cp}},
    {30, {"Die Vorgabe des Jahrganges ist ungültig!"_cp}},
    {33, {"Die Startnummer ist zu hoch!"_cp, {}, "ACHTUNG: Darf nicht höher als 29999 sein!"_cp}},
    {34, {"ACHTUNG: Die maximal mögliche Meldungs-"_cp, "zahl wird erreicht! Die darüberhinaus-"_cp,
          "gehenden Teilnehmer werden nicht hin-"_cp, "zugefügt!"_cp}},
    {35, {"Die zu verknüpfende Datei wurde bereits"_cp, "plaziert."_cp, {},
          "Verknüpfen wird VERWEIGERT!"_cp}},
    {36, {"Die eingegebenen Werte zum Einstellen"_cp, "der Zeit sind ungültig!"_cp, {},
          "» h = 0-23; m = 0-59; s = 0-59 «"_cp}},
    {37, {"Die eingegebenen Werte zum Einstellen"_cp, "des Datums sind ungültig!"_cp, {},
          "» t = 1-31; m = 1-12; a = 1980-2099 «"_cp}},
    {38, {"Der Drucker ist nicht angeschlossen,"_cp, "ausgeschaltet oder off-line!"_cp}},
    {39, {"Startnummer ist nicht vorhanden!"_cp}},
    {40, {"Teilnehmer ist bereits plaziert!"_cp}},
    {41, {"Die maximal mögliche Zeitenanzahl"_cp, "ist erreicht!"_cp}},
    {42, {"Die Zeitenliste konnte nicht gespeichert"_cp, "werden!"_cp}},
    {43, {"Um plazieren zu können müssen Meldungen"_cp, "im Speicher vorliegen und Zeiten in der"_cp,
          "Zeitenliste gespeichert sein!"_cp}},
    {44, {"Nicht gefunden!"_cp, {}, "Bzw. das Suchkriterium ist nur in dem"_cp,
          "bereits angezeigten Datensatz enthalten!"_cp}},
    {45, {"Ungültige Eingabe! Das Druckkriterium"_cp, "existiert nicht!"_cp}},
    {46, {"Datei besitzt ein unbekanntes Format!"_cp}},
    {47, {"Führen Sie bitte einen DRUCKER-RESET"_cp, "durch, um den Ausgangszeichensatz,"_cp,
          "Abstand und Größe wiederherzustellen."_cp}},
    {48, {"Keine Seriendruckschablone vorhanden!"_cp}},
    {49, {"Die Sequenz darf nicht größer als 255"_cp, "sein!"_cp}},
    {50, {"ACHTUNG: Es wurde(n) eine (mehrere) dop-"_cp, "pelte Startnummer(n) entdeckt! Schalten"_cp,
          "Sie bitte Ihren Drucker zum Drucken der"_cp, "doppelten Startnummern ON-LINE. Anderen-"_cp,
          "falls schalten Sie den Netzschalter aus!"_cp}},
    {51, {"ACHTUNG: [-TRENNER-] oder [-????????]"_cp, "kann nicht zugeordnet werden!"_cp}},
    {52, {"Es sind keine Mannschaften vorhanden!"_cp}},
    {53, {"Es können nur Dateien zur Serienwertung"_cp, "verknüpft werden, die bereits plaziert"_cp,
          "worden sind!"_cp}},
    {54, {"Die Verarbeitung eines ZEIT_Strings ist"_cp, "auf max. 3,5 Mio. Sekunden begrenzt."_cp, {},
          "Berechnung erfolgt mit 61 Sekunden!"_cp}},
    {55, {"Es konnten keine identischen Teilnehmer"_cp, "ermittelt werden."_cp, {},
          "Daher erfolgte keine Serienwertung!"_cp}},
    {56, {"Die Altersklassendefinition ZRK.$$$"_cp, "weist einen groben Fehler auf!"_cp, {},
          "Überprüfen Sie bitte Ihre Alters-"_cp, "klassendefinition!"_cp}},
    {57, {"Das ARCHIV kann nur geöffnet werden,"_cp, "wenn der Teilnehmer noch nicht pla-"_cp,
          "ziert worden ist!"_cp}},
    {58, {"Die Datei ARCHIV.ZRK  kann nicht ge-"_cp, "funden werden! ARCHIV.ZRK muß im ZRK-"_cp,
          "Verzeichnis enthalten sein!"_cp}},
    {59, {"Das erste Zeichen der Altersklassendefi-"_cp, "nition muß ein 'M' oder ein 'W' sein!"_cp}},
    {60, {"Das Mindestalter muß kleiner oder gleich"_cp, "dem Maximalalter sein! Bzw. das Maximal-"_cp,
          "alter muß größer oder gleich dem Mindest-"_cp, "alter sein!"_cp}},
    {61, {"Die Zeitennummer ist zu hoch! Geben"_cp, "Sie bitte eine gültige Nummer ein!"_cp}},
    {62, {"Um eine Neuzuordnung der Zeiten durch-"_cp, "zuführen muß eine plazierte ZRK-Datei"_cp,
          "geladen sein!"_cp}},
    {63, {"Die Rennuhr konnte nicht gesichert"_cp, "werden! Nach einem Neustart stimmt sie"_cp,
          "nicht mehr."_cp}},
    {64, {"Der Befehlsprozessor konnte nicht"_cp, "gestartet werden!"_cp}},
    {65, {"Die Sicherungskopie kann nicht in das"_cp, "Verzeichnis"_cp, {}, {}, "geschrieben werden!"_cp}, 4, 2},
    {66, {"Die Meldungen sind nicht gespeichert."_cp, "Die Sicherungskopie bleibt erhalten:"_cp}, 4, 3},
};
constexpr Entry kDefaultMessage = {-1, {"Unbekannter Fehler!"_cp}};

// Numbered apart from the messages: question 19 and message 19 have nothing to do with each other.
constexpr Entry kQuestions[] = {
    {0, {"Beenden von ZielbogenRangKontor?"_cp, {}, "ACHTUNG: Autospeichern ist ausgeschaltet!"_cp}},
    {1, {"Speicher löschen?"_cp, {}, "ACHTUNG: Autospeichern ist ausgeschaltet!"_cp}},
    {2, {"Datei existiert bereits!"_cp, {}, "Kann sie überschrieben werden?"_cp}},
    {3, {"Speicher löschen und neue Datei öffnen?"_cp, {}, "ACHTUNG: Autospeichern ist ausgeschaltet!"_cp}},
    {4, {"Serienwertung durchführen?"_cp, {}, "ACHTUNG: Autospeichern ist ausgeschaltet!"_cp}},
    {5, {"Möchten Sie diesen Teilnehmer tatsäch-"_cp, "lich LOESCHEN?"_cp}},
    {6, {"Zum Starten der Stoppuhr bitte ENTER"_cp, "oder in  <  OK  >  klicken! "_cp}},
    {7, {"ACHTUNG: die gesamte Plazierung des Laufs"_cp, "wird zurückgenommen! Die Gesamtplätze u."_cp,
         "die Altersklassenränge werden gelöscht!"_cp, {},
         "‼ DIESE FUNKTION IST NICHT UMKEHRBAR ‼"_cp}},
    {8, {"Nächste Seite drucken?"_cp, {}, "Wenn ja bitte Papier einlegen."_cp}},
    {9, {"Stellen Sie Ihren Drucker bitte über das"_cp, "Bedienungspanel auf 20 cpi (Zeichen pro"_cp,
         "Inch) - sonst wird die Liste nicht voll-"_cp, "ständig und korrekt erstellt! "_cp}},
    {10, {"ACHTUNG: Teilnehmer ist plaziert!"_cp, {}, "Rufen Sie nach dem Löschvorgang unbe-"_cp,
          "dingt die Korrekturfunktion auf!"_cp}},
    {11, {"NOTAUSGANG!"_cp, {}, "Ohne zu sichern verlassen?"_cp}},
    {12, {"Sollen die Ergebnisse der HERREN-"_cp, "Mannschaftenwertung gedruckt werden?"_cp}},
    {13, {"Sollen die Ergebnisse der DAMEN-"_cp, "Mannschaftenwertung gedruckt werden?"_cp}},
    {14, {"Seriendruckschablone löschen?"_cp}},
    {15, {"Zeit-Platzhalter in die Zeitenliste"_cp, "oberhalb der Anwählmarke '◄' EIN-"_cp, "FUEGEN?"_cp}},
    {16, {"Angewählte Zeit bei Anwählmarke '◄'"_cp, "aus der Zeitenliste LOESCHEN?"_cp}},
    {17, {"Sollen die Zeiten entsprechend der"_cp, "Zeitenliste-Reihenfolge den bereits"_cp,
          "plazierten Teilnehmern neu zugeordnet"_cp, "werden?"_cp}},
    {18, {"Beenden von ZielbogenRangKontor?"_cp, {}, "ACHTUNG: Die Meldungen wurden noch nicht"_cp,
          "unter einem Dateinamen gesichert!"_cp}},
    {19, {"Die letzte Sitzung wurde nicht ord-"_cp, "nungsgemäß beendet. Gesicherten Stand"_cp,
          "wiederherstellen?"_cp}},
    {20, {"Speicher löschen?"_cp, {}, "ACHTUNG: Die Meldungen wurden noch nicht"_cp,
          "unter einem Dateinamen gesichert!"_cp}},
    {21, {"Speicher löschen und neue Datei öffnen?"_cp, {}, "ACHTUNG: Die Meldungen wurden noch nicht"_cp,
          "unter einem Dateinamen gesichert!"_cp}},
    {22, {"Serienwertung durchführen?"_cp, {}, "ACHTUNG: Die Meldungen wurden noch nicht"_cp,
          "unter einem Dateinamen gesichert!"_cp}},
    {23, {"Beenden von ZielbogenRangKontor?"_cp, {}, "ACHTUNG: Die Meldungen konnten nicht"_cp,
          "gespeichert werden!"_cp}},
};
constexpr Entry kDefaultQuestion = {-1, {"Na nu -> klicken Sie < Abbruch > o. <ESC>"_cp}};

// Takes the table by reference so that N is deduced and both tables share one search. The first
// entry with the number wins. The result refers to a table entry or to the fallback, which both
// live as long as the program, so callers may keep it.
template <std::size_t N>
const Entry& lookup(const Entry (&table)[N], const Entry& fallback, int number) {
  const auto it = std::find_if(std::begin(table), std::end(table),
                               [number](const Entry& e) { return e.number == number; });
  return it == std::end(table) ? fallback : *it;
}

// Turns a box line into an array index: 2 gives 0, 6 gives 4. A line outside 2 to 6 gives an empty
// text instead of reading past the array.
std::string_view lineOf(const Entry& entry, int line) {
  return line >= 2 && line <= 6 ? entry.lines[static_cast<std::size_t>(line - 2)] : std::string_view{};
}

// Shared by messages and questions, with the frame on columns 20 and 65 and rows 7 and 17. The
// text and button positions below are screen positions too and must move with it.
constexpr ui::Rect kBox{20, 7, 65, 17};
constexpr int kTextColumn = 23;
// Columns 23 to 63, which leaves column 64 blank before the frame.
constexpr std::size_t kTextWidth = 41;
constexpr ui::Attr kPressedButton = 112;  // black on light grey
constexpr int kButtonColumn = 23;
constexpr int kMessageButtonRow = 15;
constexpr int kQuestionButtonRow = 16;
constexpr int kCancelColumn = kButtonColumn + button::kCancelOffset;

void openBox(ui::Console& console, const Entry& entry, ui::Attr colour) {
  console.openWindow(kBox, ui::FrameStyle::DoubleHorizontal, colour, colour);
  for (int line = 2; line <= 6; ++line) console.write(kTextColumn, 7 + line, lineOf(entry, line), colour);
}

// The detail broken onto the entry's detail lines; what does not fit is
// cut off at the front, where a path holds what matters least.
void writeDetail(ui::Console& console, const Entry& entry, std::string_view utf8, ui::Attr colour) {
  // Message 65 has 2 detail lines, so 41 * 2 = 82 characters; message 66 has 3, so 123.
  const std::size_t room = kTextWidth * static_cast<std::size_t>(entry.detailLines);
  // Converted before anything is measured: in CP437 a character is one byte, so sizes are columns
  // and a cut cannot split a character.
  std::string detail = cp437::fromUtf8(utf8);
  // The dots take 3 of the room: with room 82, a detail of 100 characters loses its first 21 and
  // keeps the last 79, and 3 + 79 fills the two lines exactly.
  if (detail.size() > room) detail = "..." + detail.substr(detail.size() - (room - 3));
  for (int k = 0; k < entry.detailLines && !detail.empty(); ++k) {
    const std::size_t from = kTextWidth * static_cast<std::size_t>(k);
    // A detail of 50 characters puts 41 on the first line and 9 on the second; on a third line,
    // from would be 82, past the end, where substr throws.
    if (from >= detail.size()) break;
    console.write(kTextColumn, 7 + entry.detailFrom + k, std::string_view(detail).substr(from, kTextWidth), colour);
  }
}

}  // namespace

// Redraws the label in the given colours and returns only when the wait is over, so a box stays up
// until then.
void ShowPressedButton(ui::Console& console, int col, int row, std::string_view label, ui::Attr attr) {
  console.write(col, row, label, attr);
  console.waitForRelease();
}

std::string_view messageLine(int number, int line) {
  return lineOf(lookup(kMessages, kDefaultMessage, number), line);
}

bool isMessageDetailLine(int number, int line) {
  const Entry& entry = lookup(kMessages, kDefaultMessage, number);
  return line >= entry.detailFrom && line < entry.detailFrom + entry.detailLines;
}

std::string_view questionLine(int number, int line) {
  return lineOf(lookup(kQuestions, kDefaultQuestion, number), line);
}

void MessageBox(const MessageContext& context, int number) { MessageBox(context, number, {}); }

// Blocks until the user dismisses the box. The detail is written after openBox because its lines
// lie inside the opened window; an empty detail writes nothing, which is what the two-argument
// form relies on.
void MessageBox(const MessageContext& context, int number, std::string_view detail) {
  ui::Console& console = context.console;
  const bool colour = console.colourDisplay();
  const ui::Attr boxColour = dataScheme(context.settings.dataScheme).messageBox.on(colour);
  if (context.settings.beepOn) console.tone(150, 75);
  const Entry& entry = lookup(kMessages, kDefaultMessage, number);
  openBox(console, entry, boxColour);
  writeDetail(console, entry, detail, boxColour);
  console.write(kButtonColumn, kMessageButtonRow, button::kOk, boxColour);
  constexpr int kInside = 0;
  // The zone covers the whole inside of the frame, not just the button: a click on the text also
  // counts as OK.
  console.pushZones(ui::ZoneSet().add(kInside, {21, 8, 64, 16}));
  for (;;) {
    const ui::Event event = console.nextEvent();
    if (event.isZone(kInside)) {
      ShowPressedButton(console, kButtonColumn, kMessageButtonRow, button::kOk, kPressedButton);
      break;
    }
    // Keys close the box at once, without showing the button pressed; other events are ignored.
    // Ctrl+C is accepted here but not in AskYesNo, which goes on waiting.
    if (event.isKey(key::Enter) || event.isKey(key::Esc) || event.isKey(key::CtrlC)) break;
  }
  console.popZones();
  console.closeWindow();
}

// Returns true for Enter or a click on OK, false for Esc or a click on Cancel; anything else keeps
// it waiting. Unlike a message, a question does not beep.
bool AskYesNo(const MessageContext& context, int number) {
  ui::Console& console = context.console;
  const bool colour = console.colourDisplay();
  const ui::Attr boxColour = dataScheme(context.settings.dataScheme).questionBox.on(colour);
  openBox(console, lookup(kQuestions, kDefaultQuestion, number), boxColour);
  // The divider takes row 15, where a message has its button, so the buttons of a question stand
  // on row 16.
  ui::drawDivider(console.screen(), 15, kBox.left, kBox.right, ui::FrameStyle::DoubleHorizontal, boxColour);
  console.write(kButtonColumn, kQuestionButtonRow, button::kOkCancel, boxColour);
  constexpr int kOk = 0, kCancel = 1;
  // Only the two buttons respond: a click on the question text is no answer, while in MessageBox
  // it would close the box.
  console.pushZones(ui::ZoneSet()
                        .add(kOk, ButtonArea(kButtonColumn, kQuestionButtonRow, button::kOk))
                        .add(kCancel, ButtonArea(kCancelColumn, kQuestionButtonRow, button::kCancel)));
  bool answer = false;
  for (;;) {
    const ui::Event event = console.nextEvent();
    if (event.isKey(key::Enter)) {
      answer = true;
      break;
    }
    if (event.isKey(key::Esc)) break;
    if (event.isZone(kOk)) {
      ShowPressedButton(console, kButtonColumn, kQuestionButtonRow, button::kOk, kPressedButton);
      answer = true;
      break;
    }
    if (event.isZone(kCancel)) {
      ShowPressedButton(console, kCancelColumn, kQuestionButtonRow, button::kCancel, kPressedButton);
      break;
    }
  }
  console.popZones();
  console.closeWindow();
  return answer;
}

// Uses the error code directly as the message number. Returns true once the message was shown and
// dismissed, so the caller learns that an error had been pending; with none pending it draws
// nothing.
bool TakeCriticalError(const MessageContext& context) {
  const int code = context.errors.take();
  if (code == platform::kNoCriticalError) return false;
  MessageBox(context, code);
  return true;
}

// The text begins at column 32 and the frame's right side is at 60, so 28 characters fit; a longer
// text is not cut here. The console must outlive the notice, whose destructor uses it again.
BusyNotice::BusyNotice(ui::Console& console, std::string_view text) : console_(console) {
  constexpr ui::Attr kNotice = 112;
  console_.openWindow({30, 10, 60, 14}, ui::FrameStyle::DoubleHorizontal, kNotice, kNotice, false);
  console_.write(32, 12, text, kNotice);
  // No event loop runs here, so the screen is brought up to date by hand before the work starts.
  console_.present();
}

// The call names no window, so one opened while the notice is up has to be closed before the
// notice goes.
BusyNotice::~BusyNotice() { console_.closeWindow(); }

}  // namespace zrk
