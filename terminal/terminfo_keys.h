// The key strings of the terminal's terminfo entry, for the key decoder.
#pragma once

#include "terminal/key_decoder.h"

// Pre: the terminal's entry is loaded (setupterm or newterm ran).
DecoderConfig terminfo_decoder_config();
