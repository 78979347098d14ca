// Character and string output at a window's cursor.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "window/announcement_batch.h"
#include "window/started.h"
#include "window/window_internal.h"

namespace {

constexpr int16_t CELL_BUFFER_CELLS = sizeof cell_buffer / 2;

bool is_white_space(char c) {
    return (c >= 9 && c <= 13) || c == ' ';
}

// A window position and where it lies in screen order.
struct Position {
    int16_t row;
    int16_t col;
};

long screen_order(const Window* window, Position p) {
    return static_cast<long>(window->top + p.row) * screen_cols + window->left + p.col;
}

// The cells a batch of runs wrote, in screen order.
struct WrittenSpan {
    bool any = false;
    Position first{};
    Position last{};

    void add(const Window* window, Position from, Position to) {
        if (!any || screen_order(window, from) < screen_order(window, first)) first = from;
        if (!any || screen_order(window, to) > screen_order(window, last)) last = to;
        any = true;
    }
};

// Closes a batch with its usual span, widened to every cell the batch
// actually wrote: in a window narrower than the screen, or when a run wraps
// back to row 0 of the next column, the usual span alone leaves cells out.
void announce(AnnouncementBatch& batch, Window* window, Position first, Position last,
              const WrittenSpan& written) {
    if (written.any) {
        if (screen_order(window, written.first) < screen_order(window, first)) first = written.first;
        if (screen_order(window, written.last) > screen_order(window, last)) last = written.last;
    }
    batch.announce(first.row, last.row, first.col, last.col, window);
}

// Where the text on the cursor's row ends and the rest begins.
struct LineBreak {
    int16_t count;      // characters that go on this row
    bool write;         // false: this row gets nothing, not even the blank fill
    bool next_row;      // the cursor goes on at column 0 of the next row
    const char* rest;   // the text still to be written; null when the string is finished
};

// Finds the part of the text that belongs within room cells of the cursor's
// row: up to a line feed or the end of the string, otherwise broken hard
// after room characters or, with word wrap, after the last blank that fits.
LineBreak scan_line(const char* text, int16_t room, bool word_wrap, bool at_column_0) {
    if (room <= 0) return {0, false, true, text};
    for (int16_t i = 0; i < room; ++i) {
        if (text[i] == '\0') return {i, true, false, nullptr};
        if (text[i] == '\n') {
            const char* rest = text + i + 1;
            return {i, true, true, *rest == '\0' ? nullptr : rest};
        }
    }
    const char* rest = text + room;
    const char c = *rest;
    if (c == '\0') return {room, true, true, nullptr};
    if (!word_wrap) return {room, true, true, rest};
    if (is_white_space(c)) {
        ++rest;
        if (c != '\n') {
            while (*rest == ' ') ++rest;
        }
        return {room, true, true, rest};
    }
    for (int16_t j = static_cast<int16_t>(room - 1); j >= 0; --j) {
        if (text[j] == ' ') return {static_cast<int16_t>(j + 1), true, true, text + j + 1};
    }
    // No blank to break at: a word that starts elsewhere moves to the next
    // row whole; one that starts at column 0 is longer than the room and cut.
    if (!at_column_0) return {0, false, true, text};
    return {room, true, true, rest};
}

// Writes count characters of the text at the cursor in the window attribute,
// then, unless OPT_NO_FILL is set, blanks up to room cells. The cursor is
// left where it was. Transfers into a window go to the screen: cell_address
// has stopped the program for a window whose cells lie anywhere else.
void write_cells(const char* text, int16_t count, int16_t room, uint16_t options, Window* window) {
    const uint8_t attribute = started::screen_attribute(window->attr, window);
    const int16_t col = window->col;
    // The cell buffer holds one screen row; a run longer than any row goes
    // in pieces rather than past its end.
    for (int16_t done = 0; done < count;) {
        const auto piece = static_cast<int16_t>(std::min<int>(count - done, CELL_BUFFER_CELLS));
        window->col = static_cast<int16_t>(col + done);
        const Address destination = started::cell_address(window);
        for (int16_t i = 0; i < piece; ++i) {
            cell_buffer[2 * i] = static_cast<uint8_t>(text[done + i]);
            cell_buffer[2 * i + 1] = attribute;
        }
        video_transfer(TO_SCREEN | COPY_CHARS, piece, started::buffer_address(cell_buffer),
                       destination);
        done = static_cast<int16_t>(done + piece);
    }
    if ((options & OPT_NO_FILL) == 0) {
        window->col = static_cast<int16_t>(col + count);
        const Address destination = started::cell_address(window);
        cell_buffer[0] = ' ';
        cell_buffer[1] = attribute;
        video_transfer(TO_SCREEN | FILL_CELL, static_cast<int16_t>(room - count),
                       started::buffer_address(cell_buffer), destination);
    }
    window->col = col;
}

}  // namespace

namespace started {

int16_t put_cells(uint8_t character, int16_t count, Window* window) {
    if (count == 0) return 1;
    if (count < 0) return -1;
    const Address destination = started::cell_address(window);
    cell_buffer[0] = character;
    cell_buffer[1] = started::screen_attribute(window->attr, window);
    video_transfer(TO_SCREEN | FILL_CELL, count, started::buffer_address(cell_buffer), destination);
    return 1;
}

int16_t put_char(uint8_t character, Window* window) {
    if ((window->options & OPT_CURSOR_STAYS) == 0) return started::repeat_across(character, 1, window);
    if (normalize_cursor(window) == 0) return 0;
    started::put_cells(character, 1, window);
    return 1;
}

int16_t repeat_across(uint8_t character, int16_t count, Window* window) {
    if (count <= 0) return 1;
    if (normalize_cursor(window) == 0) return 0;
    AnnouncementBatch batch;
    const Position start{window->row, window->col};

    const int16_t width = window_width(window);
    WrittenSpan written;
    int16_t remaining = count;
    int16_t result = 1;
    while (remaining > 0) {
        const auto n = static_cast<int16_t>(std::min<int>(width - window->col, remaining));
        started::put_cells(character, n, window);
        written.add(window, {window->row, window->col},
                    {window->row, static_cast<int16_t>(window->col + n - 1)});
        window->col = static_cast<int16_t>(window->col + n);
        if (normalize_cursor(window) == 0) {
            result = 0;
            break;
        }
        remaining = static_cast<int16_t>(remaining - n);
    }

    if (batch.host_waits()) {
        const int16_t height = window_height(window);
        Position end;
        if (result == 0) {
            end = {static_cast<int16_t>(height - 1), static_cast<int16_t>(width - 1)};
        } else if (count <= width) {
            end = {start.row, static_cast<int16_t>(start.col + count - 1)};
        } else {
            end = {static_cast<int16_t>(start.row + (count - 1) / width),
                   static_cast<int16_t>(width - 1)};
        }
        announce(batch, window, start, end, written);
    }
    return result;
}

int16_t repeat_down(uint8_t character, int16_t count, Window* window) {
    if (count <= 0) return 1;
    if (normalize_cursor(window) == 0) return 0;
    AnnouncementBatch batch;
    const Position start{window->row, window->col};

    const int16_t height = window_height(window);
    WrittenSpan written;
    int16_t result = 1;
    for (int i = 0; i < count; ++i) {
        started::put_cells(character, 1, window);
        written.add(window, {window->row, window->col}, {window->row, window->col});
        ++window->row;
        if (window->row + window->top > window->bottom) {
            if (window->col + window->left >= window->right) {
                window->row = height;
                window->col = 0;
                result = 0;
                break;
            }
            ++window->col;
            window->row = 0;
        }
    }

    if (batch.host_waits()) {
        const int16_t width = window_width(window);
        Position end;
        if (result == 0) {
            end = {static_cast<int16_t>(height - 1), static_cast<int16_t>(width - 1)};
        } else if (count <= height) {
            end = {static_cast<int16_t>(start.row + count - 1), start.col};
        } else {
            end = {static_cast<int16_t>(height - 1),
                   static_cast<int16_t>(start.col + (count - 1) / height)};
        }
        announce(batch, window, start, end, written);
    }
    return result;
}

const char* write_line(const char* text, int16_t room, Window* window) {
    const uint16_t options = window->options;
    const LineBreak line =
        scan_line(text, room, (options & OPT_WORD_WRAP) != 0, window->col == 0);
    if (line.write) write_cells(text, line.count, room, options, window);

    if ((options & OPT_CURSOR_STAYS) != 0) {
        if ((options & OPT_MOVE_HARDWARE) != 0) move_hardware_cursor(window);
        return nullptr;
    }
    window->col = static_cast<int16_t>(window->col + line.count);
    if (line.next_row) {
        ++window->row;
        window->col = 0;
    }
    if ((options & OPT_MOVE_HARDWARE) != 0) move_hardware_cursor(window);
    return line.rest;
}

const char* write_string(const char* text, Window* window) {
    int16_t scrolls = 0;
    if (normalize_cursor(window) == 0 && window->scroll > 0) scrolls = window->scroll;
    for (;;) {
        if (scrolls > 0) {
            started::scroll_window(1, SCROLL_UP, window);
            --scrolls;
        }
        if (normalize_cursor(window) == 0) break;
        text = started::write_line(text, static_cast<int16_t>(window_width(window) - window->col), window);
        if (text == nullptr) break;
    }
    return text;
}

const char* write_at(int16_t row, int16_t col, const char* text, Window* window) {
    if (text == nullptr) return nullptr;
    const auto length = static_cast<long>(std::strlen(text));
    const int width = window_width(window);
    long start = col;
    if (col == -1) start = (width - length) / 2;
    if (col == -2) start = width - length;
    if (start < 0) start = 0;
    set_cursor(row, static_cast<int16_t>(start), window);
    return started::write_string(text, window);
}

int16_t write_formatted(Window* window, const char* format, va_list arguments) {
    const int16_t size = format_buffer_size;
    auto* buffer = reinterpret_cast<char*>(alloc_buffer(static_cast<uint16_t>(size)));
    if (buffer == nullptr) return 0;
    if (size > 0) {
        std::vsnprintf(buffer, static_cast<size_t>(size), format, arguments);
    } else {
        buffer[0] = '\0';
    }
    started::write_string(buffer, window);
    free_buffer(buffer);
    return 1;
}

}  // namespace started
