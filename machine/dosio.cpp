// The host's files as DOS C library text streams.
#include "machine/dosio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "machine/dosio_internal.h"

namespace {

// Opens, reads, writes and closes host files through POSIX calls while converting line ends and
// the 0x1A end mark. dos_fopen picks an opener by mode; for writing, the opener records in the
// DosFile how the file is reached, and dos_fclose uses that record to complete the write or to
// have roll_back undo it. A write error sticks to its stream, so the result is known only when
// dos_fclose returns. The text of the latest failure sits in last_error, which the streams share.
constexpr char EOF_MARK = 0x1A;
// An in-place write keeps the old contents in memory to put them back on
// failure; a larger file is written without that safety net.
constexpr off_t MAX_KEPT_CONTENTS = 64L * 1024 * 1024;

std::string last_error;

// A short write goes on with the rest and an interrupted one is repeated. On false, errno is that
// of the failed write and part of the data may already be in the file.
bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Like write_all, but at a given offset and without moving the descriptor's own position.
bool pwrite_all(int fd, const char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Reads from the descriptor's current position to the end. On false, `out` may hold just the first
// part of the file, so the caller must not take it for the whole.
bool read_whole(int fd, std::string& out) {
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(chunk, static_cast<std::size_t>(n));
    }
}

// O_CLOEXEC keeps the descriptor out of programs started later, such as the print spooler. `mode`
// matters when the flags allow a file to be made.
int open_file(const char* name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(name, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

DosFile* fail_open(int error) {
    dos_set_error(error);
    return nullptr;
}

std::unique_ptr<DosFile> fail(int error) {
    dos_set_error(error);
    return nullptr;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "out/a.txt" gives "out", so the result can always be
// opened as a directory.
std::string directory_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return name.substr(0, slash);
}

std::string base_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The directory entry of a renamed file lasts only once the directory
// itself is on disk. The new contents are in place already, so there is
// nothing to undo when this fails.
void sync_directory(const std::string& dir) {
    const int fd = open_file(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A temporary file beside the target with the target's permissions and
// owner. Null when it cannot be had; the caller then writes in place.
std::unique_ptr<DosFile> open_replacement(const char* name, const struct stat& target) {
    auto file = std::make_unique<DosFile>();
    // For "out/a.txt" the pattern is "out/.a.txt.XXXXXX". Staying in the target's directory keeps
    // both names on one file system, which rename needs. mkostemp writes the chosen name back into
    // this string, where dos_fclose and roll_back find it.
    file->temp_name = directory_of(name) + "/." + base_of(name) + ".XXXXXX";
    const int fd = ::mkostemp(file->temp_name.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat made;
    bool ok = ::fchmod(fd, target.st_mode & 07777) == 0 && ::fstat(fd, &made) == 0;
    // The owner is changed only when it differs, because an ordinary user may not give files away;
    // if the change is refused, the temporary file is dropped and the target is written in place.
    if (ok && (made.st_uid != target.st_uid || made.st_gid != target.st_gid))
        ok = ::fchown(fd, target.st_uid, target.st_gid) == 0;
    if (!ok) {
        ::close(fd);
        ::unlink(file->temp_name.c_str());
        return nullptr;
    }
    file->fd = fd;
    file->how = WriteHow::replace;
    file->regular = true;
    return file;
}

// Symbolic links, hard-linked files, devices, and files whose directory
// takes no new file: the target itself is truncated and written.
std::unique_ptr<DosFile> open_in_place(const char* name) {
    auto file = std::make_unique<DosFile>();
    file->how = WriteHow::in_place;
    // Opened without O_TRUNC so that the old contents can still be read below.
    int fd = open_file(name, O_RDWR);
    bool made = false;
    if (fd < 0 && errno == EACCES) {
        // Writable but not readable: nothing can be saved, so the file is truncated at once and
        // has_old stays false.
        fd = open_file(name, O_WRONLY | O_TRUNC);
    } else if (fd < 0 && errno == ENOENT) {
        // A link to a missing file: the file it names is made here, and is
        // what a failure removes, not the link.
        fd = open_file(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        made = fd >= 0;
    }
    if (fd < 0) return fail(errno);
    if (made) {
        if (char* const path = ::realpath(name, nullptr)) {
            file->how = WriteHow::created;
            file->made_path = path;
            std::free(path);
        } else {
            // Without a resolved path the new file cannot be removed by name. An empty
            // old_contents marked as complete makes roll_back cut it back to zero bytes instead.
            file->has_old = true;
        }
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    file->fd = fd;
    file->regular = S_ISREG(st.st_mode);
    // A device or pipe has no contents to keep or cut. With has_old false, roll_back leaves it
    // alone.
    if (!file->regular) return file;
    // The descriptor's own flags tell which of the opens above succeeded; only a read-write one
    // lets the old contents be read. If read_whole fails midway, has_old stays false, so a partial
    // copy is never written back.
    const int access = ::fcntl(fd, F_GETFL) & O_ACCMODE;
    if (access == O_RDWR && st.st_size <= MAX_KEPT_CONTENTS && read_whole(fd, file->old_contents))
        file->has_old = true;
    // read_whole has moved the position to the old end and ftruncate does not move it back.
    // Without the seek, the first write would leave a gap of zero bytes before it.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) < 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    return file;
}

// Chooses between a new file, a replacement renamed at close, and writing in place. lstat looks at
// a link itself, so a link to a missing file counts as existing here; it passes the permission
// test with ENOENT and open_in_place makes the file it names.
std::unique_ptr<DosFile> open_write(const char* name) {
    struct stat st;
    if (::lstat(name, &st) != 0) {
        if (errno != ENOENT) return fail(errno);
        // O_EXCL makes the open fail if the name has appeared since lstat. That matters because a
        // file marked created is deleted on failure, which must not happen to one that somebody
        // else made.
        const int fd = open_file(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) return fail(errno);
        auto file = std::make_unique<DosFile>();
        file->fd = fd;
        file->how = WriteHow::created;
        file->regular = true;
        return file;
    }
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    // The replacement would take the place of a file we may not write.
    if (::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0 && errno != ENOENT) return fail(errno);
    // Renaming over a symbolic link would replace the link, and over one of several hard links
    // would separate that name from the others, so both cases are written in place.
    if (S_ISREG(st.st_mode) && st.st_nlink == 1) {
        if (auto file = open_replacement(name, st)) return file;
    }
    return open_in_place(name);
}

// Asks for read access as well, because the last byte must be examined before writing. The
// position is set to the end once, at the finish, and later writes follow on from there.
std::unique_ptr<DosFile> open_append(const char* name) {
    auto file = std::make_unique<DosFile>();
    file->how = WriteHow::append;
    bool readable = true;
    int fd = open_file(name, O_RDWR);
    if (fd < 0 && errno == ENOENT) {
        fd = open_file(name, O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) file->how = WriteHow::created;
    } else if (fd < 0 && errno == EACCES) {
        // Writable but not readable: the last byte cannot be looked at.
        fd = open_file(name, O_WRONLY);
        readable = false;
    }
    if (fd < 0) return fail(errno);
    file->fd = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    file->regular = S_ISREG(st.st_mode);
    if (!file->regular) return file;
    // Taken before the end mark is cut, so it counts the mark too.
    file->old_length = st.st_size;
    char last = 0;
    // A 100-byte file ending in 0x1A is cut to 99 bytes, and new text starts at offset 99, where a
    // reader would otherwise have stopped. Just one mark goes, even if several stand in a row.
    if (readable && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last == EOF_MARK) {
        if (::ftruncate(fd, st.st_size - 1) != 0) {
            const int error = errno;
            ::close(fd);
            return fail(error);
        }
        file->dropped_eof_mark = true;
    }
    if (::lseek(fd, 0, SEEK_END) < 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    return file;
}

std::unique_ptr<DosFile> open_read(const char* name) {
    const int fd = open_file(name, O_RDONLY);
    if (fd < 0) return fail(errno);
    struct stat st;
    // Opening a directory for reading succeeds and only the read fails, so it is refused here
    // while dos_fopen can still report it.
    const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error != 0) {
        ::close(fd);
        return fail(error);
    }
    auto file = std::make_unique<DosFile>();
    file->fd = fd;
    file->kind = DosKind::reader;
    return file;
}

// Puts the file back as it was before it was opened. Runs after the stream's
// descriptor is closed; everything here is best effort, since the failure it
// follows has been reported already.
void roll_back(const DosFile& file) {
    switch (file.how) {
    case WriteHow::created:
        ::unlink(file.made_path.empty() ? file.name.c_str() : file.made_path.c_str());
        break;
    case WriteHow::replace:
        ::unlink(file.temp_name.c_str());
        break;
    case WriteHow::append:
        if (!file.regular) break;
        // old_length includes a dropped mark. For the 100-byte file cut to 99, truncate restores
        // 100 bytes, and the write at offset 99 puts the 0x1A back over whatever now stands there.
        if (::truncate(file.name.c_str(), file.old_length) == 0 && file.dropped_eof_mark) {
            const int fd = open_file(file.name.c_str(), O_WRONLY);
            if (fd >= 0) {
                (void)pwrite_all(fd, &EOF_MARK, 1, file.old_length - 1);
                ::close(fd);
            }
        }
        break;
    case WriteHow::in_place:
        if (!file.has_old) break;
        if (const int fd = open_file(file.name.c_str(), O_WRONLY | O_TRUNC); fd >= 0) {
            (void)write_all(fd, file.old_contents.data(), file.old_contents.size());
            ::close(fd);
        }
        break;
    }
}

// Refills the read buffer; false at the end of the file or on a read error.
bool fill(DosFile* file) {
    // Once set, at_end is final: the file is not read again even if it grows.
    if (file->at_end) return false;
    for (;;) {
        const ssize_t n = ::read(file->fd, file->buffer, sizeof file->buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept on the stream so that dos_fclose returns EOF; to dos_fgets a read error looks
            // like the end of the file.
            file->error = errno;
            dos_set_error(errno);
        }
        if (n <= 0) {
            file->at_end = true;
            return false;
        }
        file->start = 0;
        file->end = static_cast<std::size_t>(n);
        return true;
    }
}

// The next byte of the file as a DOS text stream delivers it, or -1 at its end.
int next_byte(DosFile* file) {
    if (file->start == file->end && !fill(file)) return -1;
    const char c = file->buffer[file->start++];
    // Skipping the rest of the buffer leaves start equal to end, so every later call goes to fill,
    // which refuses because at_end is set.
    if (c == EOF_MARK) {
        file->at_end = true;
        file->start = file->end;
        return -1;
    }
    if (c == '\r') {
        // The CR may be the buffer's last byte, with its LF in the next block. `c` is already a
        // copy, so refilling does not lose it. A CR at the very end of the file is delivered as it
        // is.
        if (file->start == file->end && !fill(file)) return '\r';
        // The following byte is only looked at unless it is LF: CR CR LF gives a CR and then a
        // line end.
        if (file->buffer[file->start] == '\n') {
            ++file->start;
            return '\n';
        }
    }
    // The unsigned cast keeps byte 0xFF apart from the -1 that marks the end.
    return static_cast<unsigned char>(c);
}

}  // namespace

// "ab\n" adds four bytes. A CR in the text is not examined, so "\r\n" becomes CR CR LF.
void dos_translate(const char* text, std::string& out) {
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
}

void dos_set_error(int error) {
    last_error = std::strerror(error);
}

void dos_set_error_text(const std::string& text) {
    last_error = text;
}

// The pointer holds only until the next failure changes the text. Success does not clear it, so it
// has meaning only after a call that failed.
const char* dos_error() {
    return last_error.c_str();
}

int dos_access(const char* name, int mode) {
    return ::access(name, mode);
}

// The mode must match exactly; "rb", for example, fails with EINVAL. The caller owns the result
// and gives it back through dos_fclose. A relative name is looked up again at close, so the
// current directory must not change in between.
DosFile* dos_fopen(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr) return fail_open(EINVAL);
    std::unique_ptr<DosFile> file;
    if (std::strcmp(mode, "r") == 0) file = open_read(name);
    else if (std::strcmp(mode, "w") == 0) file = open_write(name);
    else if (std::strcmp(mode, "a") == 0) file = open_append(name);
    else return fail_open(EINVAL);
    if (!file) return nullptr;
    // The openers for writing leave `kind` at its default, reader.
    if (std::strcmp(mode, "r") != 0) file->kind = DosKind::writer;
    file->name = name;
    return file.release();
}

int dos_fputs(const char* text, DosFile* file) {
    if (file == nullptr || text == nullptr) return EOF;
    if (file->kind == DosKind::printer) {
        dos_translate(text, file->collected);
        return 0;
    }
    if (file->kind != DosKind::writer) {
        dos_set_error(EBADF);
        return EOF;
    }
    // After one failed write nothing more is written, so text after a gap cannot reach the file,
    // and dos_fclose still sees the first error.
    if (file->error != 0) {
        dos_set_error(file->error);
        return EOF;
    }
    std::string bytes;
    dos_translate(text, bytes);
    if (!write_all(file->fd, bytes.data(), bytes.size())) {
        file->error = errno;
        dos_set_error(errno);
        return EOF;
    }
    // Counts the bytes after translation, so "ab\n" returns 4; the printer branch returns 0
    // instead.
    return bytes.size() > INT_MAX ? INT_MAX : static_cast<int>(bytes.size());
}

// With size 5, the line "abcdef" comes back as "abcd" and then "ef" with its line end. Size 1
// reads nothing and gives an empty string, not null.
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

int dos_fclose(DosFile* file) {
    if (file == nullptr) return EOF;
    // The printer stream is a static object: it is not freed, and its collected text stays for
    // dos_printer_flush.
    if (file->kind == DosKind::printer) return 0;
    std::unique_ptr<DosFile> owned(file);
    int error = file->error;
    if (file->kind == DosKind::reader) {
        ::close(file->fd);
        if (error != 0) dos_set_error(error);
        return error != 0 ? EOF : 0;
    }
    // The data must be on disk before the rename below, or a crash could leave the target's name
    // on an incomplete file. Devices and pipes are left out because fsync may refuse them.
    if (error == 0 && file->regular && ::fsync(file->fd) != 0) error = errno;
    if (::close(file->fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0 && file->how == WriteHow::replace &&
        ::rename(file->temp_name.c_str(), file->name.c_str()) != 0)
        error = errno;
    if (error != 0) {
        // Also covers a failed rename: the target is still untouched then, and only the temporary
        // file goes.
        roll_back(*file);
        dos_set_error(error);
        return EOF;
    }
    if (file->how == WriteHow::replace || file->how == WriteHow::created)
        sync_directory(directory_of(file->made_path.empty() ? file->name : file->made_path));
    return 0;
}
