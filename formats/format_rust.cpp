// "rust-crossterm": a Rust module that queues the screen with crossterm.
#include "formats/formats.h"
#include "formats/program_source.h"

namespace {

// The strict and reserved keywords of the 2015 to 2024 editions.
constexpr const char* rust_keywords[] = {
    "as",      "async",   "await",  "break",  "const",   "continue", "crate",    "dyn",   "else",
    "enum",    "extern",  "false",  "fn",     "for",     "if",       "impl",     "in",    "let",
    "loop",    "match",   "mod",    "move",   "mut",     "pub",      "ref",      "return", "self",
    "Self",    "static",  "struct", "super",  "trait",   "true",     "try",      "type",  "unsafe",
    "use",     "where",   "while",  "abstract", "become", "box",     "do",       "final", "gen",
    "macro",   "override", "priv",  "typeof", "unsized", "virtual",  "yield",
};

// A module of the caller's crate takes the name from the crate of that name
// in the caller's paths.
constexpr std::pair<const char*, const char*> rust_refused[] = {
    {"std", "std is the standard library's name: give another name."},
    {"crossterm", "crossterm is the crate it draws with: give another name."},
};

// Contextual keywords such as union are not in the list, as Rust accepts them for a module. The 30
// in too_long has to follow C_NAME_MAX here too.
constexpr source::NameRule rust_rule = {
    .empty = "The module needs a name.",
    .digit = "A Rust name cannot start with a digit.",
    .characters = "A Rust name holds only letters, digits and _.",
    .too_long = "A module name has at most 30 characters.",
    .underscore = "_ names no module: give a name with a letter.",
    .keyword = "A Rust keyword cannot name the module.",
    .keywords = rust_keywords,
    .refused = rust_refused,
};

// The longest literal of a run: a tuple of the run table stays within
// rustfmt's 60 columns for the arguments of a call, so that rustfmt keeps it
// on one line.
constexpr std::size_t MAX_LITERAL = 40;

}  // namespace

const char* rust_name_fault(std::string_view name) {
    return source::name_fault(name, rust_rule);
}

// The name must have passed rust_name_fault, as it is written into the usage lines unchecked.
// Unlike the Python module, this one needs no count of colours: each run carries its attribute,
// and the generated look works out the colours when it draws. Rust items may be used above their
// definition, so RUNS and COLOURS can follow draw.
std::string format_rust_crossterm(const Screen& screen, const FormatNames& names) {
    const std::string n(names.procedure);
    const int16_t last = last_shown_row(screen.cells);
    // With a two-digit row and column and a four-character hex byte, a tuple takes 16 characters
    // before the literal and 2 after it: 58 with a literal of 40, inside rustfmt's 60. A full row
    // of one attribute therefore becomes several runs.
    const std::vector<source::CellRun> runs = source::cell_runs(screen.cells, last, MAX_LITERAL);
    std::string out =
        "// " + n + ".rs: a screen painted with screenwright, drawn with crossterm.\n"
        "// Generated from the painting: regenerate it (screenwright --export\n"
        "// rust-crossterm), never edit it; the caller's code lives in its own files.\n"
        "//\n"
        "// `mod " + n + ";` in a crate that depends on crossterm 0.25, then\n"
        "// " + n + "::draw(&mut out, row, col) and a flush of out; `cargo build` builds it.\n"
        "\n"
        "// A caller takes what it needs of the module, under the name it chose.\n"
        "#![allow(dead_code, non_snake_case)]\n"
        "\n"
        "use crossterm::cursor::MoveTo;\n"
        "use crossterm::queue;\n"
        "use crossterm::style::{Attribute, Color, Print, ResetColor};\n"
        "use crossterm::style::{SetAttribute, SetBackgroundColor, SetForegroundColor};\n"
        "use std::io;\n"
        "\n"
        "/// The rows of the screen: 0 to ROWS - 1.\n"
        "pub const ROWS: u16 = " + std::to_string(last + 1) + ";\n"
        "/// The cells of each row.\n"
        "pub const COLS: u16 = " + std::to_string(PAINTING_COLS) + ";\n"
        "\n"
        "/// A data field: a named rectangle of the screen, rows and columns from its\n"
        "/// top-left cell, 0 based.\n"
        "#[derive(Clone, Copy, Debug, PartialEq, Eq)]\n"
        "pub struct Field {\n"
        "    pub name: &'static str,\n"
        "    pub row: u16,\n"
        "    pub col: u16,\n"
        "    pub width: u16,\n"
        "    pub height: u16,\n"
        "}\n";
    // Without fields neither the constants nor FIELDS are written, but the struct Field stays; the
    // module's allow(dead_code) keeps the compiler quiet about it.
    if (!screen.fields.empty()) {
        // C names differ by case, so "total" and "Total" can both be fields, yet both become
        // TOTAL; the "_" and a number keep their constants apart. forms[i] belongs to fields[i].
        std::vector<std::string> forms = source::unique_field_forms(screen.fields, source::upper_case, "_");
        // The table repeats each field's value: rustfmt lays a list of
        // names out by their lengths, while a list of these values always
        // takes one line for each member (a list of one opens and closes on
        // the line of its brackets).
        const bool one = screen.fields.size() == 1;
        // The table grows in the same loop as the constants but in a string of its own, so that it
        // follows the last of them.
        std::string table = "\n/// The data fields in the order they were marked.\npub const FIELDS: &[Field] = &[";
        for (std::size_t i = 0; i < screen.fields.size(); ++i) {
            const DataField& f = screen.fields[i];
            // Indented for the table of several fields, where members stand 8 columns in. The
            // first member has no indent here: whoever uses the string writes it.
            const std::string members = "name: \"" + f.name + "\",\n        row: " + std::to_string(f.row) +
                                        ",\n        col: " + std::to_string(f.col) + ",\n        width: " +
                                        std::to_string(f.width) + ",\n        height: " + std::to_string(f.height) + ",\n";
            std::string one_level = members;
            // Takes four blanks after each line break, turning the 8 columns into 4 for a constant
            // or a lone field. The final line break has no blanks after it and is left alone.
            for (std::size_t at = 0; (at = one_level.find("\n        ", at)) != std::string::npos; ++at)
                one_level.erase(at + 1, 4);
            out += "\n/// The field \"" + f.name + "\".\npub const FIELD_" + forms[i] + ": Field = Field {\n    " + one_level +
                   "};\n";
            // A lone field gives "&[Field {" and closes with "}];", while several each start on a
            // line of their own and the bracket closes on the next.
            table += one ? "Field {\n    " + one_level + "}" : "\n    Field {\n        " + members + "    },";
        }
        out += table + (one ? "];\n" : "\n];\n");
    }
    // In the generated draw, last starts as None so that the first run sets its look; later runs
    // of the same attribute skip it. The look begins with ResetColor because that also ends bold
    // and blink, so it must come before they are set. With fewer than 16 colours 0x1F becomes bold
    // Grey on DarkBlue, and 0x0F only bold in the terminal's own colours. saturating_add keeps a
    // position near 65535 from overflowing. COLOURS is indexed by PC number, so its order must
    // stay.
    out +=
        "\n"
        "/// Queues rows 0 to ROWS - 1 of the screen, COLS cells each, blanks\n"
        "/// included, with its top-left corner at (row, col) of the terminal, 0\n"
        "/// based, and the colours reset after them; the caller flushes `out`.\n"
        "/// Bright foregrounds are bold where crossterm counts fewer than 16 colours\n"
        "/// (a TERM without \"256color\").\n"
        "pub fn draw<W: io::Write>(out: &mut W, row: u16, col: u16) -> io::Result<()> {\n"
        "    let bold_for_bright = crossterm::style::available_color_count() < 16;\n"
        "    let mut last = None;\n"
        "    for &(r, c, attribute, text) in RUNS {\n"
        "        queue!(out, MoveTo(col.saturating_add(c), row.saturating_add(r)))?;\n"
        "        if last != Some(attribute) {\n"
        "            look(out, attribute, bold_for_bright)?;\n"
        "            last = Some(attribute);\n"
        "        }\n"
        "        queue!(out, Print(text))?;\n"
        "    }\n"
        "    queue!(out, ResetColor)\n"
        "}\n"
        "\n"
        "/// Queues the look of a PC attribute byte (bits 0-3 foreground, 4-6\n"
        "/// background, 7 blink): light grey on black in the terminal's own colours.\n"
        "fn look<W: io::Write>(out: &mut W, attribute: u8, bold_for_bright: bool) -> io::Result<()> {\n"
        "    let (mut fg, bg) = (attribute & 15, (attribute >> 4) & 7);\n"
        "    queue!(out, ResetColor)?;\n"
        "    if bold_for_bright && fg >= 8 {\n"
        "        fg -= 8;\n"
        "        queue!(out, SetAttribute(Attribute::Bold))?;\n"
        "    }\n"
        "    if fg != 7 || bg != 0 {\n"
        "        queue!(out, SetForegroundColor(COLOURS[fg as usize]))?;\n"
        "        queue!(out, SetBackgroundColor(COLOURS[bg as usize]))?;\n"
        "    }\n"
        "    if attribute & 0x80 != 0 {\n"
        "        queue!(out, SetAttribute(Attribute::SlowBlink))?;\n"
        "    }\n"
        "    Ok(())\n"
        "}\n"
        "\n"
        "/// The PC's colours in its order: blue 1, red 4, bright 8.\n"
        "const COLOURS: [Color; 16] = [\n"
        "    Color::Black,\n"
        "    Color::DarkBlue,\n"
        "    Color::DarkGreen,\n"
        "    Color::DarkCyan,\n"
        "    Color::DarkRed,\n"
        "    Color::DarkMagenta,\n"
        "    Color::DarkYellow,\n"
        "    Color::Grey,\n"
        "    Color::DarkGrey,\n"
        "    Color::Blue,\n"
        "    Color::Green,\n"
        "    Color::Cyan,\n"
        "    Color::Red,\n"
        "    Color::Magenta,\n"
        "    Color::Yellow,\n"
        "    Color::White,\n"
        "];\n"
        "\n"
        "/// The screen's cells: (row, column, PC attribute, text) of each run of\n"
        "/// one attribute, the rows whole.\n";
    // With no runs draw still compiles and queues nothing but the final ResetColor.
    if (runs.empty()) {
        out += "const RUNS: &[(u16, u16, u8, &str)] = &[];\n";
    } else {
        out += "const RUNS: &[(u16, u16, u8, &str)] = &[\n";
        // The Python module takes its literals from cell_runs too, so an escape in them has to
        // mean the same in both languages: those for a quote and a backslash do, while a Unicode
        // escape is spelled differently in each.
        for (const source::CellRun& run : runs)
            out += "    (" + std::to_string(run.row) + ", " + std::to_string(run.col) + ", " +
                   source::hex_byte(run.attribute) + ", \"" + run.literal + "\"),\n";
        out += "];\n";
    }
    return out;
}
