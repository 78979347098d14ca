// The front-end's door: events, the clipboard, the overlay and the endings,
// kept beside the virtual PC for the front-end that is attached.
#include "machine/frontend.h"

#include <csignal>

namespace {

// Routes input and clipboard calls to the front-end given at the last boot, and keeps the overlay,
// leave route and rescue writer as state of its own. With door null, the calls that wait for input
// stop the machine, while the polling and clipboard calls answer false. The rescue pair runs in
// order: tell_rescue does nothing until run_rescue_writer has set its flag.
FrontEnd* door = nullptr;
ScreenOverlay overlay;
RescueWriter rescue_writer;
volatile sig_atomic_t rescue_ran = 0;
volatile sig_atomic_t rescue_told = 0;
LeaveRoute route_of_leave;

}  // namespace

// The leave route, the rescue writer and the two rescue flags carry over a boot; only the door and
// the overlay are set anew.
void front_end_boot(const MachineConfig& config, FrontEnd* front_end) {
    machine_boot(config, front_end);
    door = front_end;
    overlay = ScreenOverlay{};
}

Event take_input_event() {
    if (!door) machine_fault("input read with no front-end attached");
    return door->take_event();
}

InputKind next_input_kind() {
    if (!door) machine_fault("input read with no front-end attached");
    return door->next_event_kind();
}

bool input_event_waiting() {
    return door != nullptr && door->event_waiting();
}

bool machine_set_clipboard(const std::string& text) {
    return door != nullptr && door->set_clipboard(text);
}

void set_screen_overlay(const ScreenOverlay& new_overlay) {
    overlay = new_overlay;
}

const ScreenOverlay& screen_overlay() {
    return overlay;
}

bool screen_overlaid(int row, int col) {
    return row >= 0 && row < OVERLAY_ROWS && col >= 0 && col < OVERLAY_COLS && overlay.cells[row][col];
}

void set_leave_route(const LeaveRoute& route) { route_of_leave = route; }

const LeaveRoute& leave_route() { return route_of_leave; }

void set_rescue_writer(const RescueWriter& writer) { rescue_writer = writer; }

void run_rescue_writer() {
    if (rescue_ran) return;
    // Set before the call, so that a signal interrupting write cannot start it a second time.
    rescue_ran = 1;
    if (rescue_writer.write != nullptr) rescue_writer.write();
}

void tell_rescue() {
    if (!rescue_ran || rescue_told) return;
    rescue_told = 1;
    if (rescue_writer.tell != nullptr) rescue_writer.tell();
}
