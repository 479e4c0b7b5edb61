// The yardstick for the program's start-up: a minimal ncurses program that
// draws one full 80 x 25 screen of text in colour, shows it, and waits for a
// key. The start-up benchmark measures both in the same run.
#include <curses.h>

int main() {
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  init_pair(1, COLOR_YELLOW, COLOR_BLUE);
  attron(COLOR_PAIR(1));
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) mvaddch(row, col, static_cast<chtype>('A' + (row + col) % 26));
  mvaddstr(24, 0, "Datum : bereit");
  refresh();
  getch();
  endwin();
  return 0;
}
