// The characters of an 8-bit locale's bytes, for the key decoder.
#include <langinfo.h>

#include <cstring>
#include <cwchar>

#include "terminal/key_decoder.h"

void decoder_use_locale(DecoderConfig& config) {
    config.high_bytes.fill(0);
    config.eight_bit = std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0;
    if (!config.eight_bit) return;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        std::mbstate_t state{};
        wchar_t wc = 0;
        // glibc's wchar_t holds the code point itself.
        if (std::mbrtowc(&wc, &byte, 1, &state) == 1 && wc > 0) config.high_bytes[b - 0x80] = static_cast<char32_t>(wc);
    }
}
