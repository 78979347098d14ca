// The keyboard and the mouse: bytes read from the terminal, decoded into a
// queue of events (PC key words, mouse reports, pastes), and the wait for them.
#pragma once

#include <cstdint>

#include "terminal/key_decoder.h"

// How long a lone ESC waits for the rest of a sequence before it counts as
// the Esc key.
constexpr int ESC_DELAY_MS = 40;
// How long a string the terminal is sending may pause before what has come
// of it counts as all of it.
constexpr int QUIET_DELAY_MS = 500;
// The same for a paste, which a slow line, a terminal multiplexer or a
// paste tool may hold up for a while: its bytes must never turn into keys.
constexpr int PASTE_QUIET_MS = 5000;

// Pre: `fd` is the terminal, opened for reading.
void key_input_start(int fd, DecoderConfig config);

bool event_available();
const Event& event_front();   // Pre: event_available()
void event_pop();                  // Pre: event_available()
// Drops the mouse reports and pastes at the head of the queue, then says
// whether a key is waiting there.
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
