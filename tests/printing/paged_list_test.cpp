// The page scheme and the start prompt as the further lists use them: a
// list without "SEITE", headings that count lines, a page that ends before
// a heading, a last group never split, and a check that changes the field.
#include "printing/printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "print_fixture.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using test::marked;
using test::setListCommands;
using test::TestProgram;

// Groups of entries, each group a heading (counting two lines, one at the top
// of a page) and its entries, one entry per key. A group heading that would
// bring the counter past 53 starts the next page; the last group is never
// split.
class GroupedEntries final : public PagedListEntries {
 public:
  explicit GroupedEntries(std::vector<int> sizes) : sizes_(std::move(sizes)) {}

  bool keysRemain() const override { return group_ < sizes_.size(); }
  void writeNextKey(ListPage& page) override {
    if (entry_ == 0) {
      page.countLines(page.atTop() ? 1 : 2);
      page.command(kBoldOnCommand);
      page.text("G" + std::to_string(group_ + 1) + "\n\r");
      page.command(kBoldOffCommand);
    }
    page.entryLine("e" + std::to_string(entry_ + 1) + "\n\r");
    if (++entry_ == sizes_[group_]) {
      ++group_;
      entry_ = 0;
    }
  }
  bool pageFull(const ListPage& page) const override {
    return group_ + 1 < sizes_.size() && page.fullByCount();
  }
  bool pageEndsBefore(const ListPage& page) const override {
    return entry_ == 0 && page.counter() + 2 > kListPageLines;
  }

 private:
  std::vector<int> sizes_;
  std::size_t group_ = 0;
  int entry_ = 0;
};

const PagedListLayout kBare{.busyText = "Drucke Test!", .ruleLine = "=\n\r", .columnHeading = "K\n\r",
                            .pageCommand = false, .blankAfterHeading = false};

std::string lines(const platform::PrintJob& job) {
  const std::string s = marked(job);
  return s.substr(s.find("=\n\r", s.find("=\n\r") + 3) + 3);  // below the heading
}

TEST(PagedList, HooksForHeadingsThatCountAndGroupsThatStayTogether) {
  TestProgram t;
  setText(t->store.header.TITEL, "T");
  setListCommands(t->printing.profile);
  // 50 entries, a group of 5: its heading would reach 53+, so page 2; the
  // last group of 60 stays whole on page 2.
  GroupedEntries entries({50, 5, 60});
  t.backend.keys({key::Enter, key::Enter});
  EXPECT_EQ(PagedList(t.program(), kBare, entries), ListEnd::Completed);

  const auto& jobs = t.fake.printer.jobs;
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(marked(jobs[0]).starts_with("<1B 45>   T\n\r<1B 46>\n\r=\n\rK\n\r=\n\r<1B 45>G1"))
      << "no SEITE, no blank line after the heading";
  std::string first = "<1B 45>G1\n\r<1B 46>";
  for (int e = 1; e <= 50; ++e) first += "e" + std::to_string(e) + "\n\r";
  EXPECT_EQ(lines(jobs[0]), first + "\f");
  std::string second = "<1B 45>G2\n\r<1B 46>";
  for (int e = 1; e <= 5; ++e) second += "e" + std::to_string(e) + "\n\r";
  second += "<1B 45>G3\n\r<1B 46>";
  for (int e = 1; e <= 60; ++e) second += "e" + std::to_string(e) + "\n\r";
  EXPECT_EQ(lines(jobs[1]), second + "\f");
  EXPECT_EQ(t.questions(), (std::vector<int>{ask::NextPage}));
}

TEST(PagedList, AListWithNothingToPrintStillPrintsItsHeadingPage) {
  TestProgram t;
  GroupedEntries entries({});
  EXPECT_EQ(PagedList(t.program(), kBare, entries), ListEnd::Completed);
  ASSERT_EQ(t.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(marked(t.fake.printer.jobs[0]), "   \n\r\n\r=\n\rK\n\r=\n\r\f");
}

TEST(ListStartPrompt, ACheckMayResetTheFieldAndAnAfterEditHookShapesIt) {
  TestProgram t({.keepFrames = true});
  static constexpr ListPrompt kPrompt{
      .title = "Drucke Test",
      .prompt = "ab Nummer : [     ]",
      .fieldColumn = 37,
      .fieldWidth = 5,
      .kind = ui::InputKind::Text,
      .afterEdit = [](std::span<char> text) { cp437::upperInPlace(text.data(), fieldText(text).size()); },
  };
  std::array<char, 6> field{'1', '\0'};
  std::vector<std::string> checked;
  // "ab" is shown as "AB" once the editor gives up the TAB; the first OK is
  // refused and resets the field to "1"; the second passes.
  t.backend.key(key::Del).type("ab").key(key::Tab).key(key::Enter).key(key::Enter).key(key::Enter);
  const bool print = ListStartPrompt(t.program(), kPrompt, field, [&](std::span<char> text) {
    checked.emplace_back(fieldText(text));
    if (checked.size() > 1) return true;
    MessageBox(t->messages(), msg::StartNumberTooHigh);
    text[0] = '1';
    text[1] = '\0';
    return false;
  });
  EXPECT_TRUE(print);
  EXPECT_EQ(checked, (std::vector<std::string>{"AB", "1"}));
  EXPECT_TRUE(t.backend.everShown(37, 12, "AB   "));
  EXPECT_EQ(t.messages(), (std::vector<int>{msg::StartNumberTooHigh}));
  EXPECT_EQ(t.console.windowDepth(), 0);
}

}  // namespace
}  // namespace zrk
