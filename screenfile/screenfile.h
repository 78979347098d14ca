// Screen files and code output: the screen read back as text rows, the C
// procedure writer, ASCII save, load and print, and the dialogs that ask for
// names.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "host/host.h"
#include "window/window.h"

// ---------------------------------------------------------------------------
// Program variables: the fields of one record with their start values
// (screenfile/variables.cpp); screenfile_reset puts the start values back.

// Rows 0 to 22 of the screen as text: up to 80 characters, a line end in the
// capture_lines variant, a NUL.
extern char (&screen_text)[23][82];
// Cells holding character 10 that the last capture_lines gave as blanks.
extern int16_t& line_feed_cells;
// The text entry's cursor position and text length while edit_field runs.
extern int16_t& field_position;
extern int16_t& field_length;
extern Window& dialog_window;
// The most bytes of a file name the dialogs take.
constexpr int16_t FILE_NAME_MAX = 255;
// The last file name and procedure name given; empty at start.
extern char (&file_name)[FILE_NAME_MAX + 1];
extern char (&procedure_name)[31];
// 1 from ascii_load's start until file_name_dialog returns: the dialog then
// asks for a file to read. 0 at every other time.
extern int16_t& load_mode;
// The stream being read or written, from its opening until the command
// using it closes it.
extern DosFile*& screen_file;
// How the write variant of the file-name dialog chose to open file_name.
enum class WriteMode : int16_t {
    create,    // a new file, made only while the name is still free
    replace,   // the file's contents give way to the new ones
    append,    // the new contents follow the old ones
};
extern WriteMode& chosen_mode;
// The open mode of host_fopen_expecting for `mode`: "wx", "w" or "a".
const char* open_mode_text(WriteMode mode);

// Puts every variable above back to its start value. Expects no stream open
// in screen_file. For harnesses that run the program more than once.
void screenfile_reset();

// The characters allowed in a file name: letters, digits and . _ - + , @ ~ /
extern const char name_chars[];
// Why the file-name dialogs do not take `name`, in one line of at most 69
// characters; null when they do: 1 to FILE_NAME_MAX bytes of name_chars, a
// path below the current directory or beside it (../ only at its start),
// with no empty part, no part ".", and not ending in / or "..". Looks at
// the name alone.
const char* file_name_fault(const char* name);
// file_name_fault, then whether the directory the name is in exists; the
// reason in one line of at most 69 characters, empty when the name can be
// used.
std::string file_name_refusal(const char* name);
// Whether file_name_fault takes `name`.
bool dialog_accepts_file_name(const char* name);
// The characters of a C name: letters, digits and _.
extern const char procedure_name_chars[];

// ---------------------------------------------------------------------------
// Screen row capture

// Reads rows 0 to 22 of main_window into screen_text and cuts the trailing
// blanks of each row up to the last used one; returns that row (-1 when all
// are blank).
int16_t capture_rows();
// As capture_rows, each kept row ending in a line end, and every cell holding
// character 10 in the kept rows given as a blank (counted in line_feed_cells).
int16_t capture_lines();
// The last row of screen_text whose 80 characters are not all blanks, or -1.
int16_t last_used_row();
// Cuts the trailing blanks of screen_text[row] (at most 80 characters).
void trim_row(int16_t row);
// The same, then puts a '\n' after the text.
void trim_row_with_line_end(int16_t row);

// ---------------------------------------------------------------------------
// Export formats. Each output is a formatter: a pure function from the
// painting (and a name) to the bytes of the whole file. `name` is the
// procedure's name for the formats that take one (a C name, see
// procedure_name_fault), for the others the name of the file written.

using Formatter = std::string (*)(const Painting& painting, std::string_view name);

struct ExportFormat {
    const char* name;           // as the command line and the menu give it
    const char* extension;      // of the file name offered first, with its dot
    bool appendable;            // whether one file may hold several screens
    bool takes_procedure_name;  // whether the dialogs ask for a procedure name
    Formatter format;
    const char* description;    // one line for the menu and --help
};

// Every format, in the order the menu and --help list them.
std::span<const ExportFormat> export_formats();
// The format of that name, or null.
const ExportFormat* find_export_format(std::string_view name);

// The name the file-name dialog offers for an export in `format`: the one
// given for that format last time, else `text_name` (F8's and F9's) with its
// extension replaced by the format's (added once more when that gives
// `text_name` itself); empty when there is neither.
std::string offered_export_name(const ExportFormat& format, const char* text_name);
// Forgets the name of every format (screenfile_reset calls it).
void forget_export_names();
// Writes the painting in `format` as the painter's commands do: the
// file-name dialog offering offered_export_name (create, append when the
// format allows it, replace), the procedure-name dialog for a C format,
// then the formatter's bytes through the save. file_name, the text files'
// name, is left as it was. F7 is this for c-conio.
void export_with_dialogs(const ExportFormat& format);
// Shift-F7: a numbered menu of the formats but F7's and F9's own, then
// export_with_dialogs for the one chosen; Esc gives up.
void export_menu();

// "c-conio", F7's file: the procedure `void NAME ()` with one cprintf of
// the console library per row from 0 to the last used row, CR LF line ends.
std::string format_c_conio(const Painting& painting, std::string_view name);
// "c-curses": a C file in UTF-8 defining NAME_ROWS, NAME_COLS and
// `void NAME(WINDOW *win, int y, int x)`, which draws rows 0 to the last used
// row, every cell, at (y, x) of win with ncursesw's wide-character calls. It
// compiles as C99 and C++17, on its own or #included.
std::string format_c_curses(const Painting& painting, std::string_view name);
// "c-ansi": the same with `void NAME(FILE *out, int row, int col)`, which
// writes the rows as UTF-8, each placed with a cursor-position sequence at
// the 1-based terminal position (row + i, col); only the C library needed.
std::string format_c_ansi(const Painting& painting, std::string_view name);
// "cp437-text", F9's file: rows 0 to the last used row as code page 437
// lines, trailing blanks cut, CR LF; a row ends at its first cell holding 0
// and a cell holding 10 is written as a blank. The name is not used.
std::string format_cp437_text(const Painting& painting, std::string_view name);
// The most bytes format_cp437_text makes: 23 lines of 80 characters and CR LF.
constexpr std::size_t CP437_TEXT_MAX_BYTES = 23 * (80 + 2);
// The same bytes into `buffer`, at most `size` of them (CP437_TEXT_MAX_BYTES
// always suffice); returns how many. Allocates nothing and calls nothing
// but its own code: safe in a signal handler.
std::size_t format_cp437_text_into(const Painting& painting, char* buffer, std::size_t size);
// The cells holding character 10 that format_cp437_text writes as blanks.
int16_t count_line_feed_cells(const Painting& painting);

// ---------------------------------------------------------------------------
// Commands. Each tells the user in a framed message when a file or the
// printer failed.

// Writes the C procedure drawing rows 0 to the last used one into
// screen_file, or, when none is open, into the file the file-name dialog
// chose (open_chosen_file), and closes it.
void write_c_procedure();
// Asks for a file name, then writes the used rows to it as lines.
void ascii_save();
// Asks for a file name to read, then writes its lines over rows 0 to 22 of
// current_window; rows after the file's last line are left as they are.
void ascii_load();
// The reading half of ascii_load: lays the lines of screen_file, open for
// reading, over rows 0 to 22 of current_window and closes it, reporting a
// read error in a message as F8 does; then takes the fields of the sidecar
// beside `text_file`, the path screen_file was opened from (none when it is
// empty).
void load_screen_file(const char* text_file = file_name);
// What reading a screen file found.
struct ScreenRead {
    int16_t rows;                // rows read, 0 to 23
    bool utf8;                   // the file was read as UTF-8
    int32_t unknown_characters;  // UTF-8 characters code page 437 lacks, read as '?'
    int32_t lines_not_loaded;    // lines after the rows read, the one cut by the last row among them
    // The columns of each row read where byte 10 is a cell, a character of a
    // UTF-8 file, and not the row's line end.
    std::array<std::bitset<80>, 23> cells_of_10{};
};
// Reads the lines of `file`, open for reading, into rows 0 to 22 of `rows` as
// a load lays them over the screen: each a line's characters and its line
// end, or the first 80 characters of a longer line, whose rest is read as
// the next line; the rows after the last one read are untouched. A file
// that is valid UTF-8 and holds a character of more than one byte is read
// as UTF-8, each character becoming its code page 437 byte ('?' when there
// is none; control characters keep their codes; only U+000A ends a line,
// so a character that becomes byte 10 is a cell, marked in cells_of_10);
// any other is read byte for byte. The whole file is read, so that the lines not loaded are counted.
ScreenRead read_screen_rows(DosFile* file, char (&rows)[23][82]);
// What a load says about a read, in one line: that it was read as UTF-8 and
// how many characters became '?', how many lines were not loaded; empty
// when there is nothing to say.
std::string describe_screen_read(const ScreenRead& read);
// The attribute of the empty screen and of every cell a load writes, on
// every adapter: light grey on black.
constexpr uint8_t LOAD_ATTRIBUTE = 0x07;
// The painting the empty screen becomes when the rows `read` found are
// loaded over it: each row's characters from column 0 up to its line end or
// a NUL, blanks elsewhere.
Painting painting_of_rows(const char (&rows)[23][82], const ScreenRead& read);
// Hands the used rows as lines to the printer as one job.
void print_screen();

// ---------------------------------------------------------------------------
// Text entry and dialogs

// How an edit of a field ended.
enum EntryEnd : int16_t {
    ENTRY_NO_ROOM = 0,             // max < 1: nothing was edited
    ENTRY_ENTERED = KEY_ENTER,     // 13
    ENTRY_ESCAPED = -KEY_ESC,      // -27
};
// How a dialog ended.
enum DialogResult : int16_t {
    DIALOG_CHOSEN = 0,     // a name was given (for a file, and what to do with it)
    DIALOG_GIVEN_UP = 1,   // the user gave up, or the dialog's window did not open
};

// Lets the user edit `text` (at most `max` characters, only characters of
// `allowed`) in the cells from (row, col) of `window`; returns ENTRY_ENTERED
// for Enter, ENTRY_ESCAPED for Esc, ENTRY_NO_ROOM at once when max < 1.
// `text` needs max + 1 bytes.
EntryEnd edit_field(char* text, int16_t max, Window* window, int16_t row, int16_t col,
                   const char* allowed);
// edit_field for a text longer than its field: the field shows `width`
// cells from (row, col) (2 <= width < max; otherwise it is edit_field) and
// scrolls sideways to keep the cursor in view; while text is hidden on a
// side, the cell just before the field shows 0x11 (a triangle pointing
// left), the cell just after it 0x10 (one pointing right). `on_change`, when
// given, is called once, just before the first key that changes the text.
EntryEnd edit_scrolling_field(char* text, int16_t max, int16_t width, Window* window, int16_t row, int16_t col,
                              const char* allowed, void (*on_change)() = nullptr);

// Asks for file_name in dialog_window over rows 14 to 23; returns
// DIALOG_CHOSEN when a file was chosen, DIALOG_GIVEN_UP when the user gave up. The read variant (load_mode 1)
// opens the file into screen_file; the write variant only checks that it can
// be written and sets chosen_mode: the file is first touched by
// open_chosen_file. load_mode is 0 when it returns, and the cells beneath
// the dialog are given back.
DialogResult file_name_dialog();
// The write step after a name: 1 create or append, 2 replace (chosen_mode
// set), 3 re-enter the name, 4 abort.
int16_t choose_write_file();
// The read step after a name: 1 opened to read (screen_file set), 3 re-enter
// the name, 4 abort.
int16_t choose_read_file();
// Opens file_name into screen_file as chosen_mode says, for a writer about to
// start. False when that fails; the user has then been told which file and why.
bool open_chosen_file();
// The progress of a long copy before an append: "Copying the old contents:
// N%; Esc stops." on the open status line. True when the user pressed Esc
// (other keys pressed meanwhile are dropped).
bool show_copy_progress(uint64_t done, uint64_t total);
// A save's wait for a FIFO, device or socket that takes nothing: "Waiting
// for the reader of NAME: Esc gives up." on the status line, opened for the
// wait when it is closed. True when the user pressed Esc (other keys pressed
// meanwhile are dropped).
bool wait_for_reader();
// Closes the status line when wait_for_reader opened it.
void end_wait_for_reader();
// Asks for procedure_name in dialog_window over rows 20 to 23; returns
// DIALOG_CHOSEN when a valid name was given, DIALOG_GIVEN_UP when the user
// gave up with Esc (the name given before is kept) or the window could not
// open.
DialogResult procedure_name_dialog();
// The same, the field offering `offer` when no name was given before and it
// is a valid name.
DialogResult procedure_name_dialog_offering(const char* offer);
// The procedure name a file's name offers: its last part up to its first
// dot ("forms/menu.txt" gives "menu"), or "" when that is no valid name.
std::string procedure_name_of_file(const char* path);
// Null when `name` can name the C procedure: a C identifier of at most 30
// characters that is not a keyword of C99 or C++17, nor main. Otherwise
// why not, in one line.
const char* procedure_name_fault(const char* name);

// ---------------------------------------------------------------------------
// Data fields' sidecar: `NAME.fields` beside the text file, JSON of the form
// {"version": 1, "fields": [{"name": …, "row": …, "col": …, "width": …,
// "height": …}]}.

// The sidecar's bytes for `fields`, in their order.
std::string format_fields_sidecar(const std::vector<DataField>& fields);
// The fields of a sidecar, each a unique C name lying wholly in rows 0 to 22
// and columns 0 to 79; nullopt when anything is wrong, with the reason in
// `fault` (when given): never part of the fields.
std::optional<std::vector<DataField>> parse_fields_sidecar(std::string_view bytes,
                                                           std::string* fault);
// Asks for a field's name in dialog_window over rows 20 to 23: a C name
// (the procedure name's rule) that no field other than `renaming` has;
// `renaming`'s name, when given, is offered. DIALOG_CHOSEN with `name` set,
// or DIALOG_GIVEN_UP on Esc with `name` as it was.
DialogResult data_field_name_dialog(std::string& name, const DataField* renaming);
enum DataFieldChoice : int16_t { DATA_FIELD_LEFT_ALONE, DATA_FIELD_RENAME, DATA_FIELD_DELETE };
// Asks what to do with `field`: 1 renames, 2 deletes, Esc leaves it.
DataFieldChoice data_field_choice_dialog(const DataField& field);
// After a save of the text file `text_file`: writes the fields to its
// sidecar TEXT_FILE.fields when there are fields, removes a sidecar this
// program wrote when there are none, and leaves it alone after an append
// (saying so when there are fields). A failure is reported as saves are;
// false then: the fields are not where the text file says.
bool save_fields_sidecar(const char* text_file, bool appended);
// After a load of `text_file`: the fields of its sidecar, when there is one,
// replace data_fields; a sidecar that cannot be read, does not parse or
// does not fit the screen is ignored whole and named in a message. Returns
// the fields taken: none when there was no sidecar or it was ignored.
std::vector<DataField> load_fields_sidecar(const char* text_file);
// The fields of `text_file`'s sidecar, none when it has none; nullopt when
// the sidecar cannot be read, does not parse or does not fit the screen,
// with `fault` naming it and saying why ("menu.txt.fields ignored: ...").
std::optional<std::vector<DataField>> read_fields_sidecar(const char* text_file, std::string& fault);
// Whether `bytes` is a JSON object with a "version" key: a sidecar this
// program wrote, which a save without fields may remove.
bool fields_sidecar_has_version(std::string_view bytes);

// The C declarations of the fields that the C outputs write after their
// drawing code, each line ending in `line_end`: for each field
// NAME_FIELD_<field>_ROW, _COL, _WIDTH and _HEIGHT, then NAME_FIELD_COUNT,
// struct NAME_field and the table NAME_fields[]. Nothing when there are no
// fields, so that the file stays as it was.
std::string format_c_fields(const std::vector<DataField>& fields, std::string_view name,
                            std::string_view line_end);
// The "json" output: rows 0 to 22 as 80-character UTF-8 strings, their
// attribute bytes, and the fields, as {"version": 1, "columns": 80, "rows":
// [...], "attributes": [[...]], "fields": [...]}.
std::string format_json_screen(const Painting& painting, const std::vector<DataField>& fields);

// ---------------------------------------------------------------------------
// Export formats: each a pure function of the painting. `name` is the name of
// the file written; the art's, picture's and page's title is its last
// component without the extension.

// Rows 0 to the last used row, each cell's glyph in UTF-8 (0xFF as the
// no-break space, 0x00 as a blank), trailing blanks cut, each row ended by LF.
std::string format_utf8_text(const Painting& painting, std::string_view name);
// ANSI art: rows 0 to the last holding a cell other than a blank in light
// grey on black, each as code page 437 bytes with SGR colours up to its last
// such cell, ended by CR LF; then 0x1A and a SAUCE record (80 columns by that
// many rows, the title). Bell, backspace, tab, line feed, carriage return,
// 0x1A and escape cells are written as '?', NUL cells as blanks.
std::string format_ansi(const Painting& painting, std::string_view name);
// An SVG picture of all 24 rows in the PC's colours (see svg_picture).
std::string format_svg(const Painting& painting, std::string_view name);
// A web page of all 24 rows in the PC's colours: one <pre>, a <span> for each
// run of one look, each row up to its last cell that shows more than black.
std::string format_html(const Painting& painting, std::string_view name);

// `rows` of 80 cells as an SVG picture, 10 x 20 pixels a cell, titled
// `title`, with the PC's underline cursor at (cursor_row, cursor_col) when
// that is one of the cells. Every row's characters up to its last non-blank
// one are the text of its <text> elements, one for each run of one colour,
// box and block glyphs included (transparent, as they are drawn as shapes).
std::string svg_picture(std::span<const PaintedCell[PAINTING_COLS]> rows, std::string_view title,
                        int cursor_row = -1, int cursor_col = -1);
