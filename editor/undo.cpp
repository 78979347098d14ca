// The undo history: steps recorded as the painting changes, undone and redone.
#include "editor/undo.h"

#include <algorithm>

#include "editor/editor.h"

UndoHistory edit_history;

namespace {

constexpr std::size_t PAINTING_CELLS = std::size_t{UNDO_ROWS} * UNDO_COLS;

// The transfer routine moves cells only to and from program areas.
uint8_t transfer_cells[PAINTING_CELLS * 2];

int16_t painting_rows() { return std::min(screen_rows, UNDO_ROWS); }
int16_t painting_cols() { return std::min(screen_cols, UNDO_COLS); }

uint16_t cell_at(const uint8_t* bytes, std::size_t index) {
    return static_cast<uint16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

void store_cell(uint8_t* bytes, std::size_t index, uint16_t cell) {
    bytes[2 * index] = static_cast<uint8_t>(cell);
    bytes[2 * index + 1] = static_cast<uint8_t>(cell >> 8);
}

// While the status line covers row 0 (character draw moves it there), the
// painted row 0 is the copy it saved when it opened, which it puts back when
// it closes; null while row 0 is on the screen.
uint8_t* row_0_beneath_status_line() {
    return status_line_open() && status_window.top == 0 ? status_window.saved_by_open : nullptr;
}

// Rows first to last of the painting as the user painted them, UNDO_COLS
// cells a row, in their places of `cells`; every other cell, and those past
// a narrower screen's last column, are 0.
void read_painting(std::vector<uint16_t>& cells, int16_t first, int16_t last) {
    init_display();
    cells.assign(PAINTING_CELLS, 0);
    last = std::min(last, static_cast<int16_t>(painting_rows() - 1));
    const int16_t cols = painting_cols();
    if (first > last || cols <= 0) return;
    program_register(transfer_cells, sizeof transfer_cells);
    Window area;
    init_window(&area, first, last, 0, static_cast<int16_t>(cols - 1), 0, 0, &frame_none);
    transfer_region(transfer_cells, &area, region_window, 0);
    for (std::size_t r = 0; r <= static_cast<std::size_t>(last - first); ++r)
        for (std::size_t c = 0; c < static_cast<std::size_t>(cols); ++c)
            cells[(first + r) * UNDO_COLS + c] = cell_at(transfer_cells, r * static_cast<std::size_t>(cols) + c);
    if (const uint8_t* beneath = row_0_beneath_status_line(); beneath != nullptr && first == 0)
        for (std::size_t c = 0; c < static_cast<std::size_t>(cols); ++c) cells[c] = cell_at(beneath, c);
}

std::size_t step_memory(const UndoStep& step) {
    return sizeof step + sizeof(uint16_t) * (step.runs.capacity() + step.before.capacity() + step.after.capacity());
}

// The runs of cells of rows first to last in which `after` differs from
// `before`.
UndoStep difference(const std::vector<uint16_t>& before, const std::vector<uint16_t>& after, int16_t first_row,
                    int16_t last_row) {
    UndoStep step{};
    std::size_t runs = 0;
    std::size_t cells = 0;
    // Counted first, so that each vector is allocated once and exactly.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            step.runs.reserve(2 * runs);
            step.before.reserve(cells);
            step.after.reserve(cells);
        }
        for (auto r = static_cast<std::size_t>(first_row); r <= static_cast<std::size_t>(last_row); ++r) {
            const std::size_t row_start = r * UNDO_COLS;
            std::size_t c = 0;
            while (c < static_cast<std::size_t>(UNDO_COLS)) {
                if (before[row_start + c] == after[row_start + c]) {
                    ++c;
                    continue;
                }
                const std::size_t first = c;
                while (c < static_cast<std::size_t>(UNDO_COLS) && before[row_start + c] != after[row_start + c]) ++c;
                if (pass == 0) {
                    ++runs;
                    cells += c - first;
                    continue;
                }
                step.runs.push_back(static_cast<uint16_t>(row_start + first));
                step.runs.push_back(static_cast<uint16_t>(c - first));
                step.before.insert(step.before.end(), before.begin() + static_cast<std::ptrdiff_t>(row_start + first),
                                   before.begin() + static_cast<std::ptrdiff_t>(row_start + c));
                step.after.insert(step.after.end(), after.begin() + static_cast<std::ptrdiff_t>(row_start + first),
                                  after.begin() + static_cast<std::ptrdiff_t>(row_start + c));
            }
        }
    }
    return step;
}

// Writes `cells`, the cells of the step's runs in order, into the painting:
// each row that has runs is written once, from its first run to the end of
// its last.
void put_cells(const UndoStep& step, const std::vector<uint16_t>& cells) {
    init_display();
    program_register(transfer_cells, sizeof transfer_cells);
    uint8_t* const beneath = row_0_beneath_status_line();
    const int16_t rows = painting_rows();
    const int16_t cols = painting_cols();
    const std::size_t run_count = step.runs.size() / 2;
    std::size_t next_cell = 0;
    std::size_t run = 0;
    while (run < run_count) {
        const auto row = static_cast<int16_t>(step.runs[2 * run] / UNDO_COLS);
        std::size_t last = run;
        while (last + 1 < run_count && step.runs[2 * (last + 1)] / UNDO_COLS == static_cast<std::size_t>(row)) ++last;
        const auto first_col = static_cast<int16_t>(step.runs[2 * run] % UNDO_COLS);
        const auto end_col = static_cast<int16_t>(step.runs[2 * last] % UNDO_COLS + step.runs[2 * last + 1]);
        // A step recorded on a larger screen than this one: cells off the
        // screen are left out.
        const bool on_screen = row < rows && end_col <= cols;
        const bool covered = row == 0 && beneath != nullptr;
        uint8_t* const target = covered ? beneath : transfer_cells;
        const int16_t target_col = covered ? int16_t{0} : first_col;
        std::size_t changed = 0;
        for (std::size_t k = run; k <= last; ++k) changed += step.runs[2 * k + 1];
        // The unchanged cells between runs are read first, so that the row
        // goes back in one write; a span without gaps needs no read.
        const bool gaps = changed < static_cast<std::size_t>(end_col - first_col);
        Window span;
        init_window(&span, row, row, first_col, static_cast<int16_t>(end_col - 1), 0, 0, &frame_none);
        if (on_screen && !covered && gaps) transfer_region(transfer_cells, &span, region_window, 0);
        for (std::size_t k = run; k <= last; ++k) {
            const std::size_t start = step.runs[2 * k] % UNDO_COLS;
            for (std::size_t j = 0; j < step.runs[2 * k + 1]; ++j, ++next_cell)
                if (on_screen) store_cell(target, start + j - static_cast<std::size_t>(target_col), cells[next_cell]);
        }
        if (on_screen && !covered) transfer_region(transfer_cells, &span, region_window, 1);
        run = last + 1;
    }
}

void drop_redo_steps(UndoHistory* history) {
    while (history->steps.size() > history->applied) {
        history->memory -= step_memory(history->steps.back());
        history->steps.pop_back();
    }
}

std::vector<uint16_t> current_cells;

}  // namespace

void begin_step(UndoHistory* history) {
    begin_step_on_rows(history, 0, UNDO_ROWS - 1);
}

void begin_step_on_rows(UndoHistory* history, int16_t first_row, int16_t last_row) {
    if (history->open) return;
    history->first_row = std::max(first_row, int16_t{0});
    history->last_row = std::min(last_row, static_cast<int16_t>(UNDO_ROWS - 1));
    read_painting(history->start_cells, history->first_row, history->last_row);
    history->start_row = current_window->row;
    history->start_col = current_window->col;
    history->open = true;
}

void begin_cursor_row_step(UndoHistory* history) {
    const Window* const w = current_window;
    const int width = std::max(1, int{window_width(w)});
    begin_step_on_rows(history, w->row, static_cast<int16_t>(w->row + 1 + std::max(0, int{w->col}) / width));
}

bool end_step(UndoHistory* history) {
    if (!history->open) return false;
    history->open = false;
    read_painting(current_cells, history->first_row, history->last_row);
    UndoStep step = difference(history->start_cells, current_cells, history->first_row, history->last_row);
    if (step.runs.empty()) return false;
    step.row_before = history->start_row;
    step.col_before = history->start_col;
    step.row_after = current_window->row;
    step.col_after = current_window->col;
    drop_redo_steps(history);
    history->memory += step_memory(step);
    history->steps.push_back(std::move(step));
    history->applied = history->steps.size();
    while (history->memory > UNDO_MEMORY_LIMIT && history->steps.size() > 1) {
        history->memory -= step_memory(history->steps.front());
        history->steps.pop_front();
        --history->applied;
    }
    return true;
}

bool undo_step(UndoHistory* history) {
    end_step(history);
    if (history->applied == 0) return false;
    const UndoStep& step = history->steps[--history->applied];
    put_cells(step, step.before);
    place_cursor(step.row_before, step.col_before, current_window);
    return true;
}

bool redo_step(UndoHistory* history) {
    end_step(history);
    if (history->applied == history->steps.size()) return false;
    const UndoStep& step = history->steps[history->applied++];
    put_cells(step, step.after);
    place_cursor(step.row_after, step.col_after, current_window);
    return true;
}

void clear_history(UndoHistory* history) {
    *history = UndoHistory{};
}
