// The merge template's file: its layout to the byte, and every value a
// damaged file may bring brought into range.
#include "core/merge_template.h"

#include "base/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zrk {
namespace {

// lines and startPlace go into the file as two bytes, pageFeed and count as one. The fields are
// plain ints, so a case can ask for values a proper template would not hold, such as 70 lines or a
// start place of -4.
struct Head {
  int lines;
  int startPlace;
  std::string criterion;
  int pageFeed;
  int count;
};

// A file with the given head and `stored` lines of text "Zeile i".
std::vector<std::uint8_t> sdsFile(const Head& h, int stored) {
  std::vector<std::uint8_t> b;
  // Low byte first. A negative value goes out in two's complement: -4 becomes 0xFC, 0xFF.
  const auto i16 = [&](int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  i16(h.lines);
  i16(h.startPlace);
  // Five bytes are written whatever the criterion's length: "A" is followed by four zeros, while
  // "ABCDE" fills the slot and leaves no room for a NUL.
  for (std::size_t i = 0; i < 5; ++i) b.push_back(i < h.criterion.size() ? static_cast<std::uint8_t>(h.criterion[i]) : 0);
  b.push_back(static_cast<std::uint8_t>(h.pageFeed));
  b.push_back(static_cast<std::uint8_t>(h.count));
  for (int i = 1; i <= stored; ++i) {
    std::string line = "Zeile " + std::to_string(i);
    line.resize(kTemplateLineBytes, 'x');  // no NUL: the reader must cut it
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

TEST(MergeTemplateFile, TheLayoutToTheByte) {
  MergeTemplate t;
  t.lineCount = 3;
  setText(t.line(1), "«NAME»"_cp);
  setText(t.line(2), "#x");
  t.line(3).fill('\0');
  t.line(3)[0] = kEndMarker;
  // 258 is 0x0102, so its two bytes differ and a swapped byte order would show: the image must
  // hold 2, then 1.
  t.startPlace = 258;
  setText(t.criterion, "KART");
  t.pageFeed = 1;
  t.count = 12;
  const std::vector<std::uint8_t> bytes = encodeMergeTemplate(t);
  ASSERT_EQ(bytes.size(), 11u + 77u * 3u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 11),
            (std::vector<std::uint8_t>{3, 0, 2, 1, 'K', 'A', 'R', 'T', 0, 1, 12}));
  EXPECT_EQ(bytes[11], 0xAE);  // «
  EXPECT_EQ(bytes[11 + 77], '#');
  EXPECT_EQ(bytes[11 + 2 * 77], kEndMarker);
  EXPECT_EQ(bytes[11 + 2 * 77 + 1], 0);

  MergeTemplate back;
  setText(back.slotName, "F1");
  ASSERT_EQ(decodeMergeTemplate(bytes, back), TemplateRead::Ok);
  EXPECT_EQ(back, t);
}

TEST(MergeTemplateFile, DamagedValuesAreBroughtIntoRange) {
  struct Case {
    const char* name;
    Head head;
    int stored;
    int lines, startPlace, pageFeed, count;
    std::string criterion;
  };
  // In the last two rows the rest of the head is dropped as well: start place 7, criterion "X" and
  // count 9 come out as 1, empty and 1. Only the page feed keeps its value.
  const Case cases[] = {
      {"70 lines read as 61", {70, 1, "", 0, 1}, 70, 61, 1, 0, 1, ""},
      {"count 150 reads as 25, page feed 7 as off", {3, 5, "A", 7, 150}, 3, 3, 5, 0, 25, "A"},
      {"start place above 900", {2, 1200, "", 1, 1}, 2, 2, 900, 1, 1, ""},
      {"a negative start place reads as 1", {2, -4, "", 0, 3}, 2, 2, 1, 0, 3, ""},
      {"start place 0 reads as 1", {2, 0, "", 0, 0}, 2, 2, 1, 0, 0, ""},
      {"a criterion without its NUL is cut to 4", {2, 1, "ABCDE", 0, 1}, 2, 2, 1, 0, 1, "ABCD"},
      {"one line is the empty template", {1, 7, "X", 1, 9}, 1, 2, 1, 0, 1, ""},
      {"a negative line count is the empty template", {-3, 7, "X", 1, 9}, 0, 2, 1, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MergeTemplate t;
    setText(t.slotName, "F4");
    // Values out of range still give Ok; the caller gets a usable template and no sign that
    // something was changed.
    ASSERT_EQ(decodeMergeTemplate(sdsFile(c.head, c.stored), t), TemplateRead::Ok);
    EXPECT_EQ(t.lineCount, c.lines);
    EXPECT_EQ(t.startPlace, c.startPlace);
    EXPECT_EQ(t.pageFeed, c.pageFeed);
    EXPECT_EQ(t.count, c.count);
    EXPECT_EQ(std::string(text(t.criterion)), c.criterion);
    // The file holds no slot name, so the one set before decoding has to survive.
    EXPECT_EQ(std::string(text(t.slotName)), "F4");
    // The last line is the end marker whatever the file held there; the
    // lines before it are cut to 76 characters.
    EXPECT_EQ(std::string(text(t.line(t.lineCount))), std::string(1, kEndMarker));
    // The empty template also has two lines, and its first line has no text to measure, so
    // two-line results are left out here.
    if (t.lineCount > 2) {
      EXPECT_EQ(text(t.line(1)).size(), 76u);
    }
  }
}

TEST(MergeTemplateFile, AFileCutShortIsNotATemplate) {
  const std::vector<std::uint8_t> whole = sdsFile({4, 1, "", 0, 1}, 4);
  // The cuts leave nothing, end inside the criterion, end right behind the head, and drop just the
  // last byte of the last line (318 of 319 bytes).
  for (const std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{11}, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    MergeTemplate t;
    setText(t.line(1), "bleibt");
    // Decoding is all or nothing: at 318 bytes the head and three lines are complete, yet none of
    // it may reach the template.
    const MergeTemplate before = t;
    EXPECT_EQ(decodeMergeTemplate(std::span(whole.data(), cut), t), TemplateRead::Short);
    EXPECT_EQ(t, before);
  }
}

TEST(MergeTemplate, PresentAndClear) {
  MergeTemplate t;
  EXPECT_FALSE(t.present());
  setText(t.line(1), "x");
  EXPECT_TRUE(t.present());
  // Each value is moved away from its cleared state first, so one that ClearMergeTemplate skipped
  // would show.
  t.pageFeed = 1;
  setText(t.criterion, "K");
  t.startPlace = 9;
  t.count = 4;
  t.lineCount = 5;
  ClearMergeTemplate(t);
  EXPECT_FALSE(t.present());
  EXPECT_EQ(t.lineCount, 2);
  EXPECT_EQ(t.startPlace, 1);
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.pageFeed, 1);  // the page feed stays
  EXPECT_TRUE(isEmpty(t.criterion));
  EXPECT_EQ(std::string(text(t.line(2))), std::string(1, kEndMarker));
}

// Only the first character decides: "#«FETT»" is a control line whatever follows the #. An empty
// line has no first character and counts as text.
TEST(MergeTemplate, LineKindsByTheFirstCharacter) {
  EXPECT_EQ(KindOfLine(""), TemplateLineKind::Text);
  EXPECT_EQ(KindOfLine("Urkunde"), TemplateLineKind::Text);
  EXPECT_EQ(KindOfLine("#«FETT»"), TemplateLineKind::Control);
  EXPECT_EQ(KindOfLine("$init"), TemplateLineKind::Setup);
  EXPECT_EQ(KindOfLine("%note"), TemplateLineKind::Comment);
}

}  // namespace
}  // namespace zrk
