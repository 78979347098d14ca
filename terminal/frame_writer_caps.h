// Parametrised terminfo strings formatted without the terminal library:
// the cursor motions and erases of every frame are plain templates on the
// terminals in use (`\E[%i%p1%d;%p2%dH`), which are parsed once and then
// filled in with decimal numbers. Strings with anything else in them
// (conditions, arithmetic, other formats) are left to tiparm.
#pragma once

#include <cstdint>
#include <string>

struct CapTemplate {
    const char* source = nullptr;   // the string this was made from
    bool plain = false;             // false: tiparm formats `source`
    bool increment = false;         // %i: both parameters count from 1
    uint8_t size = 0;
    // The literal bytes, padding left out, with 1 and 2 standing for the
    // decimal parameters %p1%d and %p2%d.
    char text[30] = {};
};

// The template of `cap`, a terminfo string with up to two parameters.
CapTemplate cap_template(const char* cap);

// Appends `cap` formatted with `a` and `b` (ignored where it has one
// parameter), its padding left out: the bytes tiparm gives. `t` holds the
// template of the last string formatted through it and is remade when
// `cap` is another one.
void append_cap(std::string& out, CapTemplate& t, const char* cap, int a, int b = 0);

// Appends `s` without its padding (`$<5>`, `$<2*/>`).
void append_unpadded(std::string& out, const char* s);
