/*
 * Converts a job's code page 437 text to the UTF-8 text a printer with a driver gets, and picks
 * the pitch and margin options for its line width. Two helpers work on the converted text: one
 * tells whether it would mark the paper, the other gathers single lines into pages. The gatherer
 * keeps its text and its line count in step between calls.
 */
#include "platform/printer_text.h"

#include <cstdint>
#include <utility>

#include "base/cp437.h"

namespace zrk::platform {
namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kTab = 9;

constexpr TextJobOption kHalfInchMargins[] = {
    {"page-left", "36"}, {"page-right", "36"}, {"page-top", "36"}, {"page-bottom", "36"}};

constexpr TextJobOption kColumns80[] = {
    {"cpi", "12"}, {"lpi", "7"}, kHalfInchMargins[0], kHalfInchMargins[1], kHalfInchMargins[2], kHalfInchMargins[3]};

constexpr TextJobOption kColumns160[] = {
    {"cpi", "17"},         {"lpi", "9"},          {"orientation-requested", "4"}, kHalfInchMargins[0],
    kHalfInchMargins[1], kHalfInchMargins[2], kHalfInchMargins[3]};

}  // namespace

std::span<const TextJobOption> textJobOptions(LineWidth width) {
  if (width == LineWidth::Columns160) return kColumns160;
  return kColumns80;
}

// Works on the text bytes alone, so a command byte between LF and CR does not part the pair. The
// bytes 65 10 13 10 13 66 become "A\n\nB".
std::string plainTextOf(const PrintJob& job) {
  const std::vector<std::uint8_t> text = job.text();
  std::string out;
  // A character above 127 takes two or three bytes in UTF-8; the extra quarter spares most
  // regrowth.
  out.reserve(text.size() + text.size() / 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    // After the last byte the 0 matches neither partner, so a final LF alone still ends its line.
    const std::uint8_t next = i + 1 < text.size() ? text[i + 1] : 0;
    if (b == kLineFeed || b == kCarriageReturn) {
      const std::uint8_t partner = b == kLineFeed ? kCarriageReturn : kLineFeed;
      if (next == partner) {
        ++i;  // LF CR or CR LF: one line end
      } else if (b == kCarriageReturn) {
        continue;  // a carriage return alone overprints; plain text cannot
      }
      out += '\n';
    } else if (b == kFormFeed) {
      out += '\f';
    } else if (b == kTab) {
      out += '\t';
    } else if (b < 32 || b == 127) {
      continue;
    } else if (b < 128) {
      out += static_cast<char>(b);
    } else {
      cp437::appendUtf8(out, cp437::toUnicode(b));
    }
  }
  return out;
}

bool printsSomething(std::string_view plainText) {
  for (const char c : plainText)
    if (c != '\n' && c != '\f' && c != ' ' && c != '\t') return true;
  return false;
}

std::vector<std::string> PageGatherer::add(std::string_view plainText) {
  std::vector<std::string> pages;
  for (const char c : plainText) {
    page_ += c;
    if (c == '\n') ++lines_;
    // Checked after each character, so one call can complete several pages: with two lines to a
    // page, "a\nb\nc" returns "a\nb\n" and keeps "c".
    if (c == '\f' || lines_ >= linesPerPage_) pages.push_back(takeRest());
  }
  return pages;
}

// The count is cleared with the text; otherwise the next page would end too early.
std::string PageGatherer::takeRest() {
  lines_ = 0;
  return std::exchange(page_, std::string{});
}

}  // namespace zrk::platform
