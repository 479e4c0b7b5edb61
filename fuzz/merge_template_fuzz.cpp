// The template file on arbitrary bytes, loaded as the program loads a slot's
// file and then printed over a placed race: a template that was read has its
// values in range and its end marker in place, reads back as itself and
// prints; one that was not leaves the template in memory as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/merge_template.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "merge/merge_print.h"
#include "merge/template_file.h"
#include "race_fixture.h"

namespace zrk {
namespace {

using fuzz::require;

// Six runners at the finish, the fifth with the criterion "L".
fuzz::FuzzProgram& printingProgram() {
  static fuzz::FuzzProgram* const run = [] {
    auto* made = new fuzz::FuzzProgram(fuzz::kRaceYear);
    made->program.store = *fuzz::raceOf(6, 6);
    made->program.printing.profile = fuzz::printerProfileOf(kPrinterCommands);
    return made;
  }();
  return *run;
}

MergeTemplate before() {
  MergeTemplate t;
  setText(t.slotName, "F3");
  setText(t.line(1), "vorher");
  return t;
}

void checkRead(const MergeTemplate& t) {
  require(t.lineCount >= 2 && t.lineCount <= kTemplateMaxLines);
  require(t.startPlace >= 1 && t.startPlace <= kTemplateMaxStartPlace);
  require(t.pageFeed <= 1);
  require(t.count <= kTemplateMaxCount);
  require(text(t.criterion).size() <= 4);
  require(text(t.slotName) == "F3");
  require(text(t.line(t.lineCount)).size() == 1 && t.line(t.lineCount)[0] == kEndMarker);
  for (int i = 1; i < t.lineCount; ++i) require(text(t.line(i)).size() <= static_cast<std::size_t>(kTemplateLineWidth));
}

void checkReadsBack(const MergeTemplate& t) {
  MergeTemplate again;
  setText(again.slotName, "F3");
  require(decodeMergeTemplate(encodeMergeTemplate(t), again) == TemplateRead::Ok);
  require(again.lineCount == t.lineCount && again.startPlace == t.startPlace && again.count == t.count &&
          again.pageFeed == t.pageFeed && text(again.criterion) == text(t.criterion));
  for (int i = 1; i <= t.lineCount; ++i) require(text(again.line(i)) == text(t.line(i)));
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  fuzz::FuzzProgram& run = printingProgram();
  Program& program = run.program;
  static const std::filesystem::path file = std::filesystem::current_path() / "F3.SDS";
  run.putFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  program.merge.tmpl = before();

  const TemplateLoad load = LoadMergeTemplate(program);
  const MergeTemplate& t = program.merge.tmpl;
  if (load != TemplateLoad::Loaded) {
    require(load == TemplateLoad::Failed && t == before());
    return 0;
  }
  require(program.merge.asOnDisk == t);
  checkRead(t);
  checkReadsBack(t);

  // Printed for the record shown, then as a run over the places.
  const int lineCount = t.lineCount;
  program.store.current = 1;
  run.printer.beginJob({.title = "Serienbrief"});
  require(MergePrint(program, 1));
  run.printer.discardPending();
  const int firstPlace = t.startPlace;
  MergeRun(program);
  require(t.lineCount == lineCount);
  require(t.startPlace >= firstPlace && t.startPlace <= std::max(firstPlace, int{program.store.placed}) + 1);
  run.printer.jobs.clear();
  require(run.errors.pending() == platform::kNoCriticalError);
  return 0;
}
