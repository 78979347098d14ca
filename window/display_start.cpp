// Display start-up: video mode, adapter, palette, geometry, screen memory, shadow buffer.
#include "window/window.h"
#include "window/window_internal.h"

// Works out what the screen is and where its cells lie, and leaves the answers in shared
// variables. start_display asks the BIOS for the mode, derives palette column, geometry and
// segment from it, then lays main_window and full_window over the whole screen.
// detect_shadow_buffer has to come last, because it compares the host's answer with the address
// set before it and may replace that address.
void init_display() {
    if (display_ready == 0) start_display();
}

void start_display() {
    if (display_ready == 0) video_transfer(0, 0, Address{0, 0}, Address{0, 0});
    // Registering again on a later start-up is harmless.
    program_register(cell_buffer, sizeof cell_buffer);

    video_mode = static_cast<int8_t>(get_video_mode());
    detect_ega();

    // Column 0 holds the monochrome bytes; modes 0 and 2, text without colour burst, use them as
    // well as mode 7.
    const int16_t column = (video_mode == 0 || video_mode == 2 || video_mode == 7) ? 0 : 1;
    load_palette(column, palette_size, palette_stride, palette_source, palette);

    screen_rows = 25;
    uint16_t segment;
    if (video_mode == 7) {
        segment = MONO_SEGMENT;
        snow_check = 0;
        screen_cols = 80;
        // 80 * 25 cells of 2 bytes take 4000 bytes, within a page of 4096; 40 columns take 2000 of
        // 2048.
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

    // These become palette indices instead of screen bytes: index 2 in a colour mode gives 0x71.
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
    // BH goes in as 0xFF; a BIOS that knows the call puts 0 or 1 there, so 0xFF coming back means
    // no EGA.
    regs.bx = 0xFF10;
    video_interrupt(&regs, &regs);
    if ((regs.bx >> 8) == 0xFF) return;
    video_transfer(NO_SCREEN | COPY_CELLS, 1, Address{BIOS_DATA_SEGMENT, EGA_INFO_OFFSET},
                   buffer_address(cell_buffer));
    // Bit 3 set means that the EGA is present but is not the active display.
    if ((cell_buffer[0] & 0x08) == 0) ega_active = 1;
}

int16_t load_palette(int16_t column, int16_t count, int16_t stride, const uint8_t* source,
                     uint8_t* destination) {
    if (logical_attrs == 0) return 0;
    // With count 32, stride 2 and column 1 the last index read is 1 + 2 * 31 = 63, the end of
    // palette_source.
    for (int i = 0; i < count; ++i) destination[i] = source[column + stride * i];
    return 1;
}

uint8_t detect_shadow_buffer() {
    RegisterBlock regs{};
    regs.ax = 0xFE00;
    regs.es = video_segment == MONO_SEGMENT ? MONO_SEGMENT : COLOUR_SEGMENT;
    regs.di = 0;
    video_interrupt(&regs, &regs);
    // A host answers by changing ES:DI; registers that come back unchanged mean there is no shadow
    // buffer.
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
