#include "export/export_commands.h"

namespace zrk {
namespace {

constexpr CommandRow kRows[] = {
    // With no records the Export menu is greyed as a whole, title and all.
    {.code = cmd::ExportMenu, .grey = MenuGrey::UntilRecords},
    {.code = cmd::ExportResults, .need = Need::Placed, .grey = MenuGrey::Placed},
    {.code = cmd::ExportClasses, .need = Need::Placed, .grey = MenuGrey::Placed},
    {.code = cmd::ExportNumbers, .need = Need::Records, .grey = MenuGrey::UntilRecords},
    {.code = cmd::ExportAlpha, .need = Need::Records, .grey = MenuGrey::UntilRecords},
    {.code = cmd::ExportSdf, .need = Need::Records, .grey = MenuGrey::UntilRecords},
    {.code = cmd::ExportDbf, .need = Need::Records, .grey = MenuGrey::UntilRecords},
};

}  // namespace

std::span<const CommandRow> ExportCommands() { return kRows; }

}  // namespace zrk
