#include "machine/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// xterm's strings, as its terminfo entry holds them.
FrameWriter xterm_writer() {
    FrameWriter w;
    TerminalCaps& c = w.caps;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.hpa = "\x1b[%i%p1%dG";
    c.cuf = "\x1b[%p1%dC";
    c.cuf1 = "\x1b[C";
    c.sgr0 = "\x1b(B\x1b[m";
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
