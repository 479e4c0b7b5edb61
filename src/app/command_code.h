#pragma once
// Command codes: 20 x menu number + position in the menu, the title counting
// as 0 and separators counted; 200 and above are commands without a menu item.

namespace zrk::cmd {

enum CommandCode : int {
  FileMenu = 0, New = 1, Open = 2, Save = 3, SaveAs = 4, Link = 6, Series = 8, DosShell = 10, Quit = 12,
  EditMenu = 20, NewEntries = 21, EditEntry = 22, DeleteEntry = 23, Find = 25, Title = 27, Correction = 29,
  PrintMenu = 40, IndexCard = 41, Report = 43, ResultList = 45, ClassList = 46, NumberList = 47,
  AlphaList = 48, TeamResult = 49, MergeEditor = 51,
  FinishMenu = 60, StartStopwatch = 61, AutoPlacing = 63, ManualPlacing = 64, TimeList = 66,
  ExportMenu = 80, ExportResults = 81, ExportClasses = 82, ExportNumbers = 83, ExportAlpha = 84,
  ExportTeams = 85, ExportSdf = 87, ExportDbf = 89,
  SettingsMenu = 100, Settings = 101, SetTime = 102, SetDate = 103, PrinterSetup = 105,
  ColourScheme1 = 107, ColourScheme2 = 108, ColourScheme3 = 109, ColourScheme4 = 110, ColourScheme5 = 111,
  AgeClasses = 113,
  InfoMenu = 120, About = 121,
  DirectMerge = 200, EditFromField = 201, ClockDisplay = 202,
  // Paging through the records and the menu part of a colour scheme.
  FirstRecord = 203, LastRecord = 204, PreviousRecord = 205, NextRecord = 206,
  PreviousPlace = 207, NextPlace = 208, FirstPlace = 209, HighestPlace = 210,
  MenuColours1 = 211, MenuColours2 = 212, MenuColours3 = 213, MenuColours4 = 214, MenuColours5 = 215,
};

inline constexpr int kMenuStride = 20;
constexpr int menuOf(int code) { return code / kMenuStride * kMenuStride; }
constexpr bool isTitle(int code) { return code % kMenuStride == 0; }

}  // namespace zrk::cmd

namespace zrk {
using cmd::CommandCode;
}  // namespace zrk
