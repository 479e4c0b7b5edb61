/*
 * Offers the mail merge's two commands as table rows, the template editor and the direct print on
 * Strg_D, which checks the printer before the template; both rows ask for records to be present.
 */
#include "merge/merge.h"

#include "merge/merge.h"
#include "merge/template_editor.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr CommandRow kRows[] = {
    {.code = cmd::MergeEditor,
     .need = Need::Records,
     .grey = MenuGrey::Placed,
     .run = [](Program& program, const CommandArgs&) { TemplateEditor(program); }},
    {.code = cmd::DirectMerge,
     .keys = {{{key::CtrlD}}},
     .need = Need::Records,
     .run = [](Program& program, const CommandArgs&) { DirectMergePrint(program, DirectMergeOrder::PrinterFirst); }},
};

}  // namespace

std::span<const CommandRow> MergeCommands() { return kRows; }

}  // namespace zrk
