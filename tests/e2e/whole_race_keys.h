#pragma once
// The organiser's keys in the whole-race scenario, typed into the real
// program in tmux, each waiting (with a deadline) for what the program
// shows when it has done its part.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/event_store.h"
#include "e2e/whole_race_fixture.h"
#include "support/tmux_session.h"

namespace zrk::test::whole_race {

// A step over 900 records on a loaded machine.
inline constexpr std::chrono::milliseconds kLong{20000};

// The year of the date on the status line.
int shownYear(TmuxSession& app);
// The record counter of the status line: "current•count".
std::string counter(int current, int count);

// Keys for one entry typed at the desk: the archive look-up (F1 in the
// first-name field) fills the rest and goes on to the last field, or every
// field typed for a runner the archive does not know.
std::vector<std::string> entryKeys(const TypedEntry& e);

// The settings dialog: the club on F1, the stopwatch in hundredths, the age
// classes in ten-year bands. The dialog stays open.
void makeSettings(TmuxSession& app);

// Saves with F8 and reads back what was saved.
std::unique_ptr<EventStore> save(TmuxSession& app, const std::filesystem::path& file);
// F5, the place typed into "Platz", ESC: the record with that place is shown.
void goToPlace(TmuxSession& app, int place);
// Strg_C and OK at question 0: the program ends without saving.
void quit(TmuxSession& app);
// The entry screen shows the record: number, names, club, time and place.
void expectShown(TmuxSession& app, const ParticipantRecord& r);
// Opens a menu with its Alt key and goes down to the item whose help line
// the status line then shows (two items of the file menu share their hot
// key), and chooses it.
void chooseMenuItem(TmuxSession& app, std::string_view altKey, std::string_view helpLine);
// In the file dialog: the list read for the directory, then down it until
// the name is selected, OK.
void chooseFile(TmuxSession& app, const std::string& name);

}  // namespace zrk::test::whole_race
