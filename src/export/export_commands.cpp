#include "export/export_commands.h"

#include "export/export_dialog.h"

namespace zrk {
namespace {

template <ExportKind kind>
void exportCommand(Program& program, const CommandArgs&) {
  ExportDialog(program, kind);
}

constexpr CommandRow kRows[] = {
    // With no records the Export menu is greyed as a whole, title and all.
    {.code = cmd::ExportMenu, .grey = MenuGrey::UntilRecords},
    {.code = cmd::ExportResults, .need = Need::Placed, .grey = MenuGrey::Placed,
     .run = exportCommand<ExportKind::Results>},
    {.code = cmd::ExportClasses, .need = Need::Placed, .grey = MenuGrey::Placed,
     .run = exportCommand<ExportKind::Classes>},
    {.code = cmd::ExportNumbers, .need = Need::Records, .grey = MenuGrey::UntilRecords,
     .run = exportCommand<ExportKind::Numbers>},
    {.code = cmd::ExportAlpha, .need = Need::Records, .grey = MenuGrey::UntilRecords,
     .run = exportCommand<ExportKind::Alpha>},
    // The team list is scoring's file, written through the same dialog.
    {.code = cmd::ExportTeams, .need = Need::Placed, .grey = MenuGrey::Placed,
     .run = exportCommand<ExportKind::Teams>},
    {.code = cmd::ExportSdf, .need = Need::Records, .grey = MenuGrey::UntilRecords,
     .run = exportCommand<ExportKind::Sdf>},
    {.code = cmd::ExportDbf, .need = Need::Records, .grey = MenuGrey::UntilRecords,
     .run = exportCommand<ExportKind::Dbf>},
};

}  // namespace

std::span<const CommandRow> ExportCommands() { return kRows; }

}  // namespace zrk
