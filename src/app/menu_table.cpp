#include "app/menu_table.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"

namespace zrk {
namespace {

constexpr MenuEntry kMenu[] = {
    {cmd::FileMenu, "^Datei"_cp, "Stellt grundlegende Dateioperationen bereit."_cp},
    {cmd::New, "^Neu"_cp, "Der Speicher wird gelöscht! Eine neue ZRK-Datei kann angelegt werden."_cp},
    {cmd::Open, "^Vorhandene Datei öffnen  F9"_cp,
     "Öffnet eine bereits vorhandene ZRK-Datei. Der Speicher wird zuvor gelöscht!"_cp},
    {cmd::Save, "S^peichern                F8"_cp,
     "Speichert die aktuelle ZRK-Datei unter dem gegebenen Pfad und Dateinamen."_cp},
    {cmd::SaveAs, "Speichern ^unter ..."_cp,
     "Speichert die aktuelle ZRK-Datei unter neuem Pfad oder als Sicherheitskopie."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Link, "^Verknüpfen mit *.ZRK"_cp, "Verknüpft aktuelle Datei mit bestehender ZRK-Datei."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Series, "Verknüpfen zur ^Seriendatei"_cp,
     "Verknüpft Dateien, addiert Zeiten und plaziert die Teilnehmer neu."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::DosShell, "^DOS-Ebene           Alt_F10"_cp, "Ruft den Befehlsprozessor auf - Rückkehr mit EXIT."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Quit, "^Beenden              Strg_C"_cp, "Beendet Programm ZielbogenRangKontor."_cp},

    {cmd::EditMenu, "^Bearbeiten"_cp, "Stellt Funktionen zur Datensatzmanipulation bereit."_cp},
    {cmd::NewEntries, "Neue ^Meldungen           F1"_cp, "Erfassung neuer Teilnehmerdaten."_cp},
    {cmd::EditEntry, "Meldung ^editieren        F2"_cp, "Die aktuelle/sichtbare Meldung editieren."_cp},
    {cmd::DeleteEntry, "Meldung l^oeschen     Strg_O"_cp, "Die aktuelle/sichtbare Meldung aus der Datei entfernen."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Find, "^Gehe zu ...              F5"_cp,
     "Aufrufen von Gesamtplatz, Startnummer, Namen oder Such-Zeichenkette."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Title, "^Titel und Dateinamen     F7"_cp, "Vergabe eines Titels und Dateinamens der Laufveranstaltung."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Correction, "^Korrektur            Strg_X"_cp,
     "Korrekturfunktion führt Neuplazierung infolge Plazierungsfehler durch!"_cp},

    {cmd::PrintMenu, "D^rucken"_cp, "Stellt Funktionen zum Druck bereit."_cp},
    {cmd::IndexCard, "^Karteikarte        Alt_K"_cp, "Druckt die Daten der aktuellen/sichtbaren Meldung als Karteikarte."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::Report, "^Bericht"_cp, "Druckt nach Namen geordnet alle Meldungsdaten in Berichtform."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::ResultList, "^Ergebnisliste         F6"_cp, "Druckt Ergebnisliste entsprechend Reihenfolge des Zieleinlaufs."_cp},
    {cmd::ClassList, "^Altersklassenliste"_cp, "Druckt Ergebnisliste entsprechend Alterklassenplazierung."_cp},
    {cmd::NumberList, "^Startnummernliste"_cp, "Druckt Liste nach Startnummern geordnet."_cp},
    {cmd::AlphaList, "al^phabetische Liste"_cp, "Druckt alphabetisch geordnete Teilnehmerliste."_cp},
    {cmd::TeamResult, "^Mannschaftenergebnis"_cp, "Druckt Ergebnis der Mannschaftenauswertung."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::MergeEditor, "Serien^druck ... (Strg_D)"_cp,
     "Beschriftet Etiketten oder/und Urkunden. Strg_D kopiert und druckt direkt!"_cp},

    {cmd::FinishMenu, "^Ziel"_cp, "Stellt Funktionen zur Plazierung der Teilnehmer bereit."_cp},
    {cmd::StartStopwatch, "^Stoppuhr starten"_cp, "Setzt die Systemzeit auf [00:00:00,00] - startet Stoppuhr."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::AutoPlacing, "^Automatische Plazierung"_cp, "Zur Plazierung brauchen nur die Startnummern eingegeben werden."_cp},
    {cmd::ManualPlacing, "^Manuelle Plazierung"_cp, "Zur Plazierung müssen Startnummern und Zeiten eingegeben werden."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::TimeList, "^Zeitenliste              F3"_cp, "Anlage einer Zeitenliste zur Plazierung nach dem Lauf."_cp},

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
    {cmd::Settings, "Grund^einstellungen       F4"_cp, "Altersklassenwertung; Stoppuhrmodi; Vereine auf F1 bis F10 ..."_cp},
    {cmd::SetTime, "^Zeit einstellen"_cp, "Einstellen der Systemzeit; Beenden des Stoppuhrmodus."_cp},
    {cmd::SetDate, "^Datum einstellen"_cp, "Einstellen des Datums."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::PrinterSetup, "D^rucker einrichten   Strg_Q"_cp,
     "Einrichten der Drucker-ESCAPE-Sequenzen bzw. Einstellung des Druckers."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::ColourScheme1, "Farbe 1: ^Klassisch  Strg_F1"_cp, "Blauer Hintergrund; grüne Datenfelder mit weißer Schrift."_cp},
    {cmd::ColourScheme2, "Farbe 2: ^Pop-Art    Strg_F2"_cp, "Schwarzer Hintergrund; magenta Datenfelder mit hellweißer Schrift."_cp},
    {cmd::ColourScheme3, "Farbe 3: ^Arbeit     Strg_F3"_cp, "Cyaner Hintergrund; schwarze Datenfelder mit hellweißer Schrift."_cp},
    {cmd::ColourScheme4, "Farbe 4: Lic^ht      Strg_F4"_cp, "Weißer Hintergrund; blaue Datenfelder mit gelber Schrift."_cp},
    {cmd::ColourScheme5, "Farbe 5: ^Monochrom  Strg_F5"_cp, "Weißer Hintergrund; schwarze Datenfelder mit weißer Schrift."_cp},
    {MenuEntry::kSeparator, {}, {}},
    {cmd::AgeClasses, "Altersklassen ^umdefinieren "_cp,
     "Die bestehenden Altersklassen können verändert werden. Siehe Handbuch!"_cp},

    {cmd::InfoMenu, "^Info"_cp, "Über das Programm ZielbogenRangKontor."_cp},
    {cmd::About, "^ZielbogenRangKontor"_cp, "Zeigt Version, Herkunft und Hinweise zum Programm an."_cp},
};

// Each item's code is its title's code plus its position, separators counted.
constexpr bool codesFollowPositions() {
  int previous = -1;
  for (const MenuEntry& entry : kMenu) {
    const int code = entry.isSeparator() ? previous + 1 : entry.code;
    if (!cmd::isTitle(code) && code != previous + 1) return false;
    if (cmd::isTitle(code) && entry.isSeparator()) return false;
    previous = code;
  }
  return true;
}
static_assert(codesFollowPositions());

}  // namespace

std::span<const MenuEntry> menuEntries() { return kMenu; }

std::string_view helpLine(int code) {
  const auto it = std::find_if(std::begin(kMenu), std::end(kMenu),
                               [code](const MenuEntry& e) { return e.code == code; });
  return it == std::end(kMenu) ? std::string_view{} : it->help;
}

void buildMenuBar(ui::MenuBar& bar) {
  int previous = 0;
  for (const MenuEntry& entry : kMenu) {
    if (entry.isTitle())
      bar.addMenu(entry.text, entry.code);
    else if (entry.isSeparator())
      bar.addSeparator(previous + 1);
    else
      bar.addItem(entry.text, entry.code);
    previous = entry.isSeparator() ? previous + 1 : entry.code;
  }
}

}  // namespace zrk
