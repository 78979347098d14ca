// Pieces that the formats writing a Python, Go or Rust source file share:
// the painting as runs of one attribute, the rule for a module's name, and
// the fields' names in a language's forms. For the formats' own files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/screen.h"

namespace source {

// Cells of one row side by side in one attribute.
struct CellRun {
    int16_t row = 0;
    int16_t col = 0;
    uint8_t attribute = 0;
    // The cells' glyphs as the inside of a double-quoted string literal of
    // the three languages: UTF-8, with \ and " escaped by a backslash.
    std::string literal;
};

// Rows 0 to `last` of `painting`, every cell of each (blanks included), as
// runs in the rows' order: a run ends where the attribute changes, at the
// row's end, and before its literal would pass `max_literal` characters
// (code points, escapes counted).
std::vector<CellRun> cell_runs(const Painting& painting, int16_t last, std::size_t max_literal);

// `attribute` as 0x and two upper-case hex digits: "0x1E".
std::string hex_byte(uint8_t attribute);

// The attributes of the runs and of the fields' first cells, each once, in
// increasing order: those a program's looks are made for.
std::vector<uint8_t> attributes_used(const std::vector<CellRun>& runs, const Screen& screen);

// The attribute of `field`'s top-left cell: the look of text put into it.
uint8_t field_attribute(const Screen& screen, const DataField& field);

// What a language allows as the name of the module or package a format
// writes, and why it refuses the others, each reason one line of at most 69
// characters. Every name is of ASCII letters, digits and _, does not start
// with a digit and has at most C_NAME_MAX characters (the dialog's room).
struct NameRule {
    const char* empty;          // no name given
    const char* digit;          // the name starts with a digit
    const char* characters;     // it holds another character
    const char* too_long;       // it has more than C_NAME_MAX
    const char* underscore;     // it is _ alone
    const char* keyword;        // it is one of `keywords`
    std::span<const char* const> keywords;
    // Names that a program using the file could not use, each with why.
    std::span<const std::pair<const char*, const char*>> refused;
};

// Null when `name` passes `rule`; otherwise the rule's reason.
const char* name_fault(std::string_view name, const NameRule& rule);

// One name for each field, `form(field.name)` in field order, each made
// unique among them: a form that an earlier field took gets `separator` and
// the first number from 2 on that makes it new. Fields are unique as C
// names, but two of them can share a form ("a_b" and "aB" are both "AB" in
// Go's exported form).
std::vector<std::string> unique_field_forms(const std::vector<DataField>& fields,
                                            std::string (*form)(std::string_view name), std::string_view separator);

// `name` as a Go exported identifier: each part between underscores with its
// first letter upper case, the parts joined ("first_name" is "FirstName",
// "URL" stays "URL"). Empty for a name of underscores only.
std::string go_exported(std::string_view name);

// `name` in upper case, as Rust's constants are named.
std::string upper_case(std::string_view name);

}  // namespace source
