// Regions of a window: sizes, transfers both ways, text, attributes, read_char.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "window_fixture.h"

using RegionTest = WindowTest;

namespace {

// The region window: screen rows 5 to 14, columns 10 to 29 (10 rows, 20
// columns), cursor at row 2, column 3.
constexpr int TOP = 5;
// The window lies inside the screen with untouched cells on all four sides, so a transfer that
// strays past any edge changes a cell the model still expects to hold the pattern.
constexpr int LEFT = 10;

// The rectangle a region should cover for the cursor at row 2, column 3. Tests add TOP and LEFT to
// reach screen cells.
struct ShapeCase {
    RegionType type;
    int first_row, first_col, rows, cols;   // window coordinates
};

std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << "region type " << c.type; }

// Derived from the 10 by 20 window and its cursor: the rest of the row is 20 - 3 = 17 columns, the
// rest of the column 10 - 2 = 8 rows. The rest of the window starts at column 0 of the cursor row,
// not at the cursor. SetRegionAttrKeepsCharacters looks its rectangles up here too, so a type
// tested there needs an entry.
const ShapeCase shape_cases[] = {
    {region_cell, 2, 3, 1, 1},          {region_rest_of_row, 2, 3, 1, 17},
    {region_row, 2, 0, 1, 20},          {region_rest_of_window, 2, 0, 8, 20},
    {region_window, 0, 0, 10, 20},      {region_rest_of_column, 2, 3, 8, 1},
    {region_column, 0, 3, 10, 1},
};

// Returned by value, so a test may change its record freely. The cursor is set after init_window
// because a freshly initialised window has it at row 0, column 0.
Window region_window_record() {
    Window w;
    init_window(&w, TOP, TOP + 9, LEFT, LEFT + 19, 0, 0, nullptr);
    set_cursor(2, 3, &w);
    return w;
}

// Covers the edges and the cursor, not the attribute, palette or edge mode; tests that depend on
// those check them separately.
void expect_window_unchanged(const Window& w) {
    EXPECT_EQ(w.top, TOP);
    EXPECT_EQ(w.bottom, TOP + 9);
    EXPECT_EQ(w.left, LEFT);
    EXPECT_EQ(w.right, LEFT + 19);
    EXPECT_EQ(w.row, 2);
    EXPECT_EQ(w.col, 3);
}

}  // namespace

TEST_F(RegionTest, ShapesReadAndWriteExactlyTheirCells) {
    for (const ShapeCase& c : shape_cases) {
        SCOPED_TRACE(::testing::Message() << c);
        // Repainted for each shape, because the previous round's write left its letters on the
        // screen while a new ScreenModel starts from the pattern.
        fill_screen_pattern();
        Window w = region_window_record();
        // A cell is two bytes, character then attribute: the rest of the window gives 8 * 20 * 2 =
        // 320.
        const int bytes = c.rows * c.cols * 2;
        EXPECT_EQ(region_size(0, c.type, &w), bytes);

        // Read: the pattern cells row by row, one byte more to catch overruns.
        uint8_t* buffer = alloc_buffer(static_cast<uint16_t>(bytes));
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(transfer_region(buffer, &w, c.type, 0), bytes);
        expect_window_unchanged(w);
        for (int r = 0; r < c.rows; ++r) {
            for (int k = 0; k < c.cols; ++k) {
                // Cells are packed by the region's own width, not the screen's: in a 20-column
                // region, row 1, column 2 is at (20 + 2) * 2 = 44.
                const int at = (r * c.cols + k) * 2;
                const int row = TOP + c.first_row + r;
                const int col = LEFT + c.first_col + k;
                ASSERT_EQ(buffer[at], pattern_char(row, col)) << "cell " << r << "," << k;
                ASSERT_EQ(buffer[at + 1], PATTERN_ATTR);
            }
        }

        // Write: new cells land on exactly the region.
        for (int i = 0; i < bytes / 2; ++i) {
            // Letters repeat after 26 cells and attributes after 7, so a pair recurs only after
            // 182 cells and a shifted or swapped row shows up. Cell 20, the start of the second
            // row of a 20-column region, gets 'u' and 0x36.
            buffer[2 * i] = static_cast<uint8_t>('a' + i % 26);
            buffer[2 * i + 1] = static_cast<uint8_t>(0x30 + i % 7);
        }
        EXPECT_EQ(transfer_region(buffer, &w, c.type, 1), bytes);
        expect_window_unchanged(w);
        // The model starts as the full pattern and takes just the region's new cells, so the
        // comparison also catches writes outside the region.
        ScreenModel model;
        for (int r = 0; r < c.rows; ++r) {
            for (int k = 0; k < c.cols; ++k) {
                const int i = r * c.cols + k;
                model.set(TOP + c.first_row + r, LEFT + c.first_col + k, static_cast<uint8_t>('a' + i % 26),
                          static_cast<uint8_t>(0x30 + i % 7));
            }
        }
        EXPECT_TRUE(model.matches_screen());
        free_buffer(buffer);
    }
}

TEST_F(RegionTest, SizesFollowTheRequestedEdgeMode) {
    Window w;
    init_window(&w, 4, 6, 10, 19, 1, 1, &frame_single);   // 3 outer rows, 10 outer columns
    EXPECT_EQ(region_size(0, region_window, &w), 60);
    // Frame and margin each take one column per side, 10 - 4 = 6, and the frame takes one row at
    // top and bottom, 3 - 2 = 1; 6 cells are 12 bytes.
    EXPECT_EQ(region_size(1, region_window, &w), 12);     // 1 row of 6 inner columns
    // region_size may measure in another edge mode but has to put the window's own mode back.
    EXPECT_EQ(w.inner, 0);
    set_edge_mode(1, &w);
    EXPECT_EQ(region_size(0, region_window, &w), 60);
    EXPECT_EQ(w.inner, 1);
    // Left edge 10, plus one frame column and one margin column.
    EXPECT_EQ(w.left, 12);
    EXPECT_EQ(region_size(5, region_window, &w), 12);     // unknown mode: measured as it stands
}

TEST_F(RegionTest, TransferRefusesNullBufferAndUnknownDirection) {
    Window w = region_window_record();
    // Room for the 20 cells of region_row, so a transfer that wrongly went ahead would stay in
    // bounds and show as nonzero bytes.
    uint8_t buffer[40] = {};
    EXPECT_EQ(transfer_region(nullptr, &w, region_row, 0), 0);
    EXPECT_EQ(transfer_region(buffer, &w, region_row, 2), 0);
    EXPECT_EQ(transfer_region(buffer, &w, region_row, -1), 0);
    for (uint8_t b : buffer) EXPECT_EQ(b, 0);
    expect_window_unchanged(w);
    EXPECT_TRUE(ScreenModel().matches_screen());
}

TEST_F(RegionTest, RegionTextReadsCharacters) {
    // region_text needs heap memory while it works, as RegionTextFailures shows; comparing the
    // totals proves it gives that back.
    const std::size_t heap_before = heap_in_use();
    Window w = plain_window(3, 12, 0, 79);
    char text[81];
    set_cursor(1, 70, &w);
    // Columns 70 to 79 are 10 characters; the count leaves out the terminator. Window row 1 is
    // screen row 3 + 1 = 4.
    EXPECT_EQ(region_text(text, &w, region_rest_of_row, 0), 10);
    std::string want;
    for (int col = 70; col < 80; ++col) want += static_cast<char>(pattern_char(4, col));
    EXPECT_EQ(std::string(text), want);

    set_cursor(1, 0, &w);
    EXPECT_EQ(region_text(text, &w, region_rest_of_row, 0), 80);
    EXPECT_EQ(std::string(text), screen_row(4));
    EXPECT_EQ(window_error, 0);
    EXPECT_EQ(heap_in_use(), heap_before);
}

TEST_F(RegionTest, RegionTextWritesAndBlankFills) {
    struct Case {
        std::string text;
        std::string row;   // what the row shows afterwards
    } cases[] = {
        {"abc", "abc" + std::string(77, ' ')},
        {std::string(100, 'x'), std::string(80, 'x')},
        {"", std::string(80, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text.size() << " characters");
        fill_screen_pattern();
        Window w = plain_window(3, 12, 0, 79);
        set_cursor(2, 40, &w);
        // The last argument 1 writes to the screen. The result is the region's 80 cells, however
        // short or long the text is: 3 characters are padded with blanks and 100 are cut off.
        EXPECT_EQ(region_text(const_cast<char*>(c.text.c_str()), &w, region_row, 1), 80);
        ScreenModel model;
        // Starts at column 0 although the cursor is at column 40, since region_row spans the whole
        // row; 3 + 2 gives screen row 5.
        model.put(5, 0, c.row, COLOUR_ATTR_1);
        EXPECT_TRUE(model.matches_screen());
        EXPECT_EQ(w.col, 40);
    }
}

TEST_F(RegionTest, RegionTextFailures) {
    Window w = plain_window(3, 12, 0, 79);
    // A null text gives 0 and is tried while memory is still available, which keeps it apart from
    // the -1 for a failed allocation below.
    EXPECT_EQ(region_text(nullptr, &w, region_row, 0), 0);
    char text[81] = "unchanged";
    exhaust_heap();
    EXPECT_EQ(region_text(text, &w, region_row, 0), -1);
    EXPECT_EQ(window_error, 1);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(region_text(text, &w, region_row, 1), -1);
    EXPECT_TRUE(ScreenModel().matches_screen());
}

TEST_F(RegionTest, SetRegionAttrKeepsCharacters) {
    uint8_t own_map[32] = {};
    // Only entry 2 is set, so using another entry or the global palette gives a different
    // attribute.
    own_map[2] = 0x4C;
    struct Case {
        const char* name;
        RegionType type;
        const uint8_t* map;
        uint8_t want_attr;
    } cases[] = {
        {"cell, global palette", region_cell, nullptr, COLOUR_ATTR_2},
        {"column, global palette", region_column, nullptr, COLOUR_ATTR_2},
        {"row, own map", region_row, own_map, 0x4C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_screen_pattern();
        Window w = region_window_record();
        // A null map selects the global palette; otherwise the window's own map translates logical
        // attribute 2.
        w.palette = c.map;
        EXPECT_EQ(set_region_attr(2, c.type, &w), 0);
        EXPECT_EQ(window_error, 0);
        expect_window_unchanged(w);
        ScreenModel model;
        for (const ShapeCase& s : shape_cases) {
            if (s.type != c.type) continue;
            for (int r = 0; r < s.rows; ++r)
                for (int k = 0; k < s.cols; ++k) {
                    const int row = TOP + s.first_row + r;
                    const int col = LEFT + s.first_col + k;
                    // The character stays the pattern's own; just the attribute byte differs.
                    model.set(row, col, pattern_char(row, col), c.want_attr);
                }
        }
        EXPECT_TRUE(model.matches_screen());
    }
}

TEST_F(RegionTest, SetRegionAttrWithoutMemoryChangesNothing) {
    Window w = region_window_record();
    exhaust_heap();
    // Fails before any cell is written, so the screen keeps the whole pattern.
    EXPECT_EQ(set_region_attr(2, region_row, &w), -1);
    EXPECT_EQ(window_error, 1);
    EXPECT_TRUE(ScreenModel().matches_screen());
}

TEST_F(RegionTest, ReadChar) {
    Window w = region_window_record();
    // Writing leaves the cursor in place, so read_char sees the same cell. 0xC9 must come back as
    // 201, not as a negative char.
    put_cells(0xC9, 1, &w);
    EXPECT_EQ(read_char(&w), 201);
    set_cursor(0, 0, &w);
    EXPECT_EQ(read_char(&w), pattern_char(TOP, LEFT));
    exhaust_heap();
    // Zero stands for failure here; the cell itself holds a nonzero pattern character, and
    // window_error confirms it.
    EXPECT_EQ(read_char(&w), 0);
    EXPECT_EQ(window_error, 1);
}

TEST_F(RegionTest, SaveAndRestoreBeneathUseTheOuterArea) {
    Window w;
    define_window(&w, 8, 20, 4, 10, &frame_double);
    // Inner mode is switched on first, so saving and restoring have to go out to the frame and
    // then return to inner mode.
    set_edge_mode(1, &w);
    ASSERT_EQ(save_beneath(&w), 0);
    EXPECT_EQ(w.inner, 1);
    ASSERT_NE(w.saved_under, nullptr);
    Window blanker = plain_window(0, 24, 0, 79);
    clear_window(&blanker);
    EXPECT_EQ(restore_beneath(&w), 0);
    EXPECT_EQ(w.inner, 1);
    ScreenModel model;
    // Everything is blank except the 4 by 10 outer rectangle, rows 8 to 11 and columns 20 to 29,
    // which the restore brings back.
    model.fill_rect(0, 24, 0, 79, ' ', COLOUR_ATTR_1);
    for (int row = 8; row <= 11; ++row)
        for (int col = 20; col <= 29; ++col) model.set(row, col, pattern_char(row, col), PATTERN_ATTR);
    EXPECT_TRUE(model.matches_screen());

    exhaust_heap();
    EXPECT_EQ(save_beneath(&w), -1);
    EXPECT_EQ(window_error, 1);
    EXPECT_EQ(w.inner, 0);   // left with its outer edges
}

TEST_F(RegionTest, NegativeWidthMovesNothingAndReturns) {
    // Rows 5 to 8, left edge 30 beyond the right edge 20: width -9. The row
    // loop has nothing to move in any row, whatever the buffer side does.
    struct Case {
        const char* name;
        void (*run)(Window*);
    } cases[] = {
        {"set_region_attr", [](Window* w) { EXPECT_EQ(set_region_attr(2, region_window, w), 0); }},
        {"region_text read", [](Window* w) {
             char text[8] = "kept";
             region_text(text, w, region_window, 0);
             // No characters are copied, but the terminator is still written, so "kept" becomes
             // empty.
             EXPECT_STREQ(text, "");
         }},
        {"region_text write", [](Window* w) {
             char text[] = "abc";
             region_text(text, w, region_rest_of_window, 1);
         }},
        {"transfer_region", [](Window* w) {
             uint8_t* buffer = alloc_buffer(16);
             std::fill(buffer, buffer + 16, uint8_t{0});
             // The result is the computed size, 4 * -9 * 2 = -72, even though no byte moves in
             // either direction.
             EXPECT_EQ(transfer_region(buffer, w, region_window, 1), 4 * -9 * 2);
             EXPECT_EQ(transfer_region(buffer, w, region_window, 0), 4 * -9 * 2);
             for (int i = 0; i < 16; ++i) EXPECT_EQ(buffer[i], 0);
             free_buffer(buffer);
         }},
        {"save_beneath", [](Window* w) {
             EXPECT_EQ(save_beneath(w), 0);
             EXPECT_EQ(restore_beneath(w), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh machine with a shadow host, so that an announcement of changed
        // cells would be recorded.
        boot(MachineConfig{3, Adapter::ega_active, true});
        // Cleared after start-up, so the emptiness check below concerns the operation alone.
        clear_notifications();
        Window w = plain_window(5, 8, 30, 20);
        c.run(&w);
        EXPECT_TRUE(ScreenModel().matches_screen());
        EXPECT_TRUE(notifications().empty());
        EXPECT_EQ(w.row, 0);
        EXPECT_EQ(w.col, 0);
    }
}
