// Screen files and code output: the screen read back as text rows, the C
// procedure writer, ASCII save, load and print, and the dialogs that ask for
// names.
#pragma once

#include <array>
#include <bitset>
#include <initializer_list>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "formats/art.h"
#include "formats/colours_sidecar.h"
#include "formats/fields_sidecar.h"
#include "formats/formats.h"
#include "host/host.h"
#include "window/window.h"

// ---------------------------------------------------------------------------
// Program variables: the fields of one record with their start values
// (screenfile/variables.cpp); screenfile_reset puts the start values back.

// The lines a load reads, rows 0 to 22: up to 80 characters, a line end
// when the line had one, a NUL.
extern char (&screen_text)[23][82];
// Cells holding character 10 that the last text save or print gave as
// blanks.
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

// The last name that named a file the painter read or wrote, as it was
// given: the command line's FILE, then each F7, F8 and F9 that wrote or
// read its file (never a name still being typed or refused in a field).
// Empty before any. Async-signal-safe to read: the rescue names its file
// after it.
const char* last_named_file();
// Makes `name` last_named_file; one of PATH_MAX bytes or more is not taken.
void note_named_file(const char* name);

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
// Exports: the formats of formats/formats.h written from the painter's
// dialogs.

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
// name, is left as it was. The procedure's name follows the format's
// name_fault. F7 is this for c-conio.
// Returns the name of the file written, empty when nothing was.
std::string export_with_dialogs(const ExportFormat& format);
// The menu of Shift-F7 over `table`'s formats that have no key of their own:
// keys 1 to 9 then a to z, or the highlight moved by the arrows, PgUp, PgDn,
// Home and End and taken by Enter, or a click. The format chosen, or null
// when the user gave up with Esc (or the window could not open).
const ExportFormat* choose_export_format(std::span<const ExportFormat> table);
// Shift-F7: choose_export_format over every format, then
// export_with_dialogs for the one chosen.
void export_menu();

// ---------------------------------------------------------------------------
// Commands. Each tells the user in a framed message when a file or the
// printer failed.

// Asks for a file name, then writes the used rows to it as lines.
void ascii_save();
// Asks for a file name to read, then writes its lines over rows 0 to 22 of
// current_window; rows after the file's last line are left as they are.
void ascii_load();
// How a screen file's bytes are read.
enum class TextEncoding : uint8_t {
    // Code page 437 when every line ends in CR LF (as F9 writes) and the file
    // does not open with a UTF-8 byte-order mark; otherwise UTF-8 when it is
    // valid UTF-8 holding a byte above 127 (the mark is one); otherwise code
    // page 437. Looked at in the file's first 23 lines.
    by_rule,
    cp437,   // byte for byte; CR LF and LF end a line
    utf8,    // each character its code page 437 byte; LF and CR LF end a line
};
// The reading half of ascii_load: lays the lines of screen_file, open for
// reading, over rows 0 to 22 of current_window and closes it, reporting a
// read error in a message as F8 does; then takes the fields of the sidecar
// beside `text_file`, the path screen_file was opened from (none when it is
// empty). The file is read as `encoding` says. A read that runs longer than
// READ_PROGRESS_AFTER_MS shows "Reading NAME: N MB; Esc stops." on the status
// line; Esc stops it, and the painting stays as it was. A termination signal
// ends the program within about 50 ms, however long the read.
void load_screen_file(const char* text_file = file_name, TextEncoding encoding = TextEncoding::by_rule);
constexpr int READ_PROGRESS_AFTER_MS = 500;
// What reading a screen file found.
struct ScreenRead {
    int16_t rows;                // rows read, 0 to 23
    bool utf8;                   // the file was read as UTF-8
    int32_t unknown_characters;  // UTF-8 characters code page 437 lacks (and broken bytes), read as '?'
    uint64_t lines_not_loaded;   // lines after the rows read, the one cut by the last row among them
    // The columns of each row read where byte 10 is a cell, a character of a
    // UTF-8 file, and not the row's line end.
    std::array<std::bitset<80>, 23> cells_of_10{};
    bool stopped = false;        // the progress asked to stop: nothing was read into the rows
};
struct ReadOptions {
    TextEncoding encoding = TextEncoding::by_rule;
    // Called about every 50 ms while the read runs, with the bytes read so
    // far and the milliseconds it has run; true stops the read. Empty: the
    // read runs to its end.
    std::function<bool(uint64_t bytes_read, int64_t elapsed_ms)> progress;
};
// Reads the lines of `file`, open for reading, into rows 0 to 22 of `rows` as
// a load lays them over the screen: each a line's characters and its line
// end, or the first 80 characters of a longer line, whose rest is read as
// the next line; the rows after the last one read are untouched. The
// encoding is as `options` says; read as UTF-8, each character becomes its
// code page 437 byte ('?' when there is none; control characters keep their
// codes; a character that becomes byte 10 is a cell, marked in cells_of_10)
// and an opening byte-order mark is dropped. Only the file's first 64 KiB
// can become rows; the rest of it is read only to count its lines.
ScreenRead read_screen_rows(DosFile* file, char (&rows)[23][82], const ReadOptions& options = {});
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
// DIALOG_CHOSEN when a valid C name was given, DIALOG_GIVEN_UP when the
// user gave up with Esc (the name given before is kept) or the window could
// not open.
DialogResult procedure_name_dialog();
// The same, the field offering `offer` when no name was given before and it
// is a valid name.
DialogResult procedure_name_dialog_offering(const char* offer);
// The same for a procedure of `format`, whose name_fault (set) says which
// names are valid, asking for its name_kind's name ("Enter Module Name:").
DialogResult procedure_name_dialog_for(const ExportFormat& format, const char* offer);
// c_name_fault (formats/formats.h) for a C string; a null name has none.
const char* procedure_name_fault(const char* name);

// ---------------------------------------------------------------------------
// Data fields: the sidecar's file (its JSON: formats/fields_sidecar.h) and
// the dialogs.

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
// What it has to say after an append goes into `note` when given, else into
// the status line.
bool save_fields_sidecar(const char* text_file, bool appended, std::string* note = nullptr);
// After a load of `text_file`: the fields of its sidecar, when there is one,
// replace data_fields; a sidecar that cannot be read, does not parse or
// does not fit the screen is ignored whole and named in a message. Returns
// the fields taken: none when there was no sidecar or it was ignored. The
// message goes into `note` when given.
std::vector<DataField> load_fields_sidecar(const char* text_file, std::string* note = nullptr);
// The fields of `text_file`'s sidecar, none when it has none; nullopt when
// the sidecar cannot be read, does not parse or does not fit the screen,
// with `fault` naming it and saying why ("menu.txt.fields ignored: ...").
std::optional<std::vector<DataField>> read_fields_sidecar(const char* text_file, std::string& fault);

// ---------------------------------------------------------------------------
// Colours: the sidecar beside a text file (its JSON:
// formats/colours_sidecar.h) and the art files that carry their own.

// After a save of the text file `text_file` from `painting`: writes the
// attributes of rows 0 to 22 to TEXT_FILE.colours when any is not
// PLAIN_ATTRIBUTE, removes a sidecar this program wrote when none is, and
// leaves it alone after an append (saying so in `note`, when given, when
// there are colours). A failure is reported as saves are; false then: the
// colours are not where the text file says.
bool save_colours_sidecar(const char* text_file, const Painting& painting, bool appended, std::string* note);
// The colours of `text_file`'s sidecar into `colours` (reset when there is
// none). False when there is one that cannot be used: not a regular file,
// unreadable or not a sidecar of 23 rows, with `fault` naming it and saying
// why ("menu.txt.colours ignored: ...").
bool read_colours_sidecar(const char* text_file, std::optional<ColourRows>& colours, std::string& fault);
// What `file` (open for reading from `name`) holds, from its name, its size
// and its first and last bytes, the stream not moved: text when they cannot
// be read.
ScreenFileKind kind_of_screen_file(DosFile* file, const char* name);
// Reads the art file `file` of `kind` (not text) whole and parses it;
// nullopt with `refusal` saying why in a sentence when it is too large,
// cannot be read or is no file of its kind.
std::optional<ArtRead> read_art_file(DosFile* file, ScreenFileKind kind, std::string& refusal);
// The notes that are not empty, joined by "; ".
std::string join_notes(std::initializer_list<std::string> notes);
