#include "registration/registration_commands.h"

#include "registration/delete_record.h"
#include "registration/find_dialog.h"
#include "registration/title_dialog.h"
#include "ui/keys.h"

namespace zrk {
namespace {

constexpr CommandRow kRows[] = {
    {.code = cmd::NewEntries,
     .keys = {{{key::F(1)}, {key::alt('M')}}},
     .need = Need::RoomForEntry,
     .grey = MenuGrey::RoomForEntry},
    {.code = cmd::EditEntry,
     .keys = {{{key::F(2), Need::Records}, {key::alt('E'), Need::Records}}},
     .need = Need::Current,
     .grey = MenuGrey::UntilRecords},
    {.code = cmd::DeleteEntry,
     .keys = {{{key::CtrlO, Need::Records}, {key::alt('O'), Need::Records}}},
     .need = Need::TwoRecords,
     .grey = MenuGrey::TwoRecords,
     .run = [](Program& program, const CommandArgs&) { DeleteEntryCommand(program); }},
    {.code = cmd::Find,
     .keys = {{{key::F(5), Need::TwoRecords}, {key::alt('G'), Need::TwoRecords}}},
     .need = Need::Records,
     .grey = MenuGrey::TwoRecords,
     .run = [](Program& program, const CommandArgs&) { FindDialog(program); }},
    {.code = cmd::Title,
     .keys = {{{key::F(7)}, {key::alt('T')}}},
     .run = [](Program& program, const CommandArgs&) { TitleDialog(program); }},
    {.code = cmd::EditFromField, .need = Need::Current},
};

}  // namespace

std::span<const CommandRow> RegistrationCommands() { return kRows; }

}  // namespace zrk
