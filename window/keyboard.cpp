// The one read of the modal loops: keys through the BIOS keyboard service,
// mouse reports and pastes through the front-end's door.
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

// Whether a loop of `use` takes `e`.
bool taken_by(EventUse use, const Event& e) {
    switch (e.kind) {
    case InputKind::key: return true;
    case InputKind::paste: return use.paste == PasteUse::taken;
    case InputKind::mouse:
        return use.mouse == MouseUse::gestures ||
               (use.mouse == MouseUse::presses && e.mouse.action == MouseAction::press);
    }
    return false;
}

// Takes the next event: a key through keyboard service 0, anything else
// from the front-end's door.
Event take_next() {
    if (next_input_kind() != InputKind::key) return take_input_event();
    RegisterBlock regs{};
    regs.ax = 0x0000;
    issue_interrupt(KEYBOARD_INTERRUPT, &regs, &regs);
    return key_event(regs.ax);
}

}  // namespace

KeyCode poll_key() {
    RegisterBlock regs{};
    regs.ax = 0x0100;
    const uint16_t flags = issue_interrupt(KEYBOARD_INTERRUPT, &regs, &regs);
    if ((flags & FLAG_ZERO) != 0) return 0;
    return key_code(regs.ax);
}

Event read_event(EventUse use) {
    for (;;) {
        // Without a hook there is nothing to do between polls, so let the
        // front-end do the waiting.
        while (!input_event_waiting()) {
            if (idle_hook == nullptr) break;
            idle_hook();
        }
        Event e = take_next();
        if (!taken_by(use, e)) continue;
        ++taken;
        return e;
    }
}

KeyCode event_key(const Event& event) {
    return event.kind == InputKind::key ? key_code(event.word) : 0;
}

KeyCode read_key() {
    return event_key(read_event(KEYS_ONLY));
}

KeyCode key_code_of(uint16_t word) { return key_code(word); }

uint32_t keys_taken() {
    return taken;
}
