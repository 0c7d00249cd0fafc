/* The yardstick of the start-up benchmark: about the least a curses program does to show a
   screen like the game's notice and wait for a key. With --version it only prints a line. */
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--version") == 0) {
        puts("trivial 1.0");
        return 0;
    }
    setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    curs_set(0);
    for (int row = 5; row <= 20; ++row) {
        mvaddstr(row - 1, 7, "|");
        mvaddstr(row - 1, 72, "|");
    }
    mvaddstr(5, 10, "TARNOK is free software. You may copy it, share it and");
    mvaddstr(7, 10, "It comes without any warranty: every throw is at your risk.");
    mvaddstr(15, 10, "If the game gives you a good evening, pass a copy on to a");
    mvaddstr(21, 27, "Press any key to continue.");
    refresh();
    getch();
    endwin();
    return 0;
}
