// The terminal front-end: shows video memory in the user's terminal and
// turns the terminal's keys into PC key words.
#pragma once

// Opens the controlling terminal, boots the machine for it and attaches the
// front-end. On failure prints one line on standard error and exits with
// status 1.
void terminal_start();
