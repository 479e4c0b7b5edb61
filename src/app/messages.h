#pragma once
// Numbered messages and questions, the critical-error report and the busy
// notice. Every part of the program reports and asks by number.

#include <span>
#include <string_view>

#include "core/settings.h"
#include "platform/device_errors.h"
#include "ui/console.h"
#include "ui/line_editor.h"

namespace zrk {

// What a box needs: the console to draw on, the settings (colour scheme,
// beep) and the pending device error.
struct MessageContext {
  ui::Console& console;
  const Settings& settings;
  platform::DeviceErrors& errors;
};

// The numbers of the catalogues' messages and questions.
namespace msg {
enum Message : int {
  WriteProtected = 0, UnknownUnit = 1, DriveNotReady = 2, UnknownCommand = 3, CrcError = 4,
  InternalError = 5, SeekError = 6, UnknownMedium = 7, SectorNotFound = 8, PrinterOutOfPaper = 9,
  WriteError = 10, ReadError = 11, GeneralFailure = 12,
  StartNumberExists = 13, NoAgeClass = 14, BirthYearInvalid = 16, LastPlaceReached = 17,
  PlacingGap = 18, SexAndYearLocked = 19, StoreFull = 20, SettingsNotLoaded = 21,
  SettingsNotSaved = 22, EventNotOpened = 23, EventNotSaved = 24, RunCodeEmpty = 25,
  NotAnEventFile = 26, NoSpace = 29, BirthYearDefaultInvalid = 30, StartNumberTooHigh = 33,
  LinkWouldOverflow = 34, LinkedFilePlaced = 35, TimeInvalid = 36, DateInvalid = 37,
  PrinterNotReady = 38, StartNumberMissing = 39, AlreadyPlaced = 40, TimeListFull = 41,
  TimeListNotSaved = 42, NothingToPlaceByTimes = 43, NotFound = 44, NoSuchPrintCriterion = 45,
  UnknownFormat = 46, PrinterReset = 47, NoTemplate = 48, SequenceTooLarge = 49,
  DoubledStartNumbers = 50, SeparatorNotAssignable = 51, NoTeams = 52, SeriesNeedsPlacedFile = 53,
  TimeLimit = 54, NoIdenticalParticipants = 55, AgeClassFileBad = 56, ArchiveNeedsUnplaced = 57,
  ArchiveMissing = 58, AgeClassNameLetter = 59, AgeRangeInvalid = 60, TimeNumberTooHigh = 61,
  ReassignNeedsPlacedFile = 62,
  ClockNotSaved = 63, ShellNotStarted = 64, RecoveryCopyNotWritten = 65, RecoveryCopyKept = 66,
};
}  // namespace msg

namespace ask {
enum Question : int {
  Quit = 0, ClearStore = 1, Overwrite = 2, ClearAndOpen = 3, SeriesScoring = 4, DeleteEntry = 5,
  StartStopwatch = 6, UndoAllPlacing = 7, NextPage = 8, CondensedPrint = 9, DeletePlaced = 10,
  EmergencyExit = 11, PrintMensTeams = 12, PrintWomensTeams = 13, DeleteTemplate = 14,
  InsertPlaceholder = 15, DeleteTime = 16, ReassignTimes = 17, QuitUnnamed = 18, RestoreRecoveryCopy = 19,
  ClearStoreUnnamed = 20, ClearAndOpenUnnamed = 21, SeriesScoringUnnamed = 22, QuitNotSaved = 23,
};
}  // namespace ask

// Shows message n with "<  OK  >" and waits for ENTER, ESC, Strg_C or a
// click inside the box. Beeps first when beepOn is set.
void MessageBox(const MessageContext& context, int number);
// Shows message n with `detail` (a file or directory name, UTF-8 as the
// host gives it) on the lines the message keeps for it; a name longer than
// those lines shows its end, after "...".
void MessageBox(const MessageContext& context, int number, std::string_view detail);
// Shows question n; true for OK, false for Abbruch. Strg_C is ignored.
bool AskYesNo(const MessageContext& context, int number);
// Shows the message of a pending critical error once and returns true; false
// when nothing is pending.
bool TakeCriticalError(const MessageContext& context);

// A one-line activity notice, shown for as long as the object lives.
class BusyNotice {
 public:
  BusyNotice(ui::Console& console, std::string_view text);
  ~BusyNotice();
  BusyNotice(const BusyNotice&) = delete;
  BusyNotice& operator=(const BusyNotice&) = delete;

 private:
  ui::Console& console_;
};

// The buttons of the boxes and the dialogs, and the pair as it stands in a
// button row.
namespace button {
inline constexpr std::string_view kOk = "<  OK  >";
inline constexpr std::string_view kCancel = "< Abbruch >";
inline constexpr std::string_view kOkCancel = "<  OK  >   < Abbruch >";
static_assert(kOkCancel.starts_with(kOk) && kOkCancel.ends_with(kCancel));
// Where kCancel starts within kOkCancel.
inline constexpr int kCancelOffset = static_cast<int>(kOkCancel.size() - kCancel.size());
}  // namespace button

// Every dialog window: black on light grey; its hot-key letters, highlights
// and pressed buttons in light grey on black.
inline constexpr ui::Attr kDialogColour = 112;
inline constexpr ui::Attr kDialogHotColour = 7;

// The cells a button's label covers: its mouse zone.
constexpr ui::Rect ButtonArea(int col, int row, std::string_view label) {
  return {col, row, col + static_cast<int>(label.size()) - 1, row};
}
// Shows a clicked button pressed, its label in `attr`, until the mouse button
// comes up. Drawing it released again is the caller's.
void ShowPressedButton(ui::Console& console, int col, int row, std::string_view label, ui::Attr attr);

// The catalogues: the text of line k (2..6) of a message or question, empty
// when that line is blank. Unknown numbers give the default texts.
std::string_view messageLine(int number, int line);
// Whether line k of message n is kept for the detail it is shown with.
bool isMessageDetailLine(int number, int line);
std::string_view questionLine(int number, int line);

}  // namespace zrk
