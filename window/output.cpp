// Character and string output at a window's cursor.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "window/window.h"

namespace {

constexpr int16_t CELL_BUFFER_CELLS = sizeof cell_buffer / 2;

bool is_white_space(char c) {
    return (c >= 9 && c <= 13) || c == ' ';
}

uint16_t path_into_window(const Window* window) {
    return transfer_paths[1][window->location == 0 ? 0 : 1];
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

// Announces the usual span of a batch, widened to every cell the batch
// actually wrote: in a window narrower than the screen, or when a run wraps
// back to row 0 of the next column, the usual span alone leaves cells out.
void announce(Window* window, Position first, Position last, const WrittenSpan& written) {
    if (written.any) {
        if (screen_order(window, written.first) < screen_order(window, first)) first = written.first;
        if (screen_order(window, written.last) > screen_order(window, last)) last = written.last;
    }
    notify_region(first.row, last.row, first.col, last.col, window);
}

}  // namespace

int16_t put_cells(uint8_t character, int16_t count, Window* window) {
    if (count == 0) return 1;
    if (count < 0) return -1;
    // The address first: it runs start-up, which loads the palette the
    // attribute is taken through.
    const Address destination = cell_address(window);
    cell_buffer[0] = character;
    cell_buffer[1] = screen_attribute(window->attr, window);
    video_transfer(path_into_window(window) | FILL_CELL, count, buffer_address(cell_buffer),
                   destination);
    return 1;
}

int16_t put_char(uint8_t character, Window* window) {
    if ((window->options & OPT_CURSOR_STAYS) == 0) return repeat_across(character, 1, window);
    if (normalize_cursor(window) == 0) return 0;
    put_cells(character, 1, window);
    return 1;
}

int16_t repeat_across(uint8_t character, int16_t count, Window* window) {
    if (count <= 0) return 1;
    if (normalize_cursor(window) == 0) return 0;
    const uint8_t noted_shadow = shadow_update;
    const Position start{window->row, window->col};
    if (noted_shadow == 1) shadow_update = 0;

    const int16_t width = window_width(window);
    WrittenSpan written;
    int16_t remaining = count;
    int16_t result = 1;
    while (remaining > 0) {
        const auto n = static_cast<int16_t>(std::min<int>(width - window->col, remaining));
        put_cells(character, n, window);
        written.add(window, {window->row, window->col},
                    {window->row, static_cast<int16_t>(window->col + n - 1)});
        window->col = static_cast<int16_t>(window->col + n);
        if (normalize_cursor(window) == 0) {
            result = 0;
            break;
        }
        remaining = static_cast<int16_t>(remaining - n);
    }

    shadow_update = noted_shadow;
    if (noted_shadow == 1) {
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
        announce(window, start, end, written);
    }
    return result;
}

int16_t repeat_down(uint8_t character, int16_t count, Window* window) {
    if (count <= 0) return 1;
    if (normalize_cursor(window) == 0) return 0;
    const uint8_t noted_shadow = shadow_update;
    const Position start{window->row, window->col};
    if (noted_shadow == 1) shadow_update = 0;

    const int16_t height = window_height(window);
    WrittenSpan written;
    int16_t result = 1;
    for (int i = 0; i < count; ++i) {
        put_cells(character, 1, window);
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

    shadow_update = noted_shadow;
    if (noted_shadow == 1) {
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
        announce(window, start, end, written);
    }
    return result;
}

const char* write_line(const char* text, int16_t room, Window* window) {
    // Start-up loads the palette the attribute below is taken through.
    init_display();
    const uint16_t options = window->options;
    int16_t n = 0;
    bool next_row = false;
    bool finished = false;
    bool write = true;
    const char* rest = text;

    if (room <= 0) {
        next_row = true;
        write = false;
    } else {
        bool ended = false;
        for (int16_t i = 0; i < room; ++i) {
            if (text[i] == '\0') {
                n = i;
                finished = true;
                ended = true;
                break;
            }
            if (text[i] == '\n') {
                n = i;
                next_row = true;
                rest = text + i + 1;
                finished = *rest == '\0';
                ended = true;
                break;
            }
        }
        if (!ended) {
            n = room;
            next_row = true;
            rest = text + room;
            const char c = *rest;
            if (c == '\0') {
                finished = true;
            } else if ((options & OPT_WORD_WRAP) == 0) {
                // hard break after room characters
            } else if (is_white_space(c)) {
                ++rest;
                if (c != '\n') {
                    while (*rest == ' ') ++rest;
                }
            } else {
                int16_t blank = -1;
                for (int16_t j = static_cast<int16_t>(room - 1); j >= 0; --j) {
                    if (text[j] == ' ') {
                        blank = j;
                        break;
                    }
                }
                if (blank >= 0) {
                    n = static_cast<int16_t>(blank + 1);
                    rest = text + blank + 1;
                } else if (window->col != 0) {
                    // The word starts on the next row instead.
                    n = 0;
                    rest = text;
                    write = false;
                }
            }
        }
    }

    if (write) {
        const uint8_t attribute = screen_attribute(window->attr, window);
        const int16_t col = window->col;
        // The cell buffer holds one screen row; a run longer than any row
        // goes in pieces rather than past its end.
        for (int16_t done = 0; done < n;) {
            const auto piece = static_cast<int16_t>(std::min<int>(n - done, CELL_BUFFER_CELLS));
            window->col = static_cast<int16_t>(col + done);
            const Address destination = cell_address(window);
            for (int16_t i = 0; i < piece; ++i) {
                cell_buffer[2 * i] = static_cast<uint8_t>(text[done + i]);
                cell_buffer[2 * i + 1] = attribute;
            }
            video_transfer(path_into_window(window) | COPY_CHARS, piece, buffer_address(cell_buffer),
                           destination);
            done = static_cast<int16_t>(done + piece);
        }
        if ((options & OPT_NO_FILL) == 0) {
            window->col = static_cast<int16_t>(col + n);
            const Address destination = cell_address(window);
            cell_buffer[0] = ' ';
            cell_buffer[1] = attribute;
            video_transfer(path_into_window(window) | FILL_CELL, static_cast<int16_t>(room - n),
                           buffer_address(cell_buffer), destination);
        }
        window->col = col;
    }

    if ((options & OPT_CURSOR_STAYS) != 0) {
        if ((options & OPT_MOVE_HARDWARE) != 0) move_hardware_cursor(window);
        return nullptr;
    }
    window->col = static_cast<int16_t>(window->col + n);
    if (next_row) {
        ++window->row;
        window->col = 0;
    }
    if ((options & OPT_MOVE_HARDWARE) != 0) move_hardware_cursor(window);
    return finished ? nullptr : rest;
}

const char* write_string(const char* text, Window* window) {
    init_display();
    int16_t scrolls = 0;
    if (normalize_cursor(window) == 0 && window->scroll > 0) scrolls = window->scroll;
    for (;;) {
        if (scrolls > 0) {
            scroll_window(1, SCROLL_UP, window);
            --scrolls;
        }
        if (normalize_cursor(window) == 0) break;
        text = write_line(text, static_cast<int16_t>(window_width(window) - window->col), window);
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
    return write_string(text, window);
}

int16_t write_formatted(Window* window, const char* format, ...) {
    const int16_t size = format_buffer_size;
    auto* buffer = reinterpret_cast<char*>(alloc_buffer(static_cast<uint16_t>(size)));
    if (buffer == nullptr) return 0;
    va_list arguments;
    va_start(arguments, format);
    if (size > 0) {
        std::vsnprintf(buffer, static_cast<size_t>(size), format, arguments);
    } else {
        buffer[0] = '\0';
    }
    va_end(arguments);
    write_string(buffer, window);
    free_buffer(buffer);
    return 1;
}
