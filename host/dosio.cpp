// The text streams: opening, the DOS line ends, reading, and the failure
// text. Writing a file is in dosio_save.cpp.
#include "host/host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "host/host_internal.h"

namespace {

constexpr char EOF_MARK = 0x1A;
// A run of 0x1A this long or longer is padding even when text follows it.
constexpr std::size_t MARK_RUN_PADDING = 64 * 1024 + 1;

// The text of the latest failure, shared by every function here. Success does not clear it, so it
// means something only right after a call has reported failure.
std::string last_error;
// Tells a refusal because another program touched the file from other failures.
// host_refuse_changed sets it; each open and each close of a writer clear it first, so it speaks
// of the latest such call only.
bool changed_meanwhile = false;

const char* kind_of(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

// Only regular files are read, and opening never waits: a FIFO or a device
// could hold the program forever.
int open_read(DosFile& file) {
    // Gives 0 for a regular file, a positive errno value for a directory, and -1 when the failure
    // text is already set. host_fopen_expecting relies on the sign: it turns only positive values
    // into text, so the more exact wording survives.
    const auto refusal = [](const struct stat& st) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (S_ISREG(st.st_mode)) return 0;
        dos_set_error_text(std::string("It is ") + kind_of(st.st_mode) + ", not a regular file.");
        return -1;
    };
    struct stat st;
    if (::stat(file.name.c_str(), &st) != 0) return errno;
    if (const int error = refusal(st)) return error;
    // What was looked at may have been replaced before the open.
    file.fd = ::open(file.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A descriptor that was opened but then refused stays in file.fd; host_fopen_expecting closes
    // it.
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) return errno;
    return refusal(st);
}

// Refills the read buffer; false at the end of the file or on a read error.
bool fill(DosFile* file) {
    // The end is sticky: once it, a read error or closing 0x1A padding has been met, nothing more
    // is read, even if the file grows.
    if (file->at_end) return false;
    for (;;) {
        const ssize_t n = ::read(file->fd, file->buffer, sizeof file->buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file->error = errno;
            dos_set_error(errno);
        }
        if (n <= 0) {
            file->at_end = true;
            return false;
        }
        // The old buffer is overwritten, so callers refill only when start equals end. read_offset
        // then stands just past the buffered bytes, which is where only_marks_follow looks further
        // ahead.
        file->start = 0;
        file->end = static_cast<std::size_t>(n);
        file->read_offset += n;
        return true;
    }
}

// After a 0x1A has been read: whether only 0x1A follows it to the end of the
// file, or a run of at least MARK_RUN_PADDING of them. Otherwise
// literal_marks counts the 0x1A after this one that come before the text.
bool only_marks_follow(DosFile* file) {
    // The mark that next_byte has just consumed counts as the first of the run.
    std::size_t run = 1;
    // 1 when the bytes end the question with only 0x1A, 0 when they hold
    // text, -1 when it stays open.
    const auto scan = [&](const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (bytes[i] != EOF_MARK) {
                // With 1A 1A 1A x, the first mark is consumed and run is 3 at the x, so
                // literal_marks becomes 2. next_byte then delivers those two without scanning the
                // same run again for each.
                file->literal_marks = run - 1;
                return 0;
            }
            if (++run >= MARK_RUN_PADDING) return 1;
        }
        return -1;
    };
    // The unread buffer comes first, then the file from read_offset on. pread and the local chunk
    // leave the stream's position and buffer alone, so text found behind the marks can still be
    // delivered.
    if (const int found = scan(file->buffer + file->start, file->end - file->start); found >= 0) return found == 1;
    char chunk[4096];
    off_t offset = file->read_offset;
    for (;;) {
        const ssize_t n = ::pread(file->fd, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file->error = errno;
            dos_set_error(errno);
            // A failed look ahead ends the stream as padding would; the error kept in the file
            // makes dos_fclose report it.
            return true;
        }
        if (n == 0) return true;
        if (const int found = scan(chunk, static_cast<std::size_t>(n)); found >= 0) return found == 1;
        offset += n;
    }
}

// The next byte of the file as a DOS text stream delivers it, or -1 at its end.
int next_byte(DosFile* file) {
    if (file->start == file->end && !fill(file)) return -1;
    const char c = file->buffer[file->start++];
    if (c == EOF_MARK) {
        if (file->literal_marks > 0) {
            --file->literal_marks;
        } else if (only_marks_follow(file)) {
            file->at_end = true;
            // Dropping the buffered rest together with at_end makes every later call return -1
            // too.
            file->start = file->end;
            return -1;
        }
        return static_cast<unsigned char>(c);
    }
    if (c == '\r') {
        // The CR may be the last byte of the buffer, so its LF can be in the next block. The CR is
        // already taken, hence the refill loses nothing; at the end of the file it is delivered
        // alone.
        if (file->start == file->end && !fill(file)) return '\r';
        if (file->buffer[file->start] == '\n') {
            ++file->start;
            return '\n';
        }
    }
    return static_cast<unsigned char>(c);
}

}  // namespace

// Appends to out without clearing it, and stops at the first NUL. "a\nb" adds four bytes: a, CR,
// LF, b.
void dos_translate(const char* text, std::string& out) {
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
}

void dos_set_error(int error) {
    // The two ways a wait for a FIFO, device or socket ends.
    if (error == ETIMEDOUT) last_error = "It took nothing for 10 seconds; the rest was not written.";
    else if (error == ECANCELED) last_error = "Stopped on Esc; the rest was not written.";
    else last_error = std::strerror(error);
}

void dos_set_error_text(const std::string& text) {
    last_error = text;
}

// Returns -1, the value for which opening and closing leave the failure text as it stands.
int host_refuse_changed(const char* what) {
    // The dialog's headline names the file.
    last_error = std::string("It was ") + what + " by another program meanwhile; nothing was written.";
    changed_meanwhile = true;
    return -1;
}

bool host_changed_meanwhile() { return changed_meanwhile; }

// Links are followed, so two names of one file give the same device and inode. On failure id is
// left untouched.
bool host_identify(const char* name, HostFileId* id) {
    struct stat st;
    if (name == nullptr || ::stat(name, &st) != 0) return false;
    id->device = st.st_dev;
    id->inode = st.st_ino;
    return true;
}

// The pointer holds only until the next failure text is set; copy the text to keep it longer.
const char* dos_error() {
    return last_error.c_str();
}

int dos_access(const char* name, int mode) {
    return ::access(name, mode);
}

int dos_remove(const char* name) {
    if (::unlink(name) == 0) return 0;
    dos_set_error(errno);
    return -1;
}

DosFile* dos_fopen(const char* name, const char* mode) {
    return host_fopen_expecting(name, mode, nullptr);
}

// Accepts exactly "r", "w", "a" and "wx"; other modes fail with EINVAL. The caller owns the stream
// and must hand it to dos_fclose. The expected identity is ignored for "r" and "wx".
DosFile* host_fopen_expecting(const char* name, const char* mode, const HostFileId* expected,
                              const SaveOptions& options) {
    changed_meanwhile = false;
    if (name == nullptr || mode == nullptr) {
        dos_set_error(EINVAL);
        return nullptr;
    }
    const bool read = std::strcmp(mode, "r") == 0;
    const bool exclusive = std::strcmp(mode, "wx") == 0;
    if (!read && !exclusive && std::strcmp(mode, "w") != 0 && std::strcmp(mode, "a") != 0) {
        dos_set_error(EINVAL);
        return nullptr;
    }
    auto file = std::make_unique<DosFile>();
    file->name = name;
    int error;
    if (read) {
        file->kind = DosKind::reader;
        error = open_read(*file);
    } else {
        file->kind = DosKind::writer;
        file->append = mode[0] == 'a';
        file->exclusive = exclusive;
        file->options = options;
        if (expected != nullptr && !exclusive) {
            file->check_identity = true;
            file->expected = *expected;
        }
        error = save_open(*file);
    }
    if (error != 0) {
        if (file->fd >= 0) ::close(file->fd);
        if (error > 0) dos_set_error(error);
        return nullptr;
    }
    return file.release();
}

// Reads at offset 0 without moving the stream, so text read afterwards is unaffected. An empty
// file passes, since reading zero bytes is no error.
int host_probe_read(DosFile* file) {
    if (file == nullptr || file->kind != DosKind::reader) return EOF;
    char probe[4096];
    ssize_t n;
    do {
        n = ::pread(file->fd, probe, sizeof probe, 0);
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return 0;
    dos_set_error(errno);
    return EOF;
}

// Delivers the bytes as stored, with no treatment of CR LF or 0x1A, and leaves the stream's own
// position alone. A count below size means the end of the file was reached, because short reads
// are continued.
int64_t host_read_raw(DosFile* file, char* buffer, std::size_t size, uint64_t offset) {
    if (file == nullptr || file->kind != DosKind::reader || (buffer == nullptr && size > 0)) {
        dos_set_error(EBADF);
        return -1;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(file->fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            dos_set_error(errno);
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// Counts the stored bytes, so it can exceed what dos_fgets delivers once CR LF pairs are joined
// and padding is dropped.
int64_t host_file_size(DosFile* file) {
    struct stat st;
    if (file == nullptr || file->kind != DosKind::reader) {
        dos_set_error(EBADF);
        return -1;
    }
    if (::fstat(file->fd, &st) != 0) {
        dos_set_error(errno);
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

// The result is the translated length: "ab\n" returns 4. Lengths beyond INT_MAX are reported as
// INT_MAX.
int dos_fputs(const char* text, DosFile* file) {
    if (file == nullptr || text == nullptr) return EOF;
    std::string bytes;
    dos_translate(text, bytes);
    if (dos_fwrite(bytes.data(), bytes.size(), file) != 0) return EOF;
    return bytes.size() > INT_MAX ? INT_MAX : static_cast<int>(bytes.size());
}

int dos_fwrite(const char* bytes, std::size_t size, DosFile* file) {
    if (file == nullptr || (bytes == nullptr && size > 0)) return EOF;
    if (file->kind == DosKind::printer) {
        // Nothing is sent yet; host_printer_start takes the collected bytes as one job.
        file->collected.append(bytes, size);
        return 0;
    }
    if (file->kind != DosKind::writer) {
        dos_set_error(EBADF);
        return EOF;
    }
    // The first write error sticks: later writes fail with the same error and do not reach
    // save_write.
    if (file->error != 0) {
        dos_set_error(file->error);
        return EOF;
    }
    if (!save_write(*file, bytes, size)) {
        file->error = errno;
        dos_set_error(errno);
        return EOF;
    }
    return 0;
}

// Stops after a newline, which is kept, or after size - 1 bytes: with size 5, "abcdef\n" comes as
// "abcd" and then "ef\n". A null result means the end came before any byte; size 1 gives an empty
// string and reads nothing.
char* dos_fgets(char* buffer, int size, DosFile* file) {
    if (file == nullptr || buffer == nullptr || size < 1 || file->kind != DosKind::reader) return nullptr;
    int n = 0;
    while (n < size - 1) {
        const int c = next_byte(file);
        if (c < 0) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (n == 0 && size > 1) return nullptr;
    buffer[n] = '\0';
    return buffer;
}

// Unlike dos_fgets it leaves CR LF pairs as they are, but it ends at the same 0x1A padding. A
// short count can also come from a read error, which dos_fclose then reports.
std::size_t host_read_bytes(DosFile* file, char* buffer, std::size_t size) {
    if (file == nullptr || buffer == nullptr || file->kind != DosKind::reader) return 0;
    std::size_t n = 0;
    while (n < size) {
        if (file->start == file->end && !fill(file)) break;
        // A run up to the next 0x1A is copied whole; the 0x1A itself goes
        // through next_byte, which knows whether it ends the file.
        const char* const from = file->buffer + file->start;
        const std::size_t available = std::min(file->end - file->start, size - n);
        const void* const mark = std::memchr(from, EOF_MARK, available);
        const std::size_t run = mark == nullptr ? available : static_cast<std::size_t>(static_cast<const char*>(mark) - from);
        std::memcpy(buffer + n, from, run);
        n += run;
        file->start += run;
        // Without a mark the loop goes on to refill or finish; with a full buffer the mark stays
        // unread for the next call.
        if (mark == nullptr || n == size) continue;
        const int c = next_byte(file);
        if (c < 0) break;
        buffer[n++] = static_cast<char>(c);
    }
    return n;
}

int dos_fclose(DosFile* file) {
    if (file == nullptr) return EOF;
    // The printer stream is a static object, so it must not be deleted; closing it keeps the
    // collected lines.
    if (file->kind == DosKind::printer) return 0;
    // The stream is freed on every path from here, so the pointer is dead even when EOF is
    // returned.
    std::unique_ptr<DosFile> owned(file);
    int error = file->error;
    if (file->kind == DosKind::writer) {
        changed_meanwhile = false;
        // For a writer the outcome is that of save_close; a reader reports the error met while
        // reading, if there was one.
        error = save_close(*file);
    } else {
        ::close(file->fd);
    }
    if (error != 0) {
        if (error > 0) dos_set_error(error);
        return EOF;
    }
    return 0;
}
