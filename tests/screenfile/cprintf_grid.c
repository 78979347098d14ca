/* A PC text console of 80 x 25 cells behind cprintf and textattr, for
   running generated procedures: each byte is shown at the cursor in the
   attribute textattr set last (light grey on black, 0x07, at the start),
   and the cursor then moves on and wraps from column 79 to the next row; CR
   returns to column 0, LF goes one row down, bell and backspace act as on
   the console. Compiled with -DPROCEDURE= the name of the procedure to run;
   the program prints the 2000 characters, row after row, then their 2000
   attributes, to standard output, and fails when the procedure leaves the
   attribute other than 0x07. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "cprintf_grid.h"

#define ROWS 25
#define COLS 80

static unsigned char grid[ROWS][COLS];
static unsigned char attributes[ROWS][COLS];
static unsigned char attribute = 0x07;
static int row;
static int col;

static void show(unsigned char c)
{
    switch (c) {
    case '\a':
        break;
    case '\b':
        if (col > 0) --col;
        break;
    case '\r':
        col = 0;
        break;
    case '\n':
        ++row;
        break;
    default:
        if (row < ROWS) {
            grid[row][col] = c;
            attributes[row][col] = attribute;
        }
        if (++col == COLS) {
            col = 0;
            ++row;
        }
        break;
    }
}

int cprintf(const char *format, ...)
{
    static char text[4096];
    va_list args;
    int n;
    int i;
    va_start(args, format);
    n = vsprintf(text, format, args);
    va_end(args);
    for (i = 0; i < n; ++i) show((unsigned char)text[i]);
    return n;
}

void textattr(int newattr)
{
    attribute = (unsigned char)newattr;
}

int PROCEDURE();

int main(void)
{
    memset(grid, ' ', sizeof grid);
    memset(attributes, 0x07, sizeof attributes);
    PROCEDURE();
    if (fwrite(grid, 1, sizeof grid, stdout) != sizeof grid) return 1;
    if (fwrite(attributes, 1, sizeof attributes, stdout) != sizeof attributes) return 1;
    return attribute == 0x07 ? 0 : 2;
}
