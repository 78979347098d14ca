// Opening, closing, clearing and framing windows, and keeping the cells beneath them.
#include <csignal>

#include <algorithm>
#include <cstring>

#include "window/announcement_batch.h"
#include "window/started.h"
#include "window/window_internal.h"

namespace {

// Puts windows on the screen and takes them off again, optionally keeping the cells they cover.
// Opening checks the geometry, saves the covered cells, then clears and frames the window; closing
// writes the saved cells back, or blanks the area when none were to be kept. The buffer passes
// through saved_under, which the save and restore routines work on, and rests in saved_by_open
// while the window is open. A list of windows opened this way is maintained alongside, in an order
// of steps that allows for signal handlers.
int16_t fail_geometry() {
    window_error = 11;
    return 0;
}

// The windows whose kept cells stand in for what they cover, oldest first.
// A signal handler may read the list at any point: an entry is written
// before the count takes it in, and the count drops before an entry moves.
constexpr int16_t MAX_KEPT_WINDOWS = 32;
// The elements themselves are volatile, as is the count, so the compiler keeps the writes to both
// in the order they are written here.
const Window* volatile kept_windows[MAX_KEPT_WINDOWS];
volatile sig_atomic_t kept_count = 0;

void keep_window(const Window* window) {
    // With 32 entries a further window is left off the list, but it still opens and keeps its
    // saved cells.
    if (kept_count >= MAX_KEPT_WINDOWS) return;
    kept_windows[kept_count] = window;
    kept_count = kept_count + 1;
}

void drop_kept_window(const Window* window) {
    // Searches from the newest entry, so a window listed twice loses its later entry first.
    int16_t i = static_cast<int16_t>(kept_count - 1);
    while (i >= 0 && kept_windows[i] != window) --i;
    // Not being listed is no error: save_beneath can be called without open_window, and a full
    // list takes no more.
    if (i < 0) return;
    // Those after it move down one; meanwhile the count leaves out the last
    // place, so that no entry is read twice or half moved.
    const auto count = static_cast<int16_t>(kept_count);
    kept_count = count - 1;
    for (int16_t j = i; j + 1 < count; ++j) kept_windows[j] = kept_windows[j + 1];
}

}  // namespace

// Only the count is cleared; the windows and their saved buffers are not touched.
void forget_kept_windows() { kept_count = 0; }

int16_t kept_window_count() { return static_cast<int16_t>(kept_count); }

// The index must be from 0, the oldest, to kept_window_count() - 1; it is not checked here.
const Window* kept_window(int16_t index) { return kept_windows[index]; }

namespace started {

int16_t open_window(Window* window) {
    FrameStyle* style = window->frame;
    if (window->inner == 1) set_edge_mode(0, window);
    if (window->right < 0 || window->bottom < 0 || window->left < 0 || window->top < 0) {
        return fail_geometry();
    }
    // Only the far edges are pulled in. A window starting at column 90 of an 80-column screen gets
    // right = 79, and the width test below then rejects it.
    window->right = std::min(window->right, static_cast<int16_t>(screen_cols - 1));
    window->bottom = std::min(window->bottom, static_cast<int16_t>(screen_rows - 1));
    // These are differences of edges, not cell counts: a framed window with left 10, right 12 and
    // no margins gives 2 and passes, leaving one column between its sides.
    const int need = draws_frame(style) ? 2 : 0;
    if (window->right - window->left - window->margin_left - window->margin_right < need ||
        window->bottom - window->top < need) {
        return fail_geometry();
    }
    if (window->save_under == 1) {
        // save_beneath overwrites saved_under, so the caller's own pointer is set aside and put
        // back once the new buffer has moved to saved_by_open. On failure save_beneath has not yet
        // changed the field.
        uint8_t* const callers_buffer = window->saved_under;
        if (started::save_beneath(window) == -1) return 0;
        window->saved_by_open = window->saved_under;
        window->saved_under = callers_buffer;
        keep_window(window);
    }
    // Must follow the save, or the buffer would hold the window's own blanks instead of what lay
    // beneath.
    started::clear_window(window);
    started::draw_frame(window, style);
    set_edge_mode(1, window);
    return 1;
}

int16_t close_window(Window* window) {
    int16_t result = 0;
    set_edge_mode(0, window);
    if (window->save_under == 1) {
        uint8_t* const callers_buffer = window->saved_under;
        // restore_beneath works on saved_under, so the buffer from opening is swapped in for the
        // call, which also frees it.
        window->saved_under = window->saved_by_open;
        if (started::restore_beneath(window) == -1) result = -1;
        // With this null, a second close gets -1 from restore_beneath instead of using a freed
        // buffer.
        window->saved_by_open = nullptr;
        set_cursor(0, 0, window);
        window->saved_under = callers_buffer;
    } else {
        const uint8_t attr = window->attr;
        // clear_window paints in the window's attribute, so clear_attr is lent to it for the call.
        window->attr = clear_attr;
        started::clear_window(window);
        window->attr = attr;
    }
    return result;
}

void clear_window(Window* window) {
    AnnouncementBatch batch;
    const auto height = window_height(window);
    const auto width = window_width(window);
    set_cursor(0, 0, window);
    for (int16_t i = 0; i < height; ++i) {
        started::put_cells(' ', width, window);
        // put_cells does not move the cursor, so the row is advanced by hand while the column
        // stays 0.
        ++window->row;
    }
    window->row = 0;
    // The span runs in screen order: for 5 rows of 20 cells on an 80-column screen it covers 4 *
    // 80 + 20 = 340 cells, including those beside the window.
    batch.announce(0, static_cast<int16_t>(height - 1), 0, static_cast<int16_t>(width - 1), window);
}

void clear_screen() {
    const uint8_t attr = full_window.attr;
    full_window.attr = clear_attr;
    started::clear_window(&full_window);
    full_window.attr = attr;
}

void draw_frame(Window* window, const FrameStyle* style) {
    if (!draws_frame(style)) return;
    const int16_t row = window->row;
    const int16_t col = window->col;
    const uint8_t mode = window->inner;
    const uint8_t attr = window->attr;
    set_cursor(0, 0, window);
    if (window->inner == 1) set_edge_mode(0, window);
    const auto width = window_width(window);
    const auto height = window_height(window);
    // Both lengths leave out the two corners: a frame 20 wide and 5 high has a span of 18 and
    // sides of 3.
    const auto side = static_cast<int16_t>(height - 2);
    const auto span = static_cast<int16_t>(width - 2);
    window->attr = window->frame_attr;

    started::repeat_across(style->upper_left, 1, window);
    started::repeat_across(style->horizontal, span, window);
    // The run across has left the cursor in the last column, and each run down ends one row below
    // its last cell, so the right side and its corner need no repositioning.
    started::repeat_down(style->upper_right, 1, window);
    started::repeat_down(style->vertical, side, window);
    started::repeat_across(style->lower_right, 1, window);
    set_cursor(1, 0, window);
    started::repeat_down(style->vertical, side, window);
    started::repeat_across(style->lower_left, 1, window);
    started::repeat_across(style->horizontal, span, window);

    if (window->title != nullptr) {
        set_cursor(0, 1, window);
        const auto length = static_cast<long>(std::strlen(window->title));
        // Passing the title's length as the room leaves no cells for write_line to blank: a
        // 5-character title in a span of 18 keeps the other 13 line cells. A longer title is cut
        // to the span.
        const auto room = static_cast<int16_t>(std::min<long>(length, span));
        started::write_line(window->title, room, window);
    }

    window->attr = attr;
    set_cursor(row, col, window);
    set_edge_mode(mode, window);
}

int16_t save_beneath(Window* window) {
    const uint8_t mode = window->inner;
    set_edge_mode(0, window);
    const int16_t size = region_size(0, region_window, window);
    uint8_t* buffer = alloc_buffer(static_cast<uint16_t>(size));
    // Returns before saved_under is assigned, so a failed allocation leaves the earlier pointer in
    // place.
    if (buffer == nullptr) return -1;
    window->saved_under = buffer;
    started::transfer_region(buffer, window, region_window, REGION_READ);
    set_edge_mode(mode, window);
    return 0;
}

int16_t restore_beneath(Window* window) {
    if (window->saved_under == nullptr) return -1;
    const uint8_t mode = window->inner;
    set_edge_mode(0, window);
    started::transfer_region(window->saved_under, window, region_window, REGION_WRITE);
    set_edge_mode(mode, window);
    // The cells are back on the screen before the window leaves the list,
    // and it leaves the list before its buffer goes.
    drop_kept_window(window);
    free_buffer(window->saved_under);
    // Marks the buffer as used up, so another restore without a new save returns -1.
    window->saved_under = nullptr;
    return 0;
}

}  // namespace started
