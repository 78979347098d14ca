#include "drawing/drawing.h"

void line_draw() {}
