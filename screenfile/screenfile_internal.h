// Helpers shared by the screen-file commands.
#pragma once

// A framed message over rows 14 to 23: the headline, the reason below it and
// a request for a key. Waits for the key, then gives the screen beneath back.
void report_failure(const char* headline, const char* reason);

// Closes screen_file and tells the user when anything written or read did not
// make it, naming the file: `verb` is "write" or "read". `ok` is false when a
// write already failed.
void close_screen_file(const char* verb, bool ok);

// The text of the dialogs' request for a key after a message.
extern const char any_key_text[];
