// The template's file on disk: loading with its failures, saving with every
// step that can fail leaving the old file as it was.
#include "merge/template_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "core/merge_template.h"
#include "merge/merge.h"
#include "support/test_program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

using platform::FileStep;
using test::TestProgram;

// Copies byte for byte with the length taken from the vector, so zero bytes inside the template do
// not cut the string short.
std::string asFile(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

MergeTemplate threeLines(std::string_view slot) {
  MergeTemplate t;
  setText(t.slotName, slot);
  setText(t.line(1), "Urkunde");
  setText(t.line(2), "«NAME»"_cp);
  t.line(3).fill('\0');
  t.line(3)[0] = kEndMarker;
  t.lineCount = 3;
  // Neither value is the 1 a new template has, so a setting lost in saving or loading would show
  // in the comparison.
  t.startPlace = 4;
  t.count = 2;
  return t;
}

TEST(TemplateFile, SavedAndLoadedBack) {
  TestProgram t;
  t->merge.tmpl = threeLines("F3");
  ASSERT_TRUE(SaveMergeTemplate(t.program()));
  EXPECT_EQ(t.dir.readFile("F3.SDS"), asFile(encodeMergeTemplate(t->merge.tmpl)));

  const MergeTemplate saved = t->merge.tmpl;
  // Clearing leaves the slot name standing: the load below still finds F3.SDS by it.
  ClearMergeTemplate(t->merge.tmpl);
  EXPECT_EQ(LoadMergeTemplate(t.program()), TemplateLoad::Loaded);
  EXPECT_EQ(t->merge.tmpl, saved);
  EXPECT_TRUE(t.messages().empty());
}

TEST(TemplateFile, F1IsLoadedAtStartUp) {
  TestProgram t;
  // The file has to be there before startUp, which is what reads it.
  t.dir.writeFile("F1.SDS", asFile(encodeMergeTemplate(threeLines("F1"))));
  t.startUp();
  EXPECT_EQ(std::string(text(t->merge.tmpl.slotName)), "F1");
  EXPECT_EQ(std::string(text(t->merge.tmpl.line(1))), "Urkunde");
  EXPECT_TRUE(t->merge.tmpl.present());
}

TEST(TemplateFile, LoadFailuresKeepTheTemplateInMemory) {
  struct Case {
    const char* name;
    std::string file;  // empty: none
    FileStep step;
    int err;
    std::size_t afterBytes;
    TemplateLoad result;
    std::vector<int> messages;
  };
  const std::string whole = asFile(encodeMergeTemplate(threeLines("F3")));
  // A case with err 0 injects nothing, and its step is not used. The last file is cut to 100
  // bytes: it reads without an error but cannot be decoded, hence another message than for a read
  // error.
  const Case cases[] = {
      {"no file: nothing said", "", FileStep::List, 0, 0, TemplateLoad::Missing, {}},
      {"a read error part-way through", whole, FileStep::Read, EIO, 100, TemplateLoad::Failed, {msg::ReadError}},
      {"a file that cannot be opened", whole, FileStep::Open, EACCES, 0, TemplateLoad::Failed, {msg::ReadError}},
      {"a file cut short", whole.substr(0, 100), FileStep::List, 0, 0, TemplateLoad::Failed, {msg::UnknownFormat}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    if (!c.file.empty()) t.dir.writeFile("F3.SDS", c.file);
    if (c.err != 0) t.fake.files.inject({c.step, c.err, c.afterBytes, 0, "F3.SDS"});
    MergeTemplate& tmpl = t->merge.tmpl;
    setText(tmpl.slotName, "F3");
    // A text the file does not contain, so a template overwritten even in part would differ from
    // the copy taken below.
    setText(tmpl.line(1), "im Speicher");
    const MergeTemplate before = tmpl;
    for (std::size_t i = 0; i < c.messages.size(); ++i) t.backend.key(key::Enter);
    EXPECT_EQ(LoadMergeTemplate(t.program()), c.result);
    EXPECT_EQ(tmpl, before);
    EXPECT_EQ(t.messages(), c.messages);
  }
}

TEST(TemplateFile, EverySaveStepThatFailsLeavesTheOldFileAndSaysSo) {
  struct Case {
    FileStep step;
    int err;
    std::size_t afterBytes;
    int skip;
    std::vector<int> messages;
  };
  // Create with EROFS is the one case with a message of its own. The ENOSPC case fails after 50
  // bytes, when part of the new file has already been written.
  const Case cases[] = {
      {FileStep::Create, EACCES, 0, 0, {msg::WriteError}}, {FileStep::Create, EROFS, 0, 0, {msg::WriteProtected}},
      {FileStep::Write, EIO, 0, 0, {msg::WriteError}},     {FileStep::Write, ENOSPC, 50, 0, {msg::WriteError}},
      {FileStep::Flush, EIO, 0, 0, {msg::WriteError}},     {FileStep::Sync, EIO, 0, 0, {msg::WriteError}},
      {FileStep::Close, EIO, 0, 0, {msg::WriteError}},     {FileStep::Rename, EACCES, 0, 0, {msg::WriteError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    TestProgram t(test::kFileTest);
    t.dir.writeFile("F3.SDS", "old template");
    t->merge.tmpl = threeLines("F3");
    t.fake.files.inject({c.step, c.err, c.afterBytes, c.skip});
    t.backend.key(key::Enter);
    EXPECT_FALSE(SaveMergeTemplate(t.program()));
    EXPECT_EQ(t.dir.readFile("F3.SDS"), "old template");
    // The old file stands alone: a new file begun before the failure has been removed again.
    EXPECT_EQ(t.dir.listing(), std::vector<std::string>{"F3.SDS"});
    EXPECT_EQ(t.messages(), c.messages);
  }
}

TEST(TemplateFile, TooLittleSpaceIsMessage29) {
  TestProgram t;
  t->merge.tmpl = threeLines("F3");
  // 77 x 3 + 15 bytes are needed.
  t.fake.disk.available = 77 * 3 + 14;
  t.backend.key(key::Enter);
  EXPECT_FALSE(SaveMergeTemplate(t.program()));
  EXPECT_EQ(t.messages(), std::vector<int>{msg::NoSpace});
  EXPECT_FALSE(t.dir.readFile("F3.SDS").has_value());
  // 231 + 15 = 246 bytes are just enough, where 245 were refused. The template in memory survived
  // the refusal, so it can be saved without being set again.
  t.fake.disk.available = 77 * 3 + 15;
  EXPECT_TRUE(SaveMergeTemplate(t.program()));
}

}  // namespace
}  // namespace zrk
