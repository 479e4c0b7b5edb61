/*
 * Supplies the lists in prefix order with their start prompt and entries. The prompt yields a
 * rank, the constructor turns that rank into a sequence of record numbers, and each call of
 * writeNextKey prints one of them through the list's own line function.
 */
#include "printing/prefix_list.h"

#include <array>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "printing/printing.h"
#include "printing/name_prefix_order.h"
#include "printing/printer_control.h"

namespace zrk {

PrefixListEntries::PrefixListEntries(const EventStore& store, int firstRank, PrefixListLine line)
    : store_(store), line_(line), records_(recordsInPrefixOrder(store, firstRank)) {}

void PrefixListEntries::writeNextKey(ListPage& page) {
  if (!keysRemain()) return;
  page.entryLine(line_(store_.record(records_[next_]), store_));
  ++next_;
}

std::optional<int> PrefixListStartPrompt(Program& program, std::string_view title, bool (*beforePrint)(Program&)) {
  const ListPrompt prompt{
      .title = title,
      .prompt = "ab Buchstaben : [  ]"_cp,
      .fieldColumn = 41,
      .fieldWidth = 2,
      .kind = ui::InputKind::Letters,
      .afterEdit = showPrefixField,
  };
  std::array<char, 3> typed{'A', 'A', '\0'};
  // The printer is checked first, so beforePrint runs only with a ready printer; a refusal by
  // either keeps the prompt open.
  const bool print = ListStartPrompt(program, prompt, typed, [&](std::span<char>) {
    if (!PrinterReadyOrSaySo(program)) return false;
    return beforePrint == nullptr || beforePrint(program);
  });
  if (!print) return std::nullopt;
  return typedPrefixRank(fieldText(typed));
}

}  // namespace zrk
