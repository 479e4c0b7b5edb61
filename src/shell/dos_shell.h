#pragma once
// The command shell: the user's shell ($SHELL, else /bin/sh) in the working
// directory, with the terminal handed over until it ends ("exit").

namespace zrk {

struct Program;

// Saves the screen, shows the banner row, hands the terminal over and runs
// the shell; afterwards takes the terminal back and shows the screen as it
// was. The event in memory is untouched and nothing is saved; the recovery
// copy is brought up to date first. A shell that cannot be started gives a
// message and changes nothing.
void DosShell(Program& program);

}  // namespace zrk
