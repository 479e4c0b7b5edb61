/*
 * Converts a merge template to its file image and back, keeping one shape: content lines from 1,
 * then an end-marker line that lineCount includes. Decoding fills a fresh, cleared template and
 * replaces the caller's only once the whole input has been read. Encoding clamps and copies, so
 * the template in memory stays as it is.
 */
#include "core/merge_template.h"

#include <algorithm>

#include "base/byte_cursor.h"

namespace zrk {
namespace {

constexpr std::uint8_t kCountOutOfRange = 25;

void putEndMarker(TemplateLine& line) {
  line.fill('\0');
  line[0] = kEndMarker;
}

}  // namespace

MergeTemplate::MergeTemplate() { ClearMergeTemplate(*this); }

bool MergeTemplate::present() const { return lineCount != 2 || !isEmpty(line(1)); }

TemplateLineKind KindOfLine(std::string_view line) {
  if (line.empty()) return TemplateLineKind::Text;
  switch (line.front()) {
    case '#': return TemplateLineKind::Control;
    case '$': return TemplateLineKind::Setup;
    case '%': return TemplateLineKind::Comment;
    default: return TemplateLineKind::Text;
  }
}

void ClearMergeTemplate(MergeTemplate& t) {
  for (TemplateLine& line : t.lines) line.fill('\0');
  putEndMarker(t.line(2));
  t.lineCount = 2;
  t.startPlace = 1;
  t.count = 1;
  t.criterion.fill('\0');
}

std::vector<std::uint8_t> encodeMergeTemplate(const MergeTemplate& t) {
  const int lines = std::clamp<int>(t.lineCount, 2, kTemplateMaxLines);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kTemplateHeadBytes + kTemplateLineBytes * static_cast<std::size_t>(lines));
  ByteWriter out(bytes);
  out.i16(static_cast<std::int16_t>(lines));
  out.i16(t.startPlace);
  // Copying the text into a zeroed slot keeps whatever stands behind the NUL in memory out of the
  // file; the lines below are treated alike.
  TextSlot<5> criterion{};
  setText(criterion, text(t.criterion));
  out.slot(criterion);
  out.u8(t.pageFeed);
  out.u8(t.count);
  for (int i = 1; i <= lines; ++i) {
    TemplateLine line{};
    setText(line, text(t.line(i)));
    out.slot(line);
  }
  return bytes;
}

TemplateRead decodeMergeTemplate(std::span<const std::uint8_t> bytes, MergeTemplate& t) {
  ByteReader in(bytes);
  std::int16_t lineCount = 0, startPlace = 0;
  TextSlot<5> criterion{};
  std::uint8_t pageFeed = 0, count = 0;
  if (!in.i16(lineCount) || !in.i16(startPlace) || !in.slot(criterion) || !in.u8(pageFeed) || !in.u8(count))
    return TemplateRead::Short;
  // A stored count of 70 becomes 61, that is 60 content lines and the marker, and the bytes behind
  // them are not read.
  const int lines = std::min<int>(lineCount, kTemplateMaxLines);
  MergeTemplate read;
  // Without this, assigning read to t would set the slot back to F1.
  read.slotName = t.slotName;
  // Fewer than two lines leave no room for a line and the end marker.
  if (lines < 2) {
    // The file's start place, criterion, page feed and count are dropped as well, since read is
    // still the cleared template.
    t = read;
    return TemplateRead::Ok;
  }
  for (int i = 1; i <= lines; ++i) {
    TemplateLine& line = read.line(i);
    if (!in.slot(line)) return TemplateRead::Short;
    line[kTemplateLineBytes - 1] = '\0';
  }
  read.lineCount = static_cast<std::int16_t>(lines);
  putEndMarker(read.line(lines));
  // A start place below 1 would look for the unplaced records of place 0.
  read.startPlace = static_cast<std::int16_t>(std::clamp<int>(startPlace, 1, kTemplateMaxStartPlace));
  criterion[4] = '\0';
  read.criterion = criterion;
  read.pageFeed = pageFeed <= 1 ? pageFeed : 0;
  read.count = count > kTemplateMaxCount ? kCountOutOfRange : count;
  t = read;
  return TemplateRead::Ok;
}

}  // namespace zrk
