// The marking prompt, marks taken and cleared, and cells put at fixed places.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <iterator>
#include <vector>

#include "canvas/canvas.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

namespace {

constexpr uint8_t HIGHLIGHT_ATTR = 2;

// The edge cells of the largest rectangle of the painted area: the most a
// drag outline highlights.
constexpr std::size_t MAX_OUTLINE_CELLS = 2 * (LAST_PAINT_ROW + 1) + 2 * (LAST_PAINT_COL + 1);

// The highlighted cells, oldest first. A signal handler may read the list
// at any point: an entry is written before the count takes it in, and the
// count drops before an entry moves.
constexpr int16_t MAX_HIGHLIGHTED = MAX_OUTLINE_CELLS + 4;
HighlightedCell highlighted[MAX_HIGHLIGHTED];
volatile sig_atomic_t highlighted_count = 0;

// Lists the cell at current_window's cursor, holding `before` (character
// and attribute); false when the list is full (the cell is then not
// highlighted).
bool list_highlighted(const uint8_t* before) {
    if (highlighted_count >= MAX_HIGHLIGHTED) return false;
    const Window* const w = current_window;
    highlighted[highlighted_count] = {static_cast<int16_t>(w->top + w->row), static_cast<int16_t>(w->left + w->col),
                                      {before[0], before[1]}};
    std::atomic_signal_fence(std::memory_order_seq_cst);
    highlighted_count = highlighted_count + 1;
    return true;
}

// Takes the newest entry for the cell at current_window's cursor holding
// `before` off the list; a mark that was never highlighted has none.
void unlist_highlighted(const uint8_t* before) {
    const Window* const w = current_window;
    const auto row = static_cast<int16_t>(w->top + w->row);
    const auto col = static_cast<int16_t>(w->left + w->col);
    int16_t i = static_cast<int16_t>(highlighted_count - 1);
    while (i >= 0 && !(highlighted[i].row == row && highlighted[i].col == col && highlighted[i].before[0] == before[0] &&
                       highlighted[i].before[1] == before[1]))
        --i;
    if (i < 0) return;
    // The newest entry is the one taken off but for a command that gives
    // its marks back out of order; then, while those after it move down,
    // the count leaves them out, so that no entry is read half moved.
    const auto count = static_cast<int16_t>(highlighted_count);
    highlighted_count = i;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    for (int16_t j = i; j + 1 < count; ++j) highlighted[j] = highlighted[j + 1];
    std::atomic_signal_fence(std::memory_order_seq_cst);
    highlighted_count = count - 1;
}

// The one cell a transfer reads or writes: it has to be a program area.
uint8_t transfer_cell[2];

void copy_cell(uint8_t* cell, int16_t direction) {
    program_register(transfer_cell, sizeof transfer_cell);
    if (direction == REGION_WRITE) std::memcpy(transfer_cell, cell, sizeof transfer_cell);
    transfer_region(transfer_cell, current_window, region_cell, direction);
    if (direction == REGION_READ) std::memcpy(cell, transfer_cell, sizeof transfer_cell);
}

bool in_painted_area(const MouseReport& m) {
    return m.row >= 0 && m.row <= LAST_PAINT_ROW && m.col >= 0 && m.col <= LAST_PAINT_COL;
}

// The painted cell nearest to where the mouse is.
Mark nearest_cell(const MouseReport& m) {
    return {std::clamp<int16_t>(m.row, 0, LAST_PAINT_ROW), std::clamp<int16_t>(m.col, 0, LAST_PAINT_COL)};
}

// The outline of the rectangle a drag spans, highlighted, with the cells as
// they were kept (in a buffer of the window layer's heap) to be put back.
class DragOutline {
public:
    DragOutline() : cells_(alloc_buffer(MAX_CELLS * 2)) {}
    ~DragOutline() {
        clear();
        free_buffer(cells_);
    }
    DragOutline(const DragOutline&) = delete;
    DragOutline& operator=(const DragOutline&) = delete;

    void show(Mark a, Mark b) {
        clear();
        if (cells_ == nullptr) return;
        const Mark top_left{std::min(a.row, b.row), std::min(a.col, b.col)};
        const Mark bottom_right{std::max(a.row, b.row), std::max(a.col, b.col)};
        for (int16_t row = top_left.row; row <= bottom_right.row; ++row) {
            for (int16_t col = top_left.col; col <= bottom_right.col; ++col) {
                const bool edge = row == top_left.row || row == bottom_right.row || col == top_left.col ||
                                  col == bottom_right.col;
                if (edge) mark_cell({row, col});
            }
        }
    }

    void clear() {
        if (marked_.empty()) return;
        Window* const w = current_window;
        const Mark cursor{w->row, w->col};
        // Newest first, as the list of highlighted cells gives them back.
        for (std::size_t i = marked_.size(); i-- > 0;) {
            set_cursor(marked_[i].row, marked_[i].col, w);
            transfer_region(cells_ + 2 * i, w, region_cell, REGION_WRITE);
            unlist_highlighted(cells_ + 2 * i);
        }
        marked_.clear();
        set_cursor(cursor.row, cursor.col, w);
    }

private:
    static constexpr std::size_t MAX_CELLS = MAX_OUTLINE_CELLS;
    uint8_t* cells_;
    std::vector<Mark> marked_;

    void mark_cell(Mark at) {
        if (marked_.size() == MAX_CELLS) return;
        Window* const w = current_window;
        const Mark cursor{w->row, w->col};
        set_cursor(at.row, at.col, w);
        transfer_region(cells_ + 2 * marked_.size(), w, region_cell, REGION_READ);
        if (list_highlighted(cells_ + 2 * marked_.size())) {
            marked_.push_back(at);
            set_region_attr(HIGHLIGHT_ATTR, region_cell, w);
        }
        set_cursor(cursor.row, cursor.col, w);
    }
};

// The prompt of mark_corner. The mouse marks too: a press in the painted
// area puts the cursor there, a drag moves it along, the release marks the
// cell it ends on. With `gesture` given, a drag that ends on another cell
// than it began marks two corners at once: the cursor ends on the upper-left
// of the rectangle it spans, *gesture gets the lower-right, and the
// rectangle is outlined while dragging. Enter marks as the initiating key
// does; Esc gives up.
enum class Outcome { marked, both, gave_up };

Outcome run_prompt(const char* mode, const char* instruction, KeyCode initiating_key, Mark* gesture) {
    Window* const w = current_window;
    bool dragging = false;   // a press of the left button was seen
    Mark pressed{0, 0};
    DragOutline outline;
    for (;;) {
        show_status(mode, instruction, 32);
        move_hardware_cursor(w);
        // The mouse marks; a paste is ignored on purpose: it is text, and
        // the prompt takes no text.
        const Event event = read_event({MouseUse::gestures, PasteUse::ignored});
        if (event.kind == InputKind::key) {
            const KeyCode key = event_key(event);
            outline.clear();
            dragging = false;
            // The initiating key marks, even were it a cursor key, and so does
            // Enter, for a command started without its key; Esc gives up.
            if (key == initiating_key || key == KEY_ENTER) return Outcome::marked;
            if (key == KEY_ESC) return Outcome::gave_up;
            move_cursor_key(w, key);
            continue;
        }
        const MouseReport& m = event.mouse;
        const Mark at = nearest_cell(m);
        if (m.action == MouseAction::press) {
            if (m.button != MouseButton::left || !in_painted_area(m)) continue;
            dragging = true;
            pressed = at;
        } else if (!dragging || m.button == MouseButton::middle || m.button == MouseButton::right) {
            continue;
        }
        w->row = at.row;
        w->col = at.col;
        if (m.action == MouseAction::drag && gesture != nullptr) outline.show(pressed, at);
        if (m.action != MouseAction::release) continue;
        outline.clear();
        if (gesture == nullptr || (at.row == pressed.row && at.col == pressed.col)) return Outcome::marked;
        w->row = std::min(at.row, pressed.row);
        w->col = std::min(at.col, pressed.col);
        *gesture = {std::max(at.row, pressed.row), std::max(at.col, pressed.col)};
        return Outcome::both;
    }
}

}  // namespace

bool mark_corner(const char* mode, const char* instruction, KeyCode initiating_key) {
    return run_prompt(mode, instruction, initiating_key, nullptr) != Outcome::gave_up;
}

void highlight_mark() {
    uint8_t before[2];
    copy_cell(before, REGION_READ);
    if (list_highlighted(before)) set_region_attr(HIGHLIGHT_ATTR, region_cell, current_window);
}

namespace {

// The mark at current_window's cursor, with the cell it holds; with
// `highlight`, the cell is highlighted.
Mark take_mark(bool highlight) {
    Mark mark = cursor_mark();
    copy_cell(mark.cell_before, REGION_READ);
    if (highlight) highlight_mark();
    return mark;
}

}  // namespace

int16_t highlighted_cell_count() { return static_cast<int16_t>(highlighted_count); }

HighlightedCell highlighted_cell(int16_t index) { return highlighted[index]; }

void forget_highlighted_cells() { highlighted_count = 0; }

void clear_mark(const Mark& mark) {
    place_cursor(mark.row, mark.col, current_window);
    uint8_t cell[2];
    copy_cell(cell, REGION_READ);
    cell[1] = mark.cell_before[1];
    copy_cell(cell, REGION_WRITE);
    unlist_highlighted(mark.cell_before);
}

Mark cursor_mark() {
    return Mark{current_window->row, current_window->col};
}

std::optional<Mark> prompt_mark(const char* mode, const char* instruction, KeyCode key, bool highlight) {
    if (!mark_corner(mode, instruction, key)) return std::nullopt;
    return take_mark(highlight);
}

std::optional<Corners> prompt_corners(const char* mode, const char* first_instruction,
                                      const char* second_instruction, KeyCode key) {
    const Mark start = cursor_mark();
    Mark gesture_end{0, 0};
    const Outcome outcome = run_prompt(mode, first_instruction, key, &gesture_end);
    if (outcome == Outcome::gave_up) {
        give_up_marks(start, {});
        return std::nullopt;
    }
    const Mark first = take_mark(true);
    if (outcome == Outcome::marked) {
        const std::optional<Mark> second = prompt_mark(mode, second_instruction, key, true);
        if (!second) {
            give_up_marks(start, {first});
            return std::nullopt;
        }
        return Corners{first, *second};
    }
    set_cursor(gesture_end.row, gesture_end.col, current_window);
    return Corners{first, take_mark(true)};
}

void give_up_marks(Mark start, std::initializer_list<Mark> marks) {
    // Two marks on one cell: the later one saw the earlier one's highlight.
    for (auto mark = std::rbegin(marks); mark != std::rend(marks); ++mark) {
        Mark cell = *mark;
        set_cursor(cell.row, cell.col, current_window);
        copy_cell(cell.cell_before, REGION_WRITE);
        unlist_highlighted(cell.cell_before);
    }
    place_cursor(start.row, start.col, current_window);
}

void clear_marks(const Mark& first, const Mark& second) {
    clear_mark(second);
    clear_mark(first);
}

void put_char_at(int16_t row, int16_t col, uint8_t character, uint8_t attribute) {
    Window* window = current_window;
    if (col < 0 || col > window->right - window->left) return;
    set_cursor(row, col, window);
    put_char_in(character, attribute, window);
}
