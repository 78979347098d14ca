// The Alt keys: the characters they type and the help window that lists them.
#include "canvas/canvas.h"

namespace {

// Maps Alt keys to character codes by a linear search of one table, and shows a help window that
// waits for a key or click. The help lines are written out by hand, so a change to the table needs
// the same change there.
constexpr uint8_t ALT_TABLE_ATTR = 5;

}  // namespace

const AltKey alt_key_table[12] = {
    {KEY_ALT_1, 0xC9}, {KEY_ALT_2, 0xBB}, {KEY_ALT_3, 0xBA},     {KEY_ALT_4, 0xCD},
    {KEY_ALT_5, 0xCA}, {KEY_ALT_6, 0xCB}, {KEY_ALT_7, 0xB9},     {KEY_ALT_8, 0xCC},
    {KEY_ALT_9, 0xC8}, {KEY_ALT_0, 0xBC}, {KEY_ALT_MINUS, 0xCE}, {KEY_ALT_EQUALS, 0xDB},
};

uint8_t alt_key_character(KeyCode key) {
    for (const AltKey& entry : alt_key_table) {
        if (entry.key == key) return entry.character;
    }
    // No entry types 0, so 0 can stand for a key outside the table.
    return 0;
}

void show_alt_table(const char* way_out) {
    const char* const lines[] = {
        "Alt 1  \xC9       Alt 2   \xBB   Alt 3  \xBA       Alt 4   \xCD",
        "Alt 5  \xCA       Alt 6   \xCB   Alt 7  \xB9       Alt 8   \xCC",
        "Alt 9  \xC8       Alt 0   \xBC   Alt -  \xCE       Alt =   \xDB",
        "Alt with keypad digits types digits; type the character itself.",
        way_out,
    };
    static const int16_t text_rows[] = {0, 2, 4, 6, 7};
    Window window;
    define_window(&window, 15, 0, 10, 80, &frame_single);
    window.save_under = 1;
    window.attr = ALT_TABLE_ATTR;
    window.frame_attr = ALT_TABLE_ATTR;
    window.title = "Press any key to exit help";
    if (try_open_window(&window)) {
        for (int i = 0; i < 5; ++i) write_at(text_rows[i], -1, lines[i], &window);
    }
    // Any key or a click closes the table; a paste is ignored on purpose.
    read_event({MouseUse::presses, PasteUse::ignored});
    close_window(&window);
}
