#include "app/event_file_save.h"

#include <string>
#include <vector>

#include "app/entry_screen.h"
#include "app/event_path.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "base/cp437.h"
#include "core/event_file.h"

namespace zrk {
namespace {

// The head written before the first check: version, the four header texts,
// count and placed. The class-rank counters and the records follow.
constexpr std::size_t kHeadLength = 95;

FileWritten writeEventFile(Program& program, const MessageContext& context) {
  const std::vector<std::uint8_t> image = encodeEventFile(program.store);
  const std::string path = EventFilePath(program.store.workingDirectory, text(program.store.header.DATEI));
  return WriteProgramFile(context, program.host,
                          {.dosPath = path,
                           .bytes = image,
                           .headLength = kHeadLength,
                           .busyText = "Speichere ZRK-Datei!"_cp,
                           .failMessage = msg::EventNotSaved});
}

// The question's own text says autoSave is off; with autoSave on, an event
// without a name is asked about with a text that is true there.
int questionForUnnamed(int question) {
  switch (question) {
    case ask::Quit: return ask::QuitUnnamed;
    case ask::ClearStore: return ask::ClearStoreUnnamed;
    case ask::ClearAndOpen: return ask::ClearAndOpenUnnamed;
    case ask::SeriesScoring: return ask::SeriesScoringUnnamed;
    default: return question;
  }
}

}  // namespace

bool MayDiscardEvent(Program& program, int question) {
  // A quit after a save that failed says so: the quit then keeps the
  // recovery copy.
  if (question == ask::Quit && program.eventNotOnDisk && !program.settings.autoSave)
    return AskYesNo(program.messages(), ask::QuitNotSaved);
  // An event without a name has no file to be saved into: ask instead, so
  // that it can still be cleared or the program left.
  if (!program.settings.autoSave) return AskYesNo(program.messages(), question);
  if (!isEmpty(program.store.header.DATEI)) return SaveEventFile(program);
  return AskYesNo(program.messages(), questionForUnnamed(question));
}

bool SaveEventFile(Program& program) {
  const MessageContext context = program.messages();
  EventStore& store = program.store;
  program.eventNotOnDisk = true;
  // Without a name the file would be ".ZRK", which no dialog lists.
  if (isEmpty(store.header.DATEI)) {
    MessageBox(context, msg::EventNotSaved);
    return false;
  }
  const FileWritten written = writeEventFile(program, context);
  if (written == FileWritten::NotCreated) return false;
  ShowEventName(program);
  setText(program.settings.lastFileName, text(store.header.DATEI));
  setText(program.settings.lastSaveDirectory, store.workingDirectory);
  TakeCriticalError(context);
  program.eventNotOnDisk = written != FileWritten::Saved;
  return written == FileWritten::Saved;
}

}  // namespace zrk
