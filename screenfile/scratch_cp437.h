// SCRATCH: until the glyph table moves where every layer reaches it.
#pragma once
#include "machine/terminal/cp437.h"
