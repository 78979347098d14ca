// The host's files and printer as a DOS C library shows them: text streams in
// which "\n" reaches the file as CR LF, appending first drops one 0x1A that
// stands as the file's last byte, and reading drops a CR directly before LF
// and ends at a 0x1A. Bytes are code page 437, exactly as the program holds them.
#pragma once

struct DosFile;

// mode "r", "w" or "a". Null when the file cannot be opened; dos_error() then
// says why.
DosFile* dos_fopen(const char* name, const char* mode);
// EOF (-1) on failure, otherwise a non-negative value.
int dos_fputs(const char* text, DosFile* file);
// Reads at most size - 1 bytes, up to and including a line end, and a NUL
// into `buffer`; returns `buffer`, or null at the end of the file.
char* dos_fgets(char* buffer, int size, DosFile* file);
// Completes the file (for "w" the new contents take the old ones' place only
// now) and releases the stream. EOF when anything written did not reach the
// file, or when reading failed; a file written is then put back as it was
// (a new one removed, an appended one cut back).
int dos_fclose(DosFile* file);
// Whether the file exists (mode 0), as POSIX access() says: 0 when it does,
// -1 when not.
int dos_access(const char* name, int mode);
// Whether dos_fopen(name, "w") or (name, "a") may be expected to work, found
// with stat and access alone: no file is made, opened or changed. 0 when it
// may; -1 when not (a directory, no write permission, a directory that takes
// no new file ...), with dos_error() saying why.
int dos_can_write(const char* name);
// The reason of the last failure, as a short text for the user.
const char* dos_error();

// The standard printer stream: always open. dos_fputs collects the lines;
// dos_printer_flush hands them to the system's print spooler (lp, else lpr)
// as one job and says whether that worked (EOF when not). With nothing
// collected no job is started.
DosFile* dos_printer();
int dos_printer_flush();
