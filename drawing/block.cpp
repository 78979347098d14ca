#include "drawing/drawing.h"

void move_block() {}
void copy_block() {}
