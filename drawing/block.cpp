// F6 move and Shift-F6 copy of a marked block.
#include <algorithm>
#include <vector>

#include "canvas/canvas.h"
#include "drawing/drawing.h"
#include "drawing/marking.h"

namespace {

struct BlockCommand {
    KeyCode key;
    const char* source_mode;
    const char* ul_prompt;
    const char* lr_prompt;
    const char* destination_mode;
    bool blank_source;
};

// The cells of the block, row after row, ncols each, character and
// attribute. Nothing ends a row: every character, 0 and 10 included,
// travels as it is.
std::vector<PaintedCell> read_block(Mark ul, int16_t nrows, int16_t ncols) {
    std::vector<PaintedCell> block;
    block.reserve(static_cast<size_t>(nrows) * static_cast<size_t>(ncols));
    const Painting painting = read_painting();
    for (int16_t i = 0; i < nrows; ++i)
        for (int16_t j = 0; j < ncols; ++j) {
            const int row = ul.row + i;
            const int col = ul.col + j;
            const bool inside = row < PAINTING_ROWS && col < PAINTING_COLS;
            block.push_back(inside ? painting.cells[row][col] : PaintedCell{0, BLANK_ATTRIBUTE});
        }
    return block;
}

void blank_block(Mark ul, int16_t nrows, int16_t ncols) {
    for (int16_t i = 0; i < nrows; ++i)
        for (int16_t j = 0; j < ncols; ++j)
            put_char_at(static_cast<int16_t>(ul.row + i), static_cast<int16_t>(ul.col + j), ' ', BLANK_ATTRIBUTE);
}

// Each block row lands on its own screen row, cut at the window's last
// column; rows below the painting (row 23) are dropped, so the screen never
// scrolls, the status line's row is never written and undo, which keeps the
// painting's rows, gives back all that changed. The cursor ends after the
// last cell written, but never below the rows the editor types into and
// the saves write.
void write_block(const std::vector<PaintedCell>& block, Mark to, int16_t nrows, int16_t ncols) {
    Window* window = current_window;
    place_cursor(to.row, to.col, window);
    const int16_t height = std::min(window_height(window), PAINTING_ROWS);
    const int16_t width = window_width(window);
    const int16_t fits = std::clamp<int16_t>(static_cast<int16_t>(width - to.col), 0, ncols);
    for (int16_t i = 0; i < nrows && to.row + i < height; ++i) {
        set_cursor(static_cast<int16_t>(to.row + i), to.col, window);
        const PaintedCell* cells = block.data() + static_cast<size_t>(i) * static_cast<size_t>(ncols);
        for (int16_t j = 0; j < fits; ++j) put_char_in(cells[j].character, cells[j].attribute, window);
    }
    if (window->row > LAST_PAINT_ROW) place_cursor(LAST_PAINT_ROW, window->col, window);
}

void run_block(const BlockCommand& command) {
    const Mark start = cursor_mark();
    const std::optional<Corners> corners =
        prompt_corners(command.source_mode, command.ul_prompt, command.lr_prompt, command.key);
    if (!corners) return;
    const Mark ul = corners->first;
    const Mark lr = corners->second;
    const auto nrows = static_cast<int16_t>(lr.row - ul.row + 1);
    const auto ncols = static_cast<int16_t>(lr.col - ul.col + 1);
    // A size of 0 is an empty block, not reversed marks.
    if (nrows < 0 || ncols < 0) {
        clear_marks(ul, lr);
        return;
    }
    const std::optional<Mark> destination =
        prompt_mark(command.destination_mode, command.ul_prompt, command.key, false);
    if (!destination) return give_up_marks(start, {ul, lr});
    const Mark to = *destination;
    clear_marks(ul, lr);

    // The whole block is read before anything is blanked or written, so any
    // overlap of source and destination shows the source as it was.
    const std::vector<PaintedCell> block = read_block(ul, nrows, ncols);
    if (command.blank_source) blank_block(ul, nrows, ncols);
    write_block(block, to, nrows, ncols);
    // A copy leaves the fields where they are: names are unique.
    if (command.blank_source) fields_move_block(ul.row, ul.col, nrows, ncols, to.row, to.col);
}

}  // namespace

void move_block() {
    run_block({KEY_F6, "MOVE FROM", "F6 MARK UL", "F6 MARK LR", "MOVE TO", true});
}

void copy_block() {
    run_block({KEY_SHIFT_F6, "COPY FROM", "SF6 MARK UL", "SF6 MARK LR", "COPY TO", false});
}
