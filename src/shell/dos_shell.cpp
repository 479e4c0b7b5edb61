/*
 * Runs the user's shell in the middle of the program. The recovery copy is flushed first, then
 * screen and cursor are saved and the console is suspended; both are put back before it resumes.
 */
#include "shell/dos_shell.h"

#include <string_view>

#include "app/messages.h"
#include "app/program.h"
#include "shell/recovery_offer.h"

namespace zrk {
namespace {

constexpr std::string_view kBanner =
    " ZRK Version I  ---   Die DOS-Ebene kann durch den Befehl EXIT verlassen werden ";
constexpr ui::Attr kBlank = 7;
constexpr ui::Attr kBannerColour = 112;
constexpr int kShellRow = 4;

}  // namespace

void DosShell(Program& program) {
  ui::Console& console = program.console;
  // Whatever the shell does to the terminal or the machine, the race is kept.
  UpdateRecoveryCopy(program);
  if (program.recovery) program.recovery->flush();

  // A copy, not a reference: the lines below draw over the live screen.
  const ui::Screen saved = console.screen();
  const ui::Cursor cursor = console.cursor();
  console.fill({0, 0, ui::kColumns - 1, ui::kRows - 1}, ' ', kBlank);
  console.write(0, 0, kBanner, kBannerColour);
  console.showCursor(0, kShellRow);
  console.present();
  console.suspend(kBanner);
  const int status = program.host.shell.run();
  console.screen() = saved;
  if (cursor.visible)
    console.showCursor(cursor.col, cursor.row);
  else
    console.hideCursor();
  console.resume();
  // Looked at after resume(), because the box needs the console back.
  if (status < 0) MessageBox(program.messages(), msg::ShellNotStarted);
}

}  // namespace zrk
