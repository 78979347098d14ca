// Keyboard input through the BIOS keyboard service.
#include "window/window.h"
#include "window/window_internal.h"

namespace {

constexpr uint8_t KEYBOARD_INTERRUPT = 0x16;

// Never reset: callers only compare two of its values.
uint32_t taken = 0;

KeyCode key_code(uint16_t word) {
    const auto character = static_cast<uint8_t>(word & 0xFF);
    const auto scan = static_cast<uint8_t>(word >> 8);
    // Scan code 0 with a character is a character typed as such (the
    // terminal's text, Alt with the keypad's digits on the PC), never the
    // control key of that code.
    if (character != 0 && character < 32 && scan == 0) return static_cast<KeyCode>(KEY_GLYPH + character);
    if (character != 0) return character;
    const int code = -scan;
    // A key word of 0 is what the BIOS stores for Ctrl-Break.
    return code == 0 ? KEY_CTRL_BREAK : static_cast<KeyCode>(code);
}

}  // namespace

KeyCode poll_key() {
    RegisterBlock regs{};
    regs.ax = 0x0100;
    const uint16_t flags = issue_interrupt(KEYBOARD_INTERRUPT, &regs, &regs);
    if ((flags & FLAG_ZERO) != 0) return 0;
    return key_code(regs.ax);
}

KeyCode read_key() {
    // Without a hook there is nothing to do between polls, so let function 0
    // do the waiting.
    while (poll_key() == 0) {
        if (idle_hook == nullptr) break;
        idle_hook();
    }
    RegisterBlock regs{};
    regs.ax = 0x0000;
    issue_interrupt(KEYBOARD_INTERRUPT, &regs, &regs);
    ++taken;
    return key_code(regs.ax);
}

Event read_event() {
    // As read_key: the hook runs while nothing waits.
    while (!input_event_waiting()) {
        if (idle_hook == nullptr) break;
        idle_hook();
    }
    InputEvent input = take_input_event();
    ++taken;
    Event e;
    e.kind = input.kind;
    e.key = input.kind == InputKind::key ? key_code(input.word) : 0;
    e.mouse = input.mouse;
    e.text = std::move(input.text);
    return e;
}

KeyCode key_code_of(uint16_t word) { return key_code(word); }

KeyCode read_key_or_click() {
    for (;;) {
        const Event e = read_event();
        if (e.kind == InputKind::key) return e.key;
        if (e.kind == InputKind::mouse && e.mouse.action == MouseAction::press) return 0;
    }
}

uint32_t keys_taken() {
    return taken;
}
