/*
 * Keeps the captured times as a 1-based array with a count and a cursor, and converts them to and
 * from the file image, printed lines and the ZEIT of placed records. Nearly all access goes
 * through count() and cursor(), which clamp the stored fields, so loops stay inside the array even
 * if those fields were set from outside. Entry text is written through storeEntry, which pads with
 * NULs. Captured times are appended at the end, while the cursor marks where placeholders,
 * deletions and assignments act.
 */
#include "core/time_list.h"

#include <algorithm>
#include <cstdio>

#include "base/byte_cursor.h"

namespace zrk {
namespace {

// The text and NULs up to the end of the slot, so that an entry's bytes
// depend only on its text.
void storeEntry(TimeListEntry& entry, std::string_view value) {
  // Clearing first matters when a shorter text replaces a longer one: without it the old tail
  // would remain behind the new NUL.
  entry.fill('\0');
  setText(entry, value);
}

TimeListEntry blankEntry() {
  TimeListEntry entry{};
  storeEntry(entry, kBlankEntry);
  return entry;
}

int count(const TimeList& list) { return std::clamp<int>(list.timeListCount, 0, kTimeListCapacity); }

// The upper bound depends on the count, so an operation that changes the count must store it
// before calling this.
void setCursor(TimeList& list, int cursor) {
  list.timeListCursor = static_cast<std::int16_t>(std::clamp(cursor, 1, count(list) + 1));
}

// A cursor kept within 1..count + 1 even if the list was set by hand.
int cursor(const TimeList& list) { return std::clamp<int>(list.timeListCursor, 1, count(list) + 1); }

// The cursor is not touched: if it stood at count + 1, waiting behind the list, it now stands on
// the new entry.
TimeListChange appendEntry(TimeList& list, std::string_view value) {
  const int n = count(list);
  if (n >= kTimeListCapacity) return TimeListChange::Full;
  storeEntry(list.entry(n + 1), value);
  list.timeListCount = static_cast<std::int16_t>(n + 1);
  return TimeListChange::Done;
}

// One sheet column: " %3d. _______%10s" and what follows it.
void appendSheetColumn(std::string& line, int k, std::string_view entry, const char* tail) {
  // A string_view need not end in a NUL, which %s relies on, hence the copy.
  const std::string value(entry);
  char column[64];
  // With k up to 999 and an entry of at most 10 characters a column takes 1 + 3 + 2 + 7 + 10 + 2 =
  // 25 characters, so n stays below the buffer size.
  const int n = std::snprintf(column, sizeof column, " %3d. _______%10s%s", k, value.c_str(), tail);
  line.append(column, static_cast<std::size_t>(n));
}

}  // namespace

std::array<TimeListEntry, kTimeListCapacity + 1> blankTimeListEntries() {
  std::array<TimeListEntry, kTimeListCapacity + 1> entries{};
  entries.fill(blankEntry());
  return entries;
}

void clearTimeList(TimeList& list) {
  list.timeListCount = 0;
  list.timeListCursor = 1;
  list.entries.fill(blankEntry());
}

bool isSeparator(const TimeListEntry& entry) { return entry[0] == '-'; }

std::string_view timeListEntryText(const TimeList& list, int k) {
  if (k < 1 || k > count(list)) return {};
  return text(list.entry(k));
}

std::array<std::uint8_t, kTimeListHeadSize> encodeTimeListHead(const TimeList& list) {
  std::array<std::uint8_t, kTimeListHeadSize> head{};
  ByteWriter out{std::span<std::uint8_t>(head)};
  out.i16(static_cast<std::int16_t>(count(list)));
  out.i16(static_cast<std::int16_t>(cursor(list)));
  return head;
}

std::vector<std::uint8_t> encodeTimeListEntries(const TimeList& list) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kTimeListEntrySize * static_cast<std::size_t>(count(list)));
  ByteWriter out(bytes);
  TimeListEntry padded{};
  for (int k = 1; k <= count(list); ++k) {
    // Stored again through the padding helper, so bytes left behind an entry's NUL do not reach
    // the file.
    storeEntry(padded, text(list.entry(k)));
    out.slot(padded);
  }
  return bytes;
}

std::vector<std::uint8_t> encodeTimeList(const TimeList& list) {
  const auto head = encodeTimeListHead(list);
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  const auto entries = encodeTimeListEntries(list);
  bytes.insert(bytes.end(), entries.begin(), entries.end());
  return bytes;
}

std::uint32_t timeListSpaceNeeded(const TimeList& list) {
  // Three entries ask for 43 bytes, although the image itself takes 4 + 33 = 37.
  return static_cast<std::uint32_t>(kTimeListEntrySize) * static_cast<std::uint32_t>(count(list)) + 10u;
}

TimeListRead decodeTimeList(std::span<const std::uint8_t> bytes, TimeList& list) {
  // Clearing first leaves a valid empty list when the head is missing, and blanks in the entries
  // past the count otherwise.
  clearTimeList(list);
  ByteReader in(bytes);
  std::int16_t claimed = 0;
  std::int16_t storedCursor = 1;
  if (!in.i16(claimed) || !in.i16(storedCursor)) return TimeListRead::Truncated;

  const int wanted = std::clamp<int>(claimed, 0, kTimeListCapacity);
  const int present = static_cast<int>(std::min<std::size_t>(in.remaining() / kTimeListEntrySize, kTimeListCapacity));
  // A claimed count of 5 with 40 bytes behind the head gives 40 / 11 = 3 whole entries: three are
  // read and the result is Truncated.
  const int n = std::min(wanted, present);
  TimeListEntry raw{};
  for (int k = 1; k <= n; ++k) {
    in.slot(raw);
    // Must precede text(raw), since a damaged entry may have no NUL of its own.
    raw[kTimeListEntryWidth] = '\0';
    storeEntry(list.entry(k), text(raw));
  }
  list.timeListCount = static_cast<std::int16_t>(n);
  // A bad cursor goes back to 1 and not to the nearest bound, unlike in setCursor: with 3 entries
  // a stored 4 stands, a stored 5 becomes 1.
  list.timeListCursor = static_cast<std::int16_t>(storedCursor >= 1 && storedCursor <= n + 1 ? storedCursor : 1);
  // Compared with the clamped count, so a claim of 1200 backed by 999 whole entries still reads as
  // Ok.
  return n == wanted ? TimeListRead::Ok : TimeListRead::Truncated;
}

TimeListChange appendTime(TimeList& list, std::string_view timeText) { return appendEntry(list, timeText); }

TimeListChange appendSeparator(TimeList& list) { return appendEntry(list, kSeparatorEntry); }

bool canInsertPlaceholder(const TimeList& list) { return count(list) < kTimeListCapacity; }

bool canDeleteAtCursor(const TimeList& list) { return cursor(list) < count(list); }

TimeListChange insertPlaceholder(TimeList& list) {
  if (!canInsertPlaceholder(list)) return TimeListChange::Full;
  const int n = count(list);
  const int at = cursor(list);
  // Runs from the end backwards, so each entry is copied before it is overwritten. With the cursor
  // at count + 1 nothing moves and the placeholder becomes the last entry.
  for (int k = n; k >= at; --k) list.entry(k + 1) = list.entry(k);
  storeEntry(list.entry(at), kPlaceholderEntry);
  list.timeListCount = static_cast<std::int16_t>(n + 1);
  list.timeListCursor = static_cast<std::int16_t>(at);
  return TimeListChange::Done;
}

TimeListChange deleteAtCursor(TimeList& list) {
  if (!canDeleteAtCursor(list)) return TimeListChange::NotAllowed;
  const int n = count(list);
  const int at = cursor(list);
  // Runs forwards, the reverse of inserting, for the same reason. The last slot is then a
  // duplicate and is blanked to keep the rule for entries past the count.
  for (int k = at; k < n; ++k) list.entry(k) = list.entry(k + 1);
  list.entry(n) = blankEntry();
  list.timeListCount = static_cast<std::int16_t>(n - 1);
  list.timeListCursor = static_cast<std::int16_t>(at);
  return TimeListChange::Done;
}

bool canEditEntry(const TimeList& list, int k) { return k >= 1 && k <= count(list); }

bool setTimeListEntry(TimeList& list, int k, std::string_view value) {
  if (!canEditEntry(list, k)) return false;
  storeEntry(list.entry(k), value);
  return true;
}

AssignCheck checkAssignAtCursor(const TimeList& list) {
  const int at = cursor(list);
  if (at > count(list)) return AssignCheck::PastEnd;
  return isSeparator(list.entry(at)) ? AssignCheck::Separator : AssignCheck::Ok;
}

void skipSeparatorsAtCursor(TimeList& list) {
  int at = cursor(list);
  while (at <= count(list) && isSeparator(list.entry(at))) ++at;
  setCursor(list, at);
}

void advanceTimeListCursor(TimeList& list) { setCursor(list, cursor(list) + 1); }

void cursorUp(TimeList& list) { setCursor(list, cursor(list) - 1); }

void cursorDown(TimeList& list) {
  // Stops on the last entry, whereas advanceTimeListCursor may go one past it.
  if (cursor(list) < count(list)) setCursor(list, cursor(list) + 1);
}

void cursorPageUp(TimeList& list) { setCursor(list, cursor(list) - 10); }

void cursorPageDown(TimeList& list) {
  // A jump that would overshoot is dropped, not shortened: with 12 entries the cursor goes from 2
  // to 12 but stays put on 3.
  if (cursor(list) + 10 <= count(list)) setCursor(list, cursor(list) + 10);
}

void cursorToStart(TimeList& list) { setCursor(list, 1); }

void cursorToEnd(TimeList& list) {
  // With 12 entries this gives 8; with five or fewer the cursor stays where it is.
  if (count(list) > 5) setCursor(list, count(list) - 4);
}

void cursorToScrollPosition(TimeList& list, int position) {
  const int n = count(list);
  const int p = std::clamp(position, 0, kScrollPositions - 1);
  // Whole numbers: count x p / 10 rounded up, without the drift of a
  // binary 0.1 (6 x 0.1 x 5 comes out a little above 3).
  const int target = p == kScrollPositions - 1 ? n : std::min((n * p + 9) / 10, n);
  // Position 0 computes 0 and is lifted to 1. With 25 entries position 3 gives (75 + 9) / 10 = 8.
  setCursor(list, std::max(target, 1));
}

int scrollMarkPosition(const TimeList& list) {
  const int n = count(list);
  const int at = cursor(list);
  if (at == 1 || n == 0) return 0;
  // Not the exact inverse of the click: cursor 8 of 25 gives 72 / 25 = 2, although position 3 led
  // there. The cap is needed for a cursor at count + 1, where 5 entries give 54 / 5 = 10.
  return std::min(9 * at / n, kScrollPositions - 1);
}

bool canReassignTimes(const EventStore& store) { return store.count >= 2 && store.placed >= 2; }

Reassignment reassignTimes(TimeList& list, EventStore& store) {
  const int records = std::clamp<int>(store.count, 0, kMaxRecords);
  const int placed = std::clamp<int>(store.placed, 0, kMaxRecords);
  // The placed records by place, those of one place in table order.
  std::vector<int> order;
  for (int r = 1; r <= records; ++r) {
    const int place = store.record(r).PLATZ;
    if (place >= 1 && place <= placed) order.push_back(r);
  }
  // The sort must be stable, or records sharing a place could lose their table order and swap
  // times.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return store.record(a).PLATZ < store.record(b).PLATZ; });

  Reassignment result;
  const int n = count(list);
  int i = 1;
  // With the entries time, separator, time and three placed records, the first takes entry 1, the
  // second entry 3, and the third keeps its ZEIT; i ends at 4, which is count + 1.
  for (const int r : order) {
    while (i <= n && isSeparator(list.entry(i))) ++i;
    if (i > n) continue;
    store.record(r).ZEIT = list.entry(i);
    ++i;
    ++result.recordsGiven;
    result.lastRecord = r;
  }
  // If no time was given, the current record stays as it was.
  if (result.lastRecord != 0) store.current = static_cast<std::int16_t>(result.lastRecord);
  setCursor(list, i);
  return result;
}

SheetStart checkSheetStart(const TimeList& list, int typedNumber) {
  SheetStart start;
  start.tooHigh = typedNumber > count(list);
  // Zero and negative numbers start at 1. On an empty list that is still outside, and
  // timeSheetLine then returns an empty line.
  start.first = std::max(typedNumber, 1);
  return start;
}

std::string timeSheetLine(const TimeList& list, int first) {
  const int n = count(list);
  if (first < 1 || first > n) return {};
  std::string line;
  // From entry 4 of 5 the line holds entries 4 and 5, both ending in "; ", because only the third
  // column takes the two blanks.
  for (int k = first; k <= std::min(first + 2, n); ++k)
    appendSheetColumn(line, k, text(list.entry(k)), k < first + 2 ? "; " : "  ");
  line += "\n\r\n\r";
  return line;
}

std::string capturedTimeLine(int k, std::string_view timeText) {
  char number[64];
  const int n = std::snprintf(number, sizeof number, "             %4d. __________  ", k);
  std::string line(number, static_cast<std::size_t>(n));
  // Appended outside the fixed buffer, so the length of the text is not bound by it.
  line += timeText;
  line += "\n\r\n\r";
  return line;
}

std::string capturedSeparatorLine(int k) {
  char line[64];
  const int n = std::snprintf(line, sizeof line, "             %4d. ZEITEN-TRENNER\n\r\n\r", k);
  return std::string(line, static_cast<std::size_t>(n));
}

}  // namespace zrk
