/*
 * Moves an event from disk into the store and runs the file commands around that. Opening maps the
 * path, reads the bytes, decodes them into the store and reports by bool; the commands first
 * settle whether the present event may be given up, then open and redraw. The directory a file is
 * opened from is kept apart from store.workingDirectory, which is where SaveCommand() writes, so a
 * command that opens from elsewhere puts the latter back.
 */
#include "shell/event_file_commands.h"

#include <algorithm>
#include <span>
#include <vector>

#include "app/new_event.h"
#include "app/entry_screen.h"
#include "core/event_file.h"
#include "core/event_store.h"
#include "core/file_bytes.h"
#include "app/menu_states.h"
#include "platform/dos_path.h"
#include "app/file_dialog.h"
#include "app/messages.h"
#include "app/program_file_writer.h"
#include "app/program.h"
#include "base/cp437.h"

namespace zrk {
namespace {

// Lengths are counted after conversion to code page 437, one byte a character: A.ZRK with its five
// just passes.
constexpr std::size_t kMinArgument = 5;
constexpr std::size_t kMaxArgument = 79;


// DeviceError means the file was decoded although a device error came up. UnreadableShown means
// the read failed and the device message has been on screen, so Unreadable is the case that still
// needs a message.
enum class Loaded { Ok, DeviceError, Rejected, Unreadable, UnreadableShown };

// Reads and takes over the file image; the notice stands while it happens.
Loaded loadImage(Program& program, const FileBytes& file, const MessageContext& context) {
  BusyNotice notice(program.console, "Öffne ZRK-Datei!"_cp);
  // Just a starting value: after a failed read the decoder is not run, and the status check
  // returns before this is looked at.
  EventFileRead read = EventFileRead::BadVersion;
  if (file.status == FileRead::Ok) read = decodeEventFile(file.bytes, program.store);
  // Taken before any return, so that a pending device error is shown whatever the read gave.
  const bool deviceError = TakeCriticalError(context);
  // Part of a file is no event: records missing without a word would give
  // wrong lists and be saved over the file by the next save.
  if (file.status != FileRead::Ok) return deviceError ? Loaded::UnreadableShown : Loaded::Unreadable;
  if (read != EventFileRead::Ok) return Loaded::Rejected;
  return deviceError ? Loaded::DeviceError : Loaded::Ok;
}


// Opens DATEI from `directory` and puts the working directory back, so the
// next save writes where the event was saved before.
bool openKeepingWorkingDirectory(Program& program, const EventPathParts& parts) {
  EventStore& store = program.store;
  // Put back after a failed open as well, whatever opening did to the field.
  const std::string kept = store.workingDirectory;
  setText(store.header.DATEI, parts.name);
  const bool opened = OpenEventFile(program, parts.directory);
  store.workingDirectory = kept;
  return opened;
}

void showOpenedEvent(Program& program) {
  RefreshMenuStates(program);
  ShowRecord(program, program.store.current, true);
}

}  // namespace

bool OpenEventFile(Program& program, std::string_view directory) {
  const MessageContext context = program.messages();
  EventStore& store = program.store;
  FileBytes file;
  if (!isEmpty(store.header.DATEI)) {
    const platform::MappedPath source =
        platform::mapDosPathRecording(program.host.files, EventFilePath(directory, text(store.header.DATEI)), context.errors);
    if (source.ok) file = readFileBytes(program.host.files, source.host, kEventFileMaxSize, context.errors);
  }
  // Nothing has been decoded yet, so dropping the name is enough; the failures after loadImage()
  // go through NewEvent() instead.
  if (file.status == FileRead::CannotOpen) {
    clearText(store.header.DATEI);
    ShowEventName(program);
    if (!TakeCriticalError(context)) MessageBox(context, msg::EventNotOpened);
    return false;
  }
  const Loaded loaded = loadImage(program, file, context);
  ShowEventName(program);
  if (loaded == Loaded::Rejected || loaded == Loaded::Unreadable || loaded == Loaded::UnreadableShown) {
    NewEvent(program);
    // A device error has shown its own message already.
    if (loaded == Loaded::Rejected) MessageBox(context, msg::UnknownFormat);
    if (loaded == Loaded::Unreadable) MessageBox(context, msg::EventNotOpened);
    return false;
  }
  // After a device error the decoded event stays in the store, but the result is false.
  return loaded == Loaded::Ok;
}

bool ReloadLastEvent(Program& program) {
  EventStore& store = program.store;
  setText(store.header.DATEI, text(program.settings.lastFileName));
  store.workingDirectory = std::string(text(program.settings.lastSaveDirectory));
  const bool opened = OpenEventFile(program, store.workingDirectory);
  // OpenEventFile() can return false without clearing DATEI itself, as after a device error, so
  // the name is cleared here for every failure.
  if (!opened) {
    clearText(store.header.DATEI);
    ShowEventName(program);
  }
  showOpenedEvent(program);
  return opened;
}

void NewCommand(Program& program) {
  if (!MayDiscardEvent(program, ask::ClearStore)) return;
  NewEvent(program);
  ShowRecord(program, program.store.current, false);
}

void OpenCommand(Program& program) {
  EventStore& store = program.store;
  if (store.count > 0 && !MayDiscardEvent(program, ask::ClearAndOpen)) return;
  // The store is emptied before a file is picked: when the dialog returns no name, an empty event
  // is shown and not the old one.
  NewEvent(program);
  const std::string kept = store.workingDirectory;
  const std::string chosen = cp437::upper(FileDialog(program, "", "*.ZRK"));
  store.workingDirectory = kept;
  if (!chosen.empty()) openKeepingWorkingDirectory(program, SplitEventPath(chosen));
  showOpenedEvent(program);
}

bool SaveCommand(Program& program) {
  EventStore& store = program.store;
  if (store.count > 0) {
    const MessageContext context = program.messages();
    // Exists counts like Ok: writing over the event's own file needs no question here. The two
    // failures set eventNotOnDisk, which makes EndRecoveryCopy() keep the recovery copy while
    // there are records.
    switch (CheckTargetFile(EventFilePath(store.workingDirectory, text(store.header.DATEI)),
                            eventFileSpaceEstimate(store.count), context, program.host)) {
      case CheckResult::NoSpace:
        program.eventNotOnDisk = true;
        MessageBox(context, msg::NoSpace);
        return false;
      case CheckResult::DeviceError: program.eventNotOnDisk = true; return false;
      case CheckResult::Ok:
      case CheckResult::Exists: return SaveEventFile(program);
    }
    return false;
  }
  // Without records there is nothing to write. An unnamed store takes the last event back; a named
  // one is left alone.
  if (isEmpty(store.header.DATEI)) return ReloadLastEvent(program);
  return false;
}

bool OpenFromCommandLine(Program& program, std::string_view argument) {
  const std::string path = cp437::upper(cp437::fromUtf8(argument));
  // An argument outside the length limits is passed over without a message, and the store stays as
  // it is.
  if (path.size() < kMinArgument || path.size() > kMaxArgument) return false;
  // The store holds records here only when a recovery copy was taken over
  // just before: that race is kept unless the operator gives it up as Open
  // would have him do.
  const bool holdsRecords = program.store.count > 0;
  // The path is in upper case by now, so race.zrk is accepted as RACE.ZRK.
  if (path.find(".ZRK") == std::string::npos) {
    MessageBox(program.messages(), msg::NotAnEventFile);
    if (holdsRecords) return false;
    NewEvent(program);
    ShowRecord(program, program.store.current, false);
    return false;
  }
  const EventPathParts parts = SplitEventPath(path);
  if (parts.name.empty()) return false;
  if (holdsRecords) {
    if (!MayDiscardEvent(program, ask::ClearAndOpen)) return false;
    NewEvent(program);
  }
  const bool opened = openKeepingWorkingDirectory(program, parts);
  showOpenedEvent(program);
  return opened;
}

}  // namespace zrk
