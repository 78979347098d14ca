// F12: the pen dialog, where the pen's attribute is chosen from swatches,
// and its box style and joining with S and J.
#include <cstdio>
#include <cstring>

#include "drawing/box_chars.h"
#include "editor/editor.h"

namespace {

// The window's text area: a heading row of foreground digits, the eight
// background rows of sixteen swatches, then the blink line, the chosen
// attribute, the box style and joining, and the keys; a sample box of the
// style at the right of the last three.
constexpr int16_t TOP = 3;
constexpr int16_t LEFT = 12;
constexpr int16_t TEXT_WIDTH = 52;
constexpr int16_t TEXT_HEIGHT = 14;
constexpr int16_t HEADING_ROW = 0;
constexpr int16_t FIRST_SWATCH_ROW = 1;
constexpr int16_t FIRST_SWATCH_COL = 3;
constexpr int16_t SWATCH_WIDTH = 3;   // a mark, the sample, a mark
constexpr int16_t BLINK_ROW = 10;
constexpr int16_t CHOSEN_ROW = 11;
constexpr int16_t BOX_ROW = 12;
constexpr int16_t SAMPLE_BOX_LEFT = 46;
constexpr int16_t SAMPLE_BOX_RIGHT = TEXT_WIDTH - 1;
constexpr int16_t KEYS_ROW = 13;

constexpr uint8_t SAMPLE = 'A';
constexpr uint8_t BLINK_BIT = 0x80;
// Around the swatch the cursor is on, and around the pen's own pair.
constexpr uint8_t CURSOR_LEFT = 0x10;    // ►
constexpr uint8_t CURSOR_RIGHT = 0x11;   // ◄
constexpr uint8_t PEN_LEFT = '[';
constexpr uint8_t PEN_RIGHT = ']';

constexpr char KEYS_TEXT[] = "K blink  P cursor cell  Enter takes  Esc leaves";
constexpr char NO_ROOM[] = "The pen dialog does not fit on this screen";

constexpr uint8_t foreground(uint8_t attribute) { return attribute & 0x0F; }
constexpr uint8_t background(uint8_t attribute) { return attribute >> 4 & 0x07; }
constexpr uint8_t pair(uint8_t fg, uint8_t bg) { return static_cast<uint8_t>(bg << 4 | fg); }

struct PenDialog {
    Window window{};
    uint8_t pen = 0;          // the pen's attribute as the dialog found it
    uint8_t chosen = 0;       // the attribute the cursor is on, blink included
    uint8_t cursor_cell = 0;  // the attribute of the cell under the editor's cursor
    int pending_digit = -1;   // the first of two hex digits, or -1
    int16_t box_style = 1;    // the style and joining Enter gives the pen
    bool joining = true;
};

int16_t swatch_row(uint8_t bg) { return static_cast<int16_t>(FIRST_SWATCH_ROW + bg); }
int16_t swatch_col(uint8_t fg) { return static_cast<int16_t>(FIRST_SWATCH_COL + fg * SWATCH_WIDTH); }

void put_at(PenDialog& d, int16_t row, int16_t col, uint8_t character, uint8_t attribute) {
    set_cursor(row, col, &d.window);
    put_char_in(character, attribute, &d.window);
}

void write_text(PenDialog& d, int16_t row, const char* text) {
    char line[TEXT_WIDTH + 1];
    std::snprintf(line, sizeof line, "%-*.*s", TEXT_WIDTH, TEXT_WIDTH, text);
    write_at(row, 0, line, &d.window);
}

void draw_swatch(PenDialog& d, uint8_t fg, uint8_t bg) {
    const uint8_t frame = screen_attribute(d.window.attr, &d.window);
    const bool cursor = pair(fg, bg) == (d.chosen & 0x7F);
    const bool pen = pair(fg, bg) == (d.pen & 0x7F);
    const int16_t row = swatch_row(bg);
    const int16_t col = swatch_col(fg);
    put_at(d, row, col, cursor ? CURSOR_LEFT : pen ? PEN_LEFT : ' ', frame);
    put_at(d, row, static_cast<int16_t>(col + 1), SAMPLE, pair(fg, bg));
    put_at(d, row, static_cast<int16_t>(col + 2), cursor ? CURSOR_RIGHT : pen ? PEN_RIGHT : ' ', frame);
}

// The lines below the swatches, each with a sample in its attribute.
void draw_state(PenDialog& d) {
    write_text(d, BLINK_ROW, (d.chosen & BLINK_BIT) != 0 ? "Blink: on" : "Blink: off");
    char chosen[16];
    if (d.pending_digit >= 0) {
        std::snprintf(chosen, sizeof chosen, "%X_", static_cast<unsigned>(d.pending_digit & 0x0F));
    } else {
        std::snprintf(chosen, sizeof chosen, "%02X", d.chosen);
    }
    char line[TEXT_WIDTH + 1];
    std::snprintf(line, sizeof line, "Attribute %s  Sample     Pen %02X  Sample", chosen, d.pen);
    write_text(d, CHOSEN_ROW, line);
    // The word after each attribute, drawn in it.
    const char* const first = std::strstr(line, "Sample");
    const char* const second = std::strstr(first + 1, "Sample");
    for (int16_t i = 0; i < 6; ++i) {
        put_at(d, CHOSEN_ROW, static_cast<int16_t>(first - line + i), static_cast<uint8_t>(first[i]), d.chosen);
        put_at(d, CHOSEN_ROW, static_cast<int16_t>(second - line + i), static_cast<uint8_t>(second[i]), d.pen);
    }
}

// The box style and joining, and a box of the style in the chosen attribute
// over the rows from the blink line to this one.
void draw_box_state(PenDialog& d) {
    char line[TEXT_WIDTH + 1];
    std::snprintf(line, sizeof line, "S box style %d      J joining %s", d.box_style, d.joining ? "on" : "off");
    write_text(d, BOX_ROW, line);
    const BoxStyle& box = box_style(d.box_style);
    const uint8_t frame = screen_attribute(d.window.attr, &d.window);
    for (int16_t col = SAMPLE_BOX_LEFT; col <= SAMPLE_BOX_RIGHT; ++col) {
        const bool left = col == SAMPLE_BOX_LEFT;
        const bool right = col == SAMPLE_BOX_RIGHT;
        const bool side = left || right;
        put_at(d, BLINK_ROW, col, left ? box.upper_left : right ? box.upper_right : box.horizontal, d.chosen);
        for (int16_t row = BLINK_ROW + 1; row < BOX_ROW; ++row)
            put_at(d, row, col, side ? box.vertical : ' ', side ? d.chosen : frame);
        put_at(d, BOX_ROW, col, left ? box.lower_left : right ? box.lower_right : box.horizontal, d.chosen);
    }
}

void draw(PenDialog& d) {
    for (uint8_t bg = 0; bg < 8; ++bg)
        for (uint8_t fg = 0; fg < 16; ++fg) draw_swatch(d, fg, bg);
    draw_state(d);
    draw_box_state(d);
    place_cursor(swatch_row(background(d.chosen)), static_cast<int16_t>(swatch_col(foreground(d.chosen)) + 1),
                 &d.window);
}

void draw_frame_text(PenDialog& d) {
    char heading[TEXT_WIDTH + 1] = "";
    int at = std::snprintf(heading, sizeof heading, "%*s", FIRST_SWATCH_COL, "");
    for (int fg = 0; fg < 16 && at < TEXT_WIDTH; ++fg)
        at += std::snprintf(heading + at, sizeof heading - static_cast<std::size_t>(at), " %X ", fg);
    write_text(d, HEADING_ROW, heading);
    for (uint8_t bg = 0; bg < 8; ++bg) {
        char label[4];
        std::snprintf(label, sizeof label, "%X", bg);
        write_text(d, swatch_row(bg), label);
    }
    write_text(d, KEYS_ROW, KEYS_TEXT);
}

int hex_digit(KeyCode key) {
    const uint8_t c = typed_character(key);
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void move_to(PenDialog& d, uint8_t fg, uint8_t bg) {
    d.chosen = static_cast<uint8_t>((d.chosen & BLINK_BIT) | pair(fg, bg));
}

// Acts on a key that neither takes nor leaves.
void act(PenDialog& d, KeyCode key) {
    const uint8_t fg = foreground(d.chosen);
    const uint8_t bg = background(d.chosen);
    if (const int digit = hex_digit(key); digit >= 0) {
        if (d.pending_digit < 0) {
            d.pending_digit = digit;
        } else {
            d.chosen = static_cast<uint8_t>(d.pending_digit << 4 | digit);
            d.pending_digit = -1;
        }
        return;
    }
    d.pending_digit = -1;
    const uint8_t c = typed_character(key);
    if (c == 'K' || c == 'k') d.chosen ^= BLINK_BIT;
    if (c == 'P' || c == 'p') d.chosen = d.cursor_cell;
    if (c == 'S' || c == 's') d.box_style = static_cast<int16_t>(d.box_style % BOX_STYLE_COUNT + 1);
    if (c == 'J' || c == 'j') d.joining = !d.joining;
    if (key == KEY_LEFT && fg > 0) move_to(d, static_cast<uint8_t>(fg - 1), bg);
    if (key == KEY_RIGHT && fg < 15) move_to(d, static_cast<uint8_t>(fg + 1), bg);
    if (key == KEY_UP && bg > 0) move_to(d, fg, static_cast<uint8_t>(bg - 1));
    if (key == KEY_DOWN && bg < 7) move_to(d, fg, static_cast<uint8_t>(bg + 1));
}

// A press of the left button on a swatch moves there.
void click(PenDialog& d, const MouseReport& m) {
    if (m.button != MouseButton::left || m.action != MouseAction::press) return;
    const int row = m.row - d.window.top - FIRST_SWATCH_ROW;
    const int col = m.col - d.window.left - FIRST_SWATCH_COL;
    if (row < 0 || row > 7 || col < 0 || col >= 16 * SWATCH_WIDTH) return;
    d.pending_digit = -1;
    move_to(d, static_cast<uint8_t>(col / SWATCH_WIDTH), static_cast<uint8_t>(row));
}

uint8_t attribute_under_cursor() {
    const Window* const w = current_window;
    Painting painting;
    read_painting_rows(painting, w->row, w->row);
    if (w->row < 0 || w->row >= PAINTING_ROWS || w->col < 0 || w->col >= PAINTING_COLS) return BLANK_ATTRIBUTE;
    return painting.cells[w->row][w->col].attribute;
}

}  // namespace

void choose_pen() {
    PenDialog d;
    d.pen = current_pen().attribute;
    d.chosen = d.pen;
    d.cursor_cell = attribute_under_cursor();
    d.box_style = current_pen().box_style;
    d.joining = current_pen().joining;
    define_window(&d.window, TOP, LEFT, TEXT_HEIGHT + 2, TEXT_WIDTH + 4, &frame_double);
    d.window.save_under = 1;
    d.window.title = " Pen ";
    d.window.options |= OPT_NO_FILL;
    // define_window cuts a window to the screen: on a narrower screen (40
    // columns) the swatches would be written past its edges.
    const bool fits = window_width(&d.window) == TEXT_WIDTH + 4 && window_height(&d.window) == TEXT_HEIGHT + 2;
    if (!fits || !try_open_window(&d.window)) {
        show_message(NO_ROOM);
        return;
    }
    show_status("PEN COLOUR", "ENTER TAKES IT", 32);
    draw_frame_text(d);
    for (;;) {
        draw(d);
        // A click on a swatch moves there; pastes are no keys of the dialog.
        const Event event = read_event({MouseUse::presses, PasteUse::ignored});
        if (event.kind == InputKind::mouse) click(d, event.mouse);
        if (event.kind != InputKind::key) continue;
        const KeyCode key = event_key(event);
        if (key == KEY_ENTER) {
            current_pen().attribute = d.chosen;
            current_pen().box_style = d.box_style;
            current_pen().joining = d.joining;
            break;
        }
        if (key == KEY_ESC) break;
        act(d, key);
    }
    close_window(&d.window);
    move_hardware_cursor(current_window);
}
