#include "drawing/drawing.h"

void box_draw() {}
void box_erase() {}
