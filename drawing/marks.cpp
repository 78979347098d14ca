/*
 * Mark operations that accept their arguments and leave the screen unchanged.
 */
#include "drawing/drawing.h"

void mark_corner(const char*, const char*, KeyCode) {}
void highlight_mark() {}
void clear_mark(int16_t, int16_t) {}
