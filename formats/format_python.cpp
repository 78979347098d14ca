// "python-curses": a Python 3 module that draws the screen with curses.
#include <array>

#include "formats/formats.h"
#include "formats/program_source.h"

namespace {

// Reserved words only: soft keywords such as match and case are valid module names and stay out of
// the list.
constexpr const char* python_keywords[] = {
    "False", "None",   "True",    "and",      "as",     "assert", "async", "await",  "break",
    "class", "continue", "def",   "del",      "elif",   "else",   "except", "finally", "for",
    "from",  "global", "if",      "import",   "in",     "is",     "lambda", "nonlocal", "not",
    "or",    "pass",   "raise",   "return",   "try",    "while",  "with",  "yield",
};

// A module of the same name as one the module imports would be imported in
// its place, by the caller and by the module itself.
constexpr std::pair<const char*, const char*> python_refused[] = {
    {"curses", "curses is the module that draws it: give another name."},
    {"collections", "collections is a module it imports: give another name."},
};

// The 30 in too_long is written out, so it has to change together with C_NAME_MAX. The messages
// keep to the one line of at most 69 characters that NameFault promises.
constexpr source::NameRule python_rule = {
    .empty = "The module needs a name.",
    .digit = "A Python name cannot start with a digit.",
    .characters = "A Python name holds only letters, digits and _.",
    .too_long = "A module name has at most 30 characters.",
    .underscore = "_ names no module: give a name with a letter.",
    .keyword = "A Python keyword cannot name the module.",
    .keywords = python_keywords,
    .refused = python_refused,
};

// The longest literal of a run: its line of the run table stays within
// pycodestyle's 79 characters.
constexpr std::size_t MAX_LITERAL = 56;

// What every module holds after its tables: the looks of the PC's
// attributes in curses and the drawing. `attributes` is the expression of
// the attributes the looks are made for.
std::string drawing(std::string_view attributes) {
    // In the generated _looks, setdefault gets its number before the colour is added, so pair
    // numbers run on without gaps. Pair 0 is left to (7, 0). With 8 colours at most 63 others
    // remain, which from PAIR_BASE 1 take pairs 1 to 63 and just fit a terminal of 64. On such a
    // terminal 0x1F becomes (7, 1) in bold, and 0x0F only bold, without a pair. When the pairs do
    // not fit, bright is cleared too, so that bright text still stands out as bold.
    return "\n\n"
           "def _looks():\n"
           "    \"\"\"The curses attribute for each PC attribute of the screen, its colour\n"
           "    pair initialised. Bright foregrounds are bold on fewer than 16\n"
           "    colours; without colours or without pairs enough, no colours.\"\"\"\n"
           "    attributes = " + std::string(attributes) + "\n"
           "    colours = curses.has_colors()\n"
           "    bright = colours and curses.COLORS >= 16\n"
           "    pairs = {}\n"
           "    for attribute in attributes:\n"
           "        colour = _colour(attribute, bright)\n"
           "        if colour != (7, 0):\n"
           "            pairs.setdefault(colour, PAIR_BASE + len(pairs))\n"
           "    # A curses attribute holds pair numbers below 256 only.\n"
           "    if colours and PAIR_BASE + len(pairs) > min(curses.COLOR_PAIRS, 256):\n"
           "        bright = False\n"
           "        pairs = {}\n"
           "    for (fg, bg), pair in pairs.items():\n"
           "        curses.init_pair(pair, _CURSES_COLOURS[fg], _CURSES_COLOURS[bg])\n"
           "    looks = {}\n"
           "    for attribute in attributes:\n"
           "        look = curses.A_BLINK if attribute & 0x80 else curses.A_NORMAL\n"
           "        if attribute & 8 and not bright:\n"
           "            look |= curses.A_BOLD\n"
           "        pair = pairs.get(_colour(attribute, bright))\n"
           "        if pair is not None:\n"
           "            look |= curses.color_pair(pair)\n"
           "        looks[attribute] = look\n"
           "    return looks\n"
           "\n\n"
           "def _colour(attribute, bright):\n"
           "    \"\"\"The PC colours (foreground, background) that show attribute:\n"
           "    (7, 0), light grey on black, in the terminal's default colours.\"\"\"\n"
           "    return attribute & (15 if bright else 7), attribute >> 4 & 7\n"
           "\n\n"
           "def _put(win, y, x, text, look):\n"
           "    try:\n"
           "        win.addstr(y, x, text, look)\n"
           "    except curses.error:\n"
           "        # Text that ends in the window's bottom-right cell is drawn and\n"
           "        # then fails (the cursor cannot move on); what lies outside the\n"
           "        # window is left out.\n"
           "        pass\n"
           "\n\n"
           "def draw(win, y=0, x=0):\n"
           "    \"\"\"Draws rows 0 to ROWS - 1 of the screen, COLS cells each, blanks\n"
           "    included, with its top-left corner at (y, x) of win.\"\"\"\n"
           "    looks = _looks()\n"
           "    for row, col, attribute, text in _RUNS:\n"
           "        _put(win, y + row, x + col, text, looks[attribute])\n";
}

}  // namespace

// The check is shared with rust_name_fault; what is particular to Python sits in python_rule, so a
// new message or refused name belongs there.
const char* python_name_fault(std::string_view name) {
    return source::name_fault(name, python_rule);
}

// The name must have passed python_name_fault already: it goes into the import example unchecked.
// The order of the pieces matters because Python runs a module from the top: Field has to exist
// before FIELDS calls it. The functions read _RUNS and the other tables only when called.
std::string format_python_curses(const Screen& screen, const FormatNames& names) {
    const std::string n(names.procedure);
    const int16_t last = last_shown_row(screen.cells);
    // MAX_LITERAL leaves room for the rest of the line: four blanks, a two-digit row and column, a
    // four-character hex byte and the opening quote take 20 characters, the literal 56 and the
    // closing characters 3, which makes 79.
    const std::vector<source::CellRun> runs = source::cell_runs(screen.cells, last, MAX_LITERAL);
    // PAIRS is counted from these, so they have to cover what the generated _looks goes through:
    // the attributes of the runs and those of the fields' first cells.
    const std::vector<uint8_t> attributes = source::attributes_used(runs, screen);
    // The pairs draw takes on 16 colours; fewer on 8.
    std::array<bool, 128> paired{};
    int pairs = 0;
    for (const uint8_t a : attributes) {
        // Blinking is a curses attribute and needs no pair of its own, so bit 7 is dropped, which
        // also keeps the index below 128. For 0x07, 0x87, 0x1F, 0x9F and 0x17 the count is 2: the
        // first two use pair 0, the next two share one. On 8 colours 0x1F and 0x17 share one as
        // well.
        const int colour = a & 0x7F;
        if (colour != 0x07 && !paired[static_cast<std::size_t>(colour)]) {
            paired[static_cast<std::size_t>(colour)] = true;
            ++pairs;
        }
    }
    // FIELDS, _FIELD_ATTRIBUTES, the wider attribute expression and put_field refer to one
    // another, so this one flag writes all of them or none.
    const bool fields = !screen.fields.empty();
    std::string out =
        "# Generated by screenwright from a painting, drawn with Python's curses:\n"
        "# regenerate it (screenwright --export python-curses), never edit it; the\n"
        "# caller's code lives in its own file. A program run as `python3 main.py`\n"
        "# draws it, once curses has started colours (curses.wrapper does), with\n"
        "#\n"
        "#     import " + n + "\n"
        "#     " + n + ".draw(win, y, x)\n"
        "#\n"
        "# Light grey on black is drawn in colour pair 0: the terminal's own\n"
        "# colours once curses.use_default_colors() has run.\n"
        "\n"
        "import curses\n"
        "from collections import namedtuple\n"
        "\n"
        "# The size of the screen: rows 0 to ROWS - 1, COLS cells each.\n"
        "ROWS = " + std::to_string(last + 1) + "\n"
        "COLS = " + std::to_string(PAINTING_COLS) + "\n"
        "# draw takes the colour pairs PAIR_BASE to PAIR_BASE + PAIRS - 1 (fewer on\n"
        "# 8 colours): set PAIR_BASE before the first draw to keep pairs of your own.\n"
        "PAIR_BASE = 1\n"
        "PAIRS = " + std::to_string(pairs) + "\n"
        "\n"
        "# A data field: a rectangle of the screen, rows and columns from its\n"
        "# top-left cell, 0 based.\n"
        "Field = namedtuple(\"Field\", \"row col width height\")\n";
    if (fields) {
        out += "\n# The data fields by name, in the order they were marked.\nFIELDS = {\n";
        // The names go between quotes as they are, which holds because a field's name is a C name.
        // They must also be unique: in a Python dict a second entry of the same name would replace
        // the first.
        for (const DataField& f : screen.fields)
            out += "    \"" + f.name + "\": Field(" + std::to_string(f.row) + ", " + std::to_string(f.col) + ", " +
                   std::to_string(f.width) + ", " + std::to_string(f.height) + "),\n";
        out += "}\n";
    }
    out +=
        "\n"
        "# The PC's colours (blue 1, red 4, bright 8) as curses numbers them.\n"
        "_CURSES_COLOURS = (0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15)\n"
        "\n"
        "# The cells: (row, column, PC attribute, text) of each run of one\n"
        "# attribute, the rows whole.\n";
    // _RUNS is defined even when there is nothing to draw, since _looks and draw both read it;
    // draw then loops zero times.
    if (runs.empty()) {
        out += "_RUNS = ()\n";
    } else {
        out += "_RUNS = (\n";
        // The comma after each entry matters for a single run: without it the brackets would hold
        // just that tuple, and draw would try to unpack its numbers as runs. The literal is
        // written as cell_runs gives it, so quotes and backslashes must be escaped by then.
        for (const source::CellRun& run : runs)
            out += "    (" + std::to_string(run.row) + ", " + std::to_string(run.col) + ", " +
                   source::hex_byte(run.attribute) + ", \"" + run.literal + "\"),\n";
        out += ")\n";
    }
    if (fields) {
        out += "\n# The PC attribute of each field's first cell: the look of its text.\n_FIELD_ATTRIBUTES = {\n";
        for (const DataField& f : screen.fields)
            out += "    \"" + f.name + "\": " + source::hex_byte(source::field_attribute(screen, f)) + ",\n";
        out += "}\n";
    }
    // A field may lie below the last drawn row, where its attribute occurs in no run. Without the
    // union _looks would have no entry for it and put_field would raise KeyError. The expression
    // lands inside a function body, so its second line brings 24 blanks of its own to stand under
    // the opening brace.
    out += drawing(fields ? "sorted({run[2] for run in _RUNS}\n"
                            "                        | set(_FIELD_ATTRIBUTES.values()))"
                          : "sorted({run[2] for run in _RUNS})");
    // For a field of width 5, "HELLO WORLD" is cut to "HELLO" and "AB" is filled with three
    // blanks, so a shorter text wipes out a longer one before it. put_field calls _looks itself
    // and so does not depend on an earlier draw.
    if (fields)
        out +=
            "\n\n"
            "def put_field(win, name, text, y=0, x=0):\n"
            "    \"\"\"Writes text into the field `name` of the screen drawn at (y, x) of\n"
            "    win: on the field's first row, cut to its width and filled to it\n"
            "    with blanks, in the colours of its first cell.\"\"\"\n"
            "    field = FIELDS[name]\n"
            "    text = text[:field.width].ljust(field.width)\n"
            "    look = _looks()[_FIELD_ATTRIBUTES[name]]\n"
            "    _put(win, y + field.row, x + field.col, text, look)\n";
    return out;
}
