#include "merge/merge_commands.h"

#include "ui/keys.h"

namespace zrk {
namespace {

constexpr CommandRow kRows[] = {
    {.code = cmd::MergeEditor, .need = Need::Records, .grey = MenuGrey::Placed},
    {.code = cmd::DirectMerge, .keys = {{{key::CtrlD}}}, .need = Need::Records},
};

}  // namespace

std::span<const CommandRow> MergeCommands() { return kRows; }

}  // namespace zrk
