// The keyboard: bytes read from the terminal, decoded into a queue of PC key
// words, and the wait for them.
#pragma once

#include <cstdint>

#include "machine/terminal/key_decoder.h"

// How long a lone ESC waits for the rest of a sequence before it counts as
// the Esc key.
constexpr int ESC_DELAY_MS = 40;

// Pre: `fd` is the terminal, opened for reading.
void key_input_start(int fd, DecoderConfig config);

bool key_available();
uint16_t key_front();   // Pre: key_available()
void key_pop();         // Pre: key_available()

// Reads what the terminal has sent so far without waiting, and finishes a
// pending ESC whose delay has passed. False when the terminal is gone.
bool key_read_ready();

// Blocks until the terminal sends something, the ESC delay of a pending
// sequence passes, or a signal wakes the wait (poll on the terminal and on
// `wakeup_fd`, without timeout when nothing is pending). False when the
// terminal is gone.
bool key_wait(int wakeup_fd);
