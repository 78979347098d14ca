/*
 * Turns an Alt key code into its character by a linear table search.
 */
#include "editor/editor.h"

const AltKey alt_key_table[12] = {
    {-120, 0xC9}, {-121, 0xBB}, {-122, 0xBA}, {-123, 0xCD}, {-124, 0xCA}, {-125, 0xCB},
    {-126, 0xB9}, {-127, 0xCC}, {-128, 0xC8}, {-129, 0xBC}, {-130, 0xCE}, {-131, 0xDB},
};

uint8_t alt_key_character(KeyCode key) {
    for (const AltKey& entry : alt_key_table) {
        if (entry.key == key) return entry.character;
    }
    // 0 means no entry; char_draw then keeps the key itself.
    return 0;
}
