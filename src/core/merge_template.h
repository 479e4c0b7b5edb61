#pragma once
// The merge template: a page of up to 60 lines with placeholders, and the
// settings of a print run over the places. Ten are kept, one per slot
// "F1" .. "F10", each in the file named after its slot (F3.SDS); one is in
// memory at a time.
//
// The file, little-endian, 11 + 77 x line count bytes: line count (int16,
// the end-marker line included), start place (int16), criterion (5 bytes,
// NUL-terminated), page feed (0 or 1), count (1 byte), then each line in 77
// bytes, NUL-terminated. The last line is the end marker: the single
// character 4.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/text_slot.h"

namespace zrk {

inline constexpr int kTemplateMaxLines = 61;       // the end-marker line included
inline constexpr int kTemplateLineWidth = 76;      // characters of a line
inline constexpr std::size_t kTemplateLineBytes = 77;
inline constexpr std::size_t kTemplateHeadBytes = 11;
inline constexpr int kTemplateMaxStartPlace = 900;
inline constexpr int kTemplateMaxCount = 99;
inline constexpr char kEndMarker = 4;
inline constexpr std::size_t kTemplateFileMaxSize =
    kTemplateHeadBytes + kTemplateLineBytes * static_cast<std::size_t>(kTemplateMaxLines);

// The placeholder brackets « and » (code page 437).
inline constexpr char kPlaceholderOpen = static_cast<char>(174);
inline constexpr char kPlaceholderClose = static_cast<char>(175);

// What a line is, by its first character.
enum class TemplateLineKind {
  Text,     // printed for each participant
  Control,  // "#": only its placeholders are sent, no line end
  Setup,    // "$": printed once at the start of a run, placeholders left out
  Comment,  // "%": never printed
};

using TemplateLine = TextSlot<kTemplateLineBytes>;

struct MergeTemplate {
  TextSlot<6> slotName{'F', '1'};  // "F1" .. "F10"
  std::int16_t lineCount = 2;      // 2 .. 61, the end-marker line included
  std::array<TemplateLine, kTemplateMaxLines + 1> lines{};  // numbered from 1
  std::int16_t startPlace = 1;     // 1 .. 900
  TextSlot<5> criterion{};
  std::uint8_t pageFeed = 0;       // 0 or 1
  std::uint8_t count = 1;          // 1 .. 99

  MergeTemplate();

  TemplateLine& line(int i) { return lines[static_cast<std::size_t>(i)]; }
  const TemplateLine& line(int i) const { return lines[static_cast<std::size_t>(i)]; }
  int contentLines() const { return lineCount - 1; }
  // Something to print: more than one line, or a first line with text.
  bool present() const;
  bool operator==(const MergeTemplate&) const = default;
};

TemplateLineKind KindOfLine(std::string_view line);

// Makes the template empty: line count 2, line 1 empty, line 2 the end
// marker, start place 1, count 1, no criterion. The slot and the page feed
// stay as they are.
void ClearMergeTemplate(MergeTemplate& t);

// The file's bytes for the template's lines 1 .. line count.
std::vector<std::uint8_t> encodeMergeTemplate(const MergeTemplate& t);
inline constexpr std::size_t kTemplateFileHeadStep = kTemplateHeadBytes;

enum class TemplateRead {
  Ok,     // read; damaged values brought into range
  Short,  // the file ended before its lines did: what it held is not a template
};

// Reads the file's bytes into `t` (its slot name stays). Damaged values are
// brought into range: more than 61 lines read as 61, fewer than 2 as the
// empty template; a start place above 900 as 900 and below 1 as 1; a page
// feed other than 0 or 1 as 0; a count above 99 as 25; every line cut to 76
// characters; the last line becomes the end marker whatever it held. On
// Short, `t` is unchanged.
TemplateRead decodeMergeTemplate(std::span<const std::uint8_t> bytes, MergeTemplate& t);

}  // namespace zrk
