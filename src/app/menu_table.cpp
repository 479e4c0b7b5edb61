/*
 * Holds the menu bar's contents as one constant table and turns it into menus, items and help
 * lines. A compile-time check ties the codes to the order of the table, so an item cannot be added
 * or moved without renumbering. Key labels are not stored here: menuItemText looks them up in the
 * command rows while buildMenuBar walks the table, so the rows must be in place before the bar is
 * built.
 */
#include "app/menu_table.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/command_table.h"
#include "base/cp437.h"
#include "ui/key_label.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// Order matters: a title opens a menu, and the entries up to the next title belong to it. An entry
// without a fourth value shows no key, even if its command has one. Naming a command there does
// not promise a key either, as that command's row must bind one.
constexpr MenuEntry kMenu[] = {
    {cmd::FileMenu, "^Datei"_cp, "Stellt grundlegende Dateioperationen bereit."_cp},
    {cmd::New, "^Neu"_cp, "Der Speicher wird gelöscht! Eine neue ZRK-Datei kann angelegt werden."_cp},
    {cmd::Open, "^Vorhandene Datei öffnen"_cp,
     "Öffnet eine bereits vorhandene ZRK-Datei. Der Speicher wird zuvor gelöscht!"_cp, cmd::Open},
    {cmd::Save, "S^peichern"_cp,
     "Speichert die aktuelle ZRK-Datei unter dem gegebenen Pfad und Dateinamen."_cp, cmd::Save},
    {cmd::SaveAs, "Speichern ^unter ..."_cp,
     "Speichert die aktuelle ZRK-Datei unter neuem Pfad oder als Sicherheitskopie."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Link, "^Verknüpfen mit *.ZRK"_cp, "Verknüpft aktuelle Datei mit bestehender ZRK-Datei."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Series, "Verknüpfen zur ^Seriendatei"_cp,
     "Verknüpft Dateien, addiert Zeiten und plaziert die Teilnehmer neu."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::DosShell, "^DOS-Ebene"_cp, "Ruft den Befehlsprozessor auf - Rückkehr mit EXIT."_cp, cmd::DosShell},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Quit, "^Beenden"_cp, "Beendet Programm ZielbogenRangKontor."_cp, cmd::Quit},

    {cmd::EditMenu, "^Bearbeiten"_cp, "Stellt Funktionen zur Datensatzmanipulation bereit."_cp},
    {cmd::NewEntries, "Neue ^Meldungen"_cp, "Erfassung neuer Teilnehmerdaten."_cp, cmd::NewEntries},
    {cmd::EditEntry, "Meldung ^editieren"_cp, "Die aktuelle/sichtbare Meldung editieren."_cp, cmd::EditEntry},
    {cmd::DeleteEntry, "Meldung l^oeschen"_cp, "Die aktuelle/sichtbare Meldung aus der Datei entfernen."_cp, cmd::DeleteEntry},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Find, "^Gehe zu ..."_cp,
     "Aufrufen von Gesamtplatz, Startnummer, Namen oder Such-Zeichenkette."_cp, cmd::Find},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Title, "^Titel und Dateinamen"_cp, "Vergabe eines Titels und Dateinamens der Laufveranstaltung."_cp, cmd::Title},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Correction, "^Korrektur"_cp,
     "Korrekturfunktion führt Neuplazierung infolge Plazierungsfehler durch!"_cp, cmd::Correction},

    {cmd::PrintMenu, "D^rucken"_cp, "Stellt Funktionen zum Druck bereit."_cp},
    {cmd::IndexCard, "^Karteikarte"_cp, "Druckt die Daten der aktuellen/sichtbaren Meldung als Karteikarte."_cp, cmd::IndexCard},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Report, "^Bericht"_cp, "Druckt nach Namen geordnet alle Meldungsdaten in Berichtform."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::ResultList, "^Ergebnisliste"_cp, "Druckt Ergebnisliste entsprechend Reihenfolge des Zieleinlaufs."_cp, cmd::ResultList},
    {cmd::ClassList, "^Altersklassenliste"_cp, "Druckt Ergebnisliste entsprechend Alterklassenplazierung."_cp},
    {cmd::NumberList, "^Startnummernliste"_cp, "Druckt Liste nach Startnummern geordnet."_cp},
    {cmd::AlphaList, "al^phabetische Liste"_cp, "Druckt alphabetisch geordnete Teilnehmerliste."_cp},
    {cmd::TeamResult, "^Mannschaftenergebnis"_cp, "Druckt Ergebnis der Mannschaftenauswertung."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::MergeEditor, "Serien^druck ..."_cp,
     "Beschriftet Etiketten oder/und Urkunden. Strg_D kopiert und druckt direkt!"_cp, cmd::DirectMerge},

    {cmd::FinishMenu, "^Ziel"_cp, "Stellt Funktionen zur Plazierung der Teilnehmer bereit."_cp},
    {cmd::StartStopwatch, "^Stoppuhr starten"_cp, "Setzt die Systemzeit auf [00:00:00,00] - startet Stoppuhr."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::AutoPlacing, "^Automatische Plazierung"_cp, "Zur Plazierung brauchen nur die Startnummern eingegeben werden."_cp},
    {cmd::ManualPlacing, "^Manuelle Plazierung"_cp, "Zur Plazierung müssen Startnummern und Zeiten eingegeben werden."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::TimeList, "^Zeitenliste"_cp, "Anlage einer Zeitenliste zur Plazierung nach dem Lauf."_cp, cmd::TimeList},

    {cmd::ExportMenu, "E^xport"_cp, "Stellt Funktionen zur Anlage von ASCII- und Datenbankdateien bereit."_cp},
    {cmd::ExportResults, "^Ergebnisliste"_cp, "Legt Datei *.EGL entsprechend Zieleinlauf geordnet auf Datenträger an."_cp},
    {cmd::ExportClasses, "^Altersklassenliste"_cp,
     "Legt Datei *.AKL entsprechend Altersklassen geordnet auf Datenträger an."_cp},
    {cmd::ExportNumbers, "^Startnummernliste"_cp, "Legt Datei *.STL entsprechend Startnummern geordnet auf Datenträger an."_cp},
    {cmd::ExportAlpha, "Al^phabetische Liste"_cp, "Legt alphabetisch geordnete Teilnehmerliste *.APL auf Datenträger an."_cp},
    {cmd::ExportTeams, "^Mannschaftenergebnis"_cp,
     "Legt Datei *.MAL entsprechend Mannschaftenplazierung auf Datenträger an."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::ExportSdf, "AS^CII-Datenbank"_cp, "Legt Datei im allgemeinen ASCII-Datenbankformat *.SDF auf Datenträger an."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::ExportDbf, "^dBase III/IIIplus"_cp, "Legt dBase III/IIIplus Datei *.DBF auf Datenträger an."_cp},

    {cmd::SettingsMenu, "^Einstellungen"_cp, "Grundeinstellungen; Zeit; Datum; Drucker einrichten; Bildschirmfarben ..."_cp},
    {cmd::Settings, "Grund^einstellungen"_cp, "Altersklassenwertung; Stoppuhrmodi; Vereine auf F1 bis F10 ..."_cp, cmd::Settings},
    {cmd::SetTime, "^Zeit einstellen"_cp, "Einstellen der Systemzeit; Beenden des Stoppuhrmodus."_cp},
    {cmd::SetDate, "^Datum einstellen"_cp, "Einstellen des Datums."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::PrinterSetup, "D^rucker einrichten"_cp,
     "Einrichten der Drucker-ESCAPE-Sequenzen bzw. Einstellung des Druckers."_cp, cmd::PrinterSetup},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::ColourScheme1, "Farbe 1: ^Klassisch"_cp, "Blauer Hintergrund; grüne Datenfelder mit weißer Schrift."_cp, cmd::ColourScheme1},
    {cmd::ColourScheme2, "Farbe 2: ^Pop-Art"_cp, "Schwarzer Hintergrund; magenta Datenfelder mit hellweißer Schrift."_cp, cmd::ColourScheme2},
    {cmd::ColourScheme3, "Farbe 3: ^Arbeit"_cp, "Cyaner Hintergrund; schwarze Datenfelder mit hellweißer Schrift."_cp, cmd::ColourScheme3},
    {cmd::ColourScheme4, "Farbe 4: Lic^ht"_cp, "Weißer Hintergrund; blaue Datenfelder mit gelber Schrift."_cp, cmd::ColourScheme4},
    {cmd::ColourScheme5, "Farbe 5: ^Monochrom"_cp, "Weißer Hintergrund; schwarze Datenfelder mit weißer Schrift."_cp, cmd::ColourScheme5},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::AgeClasses, "Altersklassen ^umdefinieren "_cp,
     "Die bestehenden Altersklassen können verändert werden. Siehe Handbuch!"_cp},

    {cmd::InfoMenu, "^Info"_cp, "Über das Programm ZielbogenRangKontor."_cp},
    {cmd::About, "^ZielbogenRangKontor"_cp, "Zeigt Version, Herkunft und Hinweise zum Programm an."_cp},
};

// The width of each menu's items, the key at the right end of an item
// included; 0 for a menu whose items show no key.
constexpr std::array<int, 7> kItemWidth = {27, 27, 24, 27, 0, 27, 0};

// Each item's code is its title's code plus its position, separators counted.
constexpr bool codesFollowPositions() {
  // Walks the table with the code of the entry before. In the file menu a title with code c is
  // followed by items c+1 to c+4, the separator after them counts as c+5, and cmd::Link must be
  // c+6.
  int previous = -1;
  for (const MenuEntry& entry : kMenu) {
    const int code = entry.isSeparator() ? previous + 1 : entry.code;
    // Only a title may jump to a new number; a separator passes because its code was just derived
    // from previous.
    if (!cmd::isTitle(code) && code != previous + 1) return false;
    // A menu that has grown until a separator's derived code equals a title's code fails here, as
    // the two numbers would collide.
    if (cmd::isTitle(code) && entry.isSeparator()) return false;
    previous = code;
  }
  return true;
}
// Adding, removing or moving an item without renumbering its neighbours stops the build here.
static_assert(codesFollowPositions());

}  // namespace

std::span<const MenuEntry> menuEntries() { return kMenu; }

// Searches by code. Separators carry -1 in the table, not their derived code, so asking for a
// separator's place in the menu finds no entry, and asking for -1 finds one with an empty help
// text: both give an empty view.
std::string_view helpLine(int code) {
  const auto it = std::find_if(std::begin(kMenu), std::end(kMenu),
                               [code](const MenuEntry& e) { return e.code == code; });
  return it == std::end(kMenu) ? std::string_view{} : it->help;
}

// Joins the entry's own text, with its ^ left in, a run of blanks and the key label. Without a key
// to show it returns the text alone, unpadded.
std::string menuItemText(const MenuEntry& entry, const CommandTables& commands) {
  std::string itemText(entry.text);
  if (entry.keyOf == MenuEntry::kNoKey) return itemText;
  const CommandRow* row = commands.find(entry.keyOf);
  // Only the first key counts; a command with no row, or with 0 as its first key, shows none.
  if (!row || row->keys[0].key == 0) return itemText;
  std::string label = ui::KeyLabel(row->keys[0].key);
  // cmd::MergeEditor names cmd::DirectMerge, so its label stands in brackets: that key starts
  // another command than the item does.
  if (entry.keyOf != entry.code) label = "(" + label + ")";
  // The ^ only marks the hot-key letter and takes no column. The other bytes equal columns because
  // the text is CP437, one byte a character.
  const auto shown = itemText.size() - static_cast<std::size_t>(std::count(itemText.begin(), itemText.end(), '^'));
  const auto width = static_cast<std::size_t>(kItemWidth[static_cast<std::size_t>(entry.code / cmd::kMenuStride)]);
  // With width 27, "S^peichern" shows 9 characters, and a label of 2 leaves 27 - 9 - 2 = 16
  // blanks. Comparing before subtracting keeps the unsigned difference from wrapping. When text
  // and label fill or exceed the width, one blank still parts them and the line runs past the
  // width.
  itemText.append(width > shown + label.size() ? width - shown - label.size() : 1, ' ');
  return itemText + label;
}

// Adds the entries in table order, then goes through the command rows to reserve keys. The first
// entry is a title, so the starting 0 in previous is never used.
void buildMenuBar(ui::MenuBar& bar, const CommandTables& commands) {
  int previous = 0;
  for (const MenuEntry& entry : kMenu) {
    if (entry.isTitle())
      bar.addMenu(entry.text, entry.code);
    else if (entry.isSeparator())
      bar.addSeparator(previous + 1);
    else
      bar.addItem(menuItemText(entry, commands), entry.code);
    // Separators are counted by the same rule as in codesFollowPositions, so the codes given to
    // the bar match the ones checked there.
    previous = entry.isSeparator() ? previous + 1 : entry.code;
  }
  // Alt + letter keys a row binds are the main screen's, not a menu's.
  commands.forEach([&bar](const CommandRow& row) {
    // All keys of a row are looked at here, while menuItemText shows only the first, so a second
    // binding is reserved too.
    for (const KeyBinding& binding : row.keys)
      if (key::altLetter(binding.key) != 0) bar.reserveKey(binding.key);
  });
}

}  // namespace zrk
