// The stream record behind DosFile and the failure text, shared by the file
// streams and the printer stream.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "machine/dosio.h"

enum class DosKind { reader, writer, printer };

// How a stream opened for writing reaches its file, and so how a failure is
// undone.
enum class WriteHow {
    created,    // a new file: removed on failure
    replace,    // a temporary file renamed over the target when complete
    in_place,   // the target itself, truncated: its old contents put back on failure
    append,     // cut back to its old length on failure
};

struct DosFile {
    DosKind kind = DosKind::reader;
    int fd = -1;
    std::string name;
    int error = 0;              // errno of the first failure on this stream

    // Writing.
    WriteHow how = WriteHow::created;
    std::string temp_name;      // replace
    std::string made_path;      // created through a link: the file the link named
    bool regular = false;       // the file written is a regular file
    bool has_old = false;       // in_place: old_contents holds the whole old file
    std::string old_contents;
    off_t old_length = 0;       // append: the length before anything was written
    bool dropped_eof_mark = false;

    // Reading.
    char buffer[4096];
    std::size_t start = 0;
    std::size_t end = 0;
    bool at_end = false;

    // The printer's collected bytes.
    std::string collected;
};

// Appends `text` to `out` with every "\n" as CR LF.
void dos_translate(const char* text, std::string& out);
void dos_set_error(int error);
void dos_set_error_text(const std::string& text);
