// Paints a form in the painter on the headless machine, with the keys a user
// would press, and writes the 80 x 25 cells it shows, the status line and the
// cursor included, as the painter's own SVG picture.
//
//   screen_picture [OUTPUT.svg]      (standard output without an argument)
#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/editor.h"
#include "machine/headless.h"
#include "screenfile/screenfile.h"

namespace {

constexpr int SCREEN_ROWS = 25;

// ---------------------------------------------------------------------------
// The session

void go_to(int row, int col) {
    headless_push_keys({keys::pgup, keys::home});
    for (int r = 0; r < row; ++r) headless_push_key(keys::down);
    for (int c = 0; c < col; ++c) headless_push_key(keys::right);
}

void type_at(int row, int col, const std::string& text) {
    go_to(row, col);
    headless_type(text);
}

void box(int top, int left, int bottom, int right) {
    headless_push_key(keys::f(5));
    go_to(top, left);
    headless_push_key(keys::f(5));
    go_to(bottom, right);
    headless_push_key(keys::f(5));
}

// A line of `character` from (row, from) up to, not including, column `to`.
void row_line(int row, int from, int to, uint16_t character_key) {
    headless_push_key(keys::shift_f(4));
    go_to(row, from);
    headless_push_key(keys::shift_f(4));
    go_to(row, to);
    headless_push_key(keys::shift_f(4));
    headless_push_key(character_key);
}

void paint_form() {
    box(1, 4, 17, 62);
    row_line(3, 5, 62, keys::alt_key(3));            // ═
    type_at(3, 4, "\xCC");                            // ╠
    type_at(3, 62, "\xB9");                           // ╣
    type_at(2, 24, "CUSTOMER  ACCOUNT");
    type_at(5, 8, "Account no. : ______");
    type_at(7, 8, "Name        : ______________________________");
    type_at(8, 8, "Street      : ______________________________");
    type_at(9, 8, "Town        : ____________________  Code : _____");
    type_at(11, 8, "Credit limit: ______.__    Status : [ ] open");
    box(13, 10, 15, 23);
    type_at(14, 12, "F9  Save");
    box(13, 27, 15, 40);
    type_at(14, 29, "F8  Load");
    box(13, 44, 15, 57);
    type_at(14, 46, "F10 Quit");
    // A shadow along the right and bottom edges.
    for (int row = 2; row <= 18; ++row) type_at(row, 63, "\xB1");
    type_at(18, 5, std::string(58, '\xB1'));
    type_at(20, 4, "Alt-1 \xC9  Alt-2 \xBB  Alt-3 \xBA  Alt-4 \xCD  Alt-= \xDB   F1 lists every key");
    type_at(7, 22, "");
}

// Runs the program until it waits for a key the script does not have: the
// editor, with its status line, is then on the screen.
void run_session() {
    headless_boot();
    headless_set_stdout_console(false);
    paint_form();
    try {
        program_main();
    } catch (const KeysExhausted&) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    run_session();
    // The whole screen, the status line's row included.
    PaintedCell cells[SCREEN_ROWS][PAINTING_COLS];
    for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int col = 0; col < PAINTING_COLS; ++col)
            cells[row][col] = {screen_char(row, col), screen_attr(row, col)};
    const HardwareCursor cursor = hardware_cursor();
    const std::string svg = svg_picture(cells, "screenwright", cursor.row, cursor.col);
    FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
    if ((out != stdout ? std::fclose(out) : std::fflush(out)) != 0 || !ok) {
        std::fprintf(stderr, "screen_picture: cannot write the picture\n");
        return 1;
    }
    return 0;
}
