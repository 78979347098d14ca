// The output formats: each a pure function from a Screen and the names it is
// given to the bytes of the whole file, and the table that lists them for
// the menu, the command line and --help. Nothing here reads a global or
// reaches the screen, the dialogs or the files.
//
// Adding a format is one function and one row of the table
// (formats/table.cpp): write `std::string format_NAME(const Screen&, const
// FormatNames&)` in a file of its own in formats/, declare it below, and add
// its row. The shared pieces (colours, glyphs, UTF-8, XML text, titles) are
// in formats/format_common.h; a format whose procedure names must follow the
// rules of its language gives its own NameFault in the row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/screen.h"

// The names a format may put into its file, each given by the caller.
struct FormatNames {
    // The procedure's name, for the formats that take one (checked with the
    // row's name_fault); empty otherwise.
    std::string_view procedure = {};
    // The art's, picture's or page's title: see format_title.
    std::string_view title = {};
};

// The title the formats are given for a file: the last component of the
// path `file_name` without its extension (from its last '.', unless that is
// its first character).
std::string_view format_title(std::string_view file_name);
// The procedure name a file offers: the last component of the path
// `file_name` up to its first dot ("forms/menu.v2.txt" gives "menu"), empty
// when it starts with one. Whether a format takes it is the format's
// name_fault.
std::string_view procedure_name_of_file(std::string_view file_name);

// The bytes of the whole file for `screen`.
using Formatter = std::string (*)(const Screen& screen, const FormatNames& names);
// Null when `name` can name a procedure of the format's language; otherwise
// why not, in one line of at most 69 characters.
using NameFault = const char* (*)(std::string_view name);

struct ExportFormat {
    const char* name = "";         // as the command line and the menu give it
    const char* extension = "";    // of the file name offered first, with its dot
    bool appendable = false;       // whether one file may hold several screens
    // Set for the formats that take a procedure name: the dialogs and the
    // command line ask for one and check it with this rule.
    NameFault name_fault = nullptr;
    // What that name names in the format's language, as the name dialog
    // asks for it ("Module"): "Procedure" when null.
    const char* name_kind = nullptr;
    // The key that writes the format on its own ("F7"), for those that have
    // one: the Shift-F7 menu leaves them out. Null for the others.
    const char* own_key = nullptr;
    Formatter format = nullptr;
    const char* description = "";  // one line for the menu and --help
};

// Every format, in the order the menu and --help list them.
std::span<const ExportFormat> export_formats();
// The format of that name, or null.
const ExportFormat* find_export_format(std::string_view name);

// ---------------------------------------------------------------------------
// Names

// The most characters of a C procedure's name.
constexpr std::size_t C_NAME_MAX = 30;
// Null when `name` can name a C procedure: a C identifier of at most
// C_NAME_MAX characters that is not a keyword of C99 or C++17, nor main.
// Otherwise why not, in one line. The data fields' names follow it too.
const char* c_name_fault(std::string_view name);
// Null when `name` can name the module, package or module (in that order)
// of python-curses, go-tcell and rust-crossterm: a name of ASCII letters,
// digits and _ of at most C_NAME_MAX characters, not starting with a digit,
// not _ and not a keyword of the language, nor the name of the library the
// file draws with (curses, tcell, crossterm), collections for Python or std
// for Rust, whose module would take that library's place in the caller.
// Otherwise why not, in one line.
const char* python_name_fault(std::string_view name);
const char* go_name_fault(std::string_view name);
const char* rust_name_fault(std::string_view name);

// ---------------------------------------------------------------------------
// The formats

// "c-conio", F7's file: the procedure `void NAME ()` with one cprintf of
// the console library per row from 0 to the last used row, then the fields'
// declarations (format_c_fields), CR LF line ends.
std::string format_c_conio(const Screen& screen, const FormatNames& names);
// "c-curses": a C file in UTF-8 defining NAME_ROWS, NAME_COLS and
// `void NAME(WINDOW *win, int y, int x)`, which draws rows 0 to the last used
// row, every cell, at (y, x) of win with ncursesw's wide-character calls,
// then the fields' declarations. It compiles as C99 and C++17, on its own or
// #included.
std::string format_c_curses(const Screen& screen, const FormatNames& names);
// "c-ansi": the same with `void NAME(FILE *out, int row, int col)`, which
// writes the rows as UTF-8, each placed with a cursor-position sequence at
// the 1-based terminal position (row + i, col); only the C library needed.
std::string format_c_ansi(const Screen& screen, const FormatNames& names);
// "cp437-text", F9's file: rows 0 to the last used row as code page 437
// lines, trailing blanks cut, CR LF; a row ends at its first cell holding 0
// and a cell holding 10 is written as a blank. No name is used.
std::string format_cp437_text(const Screen& screen, const FormatNames& names);
// "text": rows 0 to the last used row, each cell's glyph in UTF-8 (0xFF as
// the no-break space, 0x00 as a blank), trailing blanks cut, each row ended
// by LF. No name is used.
std::string format_utf8_text(const Screen& screen, const FormatNames& names);
// "ansi", ANSI art: rows 0 to the last holding a cell other than a blank in
// light grey on black, each as code page 437 bytes with SGR colours up to
// its last such cell, ended by CR LF; then 0x1A and a SAUCE record (80
// columns by that many rows, the title). Bell, backspace, tab, line feed,
// carriage return, 0x1A and escape cells are written as '?', NUL cells as
// blanks.
std::string format_ansi(const Screen& screen, const FormatNames& names);
// "xbin": an XBin file of rows 0 to last_shown_row: its 11-byte header (80
// columns, font height 16, no palette, no font, no compression, bit 7
// blinking), then each cell's character and attribute. No name is used.
std::string format_xbin(const Screen& screen, const FormatNames& names);
// "bin": rows 0 to 24 as PC screen memory holds them, 80 character and
// attribute pairs each (4,000 bytes), rows 23 and 24 blanks in
// PLAIN_ATTRIBUTE. No name is used.
std::string format_bin(const Screen& screen, const FormatNames& names);
// "svg": a picture of all 24 rows in the PC's colours (see svg_picture),
// titled.
std::string format_svg(const Screen& screen, const FormatNames& names);
// "html": a web page of all 24 rows in the PC's colours, titled: one <pre>,
// a <span> for each run of one look, each row up to its last cell that shows
// more than black.
std::string format_html(const Screen& screen, const FormatNames& names);
// "json": rows 0 to 22 as 80-character UTF-8 strings, their attribute bytes,
// and the fields, as {"version": 1, "columns": 80, "rows": [...],
// "attributes": [[...]], "fields": [...]}. No name is used.
std::string format_json_screen(const Screen& screen, const FormatNames& names);

// The three below draw rows 0 to last_shown_row whole (blanks included)
// with each cell's glyph and colours: light grey on black (0x07) in the
// terminal's default colours, bright foregrounds bold on a terminal of
// fewer than 16 colours, blink as blink. Each is a whole file that says in
// its first comment that it is generated, and how it is built or run.

// "python-curses", NAME.py: a Python 3 module for curses with ROWS, COLS,
// PAIR_BASE (the first colour pair it takes, 1 unless the caller sets it),
// PAIRS (how many it takes at most), the named tuple Field(row, col, width,
// height), draw(win, y=0, x=0); with fields, FIELDS (name to Field) and
// put_field(win, name, text, y=0, x=0), which writes text on the field's
// first row, cut to its width and filled with blanks, in the colours of its
// first cell. Clean under py_compile, pyflakes and pycodestyle.
std::string format_python_curses(const Screen& screen, const FormatNames& names);
// "go-tcell", NAME.go: package NAME for tcell v2 with the constants Rows and
// Cols, the type Field and func Draw(s tcell.Screen, x, y int), which sets
// every cell with SetContent; with fields, for each the constants
// Field<Name>Row, Col, Width and Height (Name in Go's exported form, made
// unique with a number) and var Fields []Field. As gofmt writes it.
std::string format_go_tcell(const Screen& screen, const FormatNames& names);
// "rust-crossterm", NAME.rs: a module for crossterm 0.25 with ROWS, COLS,
// the struct Field and `pub fn draw<W: std::io::Write>(out: &mut W, row:
// u16, col: u16) -> std::io::Result<()>`, which queues MoveTo, the colours
// and Print for each run; with fields, one `pub const FIELD_<NAME>` each
// (the name upper case, made unique with _ and a number) and FIELDS. As
// rustfmt writes it; warnings for what a caller leaves unused are allowed.
std::string format_rust_crossterm(const Screen& screen, const FormatNames& names);

// ---------------------------------------------------------------------------
// Pieces of the formats that others use on their own

// The most bytes format_cp437_text makes: 23 lines of 80 characters and CR LF.
constexpr std::size_t CP437_TEXT_MAX_BYTES = 23 * (80 + 2);
// format_cp437_text's bytes into `buffer`, at most `size` of them
// (CP437_TEXT_MAX_BYTES always suffice); returns how many. Allocates
// nothing and calls nothing but its own code: safe in a signal handler.
std::size_t format_cp437_text_into(const Painting& painting, char* buffer, std::size_t size);
// The cells holding character 10 that format_cp437_text writes as blanks.
int16_t count_line_feed_cells(const Painting& painting);

// The C declarations of the fields that the C formats write after their
// drawing code, each line ending in `line_end`: for each field
// NAME_FIELD_<field>_ROW, _COL, _WIDTH and _HEIGHT, then NAME_FIELD_COUNT,
// struct NAME_field and the table NAME_fields[]. Nothing when there are no
// fields, so that the file stays as it was.
std::string format_c_fields(const std::vector<DataField>& fields, std::string_view name,
                            std::string_view line_end);

// `rows` of 80 cells as an SVG picture, 10 x 20 pixels a cell, titled
// `title`, with the PC's underline cursor at (cursor_row, cursor_col) when
// that is one of the cells. Every row's characters up to its last non-blank
// one are the text of its <text> elements, one for each run of one colour,
// box and block glyphs included (transparent, as they are drawn as shapes).
std::string svg_picture(std::span<const PaintedCell[PAINTING_COLS]> rows, std::string_view title,
                        int cursor_row = -1, int cursor_col = -1);
