// c_name_fault: whether a name can name a C procedure.
#include <algorithm>

#include "formats/formats.h"

namespace {

// Tests a proposed name step by step and returns the message for the first rule it breaks, or
// nullptr when it passes. The character rules run first, then the length, then the comparisons
// with the reserved words in the two tables and with main. Those comparisons are exact and
// case-sensitive, so `int` is refused and `Int` passes.
constexpr const char* c89_keywords[] = {
    "auto",     "break",  "case",    "char",   "const",    "continue", "default",  "do",
    "double",   "else",   "enum",    "extern", "float",    "for",      "goto",     "if",
    "int",      "long",   "register", "return", "short",   "signed",   "sizeof",   "static",
    "struct",   "switch", "typedef", "union",  "unsigned", "void",     "volatile", "while",
    // C99's
    "inline",   "restrict", "_Bool", "_Complex", "_Imaginary",
};

// The C outputs compile as C++ too, where these are no names.
constexpr const char* cpp_keywords[] = {
    "alignas",     "alignof",   "and",          "and_eq",     "asm",          "bitand",    "bitor",
    "bool",        "catch",     "char16_t",     "char32_t",   "class",        "compl",     "constexpr",
    "const_cast",  "decltype",  "delete",       "dynamic_cast", "explicit",   "export",    "false",
    "friend",      "mutable",   "namespace",    "new",        "noexcept",     "not",       "not_eq",
    "nullptr",     "operator",  "or",           "or_eq",      "private",      "protected", "public",
    "reinterpret_cast", "static_assert", "static_cast", "template", "this",   "thread_local", "throw",
    "true",        "try",       "typeid",       "typename",   "using",        "virtual",   "wchar_t",
    "xor",         "xor_eq",
};

// Explicit ASCII ranges keep the answer independent of the locale, and a negative char, such as a
// byte of a UTF-8 letter, simply fails them.
bool c_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The messages are string literals, so the caller may keep the pointer and must not free it.
const char* c_name_fault(std::string_view name) {
    if (name.empty()) return "The procedure needs a name.";
    // Reads name[0], so it has to come after the test for an empty name.
    if (name[0] >= '0' && name[0] <= '9') return "A C name cannot start with a digit.";
    if (!std::all_of(name.begin(), name.end(), c_name_char)) return "A C name holds only letters, digits and _.";
    // The message spells out the limit, so it has to change together with C_NAME_MAX.
    if (name.size() > C_NAME_MAX) return "A procedure name has at most 30 characters.";
    for (const char* keyword : c89_keywords)
        if (name == keyword) return "A C keyword cannot name the procedure.";
    for (const char* keyword : cpp_keywords)
        if (name == keyword) return "A C++ keyword cannot name the procedure.";
    // A program's main returns int and takes no window.
    if (name == "main") return "main is the program's own function: give another name.";
    return nullptr;
}
