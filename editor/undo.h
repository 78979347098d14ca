// Undo and redo of the painting. A step records the cells of rows 0 to 23
// that it changed, character and attribute as they were before and after it,
// and the cursor of current_window before and after; undoing and redoing put
// exactly those back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "canvas/canvas.h"

// A history holds its newest steps within this many bytes, dropping the
// oldest first: room for 1,000 steps that each change every cell of rows 0
// to 23 (7.7 KiB), and for some 80,000 typed words (100 bytes each).
constexpr std::size_t UNDO_MEMORY_LIMIT = std::size_t{8} << 20;

struct UndoStep {
    // Per run of changed cells: its first cell (row * PAINTING_COLS + column) and
    // its length. A run never crosses the end of a row.
    std::vector<uint16_t> runs;
    // The cells of all runs in order (character low byte, attribute high),
    // as the step found them and as it left them.
    std::vector<uint16_t> before;
    std::vector<uint16_t> after;
    // The fields before and after, kept only when the step changed them.
    bool fields_changed = false;
    std::vector<DataField> fields_before;
    std::vector<DataField> fields_after;
    int16_t row_before, col_before;
    int16_t row_after, col_after;
    uint64_t id;   // unique within its history, from 1 up
};

struct UndoHistory {
    std::deque<UndoStep> steps;
    std::size_t applied = 0;   // steps [0, applied) can be undone, the rest redone
    std::size_t memory = 0;    // bytes held by the steps
    // The step that has begun and not yet ended: the painting and the cursor
    // as it found them.
    bool open = false;
    int16_t first_row = 0;   // the rows the open step may change
    int16_t last_row = PAINTING_ROWS - 1;
    Painting start_cells;   // rows first_row to last_row as the step found them
    std::vector<DataField> start_fields;
    int16_t start_row = 0;
    int16_t start_col = 0;
    uint64_t next_id = 1;
    // The state before steps[0]: 0 at the start, then the id of the newest
    // step dropped for memory.
    uint64_t base_state = 0;
};

// The overtype editor's history; it lasts from program start to program end.
extern UndoHistory edit_history;

// Notes the painting and the cursor as a step begins; does nothing while a
// step is open already.
void begin_step(UndoHistory* history);
// The same for a step that changes cells of rows first_row to last_row only
// (the caller's promise), which then costs only those rows to note.
void begin_step_on_rows(UndoHistory* history, int16_t first_row, int16_t last_row);
// The same for a step that writes at the cursor of current_window and keeps
// to its row (typing, a pen character): that row, and the next one, which
// put_char reaches from column 79 or from past the row's end.
void begin_cursor_row_step(UndoHistory* history);
// Ends the open step. A step that changed cells becomes the newest one and
// drops every step that could have been redone; one that changed no cell
// leaves the history as it was. True when a step was recorded.
bool end_step(UndoHistory* history);
// Ends an open step, then puts back the cells and the cursor of the newest
// step as it found them. False, changing nothing, when there is none.
bool undo_step(UndoHistory* history);
// Ends an open step, then puts the cells and the cursor of the step undone
// last back as the step left them. False, changing nothing, when there is
// none (an open step that changed cells leaves none).
bool redo_step(UndoHistory* history);
// Names the painting the applied steps have made: 0 before any step, else
// the id of the newest applied step. Undo and redo come back to the names
// they left; a step recorded later has a name never given before. An open
// step is not counted until it ends.
uint64_t history_state(const UndoHistory* history);
// Forgets every step, the open one too.
void clear_history(UndoHistory* history);
