// The files and subdirectories of a directory that the file-name field
// accepts, listed in a framed window over the painting: Shift-F1 in the
// editor, and in the file-name field of the dialogs to pick a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "window/window.h"

struct DirectoryListing {
    std::string path;              // the directory: "" (the current one) or a name ending in /
    bool readable;
    std::string reason;            // why not, when the directory cannot be read
    std::size_t host_files;        // regular files in the directory, listed or not
    // The files and subdirectories whose names, after `path`, the field
    // takes, in the byte order of their shown names (a subdirectory's ends
    // in /); in a subdirectory first ".." (a directory) to go back. Their
    // sizes are read only for the names shown.
    HostDirectory files;
};

// Reads the directory `path`: "" or a name the field takes with a / added.
DirectoryListing list_directory(const std::string& path = "");
// The name an entry shows in the list's 12 cells: a subdirectory's ends in
// /, and a longer one is cut to 11 characters and 0x10 (a triangle pointing
// right).
std::string listed_name(std::string_view name, bool directory);

// Shows the list over rows 1 to 23 until a key other than PgUp and PgDn
// (which turn the page while there is more than one) and takes that key; the
// screen is as before.
void show_directory();

// The same list with a highlight on the first name, moved with the arrow
// keys, Home, End, PgUp and PgDn. Enter on a subdirectory lists that one
// (on ".." the one it is in); Enter on a file copies its name with the path
// of the list shown into `name` (room for FILE_NAME_MAX + 1 bytes) and
// returns true; Esc, or any key while the list is empty, returns false with
// `name` untouched. A click on an entry is Enter there. The screen is as
// before.
bool choose_file_name(char* name);

// Waits for a key or a mouse press for a list window; pastes and the rest of
// a mouse gesture are passed over, and a turn of the wheel comes as PgUp or
// PgDn.
Event read_list_event();

// Shift-F9: the painting's data fields (name, row, column, width, height)
// listed over rows 1 to 23 with a highlight moved by the arrow keys, Home,
// End, PgUp and PgDn. Enter, or a click on a field, puts the editor's cursor
// on that field's top-left cell; Esc leaves it where it was. Either closes
// the list with the screen as before. With no fields it shows a message
// instead.
void show_field_list();
