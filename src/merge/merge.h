#pragma once
// What the mail merge offers the other subsystems: the one header of merge
// they may include. It includes nothing of merge's own.

#include <span>

#include "app/command_table.h"

namespace zrk {

struct Program;

enum class DirectMergeOrder {
  PrinterFirst,   // the main screen: message 38 before message 48
  TemplateFirst,  // the find dialog: message 48 before message 38
};

// One copy of the merge template for the current record, as a print job of
// its own (Strg_D). Nothing while the store is empty. A job that fails shows
// its error.
void DirectMergePrint(Program& program, DirectMergeOrder order);

// The index card's continuation: when the template's criterion is "KART"
// (without regard to case), the template printed for the current record
// into the card's job; true when it was (its page feed then ends the card).
bool ContinueIndexCardWithTemplate(Program& program);

// Loads the template of slot F1 at start-up (F1.SDS; none: the empty one).
void LoadStartupMergeTemplate(Program& program);

// The merge's part of the program's start: the index card continues with the
// template (ContinueIndexCardWithTemplate), and slot F1 is loaded.
void StartMerge(Program& program);

// The commands of the mail merge.
std::span<const CommandRow> MergeCommands();

}  // namespace zrk
