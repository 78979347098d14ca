/*
 * Feeds byte sequences to the key decoder and compares the events that come out with the keys,
 * mouse reports and pastes expected. The table tests go through decode_events, which makes a new
 * decoder per case, feeds the chunks byte by byte and reports the Esc delay after each of them.
 * Events and expected words are both turned into text, so a mismatch can be read directly. A few
 * tests drive the decoder by hand to look at its state between bytes, and the last one feeds it
 * random garbage.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine/headless.h"

namespace {

using Words = std::vector<uint16_t>;

// The word of a key that carries no character, as the tests expect for Alt with a letter and for
// Ctrl with a cursor key.
constexpr uint16_t scan(int code) { return key_word(static_cast<uint8_t>(code), 0); }

std::string printable(const std::string& bytes) {
    std::string s;
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            s += "ESC ";
        } else if (c >= 0x21 && c < 0x7F) {
            s += static_cast<char>(c);
            s += ' ';
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%02X ", c);
            s += buf;
        }
    }
    return s;
}

std::string word_text(uint16_t w) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X ", w);
    return buf;
}

std::string words_text(const Words& words) {
    std::string s;
    for (uint16_t w : words) s += word_text(w);
    // The same word for "nothing" as in events_text, and the same space after each key word,
    // because run_cases compares the two texts.
    return s.empty() ? "(none)" : s;
}

// Keys as their words; a mouse report as "mouse BUTTON ACTION row,col" with
// "+s", "+a", "+c" for its modifiers; a paste as "paste[ WORDS ]".
std::string events_text(const std::vector<Event>& events) {
    // Indexed by the enum values, so the order here has to follow that of the button and action
    // enumerators.
    static constexpr const char* buttons[] = {"left", "middle", "right", "none", "up", "down"};
    static constexpr const char* actions[] = {"press", "drag", "release"};
    std::string s;
    for (const Event& e : events) {
        switch (e.kind) {
        case InputKind::key:
            s += word_text(e.word);
            break;
        case InputKind::mouse:
            s += std::string("mouse ") + buttons[static_cast<int>(e.mouse.button)] + " " +
                 actions[static_cast<int>(e.mouse.action)] + " " + std::to_string(e.mouse.row) + "," +
                 std::to_string(e.mouse.col);
            // The modifiers are separate bits, so one report can carry several of these marks.
            if (e.mouse.modifiers & MOUSE_SHIFT) s += "+s";
            if (e.mouse.modifiers & MOUSE_ALT) s += "+a";
            if (e.mouse.modifiers & MOUSE_CTRL) s += "+c";
            s += " ";
            break;
        case InputKind::paste:
            s += "paste[ ";
            for (uint16_t w : e.text) s += word_text(w);
            s += "] ";
            break;
        }
    }
    return s.empty() ? "(none)" : s;
}

// Feeds each chunk of bytes in turn, with the Esc delay passing after every
// chunk, as when the user pauses between keys.
std::vector<Event> decode_events(const std::vector<std::string>& chunks, DecoderConfig config = {}) {
    KeyDecoder decoder = make_decoder(std::move(config));
    std::vector<Event> out;
    for (const std::string& chunk : chunks) {
        for (unsigned char c : chunk) decode_byte(decoder, c, out);
        // Comes after the last chunk too, so whatever is still pending has to be settled: a lone
        // ESC becomes the Esc key here.
        decode_timeout(decoder, out);
    }
    return out;
}

struct Case {
    const char* what;
    // A break between chunks stands for a pause; bytes within one chunk arrive together. {"\x1b",
    // "a"} is Esc and then a, {"\x1b" "a"} is Alt-a.
    std::vector<std::string> chunks;
    Words expected;
};

void run_cases(const std::vector<Case>& cases, const DecoderConfig& config = {}) {
    for (const Case& c : cases) {
        std::string input;
        for (const std::string& chunk : c.chunks) input += printable(chunk) + "| ";
        SCOPED_TRACE(std::string(c.what) + ": " + input);
        // A mouse report or a paste prints as text that no list of words gives, so one appearing
        // by mistake fails the case.
        EXPECT_EQ(events_text(decode_events(c.chunks, config)), words_text(c.expected));
    }
}

TEST(KeyDecoder, TypedCharactersAndControlKeys) {
    // The first number belongs to the key and stays the same with Shift, while the character
    // differs: '~' is on key 41, 'Q' on key 16 as in Alt-q. Ctrl with a letter gives the letter's
    // place in the alphabet, so Ctrl-K has 11. Ctrl-C is an exception and gives the break key.
    run_cases({
        {"letter", {"a"}, {key_word(30, 'a')}},
        {"capital", {"Q"}, {key_word(16, 'Q')}},
        {"digit and punctuation", {"1=~"}, {key_word(2, '1'), key_word(13, '='), key_word(41, '~')}},
        {"space", {" "}, {key_word(57, ' ')}},
        {"Backspace as DEL", {"\x7f"}, {keys::backspace}},
        {"Backspace as BS", {"\x08"}, {keys::backspace}},
        {"Tab", {"\t"}, {keys::tab}},
        {"Enter as CR", {"\r"}, {keys::enter}},
        {"Enter as LF", {"\n"}, {keys::enter}},
        {"Ctrl-C is Ctrl-Break", {"\x03"}, {keys::ctrl_break}},
        {"Ctrl-A", {"\x01"}, {key_word(30, 1)}},
        {"Ctrl-K", {"\x0b"}, {key_word(37, 11)}},
        {"Ctrl-Z", {"\x1a"}, {key_word(44, 26)}},
        {"Ctrl-@", {std::string(1, '\0')}, {key_word(3, 0)}},
    });
}

TEST(KeyDecoder, EscAloneIsToldFromAltByTheDelay) {
    // Some literals are split because a hex escape takes in all hex digits that follow: "\x1ba"
    // would be one escape, not ESC and a. The Alt keys of the digit row count from 0 at key 1, so
    // Alt-0 is number 9 and Alt-minus number 10.
    run_cases({
        {"Esc, then the delay", {"\x1b"}, {keys::esc}},
        {"Esc, delay, then a", {"\x1b", "a"}, {keys::esc, key_word(30, 'a')}},
        {"Esc twice", {"\x1b\x1b"}, {keys::esc, keys::esc}},
        {"Esc then Enter at once", {"\x1b\r"}, {keys::esc, keys::enter}},
        {"Alt-a", {"\x1b" "a"}, {scan(30)}},
        {"Alt-A (shifted)", {"\x1b" "A"}, {scan(30)}},
        {"Alt-q", {"\x1bq"}, {scan(16)}},
        {"Alt-1", {"\x1b" "1"}, {keys::alt_key(0)}},
        {"Alt-9", {"\x1b" "9"}, {keys::alt_key(8)}},
        {"Alt-0", {"\x1b" "0"}, {keys::alt_key(9)}},
        {"Alt-minus", {"\x1b-"}, {keys::alt_key(10)}},
        {"Alt-equals", {"\x1b="}, {keys::alt_key(11)}},
        {"Alt-[ is ESC [ with nothing after it", {"\x1b["}, {scan(26)}},
        {"Alt-O is ESC O with nothing after it", {"\x1bO"}, {scan(24)}},
    });
}

TEST(KeyDecoder, PendingSequenceWaitsForMoreBytes) {
    KeyDecoder decoder = make_decoder({});
    std::vector<Event> out;
    EXPECT_FALSE(decoder_waiting(decoder));
    for (unsigned char c : std::string("\x1b[15")) decode_byte(decoder, c, out);
    EXPECT_TRUE(decoder_waiting(decoder));
    EXPECT_EQ(events_text(out), words_text({}));
    // The final byte completes the key at once, without the delay.
    decode_byte(decoder, '~', out);
    EXPECT_FALSE(decoder_waiting(decoder));
    EXPECT_EQ(events_text(out), words_text({keys::f(5)}));
    // A lone ESC gives nothing until the delay is reported.
    decode_byte(decoder, 0x1B, out);
    // The one event counted below is the F5 from before, so the ESC has added none.
    EXPECT_TRUE(decoder_waiting(decoder));
    EXPECT_EQ(out.size(), 1u);
}

TEST(KeyDecoder, XtermAndTmuxSequences) {
    // The number after the semicolon is 1 plus the modifier bits, Shift 1, Alt 2 and Ctrl 4, so 2
    // is Shift, 3 Alt and 5 Ctrl. Shift changes the word of a function key, but Shift-Up stays Up.
    run_cases({
        {"F1..F4 (SS3)", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {keys::f(1), keys::f(2), keys::f(3), keys::f(4)}},
        {"F5..F10", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
         {keys::f(5), keys::f(6), keys::f(7), keys::f(8), keys::f(9), keys::f(10)}},
        {"Shift-F1..F4", {"\x1b[1;2P\x1b[1;2Q\x1b[1;2R\x1b[1;2S"},
         {keys::shift_f(1), keys::shift_f(2), keys::shift_f(3), keys::shift_f(4)}},
        {"Shift-F5, Shift-F10", {"\x1b[15;2~\x1b[21;2~"}, {keys::shift_f(5), keys::shift_f(10)}},
        {"Shift-F1, old form", {"\x1bO2P"}, {keys::shift_f(1)}},
        {"Ctrl-F1, Alt-F5", {"\x1b[1;5P\x1b[15;3~"}, {scan(94), scan(108)}},
        {"F11, F12", {"\x1b[23~\x1b[24~"}, {scan(133), scan(134)}},
        {"cursor keys, normal mode", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {keys::up, keys::down, keys::right, keys::left}},
        {"cursor keys, application mode", {"\x1bOA\x1bOB\x1bOC\x1bOD"},
         {keys::up, keys::down, keys::right, keys::left}},
        {"Home, End as letters", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, {keys::home, keys::end, keys::home, keys::end}},
        {"Home, End as numbers (tmux, screen)", {"\x1b[1~\x1b[4~"}, {keys::home, keys::end}},
        {"Ins, Del, PgUp, PgDn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, {keys::ins, keys::del, keys::pgup, keys::pgdn}},
        {"Shift-Up is Up", {"\x1b[1;2A"}, {keys::up}},
        {"Ctrl-Left, Ctrl-Right, Ctrl-Home", {"\x1b[1;5D\x1b[1;5C\x1b[1;5H"}, {scan(115), scan(116), scan(119)}},
        {"Alt-Up, Ctrl-Del", {"\x1b[1;3A\x1b[3;5~"}, {scan(152), scan(147)}},
        {"Shift-Tab", {"\x1b[Z"}, {scan(15)}},
        {"keypad Enter, 0 and + in application mode", {"\x1bOM\x1bOp\x1bOk"},
         {keys::enter, key_word(11, '0'), key_word(13, '+')}},
    });
}

TEST(KeyDecoder, LinuxConsoleAndRxvtSequences) {
    DecoderConfig console;
    // Counts F11 as Shift-F1 and so on up to F20 as Shift-F10. The numbers sent have gaps, which
    // is why F13 is 25 and F20 is 34 rather than 32.
    console.shifted = ShiftedFunctions::from_f11;
    run_cases({
        {"F1..F5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
         {keys::f(1), keys::f(2), keys::f(3), keys::f(4), keys::f(5)}},
        {"F6, F10", {"\x1b[17~\x1b[21~"}, {keys::f(6), keys::f(10)}},
        {"Shift-F1, Shift-F2 as F11, F12", {"\x1b[23~\x1b[24~"}, {keys::shift_f(1), keys::shift_f(2)}},
        {"Shift-F3, Shift-F10 as F13, F20", {"\x1b[25~\x1b[34~"}, {keys::shift_f(3), keys::shift_f(10)}},
        {"modified Shift-F1 as well", {"\x1b[1;2P"}, {keys::shift_f(1)}},
        {"Home, End", {"\x1b[1~\x1b[4~"}, {keys::home, keys::end}},
        {"rxvt F1, Home, End", {"\x1b[11~\x1b[7~\x1b[8~"}, {keys::f(1), keys::home, keys::end}},
        {"rxvt Shift-Ins, Shift-Up, Ctrl-Left", {"\x1b[2$\x1b[a\x1bOd"}, {keys::ins, keys::up, scan(115)}},
    }, console);
}

TEST(KeyDecoder, ShiftedFunctionKeysFollowTheTerminalKind) {
    // The same bytes mean different keys: F13 is Shift-F1 where F11..F12 are
    // keys of their own, Shift-F3 where F11 is Shift-F1.
    DecoderConfig console;
    console.shifted = ShiftedFunctions::from_f11;
    EXPECT_EQ(events_text(decode_events({"\x1b[25~"})), words_text({keys::shift_f(1)}));
    EXPECT_EQ(events_text(decode_events({"\x1b[25~"}, console)), words_text({keys::shift_f(3)}));
    EXPECT_EQ(events_text(decode_events({"\x1b[23~"}, console)), words_text({keys::shift_f(1)}));
    EXPECT_EQ(events_text(decode_events({"\x1b[23~"})), words_text({scan(133)}));
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    // Longer than the decoder stores, which must not make it lose track: the remaining digits
    // still belong to the sequence, and the "~" ends it.
    const std::string long_params = "\x1b[" + std::string(60, '1') + "~";
    // The x after a sequence shows where dropping stops: with one byte too few an extra key would
    // come out, with one too many the x would be missing. A control byte or a new ESC breaks a
    // sequence off and still counts itself, so "\x1b[1\r" gives Enter.
    run_cases({
        {"unknown number", {"\x1b[99~x"}, {key_word(45, 'x')}},
        {"device attributes reply", {"\x1b[?1;2cx"}, {key_word(45, 'x')}},
        {"cursor position report", {"\x1b[24;80R"}, {}},
        {"focus in and out", {"\x1b[I\x1b[O"}, {}},
        {"unknown final", {"\x1b[1;2X"}, {}},
        {"unknown SS3", {"\x1bO5E"}, {}},
        {"intermediate byte", {"\x1b[1 q"}, {}},
        {"modifyOtherKeys", {"\x1b[27;5;65~"}, {}},
        {"longer than the decoder keeps", {long_params + "x"}, {key_word(45, 'x')}},
        {"broken by Enter", {"\x1b[1\r"}, {keys::enter}},
        {"broken by a new sequence", {"\x1b[1\x1b[A"}, {keys::up}},
        {"incomplete, then the delay", {"\x1b[1;", "x"}, {key_word(45, 'x')}},
    });
}

// Like Case, but with the expected events as text, since words cannot express mouse reports or
// pastes.
struct EventCase {
    const char* what;
    std::vector<std::string> chunks;
    std::string expected;   // as events_text prints it
};

void run_event_cases(const std::vector<EventCase>& cases, const DecoderConfig& config = {}) {
    for (const EventCase& c : cases) {
        std::string input;
        for (const std::string& chunk : c.chunks) input += printable(chunk) + "| ";
        SCOPED_TRACE(std::string(c.what) + ": " + input);
        EXPECT_EQ(events_text(decode_events(c.chunks, config)), c.expected);
    }
}

// SGR reports hold button, column and row, the last two counted from 1. In "<32;11;5M" the 32
// marks motion with button 0, so it is a left drag at row 4, column 10. A final "m" means release;
// 4, 8 and 16 add Shift, Alt and Ctrl, and 64 and 65 are the wheel.
TEST(KeyDecoder, MouseReports) {
    // X10 reports hold three raw bytes, each 32 more than its value. "@+\"" is 64, 43, 34, so 32,
    // 11, 2: a left drag at row 1, column 10. These bytes belong to the report whatever they are;
    // an ESC or CR among them must not become a key.
    run_event_cases({
        {"SGR press, drag, release", {"\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;6m"},
         "mouse left press 4,9 mouse left drag 4,10 mouse left release 5,10 "},
        {"SGR middle and right", {"\x1b[<1;1;1M\x1b[<2;80;25m"}, "mouse middle press 0,0 mouse right release 24,79 "},
        {"SGR wheel", {"\x1b[<64;3;4M\x1b[<65;3;4M"}, "mouse up press 3,2 mouse down press 3,2 "},
        {"SGR modifiers", {"\x1b[<4;2;2M\x1b[<8;2;2M\x1b[<16;2;2M"},
         "mouse left press 1,1+s mouse left press 1,1+a mouse left press 1,1+c "},
        {"SGR beyond 223 columns", {"\x1b[<0;300;2M"}, "mouse left press 1,299 "},
        {"SGR then a key", {"\x1b[<0;10;5Mx"}, "mouse left press 4,9 " + word_text(key_word(45, 'x'))},
        {"X10 press and release", {"\x1b[M *!\x1b[M#*!"}, "mouse left press 0,9 mouse none release 0,9 "},
        {"X10 drag", {"\x1b[M@+\""}, "mouse left drag 1,10 "},
        {"X10 report of control bytes is no keys", {"\x1b[M\x1b\x01\r"}, "(none)"},
        {"X10 cut short, then the delay", {"\x1b[M ", "x"}, word_text(key_word(45, 'x'))},
        {"SGR with two numbers", {"\x1b[<0;10Mx"}, word_text(key_word(45, 'x'))},
        {"SGR with four numbers", {"\x1b[<0;1;2;3M"}, "(none)"},
        {"SGR with an empty number", {"\x1b[<0;;5M"}, "(none)"},
        {"SGR at cell 0", {"\x1b[<0;0;5M"}, "(none)"},
        {"SGR with another final", {"\x1b[<0;1;1Hx"}, word_text(key_word(45, 'x'))},
        {"SGR extra button", {"\x1b[<128;1;1M"}, "(none)"},
        {"SGR horizontal wheel", {"\x1b[<66;1;1M"}, "(none)"},
        {"SGR broken by Enter", {"\x1b[<0;1\r"}, word_text(keys::enter)},
    });
}

// A pasted line break or control byte must not act as a key press. Text therefore arrives as one
// event, in which a break is stored as Enter's word, a tab is kept and the other controls are left
// out.
TEST(KeyDecoder, BracketedPasteIsTextNeverKeys) {
    const std::string a = word_text(key_word(30, 'a')), b = word_text(key_word(48, 'b'));
    const std::string enter = word_text(keys::enter), tab = word_text(keys::tab);
    // Within the brackets an ESC is dropped and the bytes after it are text. In the near miss,
    // "[201x" and "[20" come back as characters once they turn out not to close the paste. When
    // the delay cuts a paste short, the start of a closing bracket still pending is discarded:
    // "a\x1b[20" leaves just a.
    run_event_cases({
        {"letters", {"\x1b[200~ab\x1b[201~"}, "paste[ " + a + b + "] "},
        {"CR, LF and CR LF are one line break each", {"\x1b[200~a\rb\nb\r\na\x1b[201~"},
         "paste[ " + a + enter + b + enter + b + enter + a + "] "},
        {"two line breaks", {"\x1b[200~\r\r\n\x1b[201~"}, "paste[ " + enter + enter + "] "},
        {"tab kept, other controls dropped", {"\x1b[200~\t\x1a\x03\x7f\x01" "a\x1b[201~"}, "paste[ " + tab + a + "] "},
        {"a function key inside is text", {"\x1b[200~\x1b[21~a\x1b[201~"},
         "paste[ " + word_text(key_word(26, '[')) + word_text(key_word(3, '2')) + word_text(key_word(2, '1')) +
             word_text(key_word(41, '~')) + a + "] "},
        {"near miss of the closing bracket", {"\x1b[200~\x1b[201x\x1b[20\x1b[201~"},
         "paste[ " + word_text(key_word(26, '[')) + word_text(key_word(3, '2')) + word_text(key_word(11, '0')) +
             word_text(key_word(2, '1')) + word_text(key_word(45, 'x')) + word_text(key_word(26, '[')) +
             word_text(key_word(3, '2')) + word_text(key_word(11, '0')) + "] "},
        {"code page characters from UTF-8", {"\x1b[200~\xe2\x95\x94\xe2\x98\xba\xe2\x82\xac\x1b[201~"},
         "paste[ " + word_text(key_word(0, 0xC9)) + word_text(key_word(0, 0x01)) + "] "},
        {"cut short by the quiet delay: what came is the paste", {"\x1b[200~a\x1b[20", "b"}, "paste[ " + a + "] " + b},
        {"keys after the paste are keys", {"\x1b[200~a\x1b[201~\r"}, "paste[ " + a + "] " + enter},
        {"empty", {"\x1b[200~\x1b[201~"}, "paste[ ] "},
        {"a stray closing bracket is dropped", {"\x1b[201~a"}, a},
    });
}

TEST(KeyDecoder, PasteEndsAtTheQuietDelayAndIsBounded) {
    KeyDecoder decoder = make_decoder({});
    std::vector<Event> out;
    for (unsigned char c : std::string("\x1b[200~")) decode_byte(decoder, c, out);
    // True as soon as the opening bracket is read, before any text has come.
    EXPECT_TRUE(decoder_quiet_wait(decoder));
    // Goes 100 bytes beyond the bound. The surplus is lost: it neither starts a second paste nor
    // comes out as keys, so the delay yields one event of exactly MAX_PASTE words.
    for (std::size_t i = 0; i < MAX_PASTE + 100; ++i) decode_byte(decoder, 'a', out);
    EXPECT_LE(decoder.paste.size(), MAX_PASTE);
    EXPECT_TRUE(out.empty());
    decode_timeout(decoder, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputKind::paste);
    EXPECT_EQ(out[0].text.size(), MAX_PASTE);
    EXPECT_FALSE(decoder_waiting(decoder));
}

// Each of these introducers is also what Alt with that character sends, so ESC ] means Alt-] when
// the delay passes with nothing after it, and the start of a string when more bytes follow.
TEST(KeyDecoder, StringsTheTerminalSendsUnaskedAreSwallowed) {
    const std::string x = word_text(key_word(45, 'x'));
    // The x after a string proves that the string ended just there, by BEL, ESC backslash or CAN.
    // The report "1;80R" has the shape of a modified F3 and differs in the second number alone: 80
    // is no modifier, while 5 makes "1;5R" Ctrl-F3.
    run_event_cases({
        {"OSC to BEL", {"\x1b]11;rgb:0000/0000/0000\ax"}, x},
        {"OSC to ESC backslash", {"\x1b]52;c;aGk=\x1b\\x"}, x},
        {"DCS", {"\x1bP1$r0m\x1b\\x"}, x},
        {"APC, PM and SOS", {"\x1b_Gi=1\x1b\\\x1b^hi\x1b\\\x1bXhi\x1b\\x"}, x},
        {"string cancelled by CAN", {"\x1b]11;ab\x18x"}, x},
        {"ESC inside a string starts the next sequence", {"\x1b]11;ab\x1b[A"}, word_text(keys::up)},
        {"string cut off by the delay", {"\x1b]11;ab", "x"}, x},
        {"focus in and out", {"\x1b[I\x1b[Ox"}, x},
        {"cursor position report on row 1", {"\x1b[1;80Rx"}, x},
        {"mode report with a private marker", {"\x1b[?2004;1$yx"}, x},
        {"Alt-] alone", {"\x1b]"}, word_text(key_word(27, 0))},
        {"Alt-P alone", {"\x1bP"}, word_text(key_word(25, 0))},
        {"Alt-_ alone", {"\x1b_"}, word_text(keys::alt_key(10))},
        {"Alt-^ (Shift-6) alone", {"\x1b^"}, word_text(keys::alt_key(5))},
        {"Alt-X alone, then a key", {"\x1bX", "x"}, word_text(key_word(45, 0)) + x},
        {"Ctrl-F3 is still a key", {"\x1b[1;5R"}, word_text(key_word(96, 0))},
    });
}

TEST(KeyDecoder, Utf8CharactersOfTheCodePage) {
    // These characters carry key number 0, having no key of their own. That keeps the smiley,
    // key_word(0, 1), apart from Ctrl-A, key_word(30, 1). Malformed or unmapped characters give
    // nothing, but the byte that breaks one off is still read: 0xC3 before "a" vanishes, and the a
    // stays.
    run_cases({
        {"e acute", {"\xc3\xa9"}, {key_word(0, 0x82)}},
        {"light shade", {"\xe2\x96\x91"}, {key_word(0, 0xB0)}},
        {"double upper-left corner", {"\xe2\x95\x94"}, {key_word(0, 0xC9)}},
        {"smiley of the control range", {"\xe2\x98\xba"}, {key_word(0, 0x01)}},
        {"no-break space", {"\xc2\xa0"}, {key_word(0, 0xFF)}},
        {"euro sign is not in the code page", {"\xe2\x82\xac" "a"}, {key_word(30, 'a')}},
        {"emoji is not in the code page", {"\xf0\x9f\x98\x80"}, {}},
        {"lead byte broken by ASCII", {"\xc3" "a"}, {key_word(30, 'a')}},
        {"stray continuation and invalid bytes", {"\x80\xff\xfe"}, {}},
        {"overlong encoding", {"\xc0\xaf\xe0\x80\x80"}, {}},
        {"encoded surrogate", {"\xed\xa0\x80"}, {}},
        {"truncated, then the delay", {"\xe2\x96", "a"}, {key_word(30, 'a')}},
        {"lead byte broken by Esc", {"\xe2\x1b" "a"}, {scan(30)}},
    });
}

// ISO-8859-1: every byte is the code point of the same number.
DecoderConfig latin1() {
    DecoderConfig config;
    config.eight_bit = true;
    // The table starts at byte 0x80, so 0xE9 is found at index 0x69. b is an int, which lets the
    // loop pass 0xFF and end.
    for (int b = 0x80; b <= 0xFF; ++b) config.high_bytes[b - 0x80] = static_cast<char32_t>(b);
    return config;
}

TEST(KeyDecoder, BytesOfAnEightBitLocale) {
    // Many of these letters are also UTF-8 lead bytes, so the decoder has to wait before it can
    // tell: 0xE9 becomes a letter when the next byte cannot continue it or the delay passes. Where
    // the bytes do form valid UTF-8, as "\xc3\xa9" does, that reading wins and gives one
    // character, not two.
    run_cases({
        {"e acute alone, then the delay", {"\xe9"}, {key_word(0, 0x82)}},
        {"e acute then a letter", {"\xe9" "x"}, {key_word(0, 0x82), key_word(45, 'x')}},
        {"two in a row", {"\xe9\xe8"}, {key_word(0, 0x82), key_word(0, 0x8A)}},
        {"bytes that are no UTF-8 lead", {"\xa3\xb0\xfc"}, {key_word(0, 0x9C), key_word(0, 0xF8), key_word(0, 0x81)}},
        {"not in the code page", {"\xa4\xae" "a"}, {key_word(30, 'a')}},
        {"UTF-8 still understood", {"\xc3\xa9"}, {key_word(0, 0x82)}},
        {"lead byte and a letter: two characters", {"\xc7" "a"}, {key_word(0, 0x80), key_word(30, 'a')}},
        {"broken three-byte lead keeps both bytes", {"\xe2\xe9"}, {key_word(0, 0x83), key_word(0, 0x82)}},
        {"lead byte before Esc", {"\xe9\x1b" "a"}, {key_word(0, 0x82), scan(30)}},
    }, latin1());
}

TEST(KeyDecoder, TerminfoStringsExtendTheBuiltInForms) {
    DecoderConfig config;
    // The built-in forms ESC [ [ A to ESC [ [ E end one byte after the second bracket, while the
    // entry for F6 runs on for two. The decoder must therefore go on waiting while the bytes are
    // the start of an entry. The last entry turns the built-in Ins into Del.
    config.terminfo = {
        {"\x1b[224z", {TermKey::function, 1, 0}},   // a terminal numbering its keys 224z ...
        {"\x1b[[5z", {TermKey::function, 6, 0}},    // ... and one whose string looks like ESC [ [
        {"\x1b[2~", {TermKey::del, 0, 0}},          // an entry overriding a built-in form
    };
    run_cases({
        {"key string of the entry", {"\x1b[224z"}, {keys::f(1)}},
        {"prefix of an entry's string waits", {"\x1b[[5z"}, {keys::f(6)}},
        {"entry wins over the built-in form", {"\x1b[2~"}, {keys::del}},
        {"built-in forms still work", {"\x1b[[A\x1b[3~\x1bOP"}, {keys::f(1), keys::del, keys::f(1)}},
        {"near miss of an entry is unknown", {"\x1b[225z"}, {}},
    }, config);
}

}  // namespace

namespace {

// Garbage of every kind never grows the pending sequence past its bound,
// and once the Esc delay has passed the decoder reads plain keys again.
TEST(KeyDecoder, RecoversFromAnyBytes) {
    // ESC, brackets, digits and finals appear several times or in numbers, so that random picks
    // often form the beginnings of real sequences.
    const std::string alphabet =
        "\x1b\x1b\x1b[[[OO0123456789;;;~~$^@ABCDHFPQRSZaz\r\x7f\x80\xbf\xc3\xe2\xf0\xff<<MMm]]_X\\\a\x18";
    uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed repeats the same run. The upper
        // half is used because the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    // One decoder serves all the rounds, so any state left behind by one would show in the next.
    KeyDecoder decoder = make_decoder({});
    for (int round = 0; round < 2000; ++round) {
        std::vector<Event> out;
        const int length = static_cast<int>(next() % 80);
        for (int i = 0; i < length; ++i) {
            decode_byte(decoder, static_cast<uint8_t>(alphabet[next() % alphabet.size()]), out);
            ASSERT_LE(decoder.sequence.size(), MAX_SEQUENCE);
        }
        // Whatever the garbage has opened, be it a sequence, a string or a paste, this single call
        // has to close it.
        decode_timeout(decoder, out);
        ASSERT_FALSE(decoder_waiting(decoder));
        // The garbage may have produced events of any kind. They are thrown away, so that the two
        // letters below must be the whole output.
        out.clear();
        for (unsigned char c : std::string("ab")) decode_byte(decoder, c, out);
        ASSERT_EQ(events_text(out), words_text({key_word(30, 'a'), key_word(48, 'b')})) << "round " << round;
    }
}

}  // namespace
