/*
 * Tests the frame writer in two ways. The first tests hand it single cells and compare the bytes
 * in its out string with the exact sequences expected, emptying out between steps while the writer
 * keeps its idea of cursor and attributes. The later ones send whole frames: mutate changes a
 * frame at random, writer_frame turns it into bytes, and Term replays those bytes so that its
 * cells can be compared with the frame by key. Writer and Term both carry state from frame to
 * frame, so the bytes have to be fed in order with none left out.
 */
#include "terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// xterm's strings, as its terminfo entry holds them.
FrameWriter xterm_writer() {
    // The strings for erasing, inserting lines and scrolling are not set here, so the single-cell
    // tests deal with motion and attributes alone; full_writer adds the others.
    FrameWriter w;
    TerminalCaps& c = w.caps;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.hpa = "\x1b[%i%p1%dG";
    c.cuf = "\x1b[%p1%dC";
    c.cuf1 = "\x1b[C";
    // Two sequences in one string: a character set selection and the SGR reset. When attributes
    // are merged, the tests expect just a 0 in the common sequence; otherwise the string goes out
    // whole.
    c.sgr0 = "\x1b(B\x1b[m";
    // Three ranges in one string: colour 4 gives 34, colour 12 gives 90 + 12 - 8 = 94, and 16
    // upwards uses the 38;5 form.
    c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.bold = "\x1b[1m";
    c.blink = "\x1b[5m";
    c.smul = "\x1b[4m";
    c.rev = "\x1b[7m";
    c.civis = "\x1b[?25l";
    c.cnorm = "\x1b[?12l\x1b[?25h";
    c.clear_all = "\x1b[H\x1b[2J";
    c.am = true;
    // Together with am this says that a character in the last column leaves the cursor there, and
    // the wrap comes with the next character. The bottom right cell can then be written without
    // scrolling the screen.
    c.xenl = true;
    return w;
}

CellLook grey_on_black() { return CellLook{}; }
CellLook blue_on_grey() {
    CellLook l;
    l.fg = 4;
    l.bg = 7;
    return l;
}

TEST(FrameWriter, AttributesAreSentOnceAndMergedIntoOneSequence) {
    FrameWriter w = xterm_writer();
    writer_cell(w, 0, 0, "a", grey_on_black());
    writer_cell(w, 0, 1, "b", grey_on_black());
    writer_cell(w, 24, 62, "1", blue_on_grey());
    writer_cell(w, 24, 63, "2", blue_on_grey());
    // The parameters count from 1, so row 24, column 62 becomes 25;63. The second look changes
    // colours alone, so 34;47 follows without a leading 0, and "b" and "2" need neither motion nor
    // attributes.
    EXPECT_EQ(w.out, "\x1b[1;1H\x1b[0;37;40mab\x1b[25;63H\x1b[34;47m12");
}

TEST(FrameWriter, NoMotionWhereTheCursorAlreadyStandsAndTheShortestOtherwise) {
    FrameWriter w = xterm_writer();
    writer_cell(w, 3, 10, "x", grey_on_black());
    w.out.clear();
    writer_cell(w, 3, 11, "y", grey_on_black());   // right after the last cell
    EXPECT_EQ(w.out, "y");
    w.out.clear();
    writer_cell(w, 3, 13, "z", grey_on_black());   // one cell skipped
    // The cursor stands at column 12 after "y", so one step right reaches 13 in three bytes, where
    // the absolute form "\x1b[14G" takes five.
    EXPECT_EQ(w.out, "\x1b[C" "z");
    w.out.clear();
    writer_cell(w, 3, 60, "z", grey_on_black());   // far along the same row
    EXPECT_EQ(w.out, "\x1b[61G" "z");   // as short as "\x1b[46C"; either will do
    w.out.clear();
    writer_cell(w, 3, 2, "z", grey_on_black());    // back on the same row
    EXPECT_EQ(w.out, "\x1b[3G" "z");
    w.out.clear();
    writer_cell(w, 7, 2, "z", grey_on_black());    // another row
    EXPECT_EQ(w.out, "\x1b[8;3H" "z");
}

TEST(FrameWriter, TurningAnAttributeOffResetsAndSetsTheColoursAgain) {
    FrameWriter w = xterm_writer();
    CellLook bright = grey_on_black();
    bright.bold = true;
    writer_cell(w, 0, 0, "a", bright);
    w.out.clear();
    writer_cell(w, 0, 1, "b", grey_on_black());
    // Bold goes away by a reset, which also takes the colours with it. They have to follow in the
    // same sequence although they did not change.
    EXPECT_EQ(w.out, "\x1b[0;37;40m" "b");
    w.out.clear();
    CellLook blinking = grey_on_black();
    blinking.blink = true;
    writer_cell(w, 0, 2, "c", blinking);   // turning one on needs no reset
    EXPECT_EQ(w.out, "\x1b[5m" "c");
}

TEST(FrameWriter, MonochromeSendsNoColours) {
    FrameWriter w = xterm_writer();
    w.depth = ColourDepth::mono;
    CellLook reverse;
    reverse.reverse = true;
    writer_cell(w, 0, 0, "a", reverse);
    EXPECT_EQ(w.out, "\x1b[1;1H\x1b[0;7m" "a");
}

// Row 6, column 0 is just where a wrap after column 79 would lead, yet a full cursor position is
// expected, because whether the terminal has wrapped by then depends on its kind.
TEST(FrameWriter, AfterTheLastColumnThePositionIsNotTrusted) {
    FrameWriter w = xterm_writer();
    writer_cell(w, 5, 79, "a", grey_on_black());
    w.out.clear();
    writer_cell(w, 6, 0, "b", grey_on_black());
    EXPECT_EQ(w.out, "\x1b[7;1H" "b");
}

TEST(FrameWriter, TheBottomRightCellIsLeftOutOnlyWhereWritingItWouldScroll) {
    FrameWriter w = xterm_writer();
    writer_cell(w, 24, 79, "a", grey_on_black());
    EXPECT_NE(w.out.find('a'), std::string::npos);

    FrameWriter old = xterm_writer();
    // Without xenl the terminal wraps at once after the last column, and in the last row that wrap
    // scrolls the screen. The cell is then skipped altogether, motion included, while its left
    // neighbour is still written.
    old.caps.xenl = false;
    writer_cell(old, 24, 79, "a", grey_on_black());
    EXPECT_EQ(old.out, "");
    writer_cell(old, 24, 78, "b", grey_on_black());
    EXPECT_NE(old.out.find('b'), std::string::npos);
}

TEST(FrameWriter, TheCursorIsShownAndHiddenOnlyWhenThatChanges) {
    FrameWriter w = xterm_writer();
    writer_cursor(w, 2, 3);
    EXPECT_EQ(w.out, "\x1b[3;4H\x1b[?12l\x1b[?25h");
    w.out.clear();
    writer_cursor(w, 2, 3);
    EXPECT_EQ(w.out, "");
    // A negative row asks for no cursor: the hiding string goes out without a motion, and asking
    // again sends nothing.
    writer_cursor(w, -1, 0);
    EXPECT_EQ(w.out, "\x1b[?25l");
    w.out.clear();
    writer_cursor(w, -1, 0);
    EXPECT_EQ(w.out, "");
}

TEST(FrameWriter, StringsThatAreNotSgrAreSentAsTheyStand) {
    FrameWriter w = xterm_writer();
    w.caps.bold = "\x1b#B";   // not an SGR sequence: no merging
    CellLook bright = grey_on_black();
    bright.bold = true;
    writer_cell(w, 0, 0, "a", bright);
    // One string that is no SGR sequence stops the merging for the whole change: reset, bold,
    // foreground and background each go out in their own form, the character set selection of sgr0
    // included.
    EXPECT_EQ(w.out, "\x1b[1;1H\x1b(B\x1b[m\x1b#B\x1b[37m\x1b[40m" "a");
}

TEST(FrameWriter, PaddingIsDropped) {
    FrameWriter w = xterm_writer();
    w.caps.clear_all = "\x1b[H\x1b[J$<50>";
    writer_cell(w, 0, 0, "a", grey_on_black());
    w.out.clear();
    writer_clear(w);
    EXPECT_EQ(w.out, "\x1b[H\x1b[J");
}

}  // namespace

namespace {

// Ties the id a frame cell is made with to the text that reaches the terminal, so that Term::key
// can find the id again from what was printed.
struct Glyph {
    uint8_t id;
    const char* utf8;
};
// The blank has to stay first, since random_cell takes glyphs[0] for it. The others cover UTF-8
// lengths of one, two and three bytes.
constexpr Glyph glyphs[] = {{' ', " "}, {'a', "a"}, {'Z', "Z"}, {0xC9, "\u2554"}, {0xB0, "\u2591"}, {0x82, "\u00e9"}};

// A model of the terminal the xterm strings above drive: enough of ECMA-48
// to replay what the writer sends. Erasing and scrolling fill with the
// current background where `erase_in_colour` (back-colour erase), with the
// default colours otherwise, which are no colour the writer sets (a cell
// left in them shows as different from every frame cell).
struct Term {
    struct Cell {
        std::string glyph = " ";
        CellLook look;
    };
    int rows;
    int cols;
    bool erase_in_colour;
    std::vector<Cell> cells;
    int row = 0;
    int col = 0;
    // Set after a glyph in the last column, where the cursor stays. The next glyph first moves to
    // the start of the next row, as a terminal with xenl does.
    bool wrap_pending = false;
    int top = 0;
    // top and bottom are the scroll margins, counted from 0 and both inside the region; at the
    // start they span the whole screen.
    int bottom;
    CellLook pen;

    // random_cell picks backgrounds from 0 to 7, so a cell erased in this one cannot pass for a
    // cell the writer has drawn.
    static constexpr uint8_t DEFAULT_COLOUR = 0x0E;

    // The cells are filled in the body because blank() reads pen, which is declared after cells
    // and so is not yet built while cells is.
    Term(int r, int c, bool bce) : rows(r), cols(c), erase_in_colour(bce), cells(r * c), bottom(r - 1) {
        for (auto& cell : cells) cell = blank();
    }

    Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r * cols + c)]; }

    // An erased cell takes over the background at most. Bold, underline, reverse and the
    // foreground of the pen do not reach it.
    Cell blank() const {
        Cell b;
        b.look.bg = erase_in_colour ? pen.bg : DEFAULT_COLOUR;
        return b;
    }

    void scroll_up(int t, int b) {
        for (int r = t; r < b; ++r)
            for (int c = 0; c < cols; ++c) at(r, c) = at(r + 1, c);
        for (int c = 0; c < cols; ++c) at(b, c) = blank();
    }
    // Copies from the bottom up, so that a row is read before it is overwritten; scroll_up goes
    // the other way for the same reason. Both rows given belong to the region, and the one
    // uncovered is blanked.
    void scroll_down(int t, int b) {
        for (int r = b; r > t; --r)
            for (int c = 0; c < cols; ++c) at(r, c) = at(r - 1, c);
        for (int c = 0; c < cols; ++c) at(t, c) = blank();
    }

    void sgr(const std::vector<int>& p) {
        // A sequence without parameters, "\x1b[m", counts as a single 0 and resets the pen.
        for (int v : p.empty() ? std::vector<int>{0} : p) {
            if (v == 0) pen = CellLook{};
            else if (v == 1) pen.bold = true;
            else if (v == 4) pen.underline = true;
            else if (v == 5) pen.blink = true;
            else if (v == 7) pen.reverse = true;
            else if (v >= 30 && v <= 37) pen.fg = static_cast<uint8_t>(v - 30);
            else if (v >= 90 && v <= 97) pen.fg = static_cast<uint8_t>(v - 82);
            else if (v >= 40 && v <= 47) pen.bg = static_cast<uint8_t>(v - 40);
            else ADD_FAILURE() << "SGR " << v;
        }
    }

    void csi(const std::vector<int>& p, char final, bool is_private) {
        if (is_private) return;   // cursor visibility
        // A parameter that is absent or 0 takes its default, so "\x1b[H" means 1;1, the top left
        // cell, and a bare "\x1b[r" restores the full margins.
        auto arg = [&](std::size_t i, int d) { return i < p.size() && p[i] != 0 ? p[i] : d; };
        // An attribute change also drops the pending wrap while the cursor stays in the last
        // column. A writer that then counted on the wrap would overwrite that column, and the
        // frame comparison would show it.
        wrap_pending = false;
        switch (final) {
        case 'H': row = arg(0, 1) - 1; col = arg(1, 1) - 1; break;
        case 'G': col = arg(0, 1) - 1; break;
        case 'C': col = std::min(cols - 1, col + arg(0, 1)); break;
        case 'J': for (auto& c : cells) c = blank(); break;   // only "2J" is sent
        case 'K': for (int c = col; c < cols; ++c) at(row, c) = blank(); break;
        case 'X': for (int c = col; c < std::min(cols, col + arg(0, 1)); ++c) at(row, c) = blank(); break;
        // Inserting a line here and deleting one below work from the cursor's row to the bottom
        // margin. Rows above the cursor and below the margin stay as they are, and the cursor goes
        // to the first column.
        case 'L': if (row >= top && row <= bottom) scroll_down(row, bottom); col = 0; break;
        case 'M': if (row >= top && row <= bottom) scroll_up(row, bottom); col = 0; break;
        case 'r': top = arg(0, 1) - 1; bottom = arg(1, rows) - 1; row = col = 0; break;
        case 'm': sgr(p); break;
        default: ADD_FAILURE() << "CSI " << final;
        }
        ASSERT_TRUE(row >= 0 && row < rows && col >= 0 && col < cols);
    }

    // Parsing starts afresh with each call, so s has to end between sequences and characters.
    // Cursor, pen and margins do carry over.
    void feed(const std::string& s) {
        for (std::size_t i = 0; i < s.size();) {
            const unsigned char b = static_cast<unsigned char>(s[i]);
            if (b == 0x1b) {
                if (s.compare(i, 3, "\x1b(B") == 0) { i += 3; continue; }
                if (s.compare(i, 2, "\x1bM") == 0) {
                    if (row == top) scroll_down(top, bottom); else if (row > 0) --row;
                    i += 2;
                    continue;
                }
                ASSERT_EQ(s[i + 1], '[') << "at " << i;
                i += 2;
                const bool is_private = s[i] == '?';
                if (is_private) ++i;
                std::vector<int> p;
                int v = 0;
                bool any = false;
                while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ';')) {
                    if (s[i] == ';') { p.push_back(v); v = 0; any = false; } else { v = v * 10 + (s[i] - '0'); any = true; }
                    ++i;
                }
                // Keeps the last number, which no semicolon follows: "30" gives {30} and "5;6"
                // gives {5, 6}. With nothing read the list stays empty, and the defaults apply.
                if (any || !p.empty()) p.push_back(v);
                csi(p, s[i++], is_private);
                continue;
            }
            if (b == '\n') {
                // A line feed keeps the column. It scrolls at the bottom margin and moves down one
                // row elsewhere.
                if (row == bottom) scroll_up(top, bottom); else if (row < rows - 1) ++row;
                wrap_pending = false;
                ++i;
                continue;
            }
            ASSERT_GE(b, 0x20) << "control byte " << int(b);
            // The lead byte gives the length, so one glyph of several bytes fills one cell: 0xE2
            // starts three bytes, 0xC3 two.
            const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (wrap_pending) {
                col = 0;
                if (row == bottom) scroll_up(top, bottom); else if (row < rows - 1) ++row;
                wrap_pending = false;
            }
            at(row, col) = Cell{s.substr(i, len), pen};
            if (col == cols - 1) wrap_pending = true; else ++col;
            i += len;
        }
    }

    // What the cell shows, in the writer's terms.
    uint32_t key(int r, int c) {
        const Cell& cell = at(r, c);
        uint8_t id = static_cast<uint8_t>(cell.glyph[0]);
        for (const Glyph& g : glyphs)
            if (cell.glyph == g.utf8) id = g.id;
        return frame_cell(id, cell.glyph.c_str(), cell.look).key;
    }
};

FrameWriter full_writer(int rows, int cols, bool bce) {
    FrameWriter w = xterm_writer();
    TerminalCaps& c = w.caps;
    c.el = "\x1b[K";
    c.ech = "\x1b[%p1%dX";
    c.csr = "\x1b[%i%p1%d;%p2%dr";
    c.ind = "\n";
    c.ri = "\x1bM";
    c.il1 = "\x1b[L";
    c.dl1 = "\x1b[M";
    c.bce = bce;
    w.rows = rows;
    w.cols = cols;
    return w;
}

// Without colour the looks keep the default colours.
bool mono_looks = false;

// A blank gets a random look too. It may be underlined or reversed, which an erase in Term cannot
// produce, so the writer has to tell such blanks from erasable ones.
FrameCell random_cell(std::mt19937& rng, bool blank) {
    CellLook look;
    look.fg = static_cast<uint8_t>(rng() % 16);
    look.bg = static_cast<uint8_t>(rng() % 3 == 0 ? rng() % 8 : 0);
    if (mono_looks) look = CellLook{};
    look.bold = rng() % 8 == 0;
    look.underline = rng() % 16 == 0;
    look.reverse = rng() % 16 == 0;
    const Glyph& g = blank ? glyphs[0] : glyphs[rng() % std::size(glyphs)];
    return frame_cell(g.id, g.utf8, look);
}

// Changes of the kinds the painter makes: single cells, runs of blanks,
// bands of rows moved by one, whole screens blank or full.
void mutate(std::mt19937& rng, std::vector<FrameCell>& f, int rows, int cols) {
    auto cell = [&](auto r, auto c) -> FrameCell& { return f[static_cast<std::size_t>(static_cast<int>(r) * cols + static_cast<int>(c))]; };
    switch (rng() % 6) {
    case 0:
        for (int n = static_cast<int>(rng() % 5); n >= 0; --n) cell(rng() % rows, rng() % cols) = random_cell(rng, false);
        break;
    case 1: {
        const int r = static_cast<int>(rng() % rows), c = static_cast<int>(rng() % cols);
        const FrameCell blank = random_cell(rng, true);
        for (int i = c; i < std::min(cols, c + static_cast<int>(rng() % 60)); ++i) cell(r, i) = blank;
        break;
    }
    case 2:
    case 3: {
        const int top = static_cast<int>(rng() % (rows - 1));
        // The band has at least two rows, and the divisor never reaches 0: with 25 rows, top is 23
        // at most, which leaves rng() % 1 and bottom 24.
        const int bottom = top + 1 + static_cast<int>(rng() % (rows - 1 - top));
        const FrameCell blank = random_cell(rng, true);
        if (rng() % 2) {
            for (int r = bottom; r > top; --r)
                for (int c = 0; c < cols; ++c) cell(r, c) = cell(r - 1, c);
            for (int c = 0; c < cols; ++c) cell(top, c) = blank;
        } else {
            for (int r = top; r < bottom; ++r)
                for (int c = 0; c < cols; ++c) cell(r, c) = cell(r + 1, c);
            for (int c = 0; c < cols; ++c) cell(bottom, c) = blank;
        }
        break;
    }
    case 4: {
        const FrameCell blank = random_cell(rng, true);
        for (auto& c : f) c = blank;
        break;
    }
    default:
        for (auto& c : f) c = random_cell(rng, rng() % 3 == 0);
        break;
    }
}

TEST(FrameWriter, EveryFrameArrivesWholeWhateverWayItIsSent) {
    struct Setup {
        const char* what;
        int term_rows, term_cols, rows, cols;
        // bce is what the writer is told, erase_in_colour what the terminal really does. They
        // differ in the tmux setup, where the frame must arrive whole all the same.
        bool bce, erase_in_colour;
        ColourDepth depth;
    } setups[] = {
        {"back-colour erase", 25, 80, 25, 80, true, true, ColourDepth::sixteen},
        {"no back-colour erase, erasing in the default colours", 25, 80, 25, 80, false, false, ColourDepth::sixteen},
        {"no bce flag, yet erasing in the current colour (tmux)", 25, 80, 25, 80, false, true, ColourDepth::sixteen},
        // Without colour nothing moves the pen off the default colours, which
        // erased and written cells then share.
        {"no colour, no back-colour erase", 25, 80, 25, 80, false, true, ColourDepth::mono},
        {"a larger terminal without back-colour erase", 30, 100, 25, 80, false, false, ColourDepth::sixteen},
        {"24 rows", 24, 80, 24, 80, true, true, ColourDepth::eight},
        {"a larger terminal", 30, 100, 25, 80, true, true, ColourDepth::sixteen},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.what);
        // A fixed seed makes a failing step repeatable.
        std::mt19937 rng(7);
        mono_looks = s.depth == ColourDepth::mono;
        FrameWriter w = full_writer(s.term_rows, s.term_cols, s.bce);
        w.depth = s.depth;
        Term term(s.term_rows, s.term_cols, s.erase_in_colour);
        std::vector<FrameCell> frame(static_cast<std::size_t>(s.rows * s.cols));
        writer_frame(w, frame.data(), s.rows, s.cols);
        term.feed(w.out);
        w.out.clear();
        // Read from the corner after the first frame. Where terminal and frame have the same size
        // the corner lies inside the frame, and the value is not used.
        const uint32_t outside = term.key(s.term_rows - 1, s.term_cols - 1);
        for (int step = 0; step < 200; ++step) {
            mutate(rng, frame, s.rows, s.cols);
            writer_frame(w, frame.data(), s.rows, s.cols);
            term.feed(w.out);
            w.out.clear();
            for (int r = 0; r < s.term_rows; ++r) {
                for (int c = 0; c < s.term_cols; ++c) {
                    if (r >= s.rows || c >= s.cols) {
                        // Outside the frame: as the first clear left it.
                        ASSERT_EQ(term.key(r, c), outside) << "step " << step << ", row " << r << ", column " << c;
                        continue;
                    }
                    const uint32_t want = frame[static_cast<std::size_t>(r * s.cols + c)].key;
                    ASSERT_EQ(term.key(r, c), want) << "step " << step << ", row " << r << ", column " << c;
                }
            }
        }
    }
}

// Gives each row a letter of its own in the first 40 columns, from 'a' in row 0 to 'y' in row 24,
// so that moved rows can be told apart. The other columns stay as FrameCell starts out.
std::vector<FrameCell> text_screen(int rows, int cols) {
    std::vector<FrameCell> f(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < rows; ++r) {
        const char letter[2] = {static_cast<char>('a' + r), '\0'};
        for (int c = 0; c < 40; ++c) f[static_cast<std::size_t>(r * cols + c)] = frame_cell(static_cast<uint8_t>(letter[0]), letter, CellLook{});
    }
    return f;
}

TEST(FrameWriter, BlanksAreErasedAndMovedRowsScrolled) {
    FrameWriter w = full_writer(25, 80, true);
    std::vector<FrameCell> f = text_screen(25, 80);
    writer_frame(w, f.data(), 25, 80);
    w.out.clear();

    // A row's text erased: one EL, no spaces.
    for (int c = 0; c < 80; ++c) f[static_cast<std::size_t>(3 * 80 + c)] = frame_cell(' ', " ", CellLook{});
    writer_frame(w, f.data(), 25, 80);
    EXPECT_EQ(w.out, "\x1b[4;1H\x1b[K");
    w.out.clear();

    // A long run inside a row: ECH.
    for (int c = 5; c < 35; ++c) f[static_cast<std::size_t>(4 * 80 + c)] = frame_cell(' ', " ", CellLook{});
    writer_frame(w, f.data(), 25, 80);
    // Columns 5 to 34 are 30 cells. Erasing to the end of the line would also take the letters in
    // columns 35 to 39.
    EXPECT_EQ(w.out, "\x1b[5;6H\x1b[30X");
    w.out.clear();

    // Rows 0..22 moved down by one under an unchanged row 24: one deleted
    // and one inserted line, which leave the new row 0 blank.
    for (int r = 23; r > 0; --r)
        for (int c = 0; c < 80; ++c) f[static_cast<std::size_t>(r * 80 + c)] = f[static_cast<std::size_t>((r - 1) * 80 + c)];
    for (int c = 0; c < 80; ++c) f[static_cast<std::size_t>(c)] = frame_cell(' ', " ", CellLook{});
    writer_frame(w, f.data(), 25, 80);
    // Deleting row 23 pulls row 24 up into it; inserting at row 0 then pushes everything down by
    // one, which puts row 24 back in its place. The old row 23 is the one that is lost, as in the
    // frame.
    EXPECT_EQ(w.out, "\x1b[24;1H\x1b[M\x1b[1;1H\x1b[L");
    w.out.clear();

    // A blank screen: one clear.
    for (auto& c : f) c = frame_cell(' ', " ", CellLook{});
    writer_frame(w, f.data(), 25, 80);
    EXPECT_EQ(w.out, "\x1b[H\x1b[2J");
}

TEST(FrameWriter, WithoutBackColourEraseColoursAreWrittenNeverErased) {
    FrameWriter w = full_writer(25, 80, false);
    std::vector<FrameCell> f = text_screen(25, 80);
    writer_frame(w, f.data(), 25, 80);
    // After the clear every cell is written, blanks too, in colours of its own.
    EXPECT_NE(w.out.find("\x1b[H\x1b[2J"), std::string::npos);
    EXPECT_NE(w.out.find(std::string(40, ' ')), std::string::npos);
    w.out.clear();
    for (int c = 0; c < 80; ++c) f[static_cast<std::size_t>(2 * 80 + c)] = frame_cell(' ', " ", CellLook{});
    writer_frame(w, f.data(), 25, 80);
    // Columns 40 to 79 held no text before, so just the 40 cells that had letters are sent, as
    // spaces.
    EXPECT_EQ(w.out, "\x1b[3;1H" + std::string(40, ' '));
    w.out.clear();
    for (auto& c : f) c = frame_cell(' ', " ", CellLook{});
    writer_frame(w, f.data(), 25, 80);
    EXPECT_EQ(w.out.find("\x1b[K"), std::string::npos);
    EXPECT_EQ(w.out.find("\x1b[2J"), std::string::npos);
    // The text consists of lower-case letters, so an 'X' could come from nothing but the
    // erase-characters sequence.
    EXPECT_EQ(w.out.find('X'), std::string::npos);

    // Without colour an erase gives what writing does.
    FrameWriter mono = full_writer(25, 80, false);
    mono.depth = ColourDepth::mono;
    std::vector<FrameCell> m = text_screen(25, 80);
    writer_frame(mono, m.data(), 25, 80);
    mono.out.clear();
    for (int c = 0; c < 80; ++c) m[static_cast<std::size_t>(2 * 80 + c)] = frame_cell(' ', " ", CellLook{});
    writer_frame(mono, m.data(), 25, 80);
    EXPECT_EQ(mono.out, "\x1b[3;1H\x1b[K");
}

}  // namespace

namespace {

// A frame writer told which rows changed sends what one that looks at every
// row sends, byte for byte, after changes of every kind.
TEST(FrameWriter, NamingTheChangedRowsChangesNoByte) {
    for (const bool bce : {true, false}) {
        SCOPED_TRACE(bce ? "back-colour erase" : "no back-colour erase");
        std::mt19937 rng(11);
        // The flag outlives a test, so it is set here instead of being taken as another test left
        // it.
        mono_looks = false;
        FrameWriter every = full_writer(25, 80, bce);
        FrameWriter told = full_writer(25, 80, bce);
        std::vector<FrameCell> frame(25 * 80);
        writer_frame(every, frame.data(), 25, 80);
        writer_frame(told, frame.data(), 25, 80);
        ASSERT_EQ(told.out, every.out);
        for (int step = 0; step < 400; ++step) {
            const std::vector<FrameCell> before = frame;
            mutate(rng, frame, 25, 80);
            bool changed[25] = {};
            // The flags come from comparing keys, not from what mutate meant to do, since a random
            // cell can turn out the same as the one it replaces.
            for (int i = 0; i < 25 * 80; ++i)
                if (frame[static_cast<std::size_t>(i)].key != before[static_cast<std::size_t>(i)].key) changed[i / 80] = true;
            every.out.clear();
            told.out.clear();
            writer_frame(every, frame.data(), 25, 80);
            writer_frame(told, frame.data(), 25, 80, changed);
            ASSERT_EQ(told.out, every.out) << "step " << step;
            // The flags of the next step know nothing of this cell: row 0 is named there just if
            // mutate changes it. The bytes sent then must agree all the same.
            if (step % 50 == 49) {
                // Something other than a frame: every row is looked at again.
                writer_cell(every, 0, 0, "a", CellLook{});
                writer_cell(told, 0, 0, "a", CellLook{});
            }
        }
    }
}

}  // namespace
