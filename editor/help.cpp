// The F1 help screen.
#include <cstdio>
#include <cstring>

#include "canvas/canvas.h"
#include "drawing/box_chars.h"
#include "editor/editor.h"

namespace {

constexpr uint8_t JOIN_LEFT = 0xCC;    // ╠
constexpr uint8_t JOIN_RIGHT = 0xB9;   // ╣

// The help rows are 80 characters wide and the help window's text area 78:
// columns 78 and 79 of the rows are blank, except in the two separator rows,
// whose line of ═ is run into the side frame lines with ╠ and ╣ instead.
constexpr int16_t HELP_TEXT_WIDTH = 78;
constexpr int SEPARATOR_ROWS[] = {0, 12};

void write_help_row(Window* window, int16_t row, int16_t col) {
    char text[HELP_TEXT_WIDTH + 1];
    std::memcpy(text, help_text[row], HELP_TEXT_WIDTH);
    text[HELP_TEXT_WIDTH] = '\0';
    write_at(row, col, text, window);
}

// Puts the junctions at both ends of a text row, on the frame's side lines.
void join_row_to_frame(Window* window, int16_t text_row) {
    const uint8_t attr = window->attr;
    set_edge_mode(0, window);
    window->attr = window->frame_attr;
    const int16_t frame_row = static_cast<int16_t>(text_row + 1);
    set_cursor(frame_row, 0, window);
    put_char(JOIN_LEFT, window);
    set_cursor(frame_row, static_cast<int16_t>(window->right - window->left), window);
    put_char(JOIN_RIGHT, window);
    window->attr = attr;
    set_edge_mode(1, window);
}

// A blank row of the help text that says what F5 draws now: the pen's box
// style, with its characters, and whether it joins.
constexpr int16_t PEN_ROW = 15;

void write_pen_row(Window* window) {
    const Pen& pen = current_pen();
    const BoxStyle& box = box_style(pen.box_style);
    char text[2 * HELP_TEXT_WIDTH];
    std::snprintf(text, sizeof text, "F5 draws box style %d %c%c%c %c %c%c, joining %s. F12: S steps the style, J joining",
                  pen.box_style, box.upper_left, box.horizontal, box.upper_right, box.vertical, box.lower_left,
                  box.lower_right, pen.joining ? "on" : "off");
    text[HELP_TEXT_WIDTH] = '\0';
    write_at(PEN_ROW, 0, text, window);
}

}  // namespace

void show_help() {
    Window window;
    init_window(&window, 1, 23, 0, 79, 0, 0, &frame_double);
    window.save_under = 1;
    // A window that did not open lies with its outer edges over the painted
    // cells and has nothing to give back: the text is not written there.
    const bool open = try_open_window(&window);
    if (open) {
        for (int16_t i = 0; i < 20; ++i) write_help_row(&window, i, i == 16 ? -1 : 0);
        write_pen_row(&window);
        for (int row : SEPARATOR_ROWS) join_row_to_frame(&window, static_cast<int16_t>(row));
    }
    // Any key or a click closes the help; a paste is ignored on purpose.
    read_event({MouseUse::presses, PasteUse::ignored});
    close_window(&window);
}
