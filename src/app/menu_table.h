#pragma once
// The seven menus: every item's command code, text (with "^" before the
// hot-key letter) and help line. A command code is 20 x menu number +
// position in the menu, the title counting as 0 and separators counted.

#include <span>
#include <string_view>

#include "ui/menu_bar.h"

namespace zrk {

struct MenuEntry {
  int code;
  std::string_view text;  // empty for a separator
  std::string_view help;
  constexpr bool isTitle() const { return code % 20 == 0; }
  constexpr bool isSeparator() const { return text.empty(); }
};

std::span<const MenuEntry> menuEntries();
// The help line of a code, empty for separators and unknown codes.
std::string_view helpLine(int code);
// Fills the menu bar from the table.
void buildMenuBar(ui::MenuBar& bar);

// Command codes the program refers to by name.
namespace cmd {
inline constexpr int New = 1, Open = 2, Save = 3, SaveAs = 4, Link = 6, Series = 8, DosShell = 10,
                     Quit = 12;
inline constexpr int NewEntries = 21, EditEntry = 22, DeleteEntry = 23, Find = 25, Title = 27,
                     Correction = 29;
inline constexpr int PrintMenu = 40, IndexCard = 41, Report = 43, ResultList = 45, ClassList = 46,
                     NumberList = 47, AlphaList = 48, TeamResult = 49, MergeEditor = 51;
inline constexpr int StartStopwatch = 61, AutoPlacing = 63, ManualPlacing = 64, TimeList = 66;
inline constexpr int ExportMenu = 80, ExportResults = 81, ExportClasses = 82, ExportNumbers = 83,
                     ExportAlpha = 84, ExportTeams = 85, ExportSdf = 87, ExportDbf = 89;
inline constexpr int Settings = 101, SetTime = 102, SetDate = 103, PrinterSetup = 105,
                     ColourScheme1 = 107, AgeClasses = 113;
inline constexpr int About = 121;
inline constexpr int DirectMerge = 200, EditFromField = 201, ClockDisplay = 202;
}  // namespace cmd

}  // namespace zrk
