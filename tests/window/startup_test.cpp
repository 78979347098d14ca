// Display start-up for every video mode, adapter and shadow host; cell
// addresses and the hardware cursor.
#include <array>
#include <ostream>

#include "window_fixture.h"

namespace {

// Expected whenever colour_palette is false, which covers modes 2 and 0 on the colour segment as
// well as mode 7. The zero tail is compared too.
constexpr std::array<uint8_t, 32> MONO_PALETTE = {
    0x07, 0x07, 0x70, 0x0F, 0x8F, 0x0F, 0x70, 0x0F, 0x0F, 0x70, 0x70, 0x00, 0x70, 0x70, 0x07, 0x07,
    0x70, 0x70, 0x07, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<uint8_t, 32> COLOUR_PALETTE = {
    0x07, 0x17, 0x71, 0x1F, 0x84, 0x71, 0x04, 0x1F, 0x13, 0x30, 0x71, 0x11, 0x10, 0x71, 0x12, 0x13,
    0x14, 0x15, 0x16, 0x17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// One machine set-up and the globals init_display should derive from it. The segment and snow
// values hold without a shadow host; the rest hold either way.
struct StartupCase {
    uint8_t mode;
    Adapter adapter;
    uint16_t segment;
    int16_t cols;
    int16_t page_bytes;
    bool colour_palette;
    int16_t ega;
    uint8_t snow;   // without a shadow host
};

// The mode is widened to int because a uint8_t would print as a character, and std::dec undoes the
// sticky std::hex before the adapter number.
std::ostream& operator<<(std::ostream& out, const StartupCase& c) {
    return out << "mode 0x" << std::hex << int{c.mode} << std::dec << ", adapter "
               << static_cast<int>(c.adapter);
}

constexpr auto P = Adapter::plain;
constexpr auto EA = Adapter::ega_active;
constexpr auto EI = Adapter::ega_inactive;

// Snow checking is expected on the colour segment unless the EGA is active. A page is larger than
// its visible cells: 25 * 80 * 2 = 4000 bytes in 4096, and 25 * 40 * 2 = 2000 in 2048. Mode 0x80
// has the same expectations as mode 1.
const StartupCase startup_cases[] = {
    {7, P, MONO_SEGMENT, 80, 4096, false, 0, 0},
    {7, EA, MONO_SEGMENT, 80, 4096, false, 1, 0},
    {7, EI, MONO_SEGMENT, 80, 4096, false, 0, 0},
    {3, P, COLOUR_SEGMENT, 80, 4096, true, 0, 1},
    {3, EA, COLOUR_SEGMENT, 80, 4096, true, 1, 0},
    {3, EI, COLOUR_SEGMENT, 80, 4096, true, 0, 1},
    {2, P, COLOUR_SEGMENT, 80, 4096, false, 0, 1},
    {2, EA, COLOUR_SEGMENT, 80, 4096, false, 1, 0},
    {2, EI, COLOUR_SEGMENT, 80, 4096, false, 0, 1},
    {1, P, COLOUR_SEGMENT, 40, 2048, true, 0, 1},
    {1, EA, COLOUR_SEGMENT, 40, 2048, true, 1, 0},
    {1, EI, COLOUR_SEGMENT, 40, 2048, true, 0, 1},
    {0, P, COLOUR_SEGMENT, 40, 2048, false, 0, 1},
    {0, EA, COLOUR_SEGMENT, 40, 2048, false, 1, 0},
    {0, EI, COLOUR_SEGMENT, 40, 2048, false, 0, 1},
    {0x80, P, COLOUR_SEGMENT, 40, 2048, true, 0, 1},
    {0x80, EA, COLOUR_SEGMENT, 40, 2048, true, 1, 0},
    {0x80, EI, COLOUR_SEGMENT, 40, 2048, true, 0, 1},
};

// The last column follows the mode, 79 or 39. Margins and attribute are 0 here, whereas
// define_window gives a new window 1 for both.
void expect_full_screen_window(const Window& w, int16_t cols) {
    EXPECT_EQ(w.top, 0);
    EXPECT_EQ(w.bottom, 24);
    EXPECT_EQ(w.left, 0);
    EXPECT_EQ(w.right, cols - 1);
    EXPECT_EQ(w.margin_left, 0);
    EXPECT_EQ(w.margin_right, 0);
    EXPECT_EQ(w.frame, &frame_none);
    EXPECT_EQ(w.attr, 0);
    EXPECT_EQ(w.options, OPT_WORD_WRAP);
    EXPECT_EQ(w.row, 0);
    EXPECT_EQ(w.col, 0);
}

}  // namespace

TEST(Startup, EveryModeAdapterAndShadowHost) {
    for (const StartupCase& c : startup_cases) {
        for (bool shadow : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c << ", shadow host " << shadow);
            // The order matters: clear the layer's state, boot the machine, then let init_display
            // read that machine. Without the reset, display_ready would still be set from the
            // previous round.
            window_layer_reset();
            headless_boot(MachineConfig{c.mode, c.adapter, shadow});
            init_display();

            EXPECT_NE(display_ready, 0);
            // video_mode is signed, so mode 0x80 is held as -128.
            EXPECT_EQ(video_mode, static_cast<int8_t>(c.mode));
            EXPECT_EQ(ega_active, c.ega);
            EXPECT_EQ(screen_rows, 25);
            EXPECT_EQ(screen_cols, c.cols);
            EXPECT_EQ(page_bytes, c.page_bytes);
            // A shadow host replaces the video segment whatever the mode, turns snow checking off
            // even for a plain colour adapter, and makes the layer announce its writes.
            if (shadow) {
                EXPECT_EQ(video_segment, SHADOW_SEGMENT);
                EXPECT_EQ(screen_buffer, (Address{SHADOW_SEGMENT, 0}));
                EXPECT_EQ(snow_check, 0);
                EXPECT_EQ(shadow_update, 1);
            } else {
                EXPECT_EQ(video_segment, c.segment);
                EXPECT_EQ(screen_buffer, (Address{c.segment, 0}));
                EXPECT_EQ(snow_check, c.snow);
                EXPECT_EQ(shadow_update, 0);
            }
            const auto& expected_palette = c.colour_palette ? COLOUR_PALETTE : MONO_PALETTE;
            for (int i = 0; i < 32; ++i) EXPECT_EQ(palette[i], expected_palette[i]) << "palette " << i;

            expect_full_screen_window(main_window, c.cols);
            expect_full_screen_window(full_window, c.cols);
            EXPECT_EQ(clear_attr, 0);
            EXPECT_EQ(frame_reverse.attr, 2);
            EXPECT_EQ(frame_shade.attr, 1);
            EXPECT_EQ(frame_single.attr, 1);
            EXPECT_EQ(frame_double.attr, 1);
            EXPECT_EQ(frame_none.attr, 0);
        }
    }
}

TEST(Startup, NoSnowCheckKeepsPlainColourAdapterUnsynchronised) {
    window_layer_reset();
    headless_boot(MachineConfig{3, Adapter::plain, false});
    // Set before init_display, which decides snow_check; the same machine without this flag gives
    // 1 in the table above.
    no_snow_check = 1;
    init_display();
    EXPECT_EQ(snow_check, 0);
}

TEST(Startup, RawAttributesWithoutLogicalAttributes) {
    window_layer_reset();
    headless_boot(MachineConfig{3, Adapter::ega_active, false});
    // Turned off before start-up, so that windows and frames receive raw screen attributes instead
    // of palette indexes.
    logical_attrs = 0;
    init_display();
    EXPECT_EQ(clear_attr, 7);
    EXPECT_EQ(main_window.attr, 7);
    for (uint8_t entry : palette) EXPECT_EQ(entry, 0);   // load_palette copied nothing
    EXPECT_EQ(frame_double.attr, 0x07);
    // The palette is all zeros here, so a lookup would give attribute 0; reading back 0x07 shows
    // that the raw value was used.
    clear_screen();
    EXPECT_EQ(screen_attr(10, 10), 0x07);
}

TEST(Startup, RunsOnceAndLazilyFromTheFirstScreenOperation) {
    window_layer_reset();
    headless_boot(MachineConfig{7, Adapter::plain, false});
    // Confirms that nothing has started the display yet, so the write below has to do it.
    EXPECT_EQ(display_ready, 0);
    put_cells('Q', 3, &main_window);   // undefined window record: start-up defines it first
    EXPECT_NE(display_ready, 0);
    EXPECT_EQ(screen_char(0, 0), 'Q');
    EXPECT_EQ(screen_char(0, 2), 'Q');
    EXPECT_EQ(screen_attr(0, 0), 0x07);   // mono palette entry 0, loaded before the write
}

TEST(Startup, OperationsStartTheDisplayBeforeTheyReadAnything) {
    // Each runs as the first operation of the run, on three cells in logical
    // attribute 1: start-up must come before the palette, clear_attr or
    // shadow_update is read, and a batch must not hide the shadow host from
    // it.
    struct Case {
        const char* name;
        void (*run)(Window*);
        // 0x17 is entry 1 of the colour palette, the window's own attribute; 0x07 is entry 0, used
        // when closing blanks the area.
        uint8_t want_attr;
    } cases[] = {
        {"write_line", [](Window* w) { write_line("QQQ", 3, w); }, 0x17},
        {"write_string", [](Window* w) { write_string("QQQ", w); }, 0x17},
        {"region_text", [](Window* w) { region_text(const_cast<char*>("QQQ"), w, region_row, 1); }, 0x17},
        {"set_region_attr", [](Window* w) { set_region_attr(1, region_row, w); }, 0x17},
        {"repeat_across", [](Window* w) { repeat_across('Q', 3, w); }, 0x17},
        {"repeat_down", [](Window* w) { repeat_down('Q', 3, w); }, 0x17},
        {"clear_window", [](Window* w) { clear_window(w); }, 0x17},
        {"scroll_window", [](Window* w) { scroll_window(0, SCROLL_UP, w); }, 0x17},
        {"close_window blanking", [](Window* w) { close_window(w); }, 0x07},   // clear_attr 0
    };
    for (const auto& c : cases) {
        for (bool shadow : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", shadow host " << shadow);
            window_layer_reset();
            headless_boot(MachineConfig{3, Adapter::ega_active, shadow});
            Window w;
            // One row, columns 0 to 2: exactly the three cells that "QQQ" or a repeat count of 3
            // fills.
            init_window(&w, 2, 2, 0, 2, 0, 0, nullptr);
            c.run(&w);
            EXPECT_NE(display_ready, 0);
            EXPECT_EQ(shadow_update, shadow ? 1 : 0);
            EXPECT_EQ(video_segment, shadow ? SHADOW_SEGMENT : COLOUR_SEGMENT);
            // With a shadow host the program writes to a different segment from the visible one,
            // so a write that was not announced leaves the two unequal.
            EXPECT_TRUE(no_stale_cells());
            for (int col = 0; col < 3; ++col) EXPECT_EQ(screen_attr(2, col), c.want_attr) << "column " << col;
        }
    }
}

TEST(Startup, DefineAndInitWindowClampEachEdgeOnOneSide) {
    window_layer_reset();
    headless_boot();
    init_display();
    struct Case {
        int16_t top, left, height, width;
        int16_t want_top, want_bottom, want_left, want_right;
    } cases[] = {
        {24, 0, 1, 80, 24, 24, 0, 79},
        {20, 70, 10, 20, 20, 24, 70, 79},
        {-2, -3, 5, 6, 0, 2, 0, 2},
    };
    // Edges are cut, not shifted. Top 20 with height 10 would end at row 29 and is cut to 24; left
    // 70 with width 20 would end at column 89 and is cut to 79. For top -2 and height 5 the bottom
    // is worked out first, -2 + 5 - 1 = 2, and then the top is raised to 0, leaving three rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "define_window(" << c.top << ", " << c.left << ", "
                                          << c.height << ", " << c.width << ")");
        Window w;
        // A leftover cursor row, to show that define_window resets it.
        w.row = 9;
        define_window(&w, c.top, c.left, c.height, c.width, &frame_none);
        EXPECT_EQ(w.top, c.want_top);
        EXPECT_EQ(w.bottom, c.want_bottom);
        EXPECT_EQ(w.left, c.want_left);
        EXPECT_EQ(w.right, c.want_right);
        EXPECT_EQ(w.margin_left, 1);
        EXPECT_EQ(w.margin_right, 1);
        EXPECT_EQ(w.row, 0);
        EXPECT_EQ(w.col, 0);
        EXPECT_EQ(w.attr, 1);
        EXPECT_EQ(w.frame_attr, 1);
        EXPECT_EQ(w.options, 1);
        EXPECT_EQ(w.scroll, 1);
        EXPECT_EQ(w.save_under, 0);
        EXPECT_EQ(w.inner, 0);
        EXPECT_EQ(w.title, nullptr);
        EXPECT_EQ(w.saved_under, nullptr);
    }
}

// An offset is page * page size + (row * columns + column) * 2. Page 1, row 2, column 5 in mode 3
// gives 4096 + 165 * 2 = 4426. Row 25 gives 4000, still inside the 4096-byte page; row 60 would
// give 9600 and is held at 4094. Page 0xFF counts as -1, and -4096 wraps to 61440 in 16 bits.
TEST(CellAddress, PagesOffsetsAndClamping) {
    struct Case {
        uint8_t mode;
        uint8_t page;
        int16_t row, col;
        uint16_t want_offset;
    } cases[] = {
        {3, 0, 2, 5, (2 * 80 + 5) * 2},
        {3, 1, 2, 5, 4096 + (2 * 80 + 5) * 2},
        {7, 1, 2, 5, (2 * 80 + 5) * 2},                    // mode 7 ignores the page
        {1, 1, 0, 3, 2048 + 3 * 2},
        {3, 0, 25, 0, 25 * 80 * 2},                        // below the last row: not clamped
        {3, 0, 60, 0, 4096 - 2},                           // past the page: its last cell
        {3, 0xFF, 0, 0, static_cast<uint16_t>(-4096)},     // the page is sign-extended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int{c.mode} << " page " << int{c.page}
                                          << " cursor " << c.row << "," << c.col);
        window_layer_reset();
        headless_boot(MachineConfig{c.mode, Adapter::ega_active, false});
        init_display();
        // A copy of the full-screen window, whose edges at 0 make window and screen coordinates
        // the same.
        Window w = main_window;
        w.page = c.page;
        // The cursor fields are written directly, so rows 25 and 60 reach cell_address exactly as
        // given.
        w.row = c.row;
        w.col = c.col;
        const Address a = cell_address(&w);
        EXPECT_EQ(a.segment, video_segment);
        EXPECT_EQ(a.offset, c.want_offset);
    }
}

TEST(HardwareCursor, FollowsTheWindowCursorAndPage) {
    struct Case {
        uint8_t mode;
        int want_page;
    } cases[] = {{3, 2}, {7, 0}};
    // The same window and page in both modes, so the differing page comes from the mode: mode 7
    // uses page 0 whatever the window asks for.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int{c.mode});
        window_layer_reset();
        headless_boot(MachineConfig{c.mode, Adapter::ega_active, false});
        init_display();
        Window w;
        define_window(&w, 4, 10, 5, 20, &frame_none);
        // Set after define_window, so that the page is in place when place_cursor reads it.
        w.page = 2;
        place_cursor(1, 3, &w);
        const HardwareCursor hw = hardware_cursor();
        // Screen position is the window's corner plus its cursor: 4 + 1 = 5 and 10 + 3 = 13. The
        // margin of 1 does not count, because the window is in outer edge mode.
        EXPECT_EQ(hw.row, 5);
        EXPECT_EQ(hw.col, 13);
        EXPECT_EQ(hw.page, c.want_page);
        // The record keeps window coordinates; only the hardware cursor gets screen coordinates.
        EXPECT_EQ(w.row, 1);
        EXPECT_EQ(w.col, 3);
    }
}
