// The command menu of Ctrl-P: every command of the editor's table with its
// key, filtered by what is typed, for terminals and keyboards that take or
// lack the function keys.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/editor.h"

namespace {

constexpr uint8_t HIGHLIGHT_ATTR = 2;

// The text area of the menu window is 21 rows of 76 columns: what was typed,
// a page of commands, and the keys on the last row.
constexpr int16_t FILTER_ROW = 0;
constexpr int16_t FIRST_ENTRY_ROW = 1;
constexpr std::size_t PAGE_SIZE = 19;
constexpr int16_t FOOTER_ROW = FIRST_ENTRY_ROW + static_cast<int16_t>(PAGE_SIZE);
constexpr int TEXT_WIDTH = 76;
constexpr int KEY_WIDTH = 6;
constexpr char FILTER_PROMPT[] = "Type to find: ";
constexpr char KEYS_TEXT[] = "Arrows choose, Enter or a click runs, Esc closes.";
// Turns of the wheel move the page by this many entries.
constexpr std::size_t WHEEL_STEP = 3;

static_assert(KEY_WIDTH + 1 + COMMAND_NAME_WIDTH + 1 + COMMAND_NOTE_WIDTH <= TEXT_WIDTH);
static_assert(sizeof FILTER_PROMPT - 1 + COMMAND_NAME_WIDTH < TEXT_WIDTH);

struct Menu {
    Window window;
    std::string filter;                       // lower case
    std::vector<const EditorCommand*> shown;  // the commands whose names hold the filter
    std::size_t at = 0;                       // the highlighted one
    std::size_t top = 0;                      // the first one on the page
};

bool name_holds(const char* name, const std::string& filter) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(filter) != std::string::npos;
}

void apply_filter(Menu& m) {
    m.shown.clear();
    for (const EditorCommand& command : editor_commands()) {
        if (name_holds(command.name, m.filter)) m.shown.push_back(&command);
    }
    m.at = 0;
    m.top = 0;
}

// A row of the text area, padded to its whole width so that it covers what
// the row showed before.
void write_row(Menu& m, int16_t row, const std::string& text, uint8_t attr) {
    char line[TEXT_WIDTH + 1];
    std::snprintf(line, sizeof line, "%-*.*s", TEXT_WIDTH, TEXT_WIDTH, text.c_str());
    const uint8_t window_attr = m.window.attr;
    m.window.attr = attr;
    write_at(row, 0, line, &m.window);
    m.window.attr = window_attr;
}

std::string entry_text(const EditorCommand& command) {
    char text[TEXT_WIDTH + 1];
    std::snprintf(text, sizeof text, "%-*s %-*s %s", KEY_WIDTH, key_label(command.key), COMMAND_NAME_WIDTH,
                  command.name, command.note);
    return text;
}

void write_menu(Menu& m) {
    write_row(m, FILTER_ROW, FILTER_PROMPT + m.filter, m.window.attr);
    for (std::size_t i = 0; i < PAGE_SIZE; ++i) {
        const std::size_t index = m.top + i;
        const auto row = static_cast<int16_t>(FIRST_ENTRY_ROW + static_cast<int16_t>(i));
        std::string text;
        if (index < m.shown.size()) text = entry_text(*m.shown[index]);
        else if (i == 0 && m.shown.empty()) text = "No command's name holds \"" + m.filter + "\": Backspace takes back.";
        write_row(m, row, text, index == m.at && index < m.shown.size() ? HIGHLIGHT_ATTR : m.window.attr);
    }
    std::string footer = KEYS_TEXT;
    if (m.shown.size() > PAGE_SIZE) {
        footer += "  " + std::to_string(m.top + 1) + "-" + std::to_string(std::min(m.top + PAGE_SIZE, m.shown.size())) +
                  " of " + std::to_string(m.shown.size());
    }
    write_row(m, FOOTER_ROW, footer, m.window.attr);
    // The cursor waits where the next letter of the filter goes.
    place_cursor(FILTER_ROW, static_cast<int16_t>(sizeof FILTER_PROMPT - 1 + m.filter.size()), &m.window);
}

// Moves the page so that the highlighted command is on it.
void follow_highlight(Menu& m) {
    if (m.at < m.top) m.top = m.at;
    if (m.at >= m.top + PAGE_SIZE) m.top = m.at - PAGE_SIZE + 1;
}

// Acts on a key that moves the highlight; false for any other key.
bool move_highlight(Menu& m, KeyCode key) {
    if (m.shown.empty()) return false;
    const std::size_t last = m.shown.size() - 1;
    switch (key) {
    case KEY_UP: m.at = m.at > 0 ? m.at - 1 : 0; break;
    case KEY_DOWN: m.at = std::min(m.at + 1, last); break;
    case KEY_PGUP: m.at = m.at >= PAGE_SIZE ? m.at - PAGE_SIZE : 0; break;
    case KEY_PGDN: m.at = std::min(m.at + PAGE_SIZE, last); break;
    case KEY_HOME: m.at = 0; break;
    case KEY_END: m.at = last; break;
    default: return false;
    }
    follow_highlight(m);
    return true;
}

// The wheel moves the page; the highlight stays on it.
void scroll(Menu& m, bool down) {
    const std::size_t last_top = m.shown.size() > PAGE_SIZE ? m.shown.size() - PAGE_SIZE : 0;
    m.top = down ? std::min(m.top + WHEEL_STEP, last_top) : (m.top > WHEEL_STEP ? m.top - WHEEL_STEP : 0);
    if (m.shown.empty()) return;
    m.at = std::clamp(m.at, m.top, std::min(m.top + PAGE_SIZE, m.shown.size()) - 1);
}

// The command under a mouse press, or null. Pre: the menu window is open.
const EditorCommand* entry_at(const Menu& m, const MouseReport& mouse) {
    const int row = mouse.row - m.window.top - FIRST_ENTRY_ROW;
    const int col = mouse.col - m.window.left;
    if (row < 0 || row >= static_cast<int>(PAGE_SIZE) || col < 0 || col >= TEXT_WIDTH) return nullptr;
    const std::size_t index = m.top + static_cast<std::size_t>(row);
    return index < m.shown.size() ? m.shown[index] : nullptr;
}

// F1 to F12 and Shift-F1 to Shift-F12 (F11 is -133, Shift-F11 -135).
bool function_key(KeyCode key) {
    return (key <= KEY_F1 && key >= KEY_F10) || (key <= KEY_SHIFT_F1 && key >= KEY_SHIFT_F10) ||
           (key <= -133 && key >= KEY_SHIFT_F12);
}

// The key the menu stands for: a command's, or 0 to close with nothing done.
// Keeps reading until one of them.
KeyCode run_menu(Menu& m) {
    for (;;) {
        write_menu(m);
        move_hardware_cursor(&m.window);
        // A click runs an entry and the wheel scrolls; a paste is no filter
        // (it would be a name typed in one go, which nobody pastes).
        const Event event = read_event({MouseUse::presses, PasteUse::ignored});
        if (event.kind == InputKind::mouse) {
            const MouseReport& mouse = event.mouse;
            if (mouse.button == MouseButton::wheel_up || mouse.button == MouseButton::wheel_down) {
                scroll(m, mouse.button == MouseButton::wheel_down);
            } else if (mouse.button == MouseButton::left) {
                if (const EditorCommand* command = entry_at(m, mouse)) return command->key;
            }
            continue;
        }
        const KeyCode key = event_key(event);
        // Ctrl-P closes the menu as it opened it.
        if (key == KEY_ESC || key == KEY_CTRL_P) return 0;
        if (key == KEY_ENTER) {
            if (!m.shown.empty()) return m.shown[m.at]->key;
            continue;
        }
        // A function key does what it does in the editor.
        if (function_key(key)) {
            const EditorCommand* const command = find_command(key);
            if (command != nullptr && command->name != nullptr) return key;
            continue;
        }
        if (move_highlight(m, key)) continue;
        if (key == KEY_BACKSPACE) {
            if (!m.filter.empty()) {
                m.filter.pop_back();
                apply_filter(m);
            }
            continue;
        }
        const uint8_t typed = typed_character(key);
        const bool takes = typed < 128 && (std::isalnum(typed) != 0 || typed == ' ');
        if (takes && m.filter.size() < static_cast<std::size_t>(COMMAND_NAME_WIDTH)) {
            m.filter += static_cast<char>(std::tolower(typed));
            apply_filter(m);
        }
    }
}

}  // namespace

KeyCode command_menu() {
    Window* const editor = current_window;
    Menu m;
    define_window(&m.window, 1, 0, 23, 80, &frame_double);
    m.window.save_under = 1;
    m.window.title = " Every command (Ctrl-P) ";
    m.window.options |= OPT_NO_FILL;
    if (!try_open_window(&m.window)) return 0;
    apply_filter(m);
    const KeyCode chosen = run_menu(m);
    close_window(&m.window);
    current_window = editor;
    move_hardware_cursor(editor);
    return chosen;
}
