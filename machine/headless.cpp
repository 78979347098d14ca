// The headless front-end: a scripted key queue and the screen read back
// cell by cell.
#include "machine/headless.h"

#include <deque>
#include <stdexcept>
#include <string>

namespace {

constexpr int ROWS = 25;

class HeadlessFrontEnd final : public FrontEnd {
public:
    // What a test scripts, as headless_boot starts it afresh.
    struct Script {
        std::deque<uint16_t> queue;
        bool console = true;
    };
    Script script;

    uint16_t take_key() override {
        if (script.queue.empty()) throw KeysExhausted();
        const uint16_t word = script.queue.front();
        script.queue.pop_front();
        return word;
    }
    bool peek_key(uint16_t* word) override {
        if (script.queue.empty()) return false;
        *word = script.queue.front();
        return true;
    }
    bool stdout_is_console() override { return script.console; }
    [[noreturn]] void exit_program(int status) override { throw ProgramExit{status}; }
};

HeadlessFrontEnd front_end;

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
    front_end.script = HeadlessFrontEnd::Script{};
    machine_boot(config, &front_end);
}

void headless_push_key(uint16_t word) {
    front_end.script.queue.push_back(word);
}

void headless_push_keys(std::initializer_list<uint16_t> words) {
    for (uint16_t w : words) front_end.script.queue.push_back(w);
}

void headless_type(const std::string& text) {
    for (char c : text) front_end.script.queue.push_back(key_word(0, static_cast<uint8_t>(c)));
}

std::size_t headless_keys_pending() {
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

std::string screen_row(int row) {
    std::string text;
    for (int col = 0; col < visible_columns(); ++col) text += static_cast<char>(screen_char(row, col));
    return text;
}

uint8_t program_screen_char(int row, int col) {
    return program_memory()[cell_offset(row, col)];
}

uint8_t program_screen_attr(int row, int col) {
    return program_memory()[cell_offset(row, col) + 1];
}
