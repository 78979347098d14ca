// The front-end's door: what a real terminal adds to the virtual PC, and what
// both front-ends (the terminal one in terminal/, the headless one in
// machine/headless.h) implement. Events with the mouse and pastes beside the
// keys, the clipboard, the screen overlay of the data fields, the leave route
// while the terminal is too small, and the rescue writer of an abrupt end.
// The virtual PC (machine/machine.h) knows none of this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

// ---------------------------------------------------------------------------
// Events: a key, a mouse report or a paste.

enum class MouseButton : uint8_t { left, middle, right, none, wheel_up, wheel_down };
// A wheel step is a press with no release; a drag is a move with a button held.
enum class MouseAction : uint8_t { press, drag, release };

// Modifier bits of a mouse report.
constexpr uint8_t MOUSE_SHIFT = 1;
constexpr uint8_t MOUSE_ALT = 2;
constexpr uint8_t MOUSE_CTRL = 4;

struct MouseReport {
    MouseButton button = MouseButton::none;
    MouseAction action = MouseAction::press;
    uint8_t modifiers = 0;
    int16_t row = 0;   // screen cell, from 0
    int16_t col = 0;
};

enum class InputKind : uint8_t { key, mouse, paste };

// One thing the user did: a key word, a mouse report, or a paste. A paste
// holds the key words of its characters as typing them would give, with one
// Enter word for each line break (CR, LF or CR LF) and the Tab word for a tab;
// other control bytes are left out. It is text: nothing in it is a command.
// The front-ends make these, and the program reads them (window/window.h's
// read_event) as they are.
struct Event {
    InputKind kind = InputKind::key;
    uint16_t word = 0;                // kind key: scan code high, character low
    MouseReport mouse;                // kind mouse
    std::vector<uint16_t> text;       // kind paste
};

inline Event key_event(uint16_t word) {
    Event e;
    e.word = word;
    return e;
}

// ---------------------------------------------------------------------------
// The door both front-ends implement.

class FrontEnd : public MachineFrontEnd {
public:
    // Blocks until the next event of any kind is there and takes it.
    virtual Event take_event() = 0;
    // Blocks until an event of any kind is there and says its kind; takes
    // nothing, so that a key can then be taken through the keyboard service.
    virtual InputKind next_event_kind() = 0;
    // Whether an event of any kind waits; takes nothing, never blocks.
    virtual bool event_waiting() = 0;
    // Asks the terminal to put UTF-8 `text` on the system clipboard where it
    // is known to understand that; whether the request was sent.
    virtual bool set_clipboard(const std::string& text) = 0;
};

// Boots the machine (machine_boot) with `front_end` attached, to the
// keyboard service and to the door both; the overlay is empty again.
void front_end_boot(const MachineConfig& config, FrontEnd* front_end);

// Waits for the next event and takes it. Stops the machine when no front-end
// is attached.
Event take_input_event();
// Waits until an event waits and says its kind, taking nothing. Stops the
// machine when no front-end is attached.
InputKind next_input_kind();
// Whether an event of any kind waits to be taken (false with no front-end).
bool input_event_waiting();
// Hands UTF-8 `text` to the front-end for the system clipboard; whether it
// went out (false with no front-end, or a terminal not known to take it).
bool machine_set_clipboard(const std::string& text);

// ---------------------------------------------------------------------------
// The screen overlay: cells of the visible screen (25 rows of 80 columns)
// that a front-end shows in a look of their own, underlined, over what video
// memory holds; the cells themselves do not change. Empty after boot.

constexpr int OVERLAY_ROWS = 25;
constexpr int OVERLAY_COLS = 80;
struct ScreenOverlay {
    bool cells[OVERLAY_ROWS][OVERLAY_COLS] = {};
    friend bool operator==(const ScreenOverlay&, const ScreenOverlay&) = default;
};
// Replaces the overlay; the terminal shows the new one at its next frame.
void set_screen_overlay(const ScreenOverlay& overlay);
// The overlay as last set.
const ScreenOverlay& screen_overlay();
// Whether the cell is overlaid; false for a cell off the overlay.
bool screen_overlaid(int row, int col);

// ---------------------------------------------------------------------------
// Endings.

// What keeps the user's work when the program ends abruptly: when a
// termination signal ends the program and when it exits with a status other
// than 0 (the window layer's fatal error), the front-end gives the terminal
// back, then calls `write`, then `tell`; when a crash signal (SEGV, BUS, FPE,
// ILL, ABRT) ends it, it calls `write` first, while the program's screen is
// still up, then gives the terminal back and calls `tell`. `write` keeps the
// work and says nothing; `tell` says on standard error where it went. Both
// async-signal-safe; either may be null.
struct RescueWriter {
    void (*write)() = nullptr;
    void (*tell)() = nullptr;
};
void set_rescue_writer(const RescueWriter& writer);
// Runs the registered `write` unless it ran already. Async-signal-safe.
void run_rescue_writer();
// Runs the registered `tell` once, after `write` has run. Async-signal-safe.
void tell_rescue();

// How F10 leaves while the terminal is too small to show the screen, from
// wherever the program waits for a key (dialogs and prompts included): when
// `unsaved` says leaving loses work, the front-end asks `question` first and
// only Y goes on; `leave` then ends the program as F10 does and does not
// return. Without `leave` (the default) F10 reaches the program as any key.
struct LeaveRoute {
    bool (*unsaved)() = nullptr;
    const char* question = nullptr;
    void (*leave)() = nullptr;
};
void set_leave_route(const LeaveRoute& route);
const LeaveRoute& leave_route();
