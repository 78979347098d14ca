// Unsaved changes: the state of the painting against the one last saved or
// loaded, and F10's question.
#include <atomic>
#include <cstdint>
#include <limits>
#include <cstring>

#include "canvas/canvas.h"
#include "canvas/canvas_internal.h"

namespace {

struct Unsaved {
    uint64_t state = 0;   // the painting, as the editor last named it
    uint64_t saved = 0;   // the painting last saved or loaded
    // A load found no unsaved changes: the next state named is the saved one.
    bool adopt_next = false;
};

// History states count up from 0; none reaches this one.
constexpr uint64_t NO_SAVED_STATE = std::numeric_limits<uint64_t>::max();

Unsaved unsaved;
// Kept apart from the record above so that a signal handler reads one
// lock-free word.
std::atomic<bool> changed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

const char leave_question[] = "Leave without saving? Y leaves, any other key stays";

void unsaved_reset() {
    unsaved = Unsaved{};
    changed = false;
}

bool painting_changed() {
    return changed.load(std::memory_order_relaxed);
}

void note_painting_state(uint64_t state, bool open_step) {
    if (unsaved.adopt_next) {
        unsaved.saved = state;
        unsaved.adopt_next = false;
    }
    unsaved.state = state;
    changed = open_step || state != unsaved.saved;
}

void note_painting_saved() {
    unsaved.saved = unsaved.state;
    unsaved.adopt_next = false;
    changed = false;
}

void note_painting_loaded(bool holds_file) {
    unsaved.adopt_next = holds_file;
    if (!holds_file) {
        // No state of the history names a painting that is on a disk now.
        unsaved.saved = NO_SAVED_STATE;
        changed = true;
    }
}

bool leave_confirmed() {
    if (!painting_changed()) return true;
    show_message(leave_question);
    // The cursor waits just after the question.
    if (status_line_open()) {
        place_cursor(0, static_cast<int16_t>(std::strlen(leave_question) + 1), &status_window);
        move_hardware_cursor(&status_window);
    }
    // A click is any other key: it stays. A paste is ignored on purpose: a
    // pasted Y must not leave.
    const Event answer = read_event({MouseUse::presses, PasteUse::ignored});
    const KeyCode key = event_key(answer);
    return key == 'Y' || key == 'y';
}
