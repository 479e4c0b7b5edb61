#include "finish/correction.h"

#include <string_view>

#include "app/entry_screen.h"
#include "app/menu_states.h"
#include "app/messages.h"
#include "app/program.h"
#include "app/status_line.h"
#include "base/cp437.h"
#include "core/race_time.h"
#include "finish/ranking.h"

namespace zrk {
namespace {

enum class Correction { Renumber, ByTimes, Undo };

// What the status line says while each correction runs.
constexpr std::string_view kRunningText[] = {
    "Gesamtplazierungen und Altersklassenränge werden korrigiert! ..."_cp,
    "Plazierung entsprechend Sekunden wird durchgeführt! ..."_cp,
    "Gesamtplazierungen, Altersklassenränge und Zeiten werden gelöscht! ..."_cp,
};

// The text in the help form of the status line, shown at once: the screen
// is otherwise sent only when the program waits.
void showRunning(Program& program, Correction correction) {
  const ui::Attr colour = program.statusColour();
  program.console.fill({0, kStatusRow, 79, kStatusRow}, ' ', colour);
  program.console.write(1, kStatusRow, kRunningText[static_cast<int>(correction)], colour);
  program.console.present();
}

void showCurrent(Program& program) { ShowRecord(program, program.store.current, false); }

}  // namespace

void RenumberPlaces(Program& program) {
  showRunning(program, Correction::Renumber);
  RenumberStorePlaces(program.store);
  showCurrent(program);
}

void PlaceByTimes(Program& program) {
  showRunning(program, Correction::ByTimes);
  SecondsTable seconds{};
  const int overLimit = ComputeAllSeconds(program.store, seconds);
  for (int i = 0; i < overLimit; ++i) MessageBox(program.messages(), msg::TimeLimit);
  PlaceStoreByTimes(program.store, seconds);
  showCurrent(program);
}

void UndoAllPlacing(Program& program) {
  showRunning(program, Correction::Undo);
  UndoStorePlacing(program.store);
  showCurrent(program);
  RefreshMenuStates(program);
}

}  // namespace zrk
