// The display state, its start-up, and the addresses and services that rest
// directly on it.
#include <cstring>

#include "window/window.h"

namespace {

// Logical attributes 0 to 19 as pairs: the monochrome byte, then the colour
// byte. 20 to 31 are left 0, black on black.
#define PALETTE_SOURCE_BYTES                                                                  \
    0x07, 0x07, 0x07, 0x17, 0x70, 0x71, 0x0F, 0x1F, 0x8F, 0x84, 0x0F, 0x71, 0x70, 0x04, 0x0F, \
        0x1F, 0x0F, 0x13, 0x70, 0x30, 0x70, 0x71, 0x00, 0x11, 0x70, 0x10, 0x70, 0x71, 0x07,   \
        0x12, 0x07, 0x13, 0x70, 0x14, 0x70, 0x15, 0x07, 0x16, 0x07, 0x17

constexpr uint8_t initial_palette_source[64] = {PALETTE_SOURCE_BYTES};

constexpr FrameStyle initial_frame_none = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr FrameStyle initial_frame_reverse = {0x70, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
constexpr FrameStyle initial_frame_shade = {0x07, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2};
constexpr FrameStyle initial_frame_double = {0x07, 0xCD, 0xBA, 0xC9, 0xBB, 0xBC, 0xC8};
constexpr FrameStyle initial_frame_single = {0x07, 0xC4, 0xB3, 0xDA, 0xBF, 0xD9, 0xC0};

constexpr const char* location_message = "The window element wn.location must be 0";

}  // namespace

int16_t logical_attrs = 1;
uint8_t palette_source[64] = {PALETTE_SOURCE_BYTES};
int16_t palette_size = 32;
int16_t palette_stride = 2;
uint8_t palette[32] = {};
FrameStyle frame_none = initial_frame_none;
FrameStyle frame_reverse = initial_frame_reverse;
FrameStyle frame_shade = initial_frame_shade;
FrameStyle frame_double = initial_frame_double;
FrameStyle frame_single = initial_frame_single;
uint8_t clear_attr = 7;
int8_t video_mode = 7;
int16_t format_buffer_size = 133;
uint8_t no_snow_check = 0;
int16_t ega_active = 0;
uint16_t video_segment = MONO_SEGMENT;
Address screen_buffer = {0, 0};
int16_t screen_cols = 80;
int16_t screen_rows = 25;
int16_t page_bytes = 4096;

Window main_window = {};
Window full_window = {};
int16_t window_error = 0;
uint8_t cell_buffer[160] = {};

void window_layer_reset() {
    logical_attrs = 1;
    std::memcpy(palette_source, initial_palette_source, sizeof palette_source);
    palette_size = 32;
    palette_stride = 2;
    std::memset(palette, 0, sizeof palette);
    frame_none = initial_frame_none;
    frame_reverse = initial_frame_reverse;
    frame_shade = initial_frame_shade;
    frame_double = initial_frame_double;
    frame_single = initial_frame_single;
    clear_attr = 7;
    video_mode = 7;
    format_buffer_size = 133;
    no_snow_check = 0;
    ega_active = 0;
    video_segment = MONO_SEGMENT;
    screen_buffer = {0, 0};
    screen_cols = 80;
    screen_rows = 25;
    page_bytes = 4096;
    display_ready = 0;
    snow_check = 0;
    shadow_update = 1;
    main_window = Window{};
    full_window = Window{};
    window_error = 0;
    std::memset(cell_buffer, 0, sizeof cell_buffer);
    idle_hook = nullptr;
}

uint8_t screen_attribute(uint8_t attribute, const Window* window) {
    if (logical_attrs != 1) return attribute;
    const uint8_t* map = window->palette != nullptr ? window->palette : palette;
    // Maps hold 32 entries; a larger index would read past them.
    return map[attribute & 0x1F];
}

void init_display() {
    if (display_ready == 0) start_display();
}

void start_display() {
    if (display_ready == 0) video_transfer(0, 0, Address{0, 0}, Address{0, 0});
    // Registering again on a later start-up is harmless.
    program_register(cell_buffer, sizeof cell_buffer);

    video_mode = static_cast<int8_t>(get_video_mode());
    detect_ega();

    const int16_t column = (video_mode == 0 || video_mode == 2 || video_mode == 7) ? 0 : 1;
    load_palette(column, palette_size, palette_stride, palette_source, palette);

    screen_rows = 25;
    uint16_t segment;
    if (video_mode == 7) {
        segment = MONO_SEGMENT;
        snow_check = 0;
        screen_cols = 80;
        page_bytes = 4096;
    } else {
        segment = COLOUR_SEGMENT;
        snow_check = (no_snow_check == 0 && ega_active == 0) ? 1 : 0;
        if (video_mode > 1) {
            screen_cols = 80;
            page_bytes = 4096;
        } else {
            screen_cols = 40;
            page_bytes = 2048;
        }
    }
    screen_buffer = Address{segment, 0};
    video_segment = segment;

    const auto last_row = static_cast<int16_t>(screen_rows - 1);
    const auto last_col = static_cast<int16_t>(screen_cols - 1);
    init_window(&main_window, 0, last_row, 0, last_col, 0, 0, &frame_none);
    init_window(&full_window, 0, last_row, 0, last_col, 0, 0, &frame_none);

    if (logical_attrs != 0) {
        clear_attr = 0;
        main_window.attr = 0;
        full_window.attr = 0;
        frame_reverse.attr = 2;
        frame_shade.attr = 1;
        frame_single.attr = 1;
        frame_double.attr = 1;
    } else {
        clear_attr = 7;
    }

    if (shadow_update != 0) detect_shadow_buffer();
}

uint8_t get_video_mode() {
    RegisterBlock regs{};
    regs.ax = 0x0F00;
    video_interrupt(&regs, &regs);
    return static_cast<uint8_t>(regs.ax & 0xFF);
}

void detect_ega() {
    ega_active = 0;
    RegisterBlock regs{};
    regs.ax = 0x1200;
    regs.bx = 0xFF10;
    video_interrupt(&regs, &regs);
    if ((regs.bx >> 8) == 0xFF) return;
    video_transfer(NO_SCREEN | COPY_CELLS, 1, Address{BIOS_DATA_SEGMENT, EGA_INFO_OFFSET},
                   buffer_address(cell_buffer));
    if ((cell_buffer[0] & 0x08) == 0) ega_active = 1;
}

int16_t load_palette(int16_t column, int16_t count, int16_t stride, const uint8_t* source,
                     uint8_t* destination) {
    if (logical_attrs == 0) return 0;
    for (int i = 0; i < count; ++i) destination[i] = source[column + stride * i];
    return 1;
}

uint8_t detect_shadow_buffer() {
    RegisterBlock regs{};
    regs.ax = 0xFE00;
    regs.es = video_segment == MONO_SEGMENT ? MONO_SEGMENT : COLOUR_SEGMENT;
    regs.di = 0;
    video_interrupt(&regs, &regs);
    if (regs.es != screen_buffer.segment || regs.di != screen_buffer.offset) {
        screen_buffer = Address{regs.es, regs.di};
        video_segment = regs.es;
        snow_check = 0;
        shadow_update = 1;
    } else {
        shadow_update = 0;
    }
    return shadow_update;
}

Address cell_address(Window* window) {
    init_display();
    if (window->location != 0) window_fatal(location_message, "");
    const int page_offset = video_mode == 7 ? 0 : static_cast<int8_t>(window->page) * page_bytes;
    int offset = ((window->row + window->top) * screen_cols + window->left + window->col) * 2 + page_offset;
    if (offset > page_offset + page_bytes - 2) offset = page_offset + page_bytes - 2;
    return Address{screen_buffer.segment, static_cast<uint16_t>(screen_buffer.offset + offset)};
}

uint16_t move_hardware_cursor(Window* window) {
    const int page = video_mode == 7 ? 0 : window->page;
    const int row = window->top + window->row;
    const int col = window->left + window->col;
    RegisterBlock regs{};
    regs.ax = 0x0200;
    regs.bx = static_cast<uint16_t>((page & 0xFF) << 8);
    regs.dx = static_cast<uint16_t>((row & 0xFF) << 8 | (col & 0xFF));
    return video_interrupt(&regs, &regs);
}

Address buffer_address(const void* buffer) {
    init_display();
    return program_address(buffer);
}

void window_fatal(const char* message, const char* second) {
    // Start-up first: it defines full_window, and would reset its cursor if it
    // ran in the middle of the writes below.
    init_display();
    // The fault can strike inside a batch that has switched announcements
    // off; a host with a shadow buffer would then never show the message.
    // The process ends below, so there is no batch to give the switch back to.
    if (video_segment != MONO_SEGMENT && video_segment != COLOUR_SEGMENT) shadow_update = 1;
    place_cursor(full_window.bottom, 0, &full_window);
    write_string(message, &full_window);
    write_string(second, &full_window);
    // No line feeds after the texts: on the bottom row they would scroll the
    // message up off it.
    place_cursor(full_window.bottom, 0, &full_window);
    machine_exit(1);
}

void notify_region(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col,
                   Window* window) {
    const int16_t row = window->row;
    const int16_t col = window->col;
    window->row = first_row;
    window->col = first_col;
    const Address first = cell_address(window);
    window->row = last_row;
    window->col = last_col;
    const Address last = cell_address(window);
    window->row = row;
    window->col = col;

    // A span that ends before it begins names no cell.
    auto screen_order = [window](int16_t r, int16_t c) {
        return (window->top + r) * screen_cols + window->left + c;
    };
    if (screen_order(last_row, last_col) < screen_order(first_row, first_col)) return;
    // The count in 16-bit offsets: a first cell above the screen start has
    // an offset that wrapped below 0, and the count runs on across the wrap.
    const auto cells = static_cast<uint16_t>(static_cast<uint16_t>(last.offset - first.offset) / 2 + 1);
    RegisterBlock regs{};
    regs.ax = 0xFF00;
    regs.es = first.segment;
    regs.di = first.offset;
    regs.cx = cells;
    video_interrupt(&regs, &regs);
}
