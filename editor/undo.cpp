// The undo history: steps recorded as the painting changes, undone and redone.
#include "editor/undo.h"

#include <algorithm>

#include "canvas/canvas.h"

#include "editor/editor.h"

// Keeps the painting's history as differences. Beginning a step copies the rows it may change;
// ending it compares that copy with the painting and stores only the runs of cells that differ,
// along with the cursor and any changed fields. Undo and redo move `applied` back and forth along
// the deque and write one side of a step's cells into the painting. Both end an open step first,
// so changes under way become a step before the history moves.
UndoHistory edit_history;

namespace {

// Character 0x41 with attribute 0x07 becomes 0x0741; cell_of takes the word apart again.
uint16_t cell_word(PaintedCell cell) {
    return static_cast<uint16_t>(cell.character | cell.attribute << 8);
}

PaintedCell cell_of(uint16_t word) {
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
}

// Counts capacity rather than size, since that is what the vectors occupy. The sum is added when a
// step is recorded and worked out again when it is dropped, so a recorded step's vectors must not
// change in between, or `memory` drifts.
std::size_t step_memory(const UndoStep& step) {
    return sizeof step + sizeof(uint16_t) * (step.runs.capacity() + step.before.capacity() + step.after.capacity()) +
           sizeof(DataField) * (step.fields_before.capacity() + step.fields_after.capacity());
}

// The runs of cells of rows first to last in which `after` differs from
// `before`.
UndoStep difference(const Painting& before, const Painting& after, int16_t first_row, int16_t last_row) {
    UndoStep step{};
    std::size_t runs = 0;
    std::size_t cells = 0;
    const auto same = [](PaintedCell a, PaintedCell b) { return a.character == b.character && a.attribute == b.attribute; };
    // Counted first, so that each vector is allocated once and exactly.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            step.runs.reserve(2 * runs);
            step.before.reserve(cells);
            step.after.reserve(cells);
        }
        for (int16_t r = first_row; r <= last_row; ++r) {
            const PaintedCell* const old_row = before.cells[r];
            const PaintedCell* const new_row = after.cells[r];
            std::size_t c = 0;
            while (c < static_cast<std::size_t>(PAINTING_COLS)) {
                if (same(old_row[c], new_row[c])) {
                    ++c;
                    continue;
                }
                const std::size_t first = c;
                while (c < static_cast<std::size_t>(PAINTING_COLS) && !same(old_row[c], new_row[c])) ++c;
                // The first pass only counts: changes in columns 3, 4 and 7 of a row make two runs
                // and three cells, so `runs` gets room for four numbers.
                if (pass == 0) {
                    ++runs;
                    cells += c - first;
                    continue;
                }
                step.runs.push_back(static_cast<uint16_t>(r * PAINTING_COLS + first));
                step.runs.push_back(static_cast<uint16_t>(c - first));
                for (std::size_t k = first; k < c; ++k) {
                    step.before.push_back(cell_word(old_row[k]));
                    step.after.push_back(cell_word(new_row[k]));
                }
            }
        }
    }
    return step;
}

// Writes `cells`, the cells of the step's runs in order, into the painting:
// the rows that have runs are read, changed and written back.
void put_cells(const UndoStep& step, const std::vector<uint16_t>& cells) {
    // Only the row in hand is fresh in this buffer; its other rows hold whatever earlier calls
    // left there.
    static Painting painting;
    const std::size_t run_count = step.runs.size() / 2;
    std::size_t next_cell = 0;
    std::size_t run = 0;
    while (run < run_count) {
        const auto row = static_cast<int16_t>(step.runs[2 * run] / PAINTING_COLS);
        read_painting_rows(painting, row, row);
        // Runs are stored in row order, so those of one row lie together and the row is read and
        // written once. With 80 columns, a run starting at 165 belongs to row 2, column 5.
        for (; run < run_count && step.runs[2 * run] / PAINTING_COLS == static_cast<std::size_t>(row); ++run) {
            const std::size_t start = step.runs[2 * run] % PAINTING_COLS;
            for (std::size_t j = 0; j < step.runs[2 * run + 1]; ++j, ++next_cell)
                painting.cells[row][start + j] = cell_of(cells[next_cell]);
        }
        // A step recorded on a larger screen than this one: the cells off
        // the screen are left out by the write.
        write_painting_rows(painting, row, row);
    }
}

void drop_redo_steps(UndoHistory* history) {
    while (history->steps.size() > history->applied) {
        history->memory -= step_memory(history->steps.back());
        history->steps.pop_back();
    }
}

Painting current_cells;

}  // namespace

void begin_step(UndoHistory* history) {
    begin_step_on_rows(history, 0, PAINTING_ROWS - 1);
}

void begin_step_on_rows(UndoHistory* history, int16_t first_row, int16_t last_row) {
    // An open step keeps its first snapshot, so a run of typed keys, each of which calls here,
    // ends up as one step.
    if (history->open) return;
    history->first_row = std::max(first_row, int16_t{0});
    history->last_row = std::min(last_row, static_cast<int16_t>(PAINTING_ROWS - 1));
    read_painting_rows(history->start_cells, history->first_row, history->last_row);
    history->start_row = current_window->row;
    history->start_col = current_window->col;
    history->start_fields = data_fields;
    history->open = true;
}

void begin_cursor_row_step(UndoHistory* history) {
    const Window* const w = current_window;
    // At least 1, because it divides the column below. With a width of 80, a cursor at row 5,
    // column 10 gives rows 5 to 6, and at column 80 rows 5 to 7.
    const int width = std::max(1, int{window_width(w)});
    begin_step_on_rows(history, w->row, static_cast<int16_t>(w->row + 1 + std::max(0, int{w->col}) / width));
}

bool end_step(UndoHistory* history) {
    if (!history->open) return false;
    history->open = false;
    // These must be the rows the snapshot took: outside them both buffers may hold cells of
    // earlier steps.
    read_painting_rows(current_cells, history->first_row, history->last_row);
    UndoStep step = difference(history->start_cells, current_cells, history->first_row, history->last_row);
    const bool fields_changed = data_fields != history->start_fields;
    // Leaving here keeps the redo steps, which are dropped only once there is a new step to
    // record.
    if (step.runs.empty() && !fields_changed) return false;
    if (fields_changed) {
        step.fields_changed = true;
        step.fields_before = std::move(history->start_fields);
        step.fields_after = data_fields;
    }
    step.row_before = history->start_row;
    step.col_before = history->start_col;
    step.row_after = current_window->row;
    step.col_after = current_window->col;
    step.id = history->next_id++;
    drop_redo_steps(history);
    history->memory += step_memory(step);
    history->steps.push_back(std::move(step));
    history->applied = history->steps.size();
    // The newest step stays even if it alone exceeds the limit. Each removal at the front shifts
    // the remaining steps down by one, so `applied` follows, and the removed id names the painting
    // reached by undoing all that is left.
    while (history->memory > UNDO_MEMORY_LIMIT && history->steps.size() > 1) {
        history->memory -= step_memory(history->steps.front());
        history->base_state = history->steps.front().id;
        history->steps.pop_front();
        --history->applied;
    }
    return true;
}

bool undo_step(UndoHistory* history) {
    // A typing run still open is recorded here and is then the step undone.
    end_step(history);
    if (history->applied == 0) return false;
    const UndoStep& step = history->steps[--history->applied];
    put_cells(step, step.before);
    if (step.fields_changed) data_fields = step.fields_before;
    place_cursor(step.row_before, step.col_before, current_window);
    return true;
}

bool redo_step(UndoHistory* history) {
    end_step(history);
    if (history->applied == history->steps.size()) return false;
    const UndoStep& step = history->steps[history->applied++];
    put_cells(step, step.after);
    if (step.fields_changed) data_fields = step.fields_after;
    place_cursor(step.row_after, step.col_after, current_window);
    return true;
}

// With steps 1, 2 and 3 and one undone, the state is 2. A new step then replaces 3 but gets id 4,
// so a remembered 3 cannot match a different painting.
uint64_t history_state(const UndoHistory* history) {
    return history->applied == 0 ? history->base_state : history->steps[history->applied - 1].id;
}

// Ids start from 1 again as well, so states noted before the clearing must not be compared with
// later ones.
void clear_history(UndoHistory* history) {
    *history = UndoHistory{};
}
