// The host's services: its files and printer as a DOS C library shows them,
// a private scratch directory, and the list of the current directory's files.
// Only this folder and machine/ touch the platform. dos_ names stand in for
// the DOS C library's calls; host_ names are work of this host that no DOS
// library did (identities, conditions, rescue, the spooler's job).
//
// Files and the printer are text streams in which "\n" reaches the file as
// CR LF, appending first drops one 0x1A that stands as the file's last byte,
// and reading drops a CR directly before LF and ends at the 0x1A padding of
// old files. Bytes are code page 437, exactly as the program holds them.
//
// A file written never stands half written under its name: new contents go
// to a file without a name that gets one only when complete, an append is a
// replace of the old contents followed by the new lines, and a regular file
// that must be written in place (a hard link) gets a backup copy NAME~ (or
// NAME~1 ...) first, removed once the new contents are safe. Copies of old
// contents keep the file's holes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DosFile;

// mode "r", "w" or "a". Null when the file cannot be opened; dos_error() then
// says why. "r" opens regular files only, and never waits (a FIFO or a
// device is refused with a reason).
DosFile* dos_fopen(const char* name, const char* mode);
// Which file a name leads to, symbolic links followed.
struct HostFileId {
    uint64_t device = 0;
    uint64_t inode = 0;
};
// Fills `id` for the file `name` leads to; false when there is none.
bool host_identify(const char* name, HostFileId* id);

constexpr int HOST_WRITE_TIMEOUT_MS = 10000;
constexpr int HOST_COPY_PROGRESS_AFTER_MS = 500;
// What a stream opened for writing calls while it waits; the default calls
// nothing.
struct SaveOptions {
    // A save to a FIFO, a device or a socket waits for it to take its bytes
    // at most HOST_WRITE_TIMEOUT_MS at a time, calling `stop_waiting` about
    // every 50 ms meanwhile: true ends the wait (the user pressed Esc). The
    // write then fails and dos_error says which. Null: only the time ends
    // the wait.
    bool (*stop_waiting)() = nullptr;
    // An append first copies the old contents (holes stay holes). A copy
    // still running after `progress_after_ms` calls `copy_progress` about
    // every 50 ms with the bytes of the old file done and their total: true
    // stops it, and the open fails with the old file untouched and nothing
    // else left (dos_error says so). Null: nothing is called and the copy
    // runs to its end.
    bool (*copy_progress)(uint64_t done, uint64_t total) = nullptr;
    int progress_after_ms = HOST_COPY_PROGRESS_AFTER_MS;
    // For a file the user did not name (the clipboard file, a sidecar): the
    // new contents take the place of the directory entry itself, whatever
    // stands there: a symbolic link or a hard link is replaced, never
    // followed or written through, and no file is written in place. The
    // replaced entry's mode and owner are kept only from a regular file of
    // one link. Mode "w" only.
    bool replace_entry = false;
};
// dos_fopen for writing under the condition a dialog saw: mode "wx" makes a
// new file only while the name is still free, and names it only if it is
// still free when the contents are complete; "w" and "a" with `expected`
// write only the file of that identity. A name that was taken, replaced or
// removed meanwhile is refused with nothing written: null,
// host_changed_meanwhile() true and dos_error() saying so. `options` holds
// for the stream's whole life; dos_fopen gives the default.
DosFile* host_fopen_expecting(const char* name, const char* mode, const HostFileId* expected,
                              const SaveOptions& options = {});
// Whether the last open or close for writing failed because the file had
// changed meanwhile as above.
bool host_changed_meanwhile();
// For a stream opened for reading: tries its first bytes without moving it.
// 0, or EOF when that read fails (dos_error says why).
int host_probe_read(DosFile* file);
// For a stream opened for reading: up to `size` bytes of the file exactly
// as they stand (no CR or 0x1A dropped) from byte `offset` on, into
// `buffer`, without moving the stream. The count (short only at the end of
// the file), or -1 when the read fails (dos_error says why).
int64_t host_read_raw(DosFile* file, char* buffer, std::size_t size, uint64_t offset);
// For a stream opened for reading: the file's size in bytes, or -1
// (dos_error says why).
int64_t host_file_size(DosFile* file);
// EOF (-1) on failure, otherwise a non-negative value.
int dos_fputs(const char* text, DosFile* file);
// Writes `size` bytes exactly as they stand (no line end is translated: the
// caller has made the file's bytes already). EOF on failure, else 0.
int dos_fwrite(const char* bytes, std::size_t size, DosFile* file);
// Reads at most size - 1 bytes, up to and including a line end, and a NUL
// into `buffer`; returns `buffer`, or null at the end of the file. A 0x1A
// ends the file only when nothing but 0x1A follows it (or more than 64 KiB
// of it); any other 0x1A is an ordinary character.
char* dos_fgets(char* buffer, int size, DosFile* file);
// Reads up to `size` bytes of a stream opened for reading into `buffer` as
// they stand in the file (a CR before LF is kept), ending at the 0x1A
// padding as dos_fgets does. How many were read: 0 at the end of the file
// and after a read error, which dos_fclose then reports.
std::size_t host_read_bytes(DosFile* file, char* buffer, std::size_t size);
// Completes the file (the new contents take the old ones' place only now)
// and releases the stream. EOF when anything written did not reach the
// file, or when reading failed; a file written is then put back as it was.
int dos_fclose(DosFile* file);
// Whether the file exists (mode 0), as POSIX access() says: 0 when it does,
// -1 when not.
int dos_access(const char* name, int mode);
// Whether dos_fopen(name, "w") or (name, "a") may be expected to work, found
// with stat and access alone: no file is made, opened or changed. 0 when it
// may; -1 when not (a directory, no write permission, a directory that takes
// no new file ...), with dos_error() saying why.
int host_can_write(const char* name);
// Removes the file `name`: 0 when done, -1 with dos_error() saying why.
int dos_remove(const char* name);
// The reason of the last failure, as a short text for the user.
const char* dos_error();

// One file of a rescue: `bytes` kept under the rescue's name with `suffix`
// appended ("" for the painting's text, ".fields" for its sidecar ...).
struct RescuePart {
    const char* suffix;
    const char* bytes;
    std::size_t size;
};
constexpr int HOST_RESCUE_MAX_PARTS = 4;
// Notes the places a rescue falls back on: the current directory, $HOME and
// $TMPDIR (or /tmp), as the environment names them now. Call it at start;
// the rescue notes them itself otherwise, which is not async-signal-safe.
void host_prepare_rescue();
// Writes every part (1 to HOST_RESCUE_MAX_PARTS, the text first), all or
// none, as NAME.save + suffix beside `name` (in its directory, named after
// its last part; screenwright.save when `name` is empty or leaves no room),
// or NAME.save.1 + suffix, NAME.save.2 ... when any of those names is taken:
// never over a file and never through a link, mode 0600, synced; the text
// is named last. Where that directory takes no new file (read-only, full,
// not permitted), the places of host_prepare_rescue in turn. A file system
// without unnamed files or a system without /proc gets each file made under
// its own name. Says nothing (host_tell_rescue does); true when a place
// took them all. Async-signal-safe.
bool host_write_rescue(const char* name, const RescuePart* parts, int count);
// Says on standard error where the last host_write_rescue kept the painting,
// or that it could not, after one line for each place that took nothing and
// why. Async-signal-safe.
void host_tell_rescue();


// Whether a stream opened for writing is not closed yet.
bool host_save_in_progress();
// Puts the file of the save in progress back as its failure would (no
// temporary file left, the old contents back under the name) and forgets the
// save. Async-signal-safe: for termination handlers, which then end the
// process.
void host_emergency_roll_back();

// The standard printer stream: always open. dos_fputs collects the lines;
// the spooler (lp, else lpr) takes them as one job, in its own session and
// with nothing of the terminal. With nothing collected no job is started.
DosFile* dos_printer();
// Results of the printer calls besides 0 (done) and EOF (failed; dos_error
// says why).
constexpr int HOST_PRINTING = 1;          // the spooler still runs; dos_error says so for the user
constexpr int HOST_LEFT_TO_SPOOLER = 2;   // waiting stopped; dos_error says so
// How long the spooler may take before the painter stops waiting for it.
constexpr int HOST_PRINT_TIMEOUT_MS = 10000;
// Starts the job, which the painter waits for at most `give_up_ms` (> 0)
// from now: 0 with nothing collected, HOST_PRINTING, or EOF.
int host_printer_start(int give_up_ms = HOST_PRINT_TIMEOUT_MS);
// Waits at most `timeout_ms` for the job started last: 0 when the spooler
// took it, HOST_PRINTING while it runs, HOST_LEFT_TO_SPOOLER once it has run
// its give_up_ms, EOF when it failed. Returns early when a signal arrives.
int host_printer_wait(int timeout_ms);
// Stops waiting for the job, which is left to the spooler: HOST_LEFT_TO_SPOOLER.
int host_printer_abandon();
// host_printer_start(give_up_ms), then host_printer_wait until the job is
// done or left.
int host_printer_flush(int give_up_ms = HOST_PRINT_TIMEOUT_MS);

// ---------------------------------------------------------------------------
// The current directory

struct HostFile {
    std::string name;
    uint64_t size;   // bytes
    bool directory = false;
};

// The regular files of the current directory, a link counting as the file it
// leads to, in the order the directory gives them. False when the directory
// cannot be read; `reason` then says why, for the user.
bool list_current_directory(std::vector<HostFile>& files, std::string& reason);

// The entries of a directory in little memory: the names one after another
// in one block, each ending in NUL, and a small record for each entry.
struct HostDirectory {
    struct Entry {
        uint32_t name = 0;     // where the name starts in `names`
        uint16_t length = 0;   // its bytes
        bool directory = false;
    };
    std::string names;
    std::vector<Entry> entries;
};

inline const char* host_entry_name(const HostDirectory& d, const HostDirectory::Entry& e) {
    return d.names.data() + e.name;
}

// The regular files and the subdirectories of the directory `path` ("" is
// the current one), a link counting as what it leads to, in the order the
// directory gives them; "." and ".." are left out, but with `parent_first`
// the first entry is ".." (a directory). The type comes from the directory
// itself where it says (a link, or a file system that does not say, costs a
// stat); sizes are not read. The storage is reserved once, from a first
// count of the entries. False when the directory cannot be read; `reason`
// then says why, for the user.
bool read_host_directory(const std::string& path, bool parent_first, HostDirectory& dir, std::string& reason);
// The size of the entry `name` of the directory `path`, links followed;
// false when it is gone.
bool host_entry_size(const std::string& path, const char* name, uint64_t* size);
// Whether `path` leads to a directory, links followed.
bool host_is_directory(const char* path);
