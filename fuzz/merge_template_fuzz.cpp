// The template file's reader on arbitrary bytes: a template that was read
// has its values in range and its end marker in place, and reads back as
// itself; one that was not leaves the template as it was.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/merge_template.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  using fuzz::require;
  MergeTemplate t;
  setText(t.slotName, "F3");
  setText(t.line(1), "vorher");
  const MergeTemplate before = t;
  if (decodeMergeTemplate(std::span<const std::uint8_t>(data, size), t) == TemplateRead::Short) {
    require(t == before);
    return 0;
  }
  require(t.lineCount >= 2 && t.lineCount <= kTemplateMaxLines);
  require(t.startPlace >= 1 && t.startPlace <= kTemplateMaxStartPlace);
  require(t.pageFeed <= 1);
  require(t.count <= kTemplateMaxCount);
  require(text(t.criterion).size() <= 4);
  require(text(t.slotName) == "F3");
  require(text(t.line(t.lineCount)).size() == 1 && t.line(t.lineCount)[0] == kEndMarker);
  for (int i = 1; i < t.lineCount; ++i) require(text(t.line(i)).size() <= static_cast<std::size_t>(kTemplateLineWidth));

  MergeTemplate again;
  setText(again.slotName, "F3");
  require(decodeMergeTemplate(encodeMergeTemplate(t), again) == TemplateRead::Ok);
  require(again.lineCount == t.lineCount && again.startPlace == t.startPlace && again.count == t.count);
  for (int i = 1; i <= t.lineCount; ++i) require(text(again.line(i)) == text(t.line(i)));
  return 0;
}
