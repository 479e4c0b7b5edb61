#pragma once
// The state each subsystem keeps for the whole run, one struct per
// subsystem. Program holds one of each; only that subsystem reads and writes
// it, except that start-up and program end (the shell) load and save it
// through the subsystem's own functions.

#include <string>

#include "base/text_slot.h"
#include "core/merge_template.h"
#include "core/printer_profile.h"

namespace zrk {

struct Program;

struct RegistrationState {
  // DATEI before its last change: the title dialog does not ask before
  // overwriting the file the event already had.
  std::string previousFileName;
};

struct FinishState {
  TextSlot<11> timeText{};  // the latest clock reading or time being assigned
  bool stopwatchRunning = false;
};

struct PrintingState {
  PrinterProfile profile;
  // DRUCKER.INI was there at start-up but could not be read: program end
  // leaves it as it is unless the profile was edited since.
  bool profileUnread = false;
  int setupCommand = 1;  // the command the printer set-up opens on
  // What carries the index card on before its form feed (the merge template
  // tied to the card); true when it ended the card itself. Wired at start-up.
  bool (*continueIndexCard)(Program&) = nullptr;
};

struct MergeState {
  MergeTemplate tmpl;      // the one template in memory, of the slot it names
  MergeTemplate asOnDisk;  // as it was last loaded or saved
  // Edits (or a run's new start place) not yet in the template's file: the
  // recovery copy keeps them.
  bool unsaved() const { return !(tmpl == asOnDisk); }
};

}  // namespace zrk
