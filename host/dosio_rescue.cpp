// The file that keeps a painting when the program is ended abruptly. Only
// async-signal-safe calls: it is written from the termination handlers.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>

#include "host/host.h"

namespace {

constexpr int MAX_RESCUE_NAMES = 1000;

// Appends `text` to path[*used]; false when it does not fit with its NUL.
bool append(char* path, std::size_t size, std::size_t* used, const char* text) {
    for (; *text; ++text) {
        if (*used + 1 >= size) return false;
        path[(*used)++] = *text;
    }
    path[*used] = '\0';
    return true;
}

bool append_number(char* path, std::size_t size, std::size_t* used, int n) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    char text[13];
    for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    text[count] = '\0';
    return append(path, size, used, text);
}

bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The contents in a file without a name in the directory of `path`, synced;
// -1 when the file system has none (or the kernel): written under the name then.
int unnamed_contents(const char* path, const char* bytes, std::size_t size) {
    char dir[PATH_MAX];
    std::size_t slash = 0;
    bool has_slash = false;
    for (std::size_t i = 0; path[i]; ++i)
        if (path[i] == '/') {
            slash = i;
            has_slash = true;
        }
    std::size_t used = 0;
    dir[0] = '\0';
    if (!has_slash) append(dir, sizeof dir, &used, ".");
    else if (slash == 0) append(dir, sizeof dir, &used, "/");
    else {
        for (std::size_t i = 0; i < slash && i + 1 < sizeof dir; ++i) dir[used++] = path[i];
        dir[used] = '\0';
    }
    const int fd = ::open(dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (!write_all(fd, bytes, size) || ::fsync(fd) != 0) {
        ::close(fd);
        return -2;
    }
    return fd;
}

// Gives the unnamed file `fd` the name `path`; false with errno (EEXIST: taken).
bool name_unnamed(int fd, const char* path) {
    char proc[40];
    std::size_t used = 0;
    proc[0] = '\0';
    append(proc, sizeof proc, &used, "/proc/self/fd/");
    append_number(proc, sizeof proc, &used, fd);
    return ::linkat(AT_FDCWD, proc, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
}

// Writes the contents to BASE.save, or the first free BASE.save.N, into
// `path`; false when it cannot, with `too_long` set when the name was longer
// than the system takes.
bool write_rescue_under(const char* base, const char* bytes, std::size_t size, char (&path)[PATH_MAX],
                        bool* too_long) {
    bool written = false;
    *too_long = false;
    // Written without a name first where the file system allows: no end of
    // the program leaves a .save half written then.
    int unnamed = -1;
    for (int i = 0; i < MAX_RESCUE_NAMES && !written; ++i) {
        std::size_t used = 0;
        path[0] = '\0';
        const bool fits = append(path, sizeof path, &used, base) &&
                          append(path, sizeof path, &used, ".save") &&
                          (i == 0 || (append(path, sizeof path, &used, ".") && append_number(path, sizeof path, &used, i)));
        if (!fits) {
            *too_long = true;
            break;
        }
        if (i == 0) unnamed = unnamed_contents(path, bytes, size);
        if (unnamed == -2) break;
        if (unnamed >= 0) {
            if (name_unnamed(unnamed, path)) written = true;
            else if (errno != EEXIST) {
                *too_long = errno == ENAMETOOLONG;
                break;
            }
            continue;
        }
        int fd;
        do {
            fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            *too_long = errno == ENAMETOOLONG;
            break;
        }
        written = write_all(fd, bytes, size) && ::fsync(fd) == 0;
        if (::close(fd) != 0 && errno != EINTR) written = false;
        if (!written) {
            ::unlink(path);
            break;
        }
    }
    if (unnamed >= 0) ::close(unnamed);
    return written;
}

}  // namespace

bool host_write_rescue_file(const char* name, const char* bytes, std::size_t size) {
    const int saved_errno = errno;
    char path[PATH_MAX];
    bool too_long = false;
    const bool named = name != nullptr && *name;
    bool written = write_rescue_under(named ? name : "screenwright", bytes, size, path, &too_long);
    // A file name near the system's limit has no room for ".save": the
    // painting goes into the current directory's screenwright.save instead.
    if (!written && named && too_long) written = write_rescue_under("screenwright", bytes, size, path, &too_long);
    char line[PATH_MAX + 80];
    std::size_t used = 0;
    line[0] = '\0';
    if (written) {
        append(line, sizeof line, &used, "screenwright: the unsaved painting was kept in ");
        append(line, sizeof line, &used, path);
    } else {
        append(line, sizeof line, &used, "screenwright: the unsaved painting could not be kept");
    }
    append(line, sizeof line, &used, "\n");
    (void)write_all(STDERR_FILENO, line, used);
    errno = saved_errno;
    return written;
}
