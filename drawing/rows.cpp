#include "drawing/drawing.h"

const char blank_row_text[79] =
    "                                                                              ";

void insert_row() {}
void delete_row() {}
