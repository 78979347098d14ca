// The headless front-end: a scripted key queue and the screen read back
// cell by cell.
#include "machine/headless.h"

#include <deque>
#include <stdexcept>
#include <string>

namespace {

// Plays a scripted queue of events to the program and reads screen cells back from memory. The
// push functions append to one queue in the single front_end object, and the program drains it
// from the front through the overridden methods. Where a real front-end would block, an empty
// queue throws instead, so a run always gets control back. The screen readers share cell_offset
// for bounds and addressing and differ only in the memory they index.
constexpr int ROWS = 25;

class HeadlessFrontEnd final : public FrontEnd {
public:
    // What a test scripts, as headless_boot starts it afresh.
    struct Script {
        std::deque<Event> queue;
        std::string clipboard;
        bool console = true;
    };
    Script script;

    // The key readers pass over mouse reports and pastes, as the terminal's do.
    void drop_non_keys() {
        while (!script.queue.empty() && script.queue.front().kind != InputKind::key) script.queue.pop_front();
    }
    uint16_t take_key() override {
        drop_non_keys();
        if (script.queue.empty()) throw KeysExhausted();
        const uint16_t word = script.queue.front().word;
        script.queue.pop_front();
        return word;
    }
    // Leaves the key queued, but mouse reports and pastes ahead of it are gone for good. `word` is
    // written only when the result is true.
    bool peek_key(uint16_t* word) override {
        drop_non_keys();
        if (script.queue.empty()) return false;
        *word = script.queue.front().word;
        return true;
    }
    // Counts events of every kind, so it can be true when peek_key then finds no key.
    bool event_waiting() override { return !script.queue.empty(); }
    bool set_clipboard(const std::string& text) override {
        script.clipboard = text;
        return true;
    }
    Event take_event() override {
        if (script.queue.empty()) throw KeysExhausted();
        // Moved out before the pop destroys the queue's element.
        Event event = std::move(script.queue.front());
        script.queue.pop_front();
        return event;
    }
    InputKind next_event_kind() override {
        if (script.queue.empty()) throw KeysExhausted();
        return script.queue.front().kind;
    }
    bool stdout_is_console() override { return script.console; }
    [[noreturn]] void exit_program(int status) override { throw ProgramExit{status}; }
};

HeadlessFrontEnd front_end;

// Two bytes per cell, character first, then attribute. With 80 columns, row 2, column 5 gives (2 *
// 80 + 5) * 2 = 330, and its attribute is at 331.
std::size_t cell_offset(int row, int col) {
    const int cols = visible_columns();
    if (row < 0 || row >= ROWS || col < 0 || col >= cols)
        throw std::out_of_range("headless: cell " + std::to_string(row) + "," + std::to_string(col) +
                                " is not on the screen");
    return static_cast<std::size_t>(row * cols + col) * 2;
}

const uint8_t* program_memory() {
    return fixed_area(machine_config().shadow_host ? SHADOW_SEGMENT : visible_segment());
}

}  // namespace

void headless_boot(const MachineConfig& config) {
    // A whole new Script drops leftover events, clipboard text and the console setting, so nothing
    // leaks from one test into the next.
    front_end.script = HeadlessFrontEnd::Script{};
    front_end_boot(config, &front_end);
}

void headless_push_key(uint16_t word) {
    front_end.script.queue.push_back(key_event(word));
}

void headless_push_keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) headless_push_key(w);
}

void headless_type(const std::string& text) {
    // The cast keeps bytes from 0x80 up in the range 128 to 255 where char is signed.
    for (char c : text) headless_push_key(key_word(0, static_cast<uint8_t>(c)));
}

void headless_push_mouse(MouseButton button, MouseAction action, int row, int col, uint8_t modifiers) {
    Event e;
    e.kind = InputKind::mouse;
    e.mouse = MouseReport{button, action, modifiers, static_cast<int16_t>(row), static_cast<int16_t>(col)};
    front_end.script.queue.push_back(std::move(e));
}

// From (2,3) to (4,5) this queues a press at (2,3), drags at (3,3), (4,3), (4,4) and (4,5), then a
// release at (4,5). Equal end points give a press and a release with no drag.
void headless_push_drag(int row0, int col0, int row1, int col1) {
    headless_push_mouse(MouseButton::left, MouseAction::press, row0, col0);
    int row = row0, col = col0;
    while (row != row1) {
        row += row1 > row ? 1 : -1;
        headless_push_mouse(MouseButton::left, MouseAction::drag, row, col);
    }
    while (col != col1) {
        col += col1 > col ? 1 : -1;
        headless_push_mouse(MouseButton::left, MouseAction::drag, row, col);
    }
    headless_push_mouse(MouseButton::left, MouseAction::release, row1, col1);
}

void headless_push_paste(std::vector<uint16_t> words) {
    Event e;
    e.kind = InputKind::paste;
    e.text = std::move(words);
    front_end.script.queue.push_back(std::move(e));
}

// "a\r\nb" becomes three words: a, Enter, b. Empty text still queues a paste, one with no words.
void headless_paste(const std::string& text) {
    std::vector<uint16_t> words;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == '\r' || c == '\n') {
            words.push_back(keys::enter);
            // Skips the LF of a CR LF pair, which would otherwise add a second Enter.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\t') {
            words.push_back(keys::tab);
        } else if (c >= 0x20 && c != 0x7F) {
            words.push_back(key_word(0, c));
        }
    }
    headless_push_paste(std::move(words));
}

const std::string& headless_clipboard() {
    return front_end.script.clipboard;
}

std::size_t headless_keys_pending() {
    // A paste counts as one event, however many words it holds.
    return front_end.script.queue.size();
}

void headless_set_stdout_console(bool console) {
    front_end.script.console = console;
}

uint8_t screen_char(int row, int col) {
    return fixed_area(visible_segment())[cell_offset(row, col)];
}

uint8_t screen_attr(int row, int col) {
    return fixed_area(visible_segment())[cell_offset(row, col) + 1];
}

// A row off the screen throws from the first screen_char call.
std::string screen_row(int row) {
    std::string text;
    for (int col = 0; col < visible_columns(); ++col) text += static_cast<char>(screen_char(row, col));
    return text;
}

// With a shadow host this can differ from screen_char until the host has copied the cell.
uint8_t program_screen_char(int row, int col) {
    return program_memory()[cell_offset(row, col)];
}

uint8_t program_screen_attr(int row, int col) {
    return program_memory()[cell_offset(row, col) + 1];
}
