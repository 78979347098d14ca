// The files that keep a painting when the program is ended abruptly. Only
// async-signal-safe calls once prepared: they are written from the
// termination and crash handlers.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "host/host.h"

namespace {

constexpr int MAX_RESCUE_NAMES = 1000;
// The longest ".save.N" the names take.
constexpr std::size_t LONGEST_SAVE = sizeof ".save.999" - 1;
// The longest sidecar suffix a rescue may add (".colours").
constexpr std::size_t LONGEST_SUFFIX = 16;
constexpr const char FALLBACK_BASE[] = "screenwright";

// A path being put together in a fixed buffer: false once it does not fit.
struct PathText {
    char text[PATH_MAX];
    std::size_t used = 0;
    bool fits = true;

    void clear() {
        used = 0;
        fits = true;
        text[0] = '\0';
    }
    void add(const char* s) {
        for (; *s; ++s) {
            if (used + 1 >= sizeof text) {
                fits = false;
                break;
            }
            text[used++] = *s;
        }
        text[used] = '\0';
    }
    void add_number(int n) {
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        char s[13];
        for (int i = 0; i < count; ++i) s[i] = digits[count - 1 - i];
        s[count] = '\0';
        add(s);
    }
};

// A directory the rescue may try: `prefix` is empty (the current directory)
// or ends in a slash.
struct Place {
    char prefix[PATH_MAX];
    int error;   // why it took nothing, 0 when it was not tried or took the rescue
};

constexpr int MAX_PLACES = 4;
// The current directory, $HOME and $TMPDIR (or /tmp) as they were at start.
Place fallbacks[MAX_PLACES - 1];
int fallback_count = 0;

// What the last rescue did, for host_tell_rescue.
struct Outcome {
    Place tried[MAX_PLACES];
    int tried_count = 0;
    bool kept = false;
    PathText kept_path;   // the text part's path
    PathText sidecars;    // ", its fields in NAME.save.fields" ...
};
Outcome outcome;

bool write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void copy_text(char* to, std::size_t size, const char* from) {
    std::size_t i = 0;
    for (; from[i] != '\0' && i + 1 < size; ++i) to[i] = from[i];
    to[i] = '\0';
}

// The path of part `suffix` of rescue number `number` (0: no number).
void rescue_path(PathText& path, const char* prefix, const char* base, int number, const char* suffix) {
    path.clear();
    path.add(prefix);
    path.add(base);
    path.add(".save");
    if (number > 0) {
        path.add(".");
        path.add_number(number);
    }
    path.add(suffix);
}

// Gives the unnamed file `fd` the name `path`; false with errno (EEXIST:
// taken, nothing replaced; ENOENT: no /proc to name it through).
bool name_unnamed(int fd, const char* path) {
    PathText proc;
    proc.clear();
    proc.add("/proc/self/fd/");
    proc.add_number(fd);
    if (::linkat(AT_FDCWD, proc.text, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return true;
    const int error = errno;
    // Without /proc, a process that may (CAP_DAC_READ_SEARCH) names it
    // straight from its descriptor.
    if (error == ENOENT && ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) return true;
    errno = error;
    return false;
}

void sync_directory(const char* prefix) {
    const int fd = ::open(*prefix != '\0' ? prefix : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// The parts are linked sidecars first and the text last: a NAME.save that
// exists has all its sidecars. 1 when all are named, 0 when a name was taken
// (none left), -1 with errno when the place takes none, -2 when it has no
// /proc to name them through (none left).
int name_all(const int* fds, const char* prefix, const char* base, int number, const RescuePart* parts, int count) {
    PathText path;
    for (int k = count - 1; k >= 0; --k) {
        rescue_path(path, prefix, base, number, parts[k].suffix);
        if (!path.fits) {
            errno = ENAMETOOLONG;
            return -1;
        }
        if (name_unnamed(fds[k], path.text)) continue;
        const int error = errno;
        for (int j = count - 1; j > k; --j) {
            rescue_path(path, prefix, base, number, parts[j].suffix);
            ::unlink(path.text);
        }
        errno = error;
        return error == EEXIST ? 0 : error == ENOENT ? -2 : -1;
    }
    return 1;
}

// Where the file system has no unnamed files (or no /proc): each part made
// under its own name, never over a file or through a link. The same results
// as name_all.
int write_named(const char* prefix, const char* base, int number, const RescuePart* parts, int count) {
    PathText path;
    for (int k = count - 1; k >= 0; --k) {
        rescue_path(path, prefix, base, number, parts[k].suffix);
        int fd = -1;
        int error = ENAMETOOLONG;
        if (path.fits) {
            do {
                fd = ::open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            } while (fd < 0 && errno == EINTR);
            error = errno;
        }
        bool written = fd >= 0 && write_all(fd, parts[k].bytes, parts[k].size) && ::fsync(fd) == 0;
        if (fd >= 0 && !written) error = errno;
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR && written) {
            written = false;
            error = errno;
        }
        if (written) continue;
        if (fd >= 0) ::unlink(path.text);
        for (int j = count - 1; j > k; --j) {
            rescue_path(path, prefix, base, number, parts[j].suffix);
            ::unlink(path.text);
        }
        errno = error;
        return fd < 0 && error == EEXIST ? 0 : -1;
    }
    return 1;
}

// Writes every part into `prefix` under the first free number; the number
// taken, or -1 with errno when the place takes no new file.
int write_in(const char* prefix, const char* base, const RescuePart* parts, int count) {
    int fds[HOST_RESCUE_MAX_PARTS];
    int opened = 0;
    bool unnamed = true;
    int result = -1;
    int error = 0;
    // Written without names first: no end of the program leaves a part half
    // written under its name then.
    for (; opened < count; ++opened) {
        int fd;
        do {
            fd = ::open(*prefix != '\0' ? prefix : ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            error = errno;
            unnamed = false;
            break;
        }
        fds[opened] = fd;
        if (!write_all(fd, parts[opened].bytes, parts[opened].size) || ::fsync(fd) != 0) {
            error = errno;
            ++opened;
            break;
        }
    }
    // The file system may lack unnamed files; a full or read-only one says so
    // here already.
    const bool has_no_unnamed = !unnamed && (error == EOPNOTSUPP || error == EISDIR);
    if (unnamed && error == 0) {
        for (int number = 0; number < MAX_RESCUE_NAMES; ++number) {
            const int named = name_all(fds, prefix, base, number, parts, count);
            if (named == 1) {
                result = number;
                break;
            }
            if (named == 0) continue;
            error = errno;
            break;
        }
    }
    for (int k = 0; k < opened; ++k) ::close(fds[k]);
    const bool no_proc = result < 0 && unnamed && error == ENOENT;
    if (result < 0 && (has_no_unnamed || no_proc)) {
        error = 0;
        for (int number = 0; number < MAX_RESCUE_NAMES; ++number) {
            const int written = write_named(prefix, base, number, parts, count);
            if (written == 1) {
                result = number;
                break;
            }
            if (written == 0) continue;
            error = errno;
            break;
        }
    }
    if (result >= 0) {
        sync_directory(prefix);
        return result;
    }
    errno = error != 0 ? error : EEXIST;
    return -1;
}

// The directory part of `name` with its slash (empty for a bare name) into
// `prefix`, and the name after it.
const char* split_name(const char* name, char (&prefix)[PATH_MAX]) {
    const char* slash = nullptr;
    for (const char* p = name; *p; ++p)
        if (*p == '/') slash = p;
    if (slash == nullptr) {
        prefix[0] = '\0';
        return name;
    }
    const auto length = static_cast<std::size_t>(slash - name + 1);
    if (length >= sizeof prefix) {
        prefix[0] = '\0';
        return FALLBACK_BASE;
    }
    std::memcpy(prefix, name, length);
    prefix[length] = '\0';
    return slash + 1;
}

void add_fallback(const char* dir) {
    if (dir == nullptr || *dir != '/' || fallback_count >= MAX_PLACES - 1) return;
    Place& place = fallbacks[fallback_count];
    copy_text(place.prefix, sizeof place.prefix - 1, dir);
    const std::size_t length = std::strlen(place.prefix);
    if (place.prefix[length - 1] != '/') {
        place.prefix[length] = '/';
        place.prefix[length + 1] = '\0';
    }
    ++fallback_count;
}

const char* reason(int error) {
    const char* text = strerrordesc_np(error);
    return text != nullptr ? text : "an unknown error";
}

}  // namespace

void host_prepare_rescue() {
    fallback_count = 0;
    fallbacks[fallback_count].prefix[0] = '\0';
    ++fallback_count;
    add_fallback(std::getenv("HOME"));
    const char* tmp = std::getenv("TMPDIR");
    add_fallback(tmp != nullptr && *tmp == '/' ? tmp : "/tmp");
}

bool host_write_rescue(const char* name, const RescuePart* parts, int count) {
    const int saved_errno = errno;
    outcome.tried_count = 0;
    outcome.kept = false;
    outcome.sidecars.clear();
    if (count < 1 || count > HOST_RESCUE_MAX_PARTS) return false;
    char prefix[PATH_MAX];
    const char* base = split_name(name != nullptr ? name : "", prefix);
    // No name, or one that leaves no room for ".save.N" and a sidecar's
    // suffix within a name's bytes.
    if (*base == '\0' || std::strlen(base) + LONGEST_SAVE + LONGEST_SUFFIX > NAME_MAX) base = FALLBACK_BASE;
    const auto try_place = [&](const char* place_prefix) {
        for (int i = 0; i < outcome.tried_count; ++i)
            if (std::strcmp(outcome.tried[i].prefix, place_prefix) == 0) return false;
        Place& tried = outcome.tried[outcome.tried_count++];
        copy_text(tried.prefix, sizeof tried.prefix, place_prefix);
        const int number = write_in(place_prefix, base, parts, count);
        tried.error = number < 0 ? errno : 0;
        if (number < 0) return false;
        outcome.kept = true;
        rescue_path(outcome.kept_path, place_prefix, base, number, parts[0].suffix);
        outcome.sidecars.clear();
        PathText path;
        for (int k = 1; k < count; ++k) {
            rescue_path(path, place_prefix, base, number, parts[k].suffix);
            outcome.sidecars.add(k == 1 ? " (and " : ", ");
            outcome.sidecars.add(path.text);
            if (k == count - 1) outcome.sidecars.add(")");
        }
        return true;
    };
    bool kept = try_place(prefix);
    if (fallback_count == 0) host_prepare_rescue();
    for (int i = 0; !kept && i < fallback_count; ++i) kept = try_place(fallbacks[i].prefix);
    errno = saved_errno;
    return kept;
}

void host_tell_rescue() {
    const int saved_errno = errno;
    PathText line;
    line.clear();
    for (int i = 0; i < outcome.tried_count; ++i) {
        const Place& place = outcome.tried[i];
        if (place.error == 0) continue;
        line.add("screenwright: the painting could not be kept in ");
        line.add(place.prefix[0] != '\0' ? place.prefix : "the current directory");
        line.add(": ");
        line.add(reason(place.error));
        line.add("\n");
    }
    if (outcome.kept) {
        line.add("screenwright: the unsaved painting was kept in ");
        line.add(outcome.kept_path.text);
        line.add(outcome.sidecars.text);
    } else {
        line.add("screenwright: the unsaved painting could not be kept");
    }
    line.add("\n");
    (void)write_all(STDERR_FILENO, line.text, line.used);
    errno = saved_errno;
}
