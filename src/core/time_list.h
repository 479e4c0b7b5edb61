#pragma once
// The times list: clock readings captured at the finish line, one key per
// runner, and later given in list order to the start numbers typed; with
// separators ("-TRENNER-", or any entry beginning with "-", never given to
// anybody), placeholders for missed times ("NEUE ZEIT") and hand edits.
// Also its file ZRK.LST and the rules of its selection mark, the cursor.
//
// ZRK.LST (current directory), little-endian, 4 + 11 x count bytes:
//     0  i16       timeListCount
//     2  i16       timeListCursor
//     4  11 x count entries 1..count, the text NUL-terminated and NUL-padded
// A reader takes a count above 999 as 999 and a negative one as 0, forces
// the 11th byte of every entry to NUL, takes only the whole entries the file
// holds (the count then being their number), and takes a cursor above
// count + 1, or below 1, as 1. Bytes past the entries are ignored. There is
// no version byte: nothing is refused.
//
// Invariants kept by every operation here: 0 <= timeListCount <= 999,
// 1 <= timeListCursor <= timeListCount + 1, and the entries past the count
// hold 9 blanks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_slot.h"
#include "core/event_store.h"

namespace zrk {

inline constexpr int kTimeListCapacity = 999;
inline constexpr std::size_t kTimeListEntryWidth = 10;
inline constexpr std::size_t kTimeListEntrySize = kTimeListEntryWidth + 1;
inline constexpr std::size_t kTimeListHeadSize = 4;
inline constexpr std::size_t kTimeListFileMaxSize = kTimeListHeadSize + kTimeListEntrySize * kTimeListCapacity;
inline constexpr std::string_view kTimeListFileName = "ZRK.LST";
inline constexpr std::string_view kSeparatorEntry = "-TRENNER-";
inline constexpr std::string_view kPlaceholderEntry = "NEUE ZEIT";
inline constexpr std::string_view kBlankEntry = "         ";  // 9 blanks
inline constexpr int kScrollPositions = 10;  // the list's scroll bar: positions 0 (top) .. 9 (bottom)

using TimeListEntry = TextSlot<kTimeListEntrySize>;

std::array<TimeListEntry, kTimeListCapacity + 1> blankTimeListEntries();

struct TimeList {
  std::int16_t timeListCount = 0;
  std::int16_t timeListCursor = 1;  // the entry the next assignment takes
  std::array<TimeListEntry, kTimeListCapacity + 1> entries = blankTimeListEntries();  // 1..999; slot 0 unused

  TimeListEntry& entry(int k) { return entries[static_cast<std::size_t>(k)]; }
  const TimeListEntry& entry(int k) const { return entries[static_cast<std::size_t>(k)]; }
};

// Empty: count 0, cursor 1, every entry 9 blanks.
void clearTimeList(TimeList& list);

// An entry beginning with "-" is a separator.
bool isSeparator(const TimeListEntry& entry);

// Entry k as text; empty for a number outside 1..count.
std::string_view timeListEntryText(const TimeList& list, int k);

// --- ZRK.LST ---

// The head (count and cursor) and the entries, written in two steps.
std::array<std::uint8_t, kTimeListHeadSize> encodeTimeListHead(const TimeList& list);
std::vector<std::uint8_t> encodeTimeListEntries(const TimeList& list);
// The whole image: head then entries.
std::vector<std::uint8_t> encodeTimeList(const TimeList& list);

// The free space asked for before ZRK.LST is written: 11 x count + 10 bytes
// (below it, message 29).
std::uint32_t timeListSpaceNeeded(const TimeList& list);

enum class TimeListRead {
  Ok,
  Truncated,  // the file held fewer whole entries than its count (or no head)
};

// Empties `list`, then takes the file image with the repairs above.
TimeListRead decodeTimeList(std::span<const std::uint8_t> bytes, TimeList& list);

// --- Capture and editing ---

enum class TimeListChange {
  Done,
  Full,        // 999 entries: message 41 for a time or a separator, a beep for a placeholder
  NotAllowed,  // deleting with the cursor on or past the last entry: a beep
};

// A new last entry: the time text (cut to 10 characters), or "-TRENNER-".
TimeListChange appendTime(TimeList& list, std::string_view timeText);
TimeListChange appendSeparator(TimeList& list);

// Whether question 15 (insert a placeholder) or 16 (delete) may be asked.
bool canInsertPlaceholder(const TimeList& list);
bool canDeleteAtCursor(const TimeList& list);  // cursor before the last entry

// "NEUE ZEIT" at the cursor, the entries from the cursor on one place down.
TimeListChange insertPlaceholder(TimeList& list);
// Removes the entry at the cursor, the later entries one place up.
TimeListChange deleteAtCursor(TimeList& list);

// Whether entry k exists and may be edited in place.
bool canEditEntry(const TimeList& list, int k);
// Sets entry k (1..count) to the text cut to 10 characters; false, and
// nothing changed, outside the list.
bool setTimeListEntry(TimeList& list, int k, std::string_view value);

// --- Assigning start numbers ---

enum class AssignCheck {
  Ok,         // the entry at the cursor is a time that may be given
  Separator,  // message 51; then skipSeparatorsAtCursor
  PastEnd,    // the cursor lies after the last entry: nothing to give
};

AssignCheck checkAssignAtCursor(const TimeList& list);

// Moves the cursor past all consecutive separators from where it stands.
void skipSeparatorsAtCursor(TimeList& list);

// One successful placing took the entry at the cursor: cursor + 1, at most
// count + 1.
void advanceTimeListCursor(TimeList& list);

// Cursor keys of the assignment view.
void cursorUp(TimeList& list);        // - 1, not below 1
void cursorDown(TimeList& list);      // + 1, not beyond count
void cursorPageUp(TimeList& list);    // - 10, or 1
void cursorPageDown(TimeList& list);  // + 10 if that does not pass count
void cursorToStart(TimeList& list);   // 1
void cursorToEnd(TimeList& list);     // count - 4 when count is above 5

// A click on scroll-bar position 0..9: the cursor at position x count / 10
// rounded up, at least 1; the bottom position gives count.
void cursorToScrollPosition(TimeList& list, int position);
// Where the scroll-bar mark stands for the cursor: the integer part of
// 9 x cursor / count, 0 while the cursor is 1, at most 9.
int scrollMarkPosition(const TimeList& list);

// Whether ReassignTimes may run: at least 2 records and 2 places (else
// message 62). Question 17 comes next, asked by the caller.
bool canReassignTimes(const EventStore& store);

struct Reassignment {
  int recordsGiven = 0;  // records whose ZEIT was replaced
  int lastRecord = 0;    // the last of them, now current; 0 when none
};

// Gives the entries in list order, separators skipped, to the placed records
// by place 1..placed, records of one place in table order; records beyond
// the listed times keep their ZEIT. PLATZ and KLPLATZ stay. The cursor ends
// on the entry after the last one given.
Reassignment reassignTimes(TimeList& list, EventStore& store);

// --- The printed times sheet ---

struct SheetStart {
  bool tooHigh = false;  // message 61: the number is above timeListCount
  int first = 1;         // the entry printing starts at; 0 typed counts as 1
};

SheetStart checkSheetStart(const TimeList& list, int typedNumber);

// One line of the sheet from entry `first`: up to three entries as
// " %3d. _______%10s; " (the third ending in two blanks instead of "; "),
// then "\n\r\n\r". Empty when `first` lies outside the list.
std::string timeSheetLine(const TimeList& list, int first);

// The line printed at capture time for entry k: a time as
// "             %4d. __________  %s\n\r\n\r", a separator as
// "             %4d. ZEITEN-TRENNER\n\r\n\r".
std::string capturedTimeLine(int k, std::string_view timeText);
std::string capturedSeparatorLine(int k);

}  // namespace zrk
