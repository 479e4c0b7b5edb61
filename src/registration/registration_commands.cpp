/*
 * Ties the commands of registration to their keys, conditions and handlers in one constant table,
 * which RegistrationCommands hands out. The handlers for new and edited entries run the entry form
 * and then redraw the current record. The other rows call the delete command and the find and
 * title dialogs through small lambdas.
 */
#include "registration/registration.h"

#include "app/entry_screen.h"
#include "app/messages.h"
#include "app/program.h"
#include "registration/delete_record.h"
#include "registration/entry_form.h"
#include "registration/find_dialog.h"
#include "registration/title_dialog.h"
#include "ui/keys.h"

namespace zrk {
namespace {

// True when the form may open. The name is asked for only while the store has no records; an
// unnamed event that already holds some goes on to the room check. OK in the title dialog lets the
// entries begin at once, a cancel ends the command.
bool mayStartNewEntries(Program& program) {
  const EventStore& store = program.store;
  // An empty, nameless event is named first; without a name no entries.
  if (store.count == 0 && isEmpty(store.header.DATEI)) return TitleDialog(program);
  if (store.count >= kMaxRecords) {
    MessageBox(program.messages(), msg::StoreFull);
    return false;
  }
  return true;
}

// The redraw runs whether or not the form was opened.
void newEntries(Program& program, const CommandArgs& args) {
  if (mayStartNewEntries(program)) NewEntryForm(program, args.field, args.column);
  ShowRecord(program, program.store.current, false);
}

// Serves two rows, EditEntry and EditFromField; the field and column in `args` say where editing
// starts.
void editEntry(Program& program, const CommandArgs& args) {
  EditEntryForm(program, args.field, args.column);
  ShowRecord(program, program.store.current, false);
}

constexpr CommandRow kRows[] = {
    {.code = cmd::NewEntries,
     .keys = {{{key::F(1)}, {key::alt('M')}}},
     // A full store still takes the key, to say so with message 20.
     .grey = MenuGrey::RoomForEntry,
     .run = newEntries,
     .refreshMenus = true},
    {.code = cmd::EditEntry,
     .keys = {{{key::F(2), Need::Records}, {key::alt('E'), Need::Records}}},
     .need = Need::Current,
     .grey = MenuGrey::UntilRecords,
     .run = editEntry},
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
    {.code = cmd::EditFromField, .need = Need::Current, .run = editEntry},
};

}  // namespace

// The span points into a static array, so it stays valid for the whole run.
std::span<const CommandRow> RegistrationCommands() { return kRows; }

}  // namespace zrk
