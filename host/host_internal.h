// The stream record behind DosFile and the failure text, shared by the file
// streams and the printer stream.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "host/host.h"

enum class DosKind { reader, writer, printer };

// How a stream opened for writing reaches its file.
enum class WriteHow {
    created,    // a new file: written unnamed, given its name when complete
    replace,    // an unnamed file given a temporary name and renamed over the target when complete
    in_place,   // a regular file written where it stands, behind a backup copy where one can be made
    device,     // not a regular file: written as it is, with nothing to put back
};

// What a failure or a termination signal has to undo, at each step of a
// save. Every step that makes a name to undo is taken with signals blocked,
// so that the step and its phase change together.
enum SavePhase : int {
    phase_none,           // nothing on disk yet (an unnamed file vanishes by itself)
    phase_temp_named,     // temp_name holds the new contents (or part of them)
    phase_created_named,  // path is a new file being written (no unnamed files here)
    phase_backup_named,   // backup_name holds the old contents; the target is untouched
    phase_in_place,       // the target is being changed; its old contents are in the backup or in memory
    phase_done,           // the new contents are in place
};

struct DosFile {
    DosKind kind = DosKind::reader;
    int fd = -1;
    std::string name;           // as the caller gave it
    int error = 0;              // errno of the first failure on this stream

    // Writing. The fields the roll-back reads are set before the phase that
    // needs them and not changed while it lasts: the roll-back may run in a
    // signal handler.
    WriteHow how = WriteHow::created;
    bool append = false;
    bool exclusive = false;     // only a new file may be made
    bool leased = false;        // another program's lease kept the file from being opened
    bool check_identity = false;   // only the file `expected` may be written
    HostFileId expected;
    SaveOptions options;        // what the waits call
    std::string path;           // the file written: the name with symbolic links followed
    std::string temp_name;
    std::string backup_name;
    int backup_fd = -1;         // the backup copy, open for reading it back
    bool has_old = false;       // in_place without backup: old_contents holds the whole old file
    std::string old_contents;
    off_t old_length = 0;       // in_place: the length before anything was written
    bool dropped_eof_mark = false;
    volatile sig_atomic_t phase = phase_none;

    // Reading.
    // Large enough that a long file is read in few calls.
    char buffer[64 * 1024];
    std::size_t start = 0;
    std::size_t end = 0;
    off_t read_offset = 0;      // file offset just past the buffer's contents
    std::size_t literal_marks = 0;   // 0x1A bytes ahead known to be characters
    bool at_end = false;

    // The printer's collected bytes.
    std::string collected;
};

// Writing (dosio_save.cpp). Opens file.name for writing ("a" when
// file.append) and makes it the save in progress: 0, an errno, or -1 when
// dos_error() already says why; on failure nothing is left behind.
int save_open(DosFile& file);
// False with errno.
bool save_write(DosFile& file, const char* data, std::size_t size);
// Puts the new contents in place, or on failure the old ones back: 0 or an
// errno. Ends the save in progress and closes the descriptors.
int save_close(DosFile& file);

// The directory part of a path ("." for a bare name, "/" at the root) and
// the name after its last slash.
std::string directory_of(const std::string& name);
std::string base_of(const std::string& name);

// Appends `text` to `out` with every "\n" as CR LF.
void dos_translate(const char* text, std::string& out);
void dos_set_error(int error);
void dos_set_error_text(const std::string& text);
// Says that the file was `what` by another program meanwhile and that
// nothing was written; host_changed_meanwhile() then answers true. Returns -1,
// the save's "dos_error() says why".
int host_refuse_changed(const char* what);
