// Terminfo strings with decimal parameters, formatted by hand.
#include "terminal/frame_writer_caps.h"

#include <term.h>

#include <cstring>

namespace {

// Digits come out lowest first, so they are stored and then popped in reverse; the do loop makes 0
// give "0".
void append_decimal(std::string& out, int v) {
    char digits[12];
    int n = 0;
    // Negating in unsigned arithmetic keeps the most negative int from overflowing.
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) out.push_back('-');
    while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

void append_unpadded(std::string& out, const char* s) {
    // Terminfo padding is for real serial lines; nothing here runs at a
    // speed that needs it.
    for (const char* p = s; *p != '\0'; ++p) {
        // A "$<" with no closing '>' is not padding and is copied as it stands.
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out.push_back(*p);
    }
}

// `\E[%i%p1%d;%p2%dH` becomes the six bytes ESC [ 1 ; 2 H, with 1 and 2 as byte values, and sets
// `increment`. A refusal still carries `source`, so append_cap does not parse the same string
// again on every call.
CapTemplate cap_template(const char* cap) {
    CapTemplate t;
    t.source = cap;
    CapTemplate not_plain;
    not_plain.source = cap;
    bool parameter_seen = false;
    std::size_t n = 0;
    for (const char* p = cap; *p != '\0'; ++p) {
        char literal = *p;
        if (p[0] == '$' && p[1] == '<') {
            // Left out as append_unpadded leaves it out of tiparm's result;
            // a parameter inside it would make that result differ.
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                if (std::memchr(p, '%', static_cast<std::size_t>(close - p)) != nullptr) return not_plain;
                p = close;
                continue;
            }
        }
        // A literal byte 1 or 2 would be taken for a parameter mark when the template is filled
        // in.
        if (literal == 1 || literal == 2) return not_plain;
        if (literal == '%') {
            ++p;
            if (*p == '%') {
                literal = '%';
            } else if (*p == 'i' && !parameter_seen) {
                t.increment = true;
                continue;
            } else if (*p == 'p' && (p[1] == '1' || p[1] == '2') && p[2] == '%' && p[3] == 'd') {
                literal = static_cast<char>(p[1] - '0');
                parameter_seen = true;
                // Stops on the 'd'; the loop's own step goes past it.
                p += 3;
            } else {
                return not_plain;
            }
        }
        if (n == sizeof t.text) return not_plain;
        t.text[n++] = literal;
    }
    t.size = static_cast<uint8_t>(n);
    t.plain = true;
    return t;
}

void append_cap(std::string& out, CapTemplate& t, const char* cap, int a, int b) {
    // Compares addresses, not text: a string changed in place would keep its old template.
    if (t.source != cap) t = cap_template(cap);
    if (!t.plain) {
        if (const char* s = tiparm(cap, a, b)) append_unpadded(out, s);
        return;
    }
    // Row 4, column 9 go out as "5;10"; `a` and `b` are copies, so the caller's values stay.
    if (t.increment) {
        ++a;
        ++b;
    }
    for (uint8_t i = 0; i < t.size; ++i) {
        const char c = t.text[i];
        if (c == 1)
            append_decimal(out, a);
        else if (c == 2)
            append_decimal(out, b);
        else
            out.push_back(c);
    }
}
