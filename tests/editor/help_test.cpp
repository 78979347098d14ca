#include "editor_fixture.h"
#include "window/window.h"

namespace {

class HelpTest : public EditorTest {};

// Screen row and column of help_text row 0, column 0.
constexpr int HELP_TOP = 2;
constexpr int HELP_LEFT = 1;

TEST_F(HelpTest, KeySummaryShowsEveryCharacterOfTheHelpText) {
    paint_pattern();
    Snapshot during;
    at_next_wait([&] {
        during = Snapshot::take();
        headless_push_key(keys::esc);
    });
    show_help();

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
    // The box characters after ALT 3, ALT 6 and ALT 9, and the last of row 7.
    EXPECT_EQ(during.ch(3, 77), 0xBA);
    EXPECT_EQ(during.ch(5, 77), 0xCB);
    EXPECT_EQ(during.ch(7, 77), 0xC8);
    EXPECT_EQ(during.ch(9, 76), 0xDB);
    EXPECT_EQ(during.ch(18, 1), 'F') << "the centred row 16 starts at the left of the text area";
    for (int c = 1; c < 79; ++c) EXPECT_EQ(during.ch(22, c), ' ') << "text row 20 is blank";
    // The keys beyond the PC's set, in the free third column of rows 8 and 10.
    auto shown = [&](int r, int c, int n) {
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

TEST_F(HelpTest, KeySummaryIsFramedOverRows1To23) {
    const Snapshot before = paint_pattern();
    Snapshot during;
    at_next_wait([&] {
        during = Snapshot::take();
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
        const bool separator = r == HELP_TOP || r == HELP_TOP + 12;
        EXPECT_EQ(during.ch(r, 0), separator ? 0xCC : 0xBA) << "left, row " << r;
        EXPECT_EQ(during.ch(r, 79), separator ? 0xB9 : 0xBA) << "right, row " << r;
    }
    for (int r = 1; r < 24; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(during.attr(r, c), COLOUR_ATTR_1) << r << ", " << c;
    for (int r : {0, 24})
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(during.cells[r * SCREEN_COLS + c], before.cells[r * SCREEN_COLS + c]);

    EXPECT_TRUE(same_screen(before, Snapshot::take()));
    EXPECT_EQ(headless_keys_pending(), 0u);
}

TEST_F(HelpTest, F1InTheEditorLeavesTheStatusLineAndSwallowsTheClosingKey) {
    paint_pattern();
    start_at({4, 4}, {});
    Snapshot editing;
    at_next_wait([&] {
        editing = Snapshot::take();
        headless_push_keys({keys::f(2), keys::esc, keys::f(1)});
    });
    at_next_wait([&] {
        EXPECT_EQ(screen_char(1, 0), 0xC9) << "help is open";
        EXPECT_EQ(screen_row(24).substr(0, 17), " MODE:   DATA    ") << "status line under help";
        headless_push_key(keys::f(1));
    });
    at_next_wait([&] {
        // The F1 that closed the help did not open it again.
        Snapshot expected = editing;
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
    show_alt_table();

    auto text = [&](int row, int col, std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s += static_cast<char>(during.ch(row, col + static_cast<int>(i)));
        return s;
    };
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
    EXPECT_EQ(text(23, 27, 26), "F4 AGAIN TO EXIT CHAR DRAW");
    EXPECT_EQ(text(17, 1, 78), std::string(78, ' '));
    for (int r = 15; r < 25; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(during.attr(r, c), COLOUR_ATTR_5) << r << ", " << c;
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) ASSERT_EQ(during.cells[r * SCREEN_COLS + c], before.cells[r * SCREEN_COLS + c]);

    EXPECT_TRUE(same_screen(before, Snapshot::take()));
}

}  // namespace
