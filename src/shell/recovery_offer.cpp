#include "shell/recovery_offer.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/recovery_copy.h"
#include "base/cp437.h"
#include "core/file_bytes.h"
#include "core/recovery_image.h"
#include "core/recovery_journal.h"
#include "core/time_list.h"
#include "finish/time_list_file.h"
#include "registration/title_dialog.h"

namespace zrk {
namespace {

// The host's date and time of day for the name a kept copy gets.
std::string hostDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// The file name a copy brings becomes the file F8 writes: it must be a name
// the title dialog could have made, never a path (..\OUT, C:\X, /tmp/x).
// Another one is dropped; the race comes back without a name.
void dropRefusedFileName(EventStore& store) {
  const std::string_view name = text(store.header.DATEI);
  if (RunCodeFrom(name) != name || name.size() > 8) clearText(store.header.DATEI);
}

enum class Restored { Done, Unreadable, Damaged };

// Takes the copy over; nothing changes when it cannot be read or is
// damaged. A copy that cannot be read (no permission, a read error) says so
// here, with the device error's message or else message 11: it is no
// unknown format, and may be whole once it can be read again.
Restored restore(Program& program, const LeftOverCopy& copy) {
  const FileBytes file = readFileBytes(program.host.files, copy.file, kRecoveryCopyMaxSize, program.host.errors);
  const bool deviceError = TakeCriticalError(program.messages());
  if (file.status != FileRead::Ok) {
    if (!deviceError) MessageBox(program.messages(), msg::ReadError);
    return Restored::Unreadable;
  }
  if (file.length > kRecoveryCopyMaxSize ||
      decodeRecoveryCopy(file.bytes, program.store, program.timeList, &program.merge.tmpl) != RecoveryRead::Ok)
    return Restored::Damaged;
  dropRefusedFileName(program.store);
  SaveTimeList(program);
  ShowEventName(program);
  RefreshMenuStates(program);
  ShowRecord(program, program.store.current, true);
  return Restored::Done;
}

std::string directoryName(const RecoveryCopy& copy) { return copy.directory().string(); }

// The copy follows every change from then on: the state is handed to it
// while the program waits for input, and a copy that stops being written
// says so between two commands.
void takeOwnCopy(Program& program, LeftOverCopy* restored) {
  program.recovery = RecoveryCopy::open(program.host.files, program.recoveryDirectory);
  if (!program.recovery) return;
  // One rename makes the restored copy this program's: no moment holds
  // two copies of the race, whenever a kill comes.
  if (restored) program.recovery->takeOver(*restored);
  UpdateRecoveryCopy(program);
  program.console.setIdleHandler([&program] {
    UpdateRecoveryCopy(program);
    if (program.waitingForCommand) ReportRecoveryProblem(program);
  });
  ReportRecoveryProblem(program);
}

}  // namespace

void OfferRecoveryCopy(Program& program) {
  if (program.recoveryDirectory.empty()) return;
  ClearAbandonedFiles(program.host.files, program.recoveryDirectory);
  std::optional<LeftOverCopy> copy = FindLeftOverCopy(program.host.files, program.recoveryDirectory);
  if (copy) {
    if (!AskYesNo(program.messages(), ask::RestoreRecoveryCopy)) {
      KeepAsBackup(program.host.files, *copy, hostDateTime());
      copy.reset();
    } else if (const Restored restored = restore(program, *copy); restored != Restored::Done) {
      if (restored == Restored::Damaged) MessageBox(program.messages(), msg::UnknownFormat);
      KeepAsBackup(program.host.files, *copy, hostDateTime());
      copy.reset();
    }
  }
  takeOwnCopy(program, copy ? &*copy : nullptr);
}

void UpdateRecoveryCopy(Program& program) {
  if (!program.recovery) return;
  // Only completed entries count: the one being typed is left out for the
  // moment the copy is taken.
  EventStore& store = program.store;
  const bool leaveOutLast = program.typingNewEntry && store.count > 0;
  if (leaveOutLast) --store.count;
  program.recovery->update(store, program.timeList, program.merge.unsaved() ? &program.merge.tmpl : nullptr);
  if (leaveOutLast) ++store.count;
}

void ReportRecoveryProblem(Program& program) {
  if (!program.recovery || !program.recovery->takeNewProblem()) return;
  const bool waiting = std::exchange(program.waitingForCommand, false);
  MessageBox(program.messages(), msg::RecoveryCopyNotWritten, directoryName(*program.recovery));
  program.waitingForCommand = waiting;
  program.console.present();
}

void EndRecoveryCopy(Program& program) {
  program.console.setIdleHandler(nullptr);
  if (!program.recovery) return;
  if (program.eventNotOnDisk && program.store.count > 0) {
    UpdateRecoveryCopy(program);
    if (const std::optional<std::filesystem::path> kept = program.recovery->keep(hostDateTime())) {
      MessageBox(program.messages(), msg::RecoveryCopyKept, kept->string());
    } else {
      MessageBox(program.messages(), msg::RecoveryCopyNotWritten, directoryName(*program.recovery));
    }
  } else {
    program.recovery->remove();
  }
  program.recovery.reset();
}

}  // namespace zrk
