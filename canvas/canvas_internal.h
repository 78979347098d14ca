// Variables of the canvas that only its own files use.
#pragma once

#include <cstdint>

// The text of the last show_message and keys_taken() when it was given.
extern char (&status_message)[256];
extern bool& status_message_given;
extern uint32_t& status_message_keys;
extern bool& fields_overlaid;

// Puts the record of unsaved changes back to its start: none.
void unsaved_reset();
