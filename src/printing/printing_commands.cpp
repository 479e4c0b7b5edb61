/*
 * Ties the print commands to the functions that carry them out. A constant table pairs command
 * codes with their keys, the condition they need, the state in which their menu entry is grey and
 * a lambda that runs the print. Callers reach the table through PrintingCommands; the rows only
 * declare their conditions and test nothing themselves.
 */
#include "printing/printing.h"

#include "printing/alpha_list.h"
#include "printing/class_list.h"
#include "printing/index_card.h"
#include "printing/number_list.h"
#include "printing/printing.h"
#include "printing/report_list.h"
#include "printing/result_list.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// need and grey are set in step: Records goes with UntilRecords, Placed with Placed, so a change
// to one calls for the other. PrinterSetup sets neither, and its lambda drops the command number
// the dialog returns.
constexpr CommandRow kRows[] = {
    // With no records the Drucken menu is greyed as a whole, title and all.
    {.code = cmd::PrintMenu, .grey = MenuGrey::UntilRecords},
    {.code = cmd::IndexCard,
     .keys = {{{key::alt('K')}}},
     .need = Need::Records,
     .grey = MenuGrey::UntilRecords,
     .run = [](Program& p, const CommandArgs&) { PrintIndexCard(p); }},
    {.code = cmd::Report,
     .need = Need::Records,
     .grey = MenuGrey::UntilRecords,
     .run = [](Program& p, const CommandArgs&) { PrintReport(p); }},
    {.code = cmd::ResultList,
     .keys = {{{key::F(6), Need::Placed}}},
     .need = Need::Placed,
     .grey = MenuGrey::Placed,
     .run = [](Program& p, const CommandArgs&) { PrintResultList(p); }},
    {.code = cmd::ClassList,
     .need = Need::Placed,
     .grey = MenuGrey::Placed,
     .run = [](Program& p, const CommandArgs&) { PrintClassList(p); }},
    {.code = cmd::NumberList,
     .need = Need::Records,
     .grey = MenuGrey::UntilRecords,
     .run = [](Program& p, const CommandArgs&) { PrintNumberList(p); }},
    {.code = cmd::AlphaList,
     .need = Need::Records,
     .grey = MenuGrey::UntilRecords,
     .run = [](Program& p, const CommandArgs&) { PrintAlphaList(p); }},
    {.code = cmd::PrinterSetup,
     .keys = {{{key::CtrlQ}, {key::alt('Q')}}},
     .run = [](Program& p, const CommandArgs&) { PrinterSetupDialog(p); }},
};

}  // namespace

std::span<const CommandRow> PrintingCommands() { return kRows; }

}  // namespace zrk
