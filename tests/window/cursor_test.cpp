// Cursor normalisation, edge modes, scratch buffers and keyboard input.
#include "window_fixture.h"

namespace {

// The result is 1 while the normalised cursor is on a window row and 0 once it is parked below the
// last one.
struct NormalizeCase {
    int16_t row, col;
    int16_t want_row, want_col;
    int16_t want_result;
};

}  // namespace

using WindowRecordTest = WindowTest;

// Columns past the right edge carry into rows: 163 is 2 * 80 + 3, so row 3 becomes row 5, column
// 3. A negative column ends at 0, and -1 / 80 truncates to 0, so it costs no row. A negative row
// becomes 0 with its column kept, while a position past row 9 becomes row 10, column 0.
TEST_F(WindowRecordTest, NormalizeCursorCarriesColumnsAndParksBelowTheLastRow) {
    // 80 columns, rows 0 to 9.
    const NormalizeCase cases[] = {
        {3, 80, 4, 0, 1},    {3, 163, 5, 3, 1},  {3, -1, 3, 0, 1},   {-2, 5, 0, 5, 1},
        {3, -81, 2, 0, 1},   // the quotient is truncated: -81 / 80 moves one row up
        {9, 79, 9, 79, 1},   {9, 80, 10, 0, 0},  {10, 0, 10, 0, 0},  {10, 5, 10, 0, 0},
        {0, 800, 10, 0, 0},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cursor " << c.row << "," << c.col);
        Window w = plain_window(5, 14, 0, 79);
        set_cursor(c.row, c.col, &w);
        EXPECT_EQ(normalize_cursor(&w), c.want_result);
        EXPECT_EQ(w.row, c.want_row);
        EXPECT_EQ(w.col, c.want_col);
        // A parked cursor stays parked.
        if (c.want_result == 0) {
            EXPECT_EQ(normalize_cursor(&w), 0);
            EXPECT_EQ(w.row, 10);
            EXPECT_EQ(w.col, 0);
        }
    }
}

TEST_F(WindowRecordTest, WindowWithoutWidthParksItsCursorAndWritesNothing) {
    // Defined at or beyond the last column: the right edge clamps to 79,
    // leaving a width of 0 or less.
    for (int16_t left : {int16_t{80}, int16_t{90}}) {
        SCOPED_TRACE(::testing::Message() << "left " << left);
        Window w;
        define_window(&w, 2, left, 3, 1, nullptr);
        // Left 80 gives 79 - 80 + 1 = 0 columns and left 90 gives -10. With no column to land in,
        // the cursor has to park, at row 3, the window's height.
        ASSERT_LE(w.right - w.left + 1, 0);
        set_cursor(1, 4, &w);
        EXPECT_EQ(normalize_cursor(&w), 0);
        EXPECT_EQ(w.row, 3);
        EXPECT_EQ(w.col, 0);
        EXPECT_EQ(put_char('x', &w), 0);
        EXPECT_EQ(repeat_across('x', 5, &w), 0);
        EXPECT_EQ(write_string("text", &w), std::string("text"));
        EXPECT_TRUE(ScreenModel().matches_screen());
    }
}

TEST_F(WindowRecordTest, EdgeModesMoveByMarginsAndFrame) {
    struct Case {
        const char* name;
        FrameStyle* frame;
        // The edges expected in inner mode. From columns 10 to 49 a drawn frame takes one cell on
        // each side and the margin one more, giving 12 and 47. Rows lose only the frame's cell.
        // Without a frame just the two margin columns come off.
        int16_t inner_top, inner_bottom, inner_left, inner_right;
    } cases[] = {
        {"double frame", &frame_double, 6, 13, 12, 47},
        {"frame_none", &frame_none, 5, 14, 11, 48},
        {"no frame", nullptr, 5, 14, 11, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        define_window(&w, 5, 10, 10, 40, c.frame);
        set_cursor(2, 3, &w);
        EXPECT_EQ(set_edge_mode(0, &w), 1);   // already outer: nothing changes
        EXPECT_EQ(w.left, 10);
        EXPECT_EQ(set_edge_mode(1, &w), 1);
        EXPECT_EQ(w.inner, 1);
        EXPECT_EQ(w.top, c.inner_top);
        EXPECT_EQ(w.bottom, c.inner_bottom);
        EXPECT_EQ(w.left, c.inner_left);
        EXPECT_EQ(w.right, c.inner_right);
        // A second switch must not shrink the window again, which would put a framed left edge at
        // 14.
        EXPECT_EQ(set_edge_mode(1, &w), 1);   // already inner
        EXPECT_EQ(w.left, c.inner_left);
        EXPECT_EQ(set_edge_mode(2, &w), -1);
        EXPECT_EQ(w.inner, 1);
        EXPECT_EQ(w.left, c.inner_left);
        EXPECT_EQ(set_edge_mode(0, &w), 1);
        EXPECT_EQ(w.inner, 0);
        EXPECT_EQ(w.top, 5);
        EXPECT_EQ(w.bottom, 14);
        EXPECT_EQ(w.left, 10);
        EXPECT_EQ(w.right, 49);
        EXPECT_EQ(w.row, 2);
        EXPECT_EQ(w.col, 3);
    }
}

TEST_F(WindowRecordTest, ScratchBuffersReportMemoryInWindowError) {
    uint8_t* buffer = alloc_buffer(100);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(window_error, 0);
    exhaust_heap();
    EXPECT_EQ(alloc_buffer(1), nullptr);
    EXPECT_EQ(window_error, 1);
    EXPECT_EQ(free_buffer(buffer), 1);
    EXPECT_EQ(window_error, 0);
    // Set by hand, so the 0 below can only come from free_buffer, which accepts null.
    window_error = 1;
    EXPECT_EQ(free_buffer(nullptr), 1);
    EXPECT_EQ(window_error, 0);
}

// ---------------------------------------------------------------------------
// Keyboard

namespace {

int idle_calls = 0;
void count_idle() {
    if (++idle_calls == 3) headless_push_key(keys::ch('z'));
}

}  // namespace

// A word with a nonzero low byte becomes that byte, unsigned: 0xC9 gives 201. With a low byte of 0
// the code is the negated high byte, so 0xFF gives -255. The word 0 would negate to 0, which
// poll_key returns for no key, so it has a code of its own.
TEST_F(WindowRecordTest, KeyWordsBecomeKeyCodes) {
    struct Case {
        uint16_t word;
        KeyCode code;
    } cases[] = {
        {0, KEY_CTRL_BREAK},       {keys::enter, 13},      {keys::backspace, 8},
        {keys::tab, 9},            {keys::esc, 27},        {key_word(0, 0xC9), 201},
        {keys::f(1), -59},         {keys::shift_f(10), -93},
        {keys::alt_key(11), -131}, {keys::del, -83},
        {key_word(0xFF, 0), -255}, {keys::ch('q'), 'q'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key word 0x" << std::hex << c.word);
        headless_push_key(c.word);
        EXPECT_EQ(poll_key(), c.code);
        EXPECT_EQ(poll_key(), c.code);   // polling leaves the key waiting
        EXPECT_EQ(read_key(), c.code);
        EXPECT_EQ(headless_keys_pending(), 0u);
    }
    EXPECT_EQ(poll_key(), 0);
}

TEST_F(WindowRecordTest, ReadKeyCallsTheIdleHookOncePerEmptyPoll) {
    idle_calls = 0;
    idle_hook = count_idle;
    // Three polls find nothing and call the hook. Its third call pushes the key, and the next poll
    // returns it without another call.
    EXPECT_EQ(read_key(), 'z');
    EXPECT_EQ(idle_calls, 3);
    // The hook is global, and the test after this one needs read_key to run without it.
    idle_hook = nullptr;
}

TEST_F(WindowRecordTest, ReadKeyWithoutHookWaitsInTheKeyboardService) {
    // The headless keyboard service throws where a real one would block.
    EXPECT_THROW(read_key(), KeysExhausted);
    headless_push_keys({keys::up, keys::ch('a')});
    EXPECT_EQ(read_key(), -72);
    EXPECT_EQ(read_key(), 'a');
}

namespace {

// One of each thing a user does, as the front-end reports them: a paste, a
// press, a drag and a release of the mouse, a wheel step and a key.
void push_one_of_each() {
    headless_paste("ab");
    headless_push_mouse(MouseButton::left, MouseAction::press, 3, 4);
    headless_push_mouse(MouseButton::left, MouseAction::drag, 3, 5);
    headless_push_mouse(MouseButton::left, MouseAction::release, 3, 5);
    headless_push_mouse(MouseButton::wheel_down, MouseAction::press, 6, 7);
    headless_push_key(keys::ch('k'));
}

// What read_event gave, one letter an event: P paste, p press, d drag,
// r release, and the key's character.
std::string read_all(EventUse use) {
    std::string got;
    while (headless_keys_pending() > 0) {
        const Event e = read_event(use);
        if (e.kind == InputKind::paste) got += 'P';
        if (e.kind == InputKind::key) got += static_cast<char>(event_key(e));
        if (e.kind == InputKind::mouse) got += "pdr"[static_cast<int>(e.mouse.action)];
    }
    return got;
}

}  // namespace

TEST_F(WindowRecordTest, ReadEventGivesWhatTheLoopTakesAndPassesOverTheRest) {
    const struct {
        EventUse use;
        const char* got;
    } cases[] = {
        {KEYS_ONLY, "k"},
        {{MouseUse::ignored, PasteUse::taken}, "Pk"},
        {{MouseUse::presses, PasteUse::ignored}, "ppk"},
        {{MouseUse::gestures, PasteUse::ignored}, "pdrpk"},
        {{MouseUse::gestures, PasteUse::taken}, "Ppdrpk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.got);
        push_one_of_each();
        const uint32_t before = keys_taken();
        EXPECT_EQ(read_all(c.use), c.got);
        // What was passed over counts as nothing the loop was given.
        EXPECT_EQ(keys_taken() - before, std::string(c.got).size());
    }
}

TEST_F(WindowRecordTest, TheKeyReadersPassOverWhatIsNoKey) {
    push_one_of_each();
    EXPECT_EQ(poll_key(), 'k');
    EXPECT_EQ(read_key(), 'k');
    EXPECT_EQ(headless_keys_pending(), 0u);
    // The paste's characters are no keys either.
    headless_paste("xy");
    headless_push_key(keys::esc);
    EXPECT_EQ(read_key(), 27);
}
