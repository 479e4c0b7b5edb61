#include "app/menu_table.h"

#include <algorithm>
#include <array>

#include "base/cp437.h"

namespace zrk {
namespace {

constexpr MenuEntry kMenu[] = {
    {0, "^Datei"_cp, "Stellt grundlegende Dateioperationen bereit."_cp},
    {1, "^Neu"_cp, "Der Speicher wird gelöscht! Eine neue ZRK-Datei kann angelegt werden."_cp},
    {2, "^Vorhandene Datei öffnen  F9"_cp,
     "Öffnet eine bereits vorhandene ZRK-Datei. Der Speicher wird zuvor gelöscht!"_cp},
    {3, "S^peichern                F8"_cp,
     "Speichert die aktuelle ZRK-Datei unter dem gegebenen Pfad und Dateinamen."_cp},
    {4, "Speichern ^unter ..."_cp,
     "Speichert die aktuelle ZRK-Datei unter neuem Pfad oder als Sicherheitskopie."_cp},
    {5, {}, {}},
    {6, "^Verknüpfen mit *.ZRK"_cp, "Verknüpft aktuelle Datei mit bestehender ZRK-Datei."_cp},
    {7, {}, {}},
    {8, "Verknüpfen zur ^Seriendatei"_cp,
     "Verknüpft Dateien, addiert Zeiten und plaziert die Teilnehmer neu."_cp},
    {9, {}, {}},
    {10, "^DOS-Ebene           Alt_F10"_cp, "Ruft den Befehlsprozessor auf - Rückkehr mit EXIT."_cp},
    {11, {}, {}},
    {12, "^Beenden              Strg_C"_cp, "Beendet Programm ZielbogenRangKontor."_cp},

    {20, "^Bearbeiten"_cp, "Stellt Funktionen zur Datensatzmanipulation bereit."_cp},
    {21, "Neue ^Meldungen           F1"_cp, "Erfassung neuer Teilnehmerdaten."_cp},
    {22, "Meldung ^editieren        F2"_cp, "Die aktuelle/sichtbare Meldung editieren."_cp},
    {23, "Meldung l^oeschen     Strg_O"_cp, "Die aktuelle/sichtbare Meldung aus der Datei entfernen."_cp},
    {24, {}, {}},
    {25, "^Gehe zu ...              F5"_cp,
     "Aufrufen von Gesamtplatz, Startnummer, Namen oder Such-Zeichenkette."_cp},
    {26, {}, {}},
    {27, "^Titel und Dateinamen     F7"_cp, "Vergabe eines Titels und Dateinamens der Laufveranstaltung."_cp},
    {28, {}, {}},
    {29, "^Korrektur            Strg_X"_cp,
     "Korrekturfunktion führt Neuplazierung infolge Plazierungsfehler durch!"_cp},

    {40, "D^rucken"_cp, "Stellt Funktionen zum Druck bereit."_cp},
    {41, "^Karteikarte        Alt_K"_cp, "Druckt die Daten der aktuellen/sichtbaren Meldung als Karteikarte."_cp},
    {42, {}, {}},
    {43, "^Bericht"_cp, "Druckt nach Namen geordnet alle Meldungsdaten in Berichtform."_cp},
    {44, {}, {}},
    {45, "^Ergebnisliste         F6"_cp, "Druckt Ergebnisliste entsprechend Reihenfolge des Zieleinlaufs."_cp},
    {46, "^Altersklassenliste"_cp, "Druckt Ergebnisliste entsprechend Alterklassenplazierung."_cp},
    {47, "^Startnummernliste"_cp, "Druckt Liste nach Startnummern geordnet."_cp},
    {48, "al^phabetische Liste"_cp, "Druckt alphabetisch geordnete Teilnehmerliste."_cp},
    {49, "^Mannschaftenergebnis"_cp, "Druckt Ergebnis der Mannschaftenauswertung."_cp},
    {50, {}, {}},
    {51, "Serien^druck ... (Strg_D)"_cp,
     "Beschriftet Etiketten oder/und Urkunden. Strg_D kopiert und druckt direkt!"_cp},

    {60, "^Ziel"_cp, "Stellt Funktionen zur Plazierung der Teilnehmer bereit."_cp},
    {61, "^Stoppuhr starten"_cp, "Setzt die Systemzeit auf [00:00:00,00] - startet Stoppuhr."_cp},
    {62, {}, {}},
    {63, "^Automatische Plazierung"_cp, "Zur Plazierung brauchen nur die Startnummern eingegeben werden."_cp},
    {64, "^Manuelle Plazierung"_cp, "Zur Plazierung müssen Startnummern und Zeiten eingegeben werden."_cp},
    {65, {}, {}},
    {66, "^Zeitenliste              F3"_cp, "Anlage einer Zeitenliste zur Plazierung nach dem Lauf."_cp},

    {80, "E^xport"_cp, "Stellt Funktionen zur Anlage von ASCII- und Datenbankdateien bereit."_cp},
    {81, "^Ergebnisliste"_cp, "Legt Datei *.EGL entsprechend Zieleinlauf geordnet auf Datenträger an."_cp},
    {82, "^Altersklassenliste"_cp,
     "Legt Datei *.AKL entsprechend Altersklassen geordnet auf Datenträger an."_cp},
    {83, "^Startnummernliste"_cp, "Legt Datei *.STL entsprechend Startnummern geordnet auf Datenträger an."_cp},
    {84, "Al^phabetische Liste"_cp, "Legt alphabetisch geordnete Teilnehmerliste *.APL auf Datenträger an."_cp},
    {85, "^Mannschaftenergebnis"_cp,
     "Legt Datei *.MAL entsprechend Mannschaftenplazierung auf Datenträger an."_cp},
    {86, {}, {}},
    {87, "AS^CII-Datenbank"_cp, "Legt Datei im allgemeinen ASCII-Datenbankformat *.SDF auf Datenträger an."_cp},
    {88, {}, {}},
    {89, "^dBase III/IIIplus"_cp, "Legt dBase III/IIIplus Datei *.DBF auf Datenträger an."_cp},

    {100, "^Einstellungen"_cp, "Grundeinstellungen; Zeit; Datum; Drucker einrichten; Bildschirmfarben ..."_cp},
    {101, "Grund^einstellungen       F4"_cp, "Altersklassenwertung; Stoppuhrmodi; Vereine auf F1 bis F10 ..."_cp},
    {102, "^Zeit einstellen"_cp, "Einstellen der Systemzeit; Beenden des Stoppuhrmodus."_cp},
    {103, "^Datum einstellen"_cp, "Einstellen des Datums."_cp},
    {104, {}, {}},
    {105, "D^rucker einrichten   Strg_Q"_cp,
     "Einrichten der Drucker-ESCAPE-Sequenzen bzw. Einstellung des Druckers."_cp},
    {106, {}, {}},
    {107, "Farbe 1: ^Klassisch  Strg_F1"_cp, "Blauer Hintergrund; grüne Datenfelder mit weißer Schrift."_cp},
    {108, "Farbe 2: ^Pop-Art    Strg_F2"_cp, "Schwarzer Hintergrund; magenta Datenfelder mit hellweißer Schrift."_cp},
    {109, "Farbe 3: ^Arbeit     Strg_F3"_cp, "Cyaner Hintergrund; schwarze Datenfelder mit hellweißer Schrift."_cp},
    {110, "Farbe 4: Lic^ht      Strg_F4"_cp, "Weißer Hintergrund; blaue Datenfelder mit gelber Schrift."_cp},
    {111, "Farbe 5: ^Monochrom  Strg_F5"_cp, "Weißer Hintergrund; schwarze Datenfelder mit weißer Schrift."_cp},
    {112, {}, {}},
    {113, "Altersklassen ^umdefinieren "_cp,
     "Die bestehenden Altersklassen können verändert werden. Siehe Handbuch!"_cp},

    {120, "^Info"_cp, "Über das Programm ZielbogenRangKontor."_cp},
    {121, "^ZielbogenRangKontor"_cp, "Zeigt Version, Herkunft und Hinweise zum Programm an."_cp},
};

}  // namespace

std::span<const MenuEntry> menuEntries() { return kMenu; }

std::string_view helpLine(int code) {
  const auto it = std::find_if(std::begin(kMenu), std::end(kMenu),
                               [code](const MenuEntry& e) { return e.code == code; });
  return it == std::end(kMenu) ? std::string_view{} : it->help;
}

void buildMenuBar(ui::MenuBar& bar) {
  for (const MenuEntry& entry : kMenu) {
    if (entry.isTitle())
      bar.addMenu(entry.text, entry.code);
    else if (entry.isSeparator())
      bar.addSeparator(entry.code);
    else
      bar.addItem(entry.text, entry.code);
  }
}

}  // namespace zrk
