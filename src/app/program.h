#pragma once
// The program's whole state for one run, with the services it runs on.
// main() creates one; tests create a fresh one on the headless backend.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/command_table.h"
#include "app/recovery_copy.h"
#include "app/subsystem_states.h"
#include "core/age_classes.h"
#include "core/event_store.h"
#include "core/settings.h"
#include "core/time_list.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "app/messages.h"
#include "ui/console.h"
#include "ui/menu_bar.h"

namespace zrk {

struct Program {
  Program(ui::Console& console, platform::Host& host);

  ui::Console& console;
  platform::Host& host;
  ui::MenuBar menu;
  CommandTables commands;  // every subsystem's commands, filled at start-up

  EventStore store;
  Settings settings;
  AgeClassTable ageClasses = startupAgeClasses();
  TimeList timeList;
  // Where the recovery copy is kept; empty runs without one (most tests).
  std::filesystem::path recoveryDirectory;
  std::unique_ptr<RecoveryCopy> recovery;
  // The last record is the one being typed in the entry form: not yet an
  // entry, so the recovery copy leaves it out.
  bool typingNewEntry = false;
  // Each subsystem's own state.
  RegistrationState registration;
  FinishState finish;
  PrintingState printing;
  MergeState merge;

  platform::DateTime statusDate;  // the date the status line shows
  int currentYear = 1980;         // year of the program's date, for age classes
  bool quitRequested = false;
  // The last save of the event failed: what is in memory is not on disk, so
  // a quit says so and keeps the recovery copy.
  bool eventNotOnDisk = false;
  // The command loop waits for the next command on the main screen: a box
  // may be shown between two commands without taking a key from a dialog.
  bool waitingForCommand = false;

  MessageContext messages() { return {console, settings, host.errors}; }
  bool colourDisplay() const { return console.colourDisplay(); }
  ui::Attr statusColour() const;
  // Reads the program's date for the status line and the age classes.
  void readDate();
};

}  // namespace zrk
