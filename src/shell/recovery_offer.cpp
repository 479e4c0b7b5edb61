#include "shell/recovery_offer.h"

#include <ctime>
#include <memory>

#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/program_file_writer.h"
#include "app/recovery_copy.h"
#include "core/event_file.h"
#include "core/file_bytes.h"
#include "core/recovery_image.h"
#include "core/time_list.h"
#include "finish/time_list_file.h"
#include "base/cp437.h"

namespace zrk {
namespace {

constexpr std::size_t kMaxRecoveryImage = 8 + 2 + 255 + 9 + 2 + 120 + 4 + kEventFileMaxSize + 4 + kTimeListFileMaxSize;

// The host's date and time of day for the name a kept copy gets.
std::string hostDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Takes the copy over; false (and nothing changed) when it is damaged.
bool restore(Program& program, const LeftOverCopy& copy) {
  const FileBytes file = readFileBytes(program.host.files, copy.file, kMaxRecoveryImage, program.host.errors);
  TakeCriticalError(program.messages());
  if (file.status != FileRead::Ok || file.length > kMaxRecoveryImage ||
      decodeRecoveryImage(file.bytes, program.store, program.timeList) != RecoveryRead::Ok)
    return false;
  SaveTimeList(program);
  ShowEventName(program);
  RefreshMenuStates(program);
  ShowRecord(program, program.store.current, true);
  return true;
}

// The copy follows every change from then on: it is brought up to date
// whenever the program waits for input.
void takeOwnCopy(Program& program) {
  program.recovery = RecoveryCopy::open(program.recoveryDirectory);
  UpdateRecoveryCopy(program);
  if (program.recovery) program.console.setIdleHandler([&program] { UpdateRecoveryCopy(program); });
}

}  // namespace

void OfferRecoveryCopy(Program& program) {
  if (program.recoveryDirectory.empty()) return;
  if (std::optional<LeftOverCopy> copy = FindLeftOverCopy(program.recoveryDirectory)) {
    if (!AskYesNo(program.messages(), ask::RestoreRecoveryCopy)) {
      KeepAsBackup(*copy, hostDateTime());
    } else if (restore(program, *copy)) {
      // The restored state is safe in this program's own copy before the
      // left-over one goes.
      takeOwnCopy(program);
      program.recovery->flush();
      DiscardLeftOver(*copy);
      return;
    } else {
      MessageBox(program.messages(), msg::UnknownFormat);
      KeepAsBackup(*copy, hostDateTime());
    }
  }
  takeOwnCopy(program);
}

void UpdateRecoveryCopy(Program& program) {
  if (!program.recovery) return;
  // Only completed entries count: the one being typed is left out for the
  // moment the copy is taken.
  EventStore& store = program.store;
  const bool leaveOutLast = program.typingNewEntry && store.count > 0;
  if (leaveOutLast) --store.count;
  program.recovery->update(store, program.timeList);
  if (leaveOutLast) ++store.count;
}

void RemoveRecoveryCopy(Program& program) {
  program.console.setIdleHandler(nullptr);
  if (!program.recovery) return;
  program.recovery->remove();
  program.recovery.reset();
}

}  // namespace zrk
