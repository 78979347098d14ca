// Opening, closing, clearing and framing windows.
#include <ostream>
#include <string>

#include "window_fixture.h"

using OpenCloseTest = WindowTest;

namespace {

// The model of the frame lines around rows top..bottom, columns left..right.
void model_frame_lines(ScreenModel& model, int top, int bottom, int left, int right,
                       const FrameStyle& style, uint8_t attr) {
    // The corners are left out here: columns 10 to 49 give 49 - 10 - 1 = 38 cells from column 11.
    model.fill(top, left + 1, right - left - 1, style.horizontal, attr);
    model.fill(bottom, left + 1, right - left - 1, style.horizontal, attr);
    for (int row = top + 1; row < bottom; ++row) {
        model.set(row, left, style.vertical, attr);
        model.set(row, right, style.vertical, attr);
    }
    model.set(top, left, style.upper_left, attr);
    model.set(top, right, style.upper_right, attr);
    model.set(bottom, right, style.lower_right, attr);
    model.set(bottom, left, style.lower_left, attr);
}

// The same frame with blanks inside.
void model_framed_box(ScreenModel& model, int top, int bottom, int left, int right,
                      const FrameStyle& style, uint8_t attr) {
    // The blanks cover the whole box, border included, so the frame lines have to be set after
    // them.
    model.fill_rect(top, bottom, left, right, ' ', attr);
    model_frame_lines(model, top, bottom, left, right, style, attr);
}

}  // namespace

TEST_F(OpenCloseTest, SaveUnderOpensFramedAndCloseRestoresEveryCell) {
    // Taken before the window opens, so that the comparison at the end shows the buffer for the
    // covered cells was freed.
    const std::size_t heap_before = heap_in_use();
    Window w;
    define_window(&w, 5, 10, 10, 40, &frame_double);
    w.save_under = 1;
    ASSERT_EQ(open_window(&w), 1);

    ScreenModel model;
    model_framed_box(model, 5, 14, 10, 49, frame_double, COLOUR_ATTR_1);
    EXPECT_TRUE(model.matches_screen());
    EXPECT_EQ(screen_char(5, 10), 0xC9);
    EXPECT_EQ(screen_char(14, 49), 0xBC);
    EXPECT_EQ(w.inner, 1);
    EXPECT_EQ(w.top, 6);
    EXPECT_EQ(w.bottom, 13);
    EXPECT_EQ(w.left, 12);
    EXPECT_EQ(w.right, 47);
    // open_window keeps its copy of the covered cells in saved_by_open and leaves saved_under, the
    // caller's field, alone.
    EXPECT_NE(w.saved_by_open, nullptr);
    EXPECT_EQ(w.saved_under, nullptr);

    write_string("hi", &w);
    EXPECT_EQ(screen_char(6, 12), 'h');

    // Besides the cells, closing puts back the outer edges, homes the cursor and drops the pointer
    // to the freed buffer.
    EXPECT_EQ(close_window(&w), 0);
    EXPECT_TRUE(ScreenModel().matches_screen());
    EXPECT_EQ(w.inner, 0);
    EXPECT_EQ(w.left, 10);
    EXPECT_EQ(w.row, 0);
    EXPECT_EQ(w.col, 0);
    EXPECT_EQ(w.saved_by_open, nullptr);
    EXPECT_EQ(heap_in_use(), heap_before);
}

// The inner window covers rows 6 to 13 and columns 20 to 59, so its saved cells hold part of the
// outer window and, from column 55, of the background. If the outer window were closed first, the
// inner one would bring pieces of it back.
TEST_F(OpenCloseTest, NestedWindowsClosedInReverseOrderGiveTheScreenBack) {
    Window outer;
    Window inner;
    define_window(&outer, 2, 5, 12, 50, &frame_single);
    define_window(&inner, 6, 20, 8, 40, &frame_double);
    outer.save_under = inner.save_under = 1;
    ASSERT_EQ(open_window(&outer), 1);
    write_string("outer text", &outer);
    ScreenModel with_outer;
    model_framed_box(with_outer, 2, 13, 5, 54, frame_single, COLOUR_ATTR_1);
    with_outer.put(3, 7, "outer text", COLOUR_ATTR_1);
    ASSERT_EQ(open_window(&inner), 1);
    EXPECT_EQ(close_window(&inner), 0);
    EXPECT_TRUE(with_outer.matches_screen());
    EXPECT_EQ(close_window(&outer), 0);
    EXPECT_TRUE(ScreenModel().matches_screen());
}

// The cells beneath are saved twice. save_beneath puts the caller's copy in saved_under, while
// open_window makes its own, so close_window must neither use nor free the caller's buffer.
TEST_F(OpenCloseTest, CallersSavedUnderSurvivesOpenAndClose) {
    Window w;
    define_window(&w, 5, 10, 4, 20, &frame_single);
    w.save_under = 1;
    ASSERT_EQ(save_beneath(&w), 0);
    uint8_t* own = w.saved_under;
    ASSERT_EQ(open_window(&w), 1);
    EXPECT_EQ(w.saved_under, own);
    EXPECT_EQ(close_window(&w), 0);
    EXPECT_EQ(w.saved_under, own);
    EXPECT_TRUE(ScreenModel().matches_screen());
    EXPECT_EQ(restore_beneath(&w), 0);
    EXPECT_EQ(w.saved_under, nullptr);
    // The first restore gave up the buffer and set the pointer to null, so a second one has
    // nothing to put back and returns -1.
    EXPECT_EQ(restore_beneath(&w), -1);
}

namespace {

struct GeometryCase {
    const char* name;
    FrameStyle* frame;
    int16_t top, left, height, width;
    int16_t want_result;
    int16_t inner_rows, inner_cols;   // when it opens
};

std::ostream& operator<<(std::ostream& out, const GeometryCase& c) { return out << c.name; }

}  // namespace

// A frame takes 2 rows and 2 columns, the margins take 2 more columns, and at least one cell must
// remain. So a framed window needs 3 rows and 5 columns, an unframed one 1 row and 3 columns, and
// 20 framed columns leave 16. Height -2 from row 5 puts the bottom at 5 - 2 - 1 = 2, above the
// top.
TEST_F(OpenCloseTest, GeometryThatCannotHoldFrameAndMarginsFails) {
    const GeometryCase cases[] = {
        {"framed, width 4", &frame_double, 5, 10, 5, 4, 0, 0, 0},
        {"framed, width 5", &frame_double, 5, 10, 5, 5, 1, 3, 1},
        {"framed, height 2", &frame_double, 5, 10, 2, 20, 0, 0, 0},
        {"framed, height 3", &frame_double, 5, 10, 3, 20, 1, 1, 16},
        {"unframed, width 2", &frame_none, 5, 10, 1, 2, 0, 0, 0},
        {"unframed, width 3", &frame_none, 5, 10, 1, 3, 1, 1, 1},
        {"no frame record, width 3", nullptr, 5, 10, 2, 3, 1, 2, 1},
        {"inverted rows", &frame_none, 5, 10, -2, 10, 0, 0, 0},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c);
        fill_screen_pattern();
        Window w;
        define_window(&w, c.top, c.left, c.height, c.width, c.frame);
        w.save_under = 1;
        // Cleared so that an 11 cannot be left over from an earlier case.
        window_error = 0;
        EXPECT_EQ(open_window(&w), c.want_result);
        if (c.want_result == 0) {
            EXPECT_EQ(window_error, 11);
            EXPECT_EQ(w.inner, 0);
            EXPECT_TRUE(ScreenModel().matches_screen());
            // A window that did not open has nothing to close. The call must return -1 and leave
            // the area as it is, neither restoring nor blanking it.
            EXPECT_EQ(close_window(&w), -1);
            EXPECT_TRUE(ScreenModel().matches_screen());
        } else {
            EXPECT_EQ(w.inner, 1);
            EXPECT_EQ(w.bottom - w.top + 1, c.inner_rows);
            EXPECT_EQ(w.right - w.left + 1, c.inner_cols);
            EXPECT_EQ(close_window(&w), 0);
            EXPECT_TRUE(ScreenModel().matches_screen());
        }
    }
}

TEST_F(OpenCloseTest, NegativeEdgeFailsAndOversizedEdgesAreClamped) {
    struct Case {
        const char* name;
        // A pointer to member, so that the loop can overwrite one edge of an otherwise valid
        // record.
        int16_t Window::*edge;
        int16_t value;
        int16_t want_result;
    } cases[] = {
        {"negative left", &Window::left, -1, 0},
        {"negative top", &Window::top, -1, 0},
        {"negative right", &Window::right, -1, 0},
        {"negative bottom", &Window::bottom, -1, 0},
        {"right beyond the screen", &Window::right, 95, 1},
        {"bottom beyond the screen", &Window::bottom, 30, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_screen_pattern();
        Window w;
        define_window(&w, 20, 60, 5, 20, &frame_single);
        // Written straight into the record, past the clamping that define_window does, so
        // open_window has to check the edges itself.
        w.*c.edge = c.value;
        window_error = 0;
        EXPECT_EQ(open_window(&w), c.want_result);
        if (c.want_result == 0) {
            EXPECT_EQ(window_error, 11);
            EXPECT_TRUE(ScreenModel().matches_screen());
        } else {
            // Opening switched to the inner edges, and the clamped values 79 and 24 show only in
            // outer mode. The switch draws nothing, so the screen can still be compared
            // afterwards.
            set_edge_mode(0, &w);
            EXPECT_EQ(w.right, 79);
            EXPECT_EQ(w.bottom, 24);
            ScreenModel model;
            model_framed_box(model, 20, 24, 60, 79, frame_single, COLOUR_ATTR_1);
            EXPECT_TRUE(model.matches_screen());
        }
    }
}

TEST_F(OpenCloseTest, NoMemoryForTheCellsBeneathDrawsNothing) {
    Window w;
    define_window(&w, 5, 10, 6, 30, &frame_double);
    w.save_under = 1;
    exhaust_heap();
    EXPECT_EQ(open_window(&w), 0);
    // 1 is the memory error, as opposed to 11 for bad geometry. The copy has to be made before the
    // first cell is drawn, or a failure would leave part of a window behind.
    EXPECT_EQ(window_error, 1);
    EXPECT_TRUE(ScreenModel().matches_screen());
    EXPECT_EQ(close_window(&w), -1);
    EXPECT_TRUE(ScreenModel().matches_screen());

    // Without save-under nothing is allocated, so the same window opens.
    w.save_under = 0;
    EXPECT_EQ(open_window(&w), 1);
}

TEST_F(OpenCloseTest, CloseWithoutSaveUnderBlanksTheOuterAreaInClearAttr) {
    Window w;
    define_window(&w, 5, 10, 6, 30, &frame_double);
    w.attr = 3;
    ASSERT_EQ(open_window(&w), 1);
    EXPECT_EQ(close_window(&w), 0);
    ScreenModel model;
    model.fill_rect(5, 10, 10, 39, ' ', COLOUR_ATTR_0);   // clear_attr 0 through the palette
    EXPECT_TRUE(model.matches_screen());
    EXPECT_EQ(w.attr, 3);
}

TEST_F(OpenCloseTest, ClearWindowOnAnOpenWindowKeepsFrameAndMargins) {
    Window w;
    define_window(&w, 5, 10, 6, 30, &frame_single);
    ASSERT_EQ(open_window(&w), 1);
    // The pattern is laid over the open window, so a frame or margin cell that clear_window
    // touched would show up as a mismatch.
    fill_screen_pattern();
    set_cursor(2, 5, &w);
    clear_window(&w);
    EXPECT_EQ(w.row, 0);
    EXPECT_EQ(w.col, 0);
    ScreenModel model;
    model.fill_rect(6, 9, 12, 37, ' ', COLOUR_ATTR_1);   // inner rows 6..9, columns 12..37
    EXPECT_TRUE(model.matches_screen());
}

TEST_F(OpenCloseTest, ClearScreenBlanksEveryCell) {
    clear_screen();
    ScreenModel model;
    model.fill_rect(0, 24, 0, 79, ' ', COLOUR_ATTR_0);
    EXPECT_TRUE(model.matches_screen());
    EXPECT_EQ(full_window.attr, 0);
}

TEST_F(OpenCloseTest, DrawFrameStylesKeepCursorEdgeModeAndAttr) {
    struct Case {
        const char* name;
        const FrameStyle* style;
        bool draws;
    } cases[] = {
        {"single", &frame_single, true}, {"reverse", &frame_reverse, true},
        {"shade", &frame_shade, true},   {"none", &frame_none, false},
        {"null", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_screen_pattern();
        Window w;
        define_window(&w, 3, 4, 5, 12, &frame_double);
        w.frame_attr = 2;
        w.attr = 3;
        set_edge_mode(1, &w);
        set_cursor(1, 2, &w);
        // The style drawn is the argument, not the window's own frame_double, which only decides
        // the edges here. The lines go on the outer edges, rows 3 to 7 and columns 4 to 15,
        // although the window is in inner mode.
        draw_frame(&w, c.style);
        ScreenModel model;
        // The style is dereferenced only where lines are expected, as the last case passes null.
        // Nothing inside the frame is blanked, so the model sets the lines alone.
        if (c.draws) model_frame_lines(model, 3, 7, 4, 15, *c.style, COLOUR_ATTR_2);
        EXPECT_TRUE(model.matches_screen());
        EXPECT_EQ(w.inner, 1);
        EXPECT_EQ(w.top, 4);
        EXPECT_EQ(w.left, 6);
        EXPECT_EQ(w.row, 1);
        EXPECT_EQ(w.col, 2);
        EXPECT_EQ(w.attr, 3);
    }
}

TEST_F(OpenCloseTest, Titles) {
    // An outer width of 12 leaves 10 cells of the top line for the title.
    struct Case {
        const char* title;
        // Bit 0 turns word wrap on and bit 1 turns blank filling off. A title that fits leaves the
        // frame line after it in place, while one broken at a blank has the rest of the room
        // blanked.
        uint16_t options;
        const char* top_line;   // columns 1 to 10; '=' stands for the frame line
    } cases[] = {
        {"Short", 1, "Short====="},
        {"0123456789", 1, "0123456789"},
        {"abcdefghijkl", 1, "=========="},    // no blank: nothing of it written
        {"abc defghijkl", 1, "abc       "},   // broken at the blank, the rest blank-filled
        {"abc defghijkl", 3, "abc ======"},   // without blank filling
        {"0123456789 x", 1, "0123456789"},    // white space right after the room
        {"abcdefghijkl", 0, "abcdefghij"},    // without word wrap: cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "title '" << c.title << "', options " << c.options);
        fill_screen_pattern();
        Window w;
        define_window(&w, 3, 4, 4, 12, &frame_single);
        w.title = c.title;
        w.options = c.options;
        w.frame_attr = 2;
        w.save_under = 1;
        ASSERT_EQ(open_window(&w), 1);
        ScreenModel model;
        model.fill_rect(3, 6, 4, 15, ' ', COLOUR_ATTR_1);
        model_frame_lines(model, 3, 6, 4, 15, frame_single, COLOUR_ATTR_2);
        for (int i = 0; i < 10; ++i) {
            const char ch = c.top_line[i];
            // Column 4 is the corner, so title cell i is at column 5 + i. Cells marked '=' keep
            // the frame character set above.
            if (ch != '=') model.set(3, 5 + i, static_cast<uint8_t>(ch), COLOUR_ATTR_2);
        }
        EXPECT_TRUE(model.matches_screen());
        EXPECT_EQ(w.row, 0);
        EXPECT_EQ(w.col, 0);
        EXPECT_EQ(close_window(&w), 0);
    }
}

TEST_F(OpenCloseTest, LongTitleInAWideWindow) {
    Window w;
    define_window(&w, 0, 0, 5, 80, &frame_double);
    w.title = "Twenty six characters long";
    // The columns below rest on this length: the title fills 1 to 26 and the frame line resumes at
    // 27.
    ASSERT_EQ(std::string(w.title).size(), 26u);
    ASSERT_EQ(open_window(&w), 1);
    EXPECT_EQ(screen_char(0, 0), 0xC9);
    EXPECT_EQ(screen_row(0).substr(1, 26), "Twenty six characters long");
    EXPECT_EQ(screen_attr(0, 26), COLOUR_ATTR_1);
    EXPECT_EQ(screen_char(0, 27), 0xCD);
    EXPECT_EQ(screen_char(0, 78), 0xCD);
    EXPECT_EQ(screen_char(0, 79), 0xBB);
}
