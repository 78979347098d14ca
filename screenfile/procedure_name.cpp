// procedure_name_fault: whether a name can name the C procedure.
#include <cstring>

#include "screenfile/screenfile.h"

namespace {

// One of the 31 bytes is for the closing NUL, which leaves 30. The limit follows the buffer's
// size, but the message in procedure_name_fault spells out 30 and has to change with it.
constexpr std::size_t MAX_NAME = sizeof procedure_name - 1;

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

}  // namespace

// The first check that fails decides the message. Each message is a string literal, so the caller
// has nothing to free.
const char* procedure_name_fault(const char* name) {
    // Comes first because every later check reads through the pointer.
    if (name == nullptr || *name == '\0') return "The procedure needs a name.";
    // Digits are among the allowed characters, so the next check alone would let "2box" through.
    if (*name >= '0' && *name <= '9') return "A C name cannot start with a digit.";
    // strspn gives the index of the first character outside the allowed set, or of the closing NUL
    // when there is none: "my-box" gives 2, where '-' stands, and is refused.
    if (name[std::strspn(name, procedure_name_chars)] != '\0') return "A C name holds only letters, digits and _.";
    if (std::strlen(name) > MAX_NAME) return "A procedure name has at most 30 characters.";
    // Whole names are compared and case counts: "int" is refused, "Int" and "int_box" are not.
    for (const char* keyword : c89_keywords)
        if (std::strcmp(name, keyword) == 0) return "A C keyword cannot name the procedure.";
    for (const char* keyword : cpp_keywords)
        if (std::strcmp(name, keyword) == 0) return "A C++ keyword cannot name the procedure.";
    // A program's main returns int and takes no window.
    if (std::strcmp(name, "main") == 0) return "main is the program's own function: give another name.";
    return nullptr;
}
