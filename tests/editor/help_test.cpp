/*
 * Checks the two help screens, the key summary and the Alt-key table, while they are open and
 * after they close. Both calls block until a key arrives, so each test first registers a step that
 * photographs the screen and queues the closing key, then makes the call, and examines the
 * photograph once it returns. Tests that go through the editor chain several steps, which run in
 * the order they were registered, one for each stage of the visit. The painted pattern underneath
 * shows whether closing the help puts back the cells it covered.
 */
#include <cstring>

#include "editor_fixture.h"
#include "window/window.h"

namespace {

class HelpTest : public EditorTest {};

// Screen row and column of help_text row 0, column 0.
constexpr int HELP_TOP = 2;
// Screen column 0 belongs to the frame, so text column 77 lands in column 78, the last one inside
// it.
constexpr int HELP_LEFT = 1;

TEST_F(HelpTest, KeySummaryShowsEveryCharacterOfTheHelpText) {
    paint_pattern();
    Snapshot during;
    // Registered before show_help, which would otherwise wait with no key queued. The step fills
    // `during` while the help is still on the screen.
    at_next_wait([&] {
        during = Snapshot::take();
        headless_push_key(keys::esc);
    });
    show_help();

    // Text rows 0 to 19 are screen rows 2 to 21; row 20 is checked on its own below.
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 80; ++c) {
            const auto ch = static_cast<uint8_t>(help_text[r][c]);
            if (ch == ' ') continue;
            SCOPED_TRACE("help_text row " + std::to_string(r) + ", column " + std::to_string(c));
            if (c < 78) {
                EXPECT_EQ(during.ch(HELP_TOP + r, HELP_LEFT + c), ch);
            } else {
                // Only the separator rows reach past column 77: their line of
                // ═ runs into the right frame line.
                EXPECT_EQ(ch, 0xCD);
                EXPECT_EQ(during.ch(HELP_TOP + r, 79), 0xB9);
                EXPECT_EQ(during.ch(HELP_TOP + r, 0), 0xCC);
            }
        }
    }
    // The box characters after ALT 3, ALT 6, ALT 9 and ALT =.
    EXPECT_EQ(during.ch(3, 77), 0xBA);
    // Screen (5, 77) is text row 3, column 76, the place of ALT 6 in the Alt-key test below.
    EXPECT_EQ(during.ch(5, 77), 0xCB);
    EXPECT_EQ(during.ch(7, 77), 0xC8);
    EXPECT_EQ(during.ch(9, 77), 0xDB);
    EXPECT_EQ(during.ch(18, 1), 'F') << "the centred row 16 starts at the left of the text area";
    for (int c = 1; c < 79; ++c) EXPECT_EQ(during.ch(22, c), ' ') << "text row 20 is blank";
    // The keys beyond the PC's set, in the free third column of rows 8 and 10.
    auto shown = [&](int r, int c, int n) {
        // Takes help_text coordinates, not screen ones: shown(8, 43, 28) reads screen row 10 from
        // column 44.
        std::string text;
        for (int i = 0; i < n; ++i) text += static_cast<char>(during.ch(HELP_TOP + r, HELP_LEFT + c + i));
        return text;
    };
    EXPECT_EQ(shown(8, 43, 28), "DEL          BLANKS ONE CELL");
    EXPECT_EQ(shown(10, 43, 24), "CTRL-Z UNDO  CTRL-Y REDO");
    // The keys as they are on this keyboard.
    EXPECT_EQ(shown(9, 43, 26), "CTRL-C       CLEARS SCREEN");
    EXPECT_EQ(shown(10, 22, 17), "S-F10 START AGAIN");
    // Every Shift key that has a command names it.
    EXPECT_EQ(shown(7, 22, 12), "S-F7  EXPORT");
    EXPECT_EQ(shown(8, 22, 14), "S-F8  COPY OUT");
    EXPECT_EQ(shown(9, 22, 16), "S-F9  FIELD LIST");
    EXPECT_EQ(shown(14, 0, 74), "Type a character to get it: any of code page 437, arrows and \xB0\xB1\xB2 included.");
}

// The Alt keys' glyphs stand in one column each, in the order of the
// Alt-key table, each after its key's name.
TEST_F(HelpTest, KeySummaryListsTheAltKeysInThreeColumns) {
    const int rows[] = {1, 3, 5, 7};
    const int glyph_cols[] = {50, 64, 76};
    const char* const names[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "="};
    // Three keys to a row: i = 7 is ALT 8, in text row rows[2] = 5 and column glyph_cols[1] = 64.
    for (int i = 0; i < 12; ++i) {
        const int row = rows[i / 3];
        const int col = glyph_cols[i % 3];
        SCOPED_TRACE(std::string("ALT ") + names[i]);
        // Five columns of name and two blanks come before the glyph, so ALT 8 starts at column 57
        // for a glyph at 64.
        EXPECT_EQ(std::string(help_text[row] + col - 7, 5), std::string("ALT ") + names[i]);
        EXPECT_EQ(std::string(help_text[row] + col - 2, 2), "  ");
        EXPECT_EQ(static_cast<uint8_t>(help_text[row][col]), alt_key_table[i].character);
    }
    // The loop over 80 columns in the first test relies on this length; a shorter row would have
    // it read the terminator as text.
    for (const auto& row : help_text) EXPECT_EQ(std::strlen(row), 80u) << row;
}

TEST_F(HelpTest, KeySummaryIsFramedOverRows1To23) {
    const Snapshot before = paint_pattern();
    Snapshot during;
    at_next_wait([&] {
        during = Snapshot::take();
        // An ordinary letter closes the summary too, and the empty queue checked at the end shows
        // that the help consumed it.
        headless_push_key(keys::ch('k'));
    });
    show_help();

    EXPECT_EQ(during.ch(1, 0), 0xC9);
    EXPECT_EQ(during.ch(1, 79), 0xBB);
    EXPECT_EQ(during.ch(23, 0), 0xC8);
    EXPECT_EQ(during.ch(23, 79), 0xBC);
    for (int c = 1; c < 79; ++c) {
        EXPECT_EQ(during.ch(1, c), 0xCD) << "top, column " << c;
        EXPECT_EQ(during.ch(23, c), 0xCD) << "bottom, column " << c;
    }
    for (int r = 2; r < 23; ++r) {
        // The separators are text rows 0 and 12, screen rows 2 and 14, where the frame sides
        // become junctions.
        const bool separator = r == HELP_TOP || r == HELP_TOP + 12;
        EXPECT_EQ(during.ch(r, 0), separator ? 0xCC : 0xBA) << "left, row " << r;
        EXPECT_EQ(during.ch(r, 79), separator ? 0xB9 : 0xBA) << "right, row " << r;
    }
    for (int r = 1; r < 24; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(during.attr(r, c), COLOUR_ATTR_1) << r << ", " << c;
    // The summary covers rows 1 to 23 only, so the first and last rows must keep the pattern even
    // while it is open.
    for (int r : {0, 24})
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(during.cells[r * SCREEN_COLS + c], before.cells[r * SCREEN_COLS + c]);

    EXPECT_TRUE(same_screen(before, Snapshot::take()));
    EXPECT_EQ(headless_keys_pending(), 0u);
}

TEST_F(HelpTest, F1InTheEditorLeavesTheStatusLineAndSwallowsTheClosingKey) {
    paint_pattern();
    // No keys are queued here, so the next step finds the editor still waiting, with its cursor
    // already at (4, 4).
    start_at({4, 4}, {});
    Snapshot editing;
    at_next_wait([&] {
        editing = Snapshot::take();
        // The picture is taken before F2 and Esc, so the final comparison also shows that they
        // left no trace in the painting.
        headless_push_keys({keys::f(2), keys::esc, keys::f(1)});
    });
    at_next_wait([&] {
        EXPECT_EQ(screen_char(1, 0), 0xC9) << "help is open";
        // screen_row starts at column 0 and so includes the leading blank; the cells_text check
        // further down starts at column 1.
        EXPECT_EQ(screen_row(24).substr(0, 17), " MODE:   DATA    ") << "status line under help";
        headless_push_key(keys::f(1));
    });
    at_next_wait([&] {
        // The F1 that closed the help did not open it again.
        Snapshot expected = editing;
        // Row 24 takes its characters from the live screen, so the comparison tests only its
        // attributes there. Its mode text is checked separately, and all other rows must match the
        // earlier picture in full.
        for (int c = 0; c < SCREEN_COLS; ++c)
            expected.set(24, c, screen_char(24, c), c == STATUS_CHAR_COL ? 0x07 : COLOUR_ATTR_2);
        EXPECT_TRUE(same_screen(expected, Snapshot::take()));
        EXPECT_EQ(cells_text(24, 1, 16), "MODE:   DATA    ") << "F1 keeps the mode text";
        EXPECT_EQ(cursor_of(main_window), (Position{4, 4}));
        headless_push_key(END_EDITOR);
    });
    overtype_editor();
}

TEST_F(HelpTest, AltTableShowsItsLinesAndTitleOverRows15To24) {
    const Snapshot before = paint_pattern();
    Snapshot during;
    at_next_wait([&] {
        during = Snapshot::take();
        headless_push_key(keys::f(4));
    });
    show_alt_table("F4 AGAIN TO EXIT CHAR DRAW");

    // Unlike `shown` in the key summary test, this takes screen coordinates.
    auto text = [&](int row, int col, std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(during.ch(row, col + static_cast<int>(i)));
        return s;
    };
    // The 28 cells are the corner, the 26 characters of the title and the first cell of the line
    // that continues the top edge.
    EXPECT_EQ(text(15, 0, 28), "\xDAPress any key to exit help\xC4");
    EXPECT_EQ(during.ch(15, 79), 0xBF);
    EXPECT_EQ(during.ch(24, 0), 0xC0);
    EXPECT_EQ(during.ch(24, 79), 0xD9);
    for (int r = 16; r < 24; ++r) {
        EXPECT_EQ(during.ch(r, 0), 0xB3) << r;
        EXPECT_EQ(during.ch(r, 79), 0xB3) << r;
    }
    EXPECT_EQ(text(16, 14, 51), "Alt 1  \xC9       Alt 2   \xBB   Alt 3  \xBA       Alt 4   \xCD");
    EXPECT_EQ(text(18, 14, 51), "Alt 5  \xCA       Alt 6   \xCB   Alt 7  \xB9       Alt 8   \xCC");
    EXPECT_EQ(text(20, 14, 51), "Alt 9  \xC8       Alt 0   \xBC   Alt -  \xCE       Alt =   \xDB");
    EXPECT_EQ(text(22, 8, 63), "Alt with keypad digits types digits; type the character itself.");
    // 26 characters centred by the rule used in the next test: 2 + (76 - 26) / 2 = column 27.
    EXPECT_EQ(text(23, 27, 26), "F4 AGAIN TO EXIT CHAR DRAW");
    EXPECT_EQ(text(17, 1, 78), std::string(78, ' '));
    for (int r = 15; r < 25; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(during.attr(r, c), COLOUR_ATTR_5) << r << ", " << c;
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(during.cells[r * SCREEN_COLS + c], before.cells[r * SCREEN_COLS + c]);

    EXPECT_TRUE(same_screen(before, Snapshot::take()));
}

// F1 in character draw and at line draw's character prompt: the table's
// last line says how to leave the place it was opened from.
TEST_F(HelpTest, AltTableSaysHowToLeaveWhereItWasOpened) {
    // Each `keys` list ends with F1, so the table is open when the queue runs dry and the next
    // step looks at the screen.
    const struct {
        const char* name;
        std::vector<uint16_t> keys;   // from the editor to F1
        std::vector<uint16_t> leave;  // after the key that closes the table
        std::string way_out;
    } cases[] = {
        {"character draw", {keys::f(4), keys::f(1)}, {keys::f(4)}, "F4 AGAIN TO EXIT CHAR DRAW"},
        {"line draw's character prompt",
         {keys::shift_f(4), keys::shift_f(4), keys::right, keys::shift_f(4), keys::f(1)},
         {keys::esc},
         "A CHARACTER OR ALT KEY DRAWS THE LINE; ESC GIVES IT UP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot before = paint_pattern();
        start_at({4, 4}, c.keys);
        at_next_wait([&] {
            // The 54-character line starts at 2 + (76 - 54) / 2 = 13. A way_out longer than 76
            // characters would wrap the unsigned subtraction.
            const auto col = static_cast<int>(2 + (76 - c.way_out.size()) / 2);
            EXPECT_EQ(cells_text(23, col, static_cast<int>(c.way_out.size())), c.way_out);
            EXPECT_EQ(cells_text(23, 1, col - 1), std::string(static_cast<std::size_t>(col - 1), ' '));
            // The table must swallow this space. Passed on to character draw it would blank cell
            // (4, 4), which the pattern never leaves blank, and the last comparison would fail.
            headless_push_key(keys::ch(' '));
        });
        // Runs once the table is closed, back where F1 was pressed, so the `leave` keys test the
        // advice the table gave.
        at_next_wait([&] {
            for (uint16_t key : c.leave) headless_push_key(key);
            headless_push_key(END_EDITOR);
        });
        overtype_editor();
        // Left as the way out says: nothing was drawn.
        EXPECT_TRUE(same_screen(before, Snapshot::take(), 0, 23));
    }
}

}  // namespace
