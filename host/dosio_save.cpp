// Writing a file so that no failure and no abrupt end leaves it half
// written: the strategies of dosio.h's header comment, the roll-back of each
// step, and the registration of the save in progress for the termination
// handlers.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "host/host.h"
#include "host/host_internal.h"

namespace {

constexpr char EOF_MARK = 0x1A;
// Without a backup copy an in-place write keeps the old contents in memory
// to put them back on failure; a larger file is refused.
constexpr off_t MAX_KEPT_CONTENTS = 64L * 1024 * 1024;
constexpr int MAX_SYMLINKS = 40;
constexpr int MAX_BACKUP_NAMES = 1000;

// The stream being written, for the roll-back of a termination signal.
std::atomic<DosFile*> active_save{nullptr};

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

int elapsed_ms(const struct timespec& since) {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int>((now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000);
}

// Pre: `fd` does not block. A reader that stops reading never holds the
// program: ETIMEDOUT after HOST_WRITE_TIMEOUT_MS without progress, ECANCELED
// when `stop` says so.
bool write_waiting(int fd, const char* data, std::size_t size, bool (*stop)()) {
    struct timespec since {};
    ::clock_gettime(CLOCK_MONOTONIC, &since);
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            ::clock_gettime(CLOCK_MONOTONIC, &since);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        if (stop != nullptr && stop()) {
            errno = ECANCELED;
            return false;
        }
        if (elapsed_ms(since) >= HOST_WRITE_TIMEOUT_MS) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd p{fd, POLLOUT, 0};
        (void)::poll(&p, 1, 50);
    }
    return true;
}

// A pipe or socket whose reader has gone makes the write fail with EPIPE, as
// any other failing write does, instead of ending the program by SIGPIPE.
bool write_to_device(int fd, const char* data, std::size_t size, bool (*stop)()) {
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigset_t old;
    ::pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
    sigset_t pending;
    const bool was_pending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    const bool ok = write_waiting(fd, data, size, stop);
    const int error = errno;
    if (!ok && error == EPIPE && !was_pending) {
        const struct timespec now {};
        (void)::sigtimedwait(&pipe_only, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return ok;
}

int open_file(const char* name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(name, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Signals other than the crash signals wait while a name is made or removed
// together with the phase that says so.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&all, sig);
        ::pthread_sigmask(SIG_BLOCK, &all, &old_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

void set_phase(DosFile& file, SavePhase phase) {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    file.phase = phase;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// The file a name leads to once symbolic links are followed: `path` is
// what the last link names, whether or not that exists. 0 or an errno.
int follow_links(const char* name, std::string& path) {
    path = name;
    for (int i = 0; i < MAX_SYMLINKS; ++i) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n < 0) return errno;
        target[n] = '\0';
        path = target[0] == '/' ? std::string(target) : directory_of(path) + "/" + target;
    }
    return ELOOP;
}

// The directory entry of a new name lasts only once the directory itself is
// on disk. Nothing is undone when this fails: the contents are in place.
void sync_directory(const std::string& dir) {
    const int fd = open_file(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A file without a name in `dir`; -1 with errno. EOPNOTSUPP or EISDIR: the
// file system or kernel has none.
int open_unnamed(const std::string& dir, mode_t mode) {
    int fd;
    do {
        fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool lacks_unnamed_files(int error) {
    return error == EOPNOTSUPP || error == EISDIR;
}

// Gives the unnamed file `fd` the name `to`; false with errno (EEXIST when
// the name is taken: nothing is replaced).
bool name_unnamed(int fd, const std::string& to) {
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    const int error = errno;
    if (error == ENOENT && ::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return true;
    errno = error;
    return false;
}

// NAME as the temporary ".NAME.xxxxxx" beside it holds it: cut so that the
// whole stays within a name's NAME_MAX bytes, so that a file whose own name
// has that length can still be replaced.
std::string temporary_base(const std::string& path) {
    constexpr std::size_t room = NAME_MAX - (sizeof "..xxxxxx" - 1);
    std::string base = base_of(path);
    if (base.size() > room) base.resize(room);
    return base;
}

// ".NAME.xxxxxx" beside `path`, with six random letters or digits.
std::string temporary_name(const std::string& path) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        for (unsigned char& r : random) r = static_cast<unsigned char>(std::rand());
    }
    std::string name = directory_of(path) + "/." + temporary_base(path) + ".";
    for (unsigned char r : random) name += letters[r % (sizeof letters - 1)];
    return name;
}

// Watches a long copy: after `after_ms` the copy's progress goes to the
// callback about every 50 ms, which may stop it.
struct CopyWatch {
    bool (*progress)(uint64_t done, uint64_t total) = nullptr;
    int after_ms = HOST_COPY_PROGRESS_AFTER_MS;
    struct timespec since {};
    int last_ms = -1;
    uint64_t total = 0;
};

// False when the copy is to stop.
bool copy_goes_on(CopyWatch* watch, off_t done) {
    if (watch == nullptr || watch->progress == nullptr) return true;
    const int ms = elapsed_ms(watch->since);
    if (ms < watch->after_ms || (watch->last_ms >= 0 && ms - watch->last_ms < 50)) return true;
    watch->last_ms = ms;
    return !watch->progress(static_cast<uint64_t>(done), watch->total);
}

// Copies bytes [offset, end) of `from` to the same offsets of `to` by
// reading and writing. 0 or an errno; `copied` says how far it came.
int copy_by_reading(int from, off_t offset, off_t end, int to, CopyWatch* watch, off_t& copied) {
    char chunk[65536];
    while (offset < end) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(end - offset, sizeof chunk));
        const ssize_t n = ::pread(from, chunk, want, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        for (ssize_t put = 0; put < n;) {
            const ssize_t w = ::pwrite(to, chunk + put, static_cast<std::size_t>(n - put), offset + put);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return errno;
            put += w;
        }
        offset += n;
        copied = offset;
        if (!copy_goes_on(watch, offset)) return ECANCELED;
    }
    return 0;
}

// Whether copy_file_range cannot copy between these files at all, so that
// reading and writing must.
bool copy_range_unsupported(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

// Copies the first `length` bytes of `from` to the start of `to`, which is
// empty, and leaves the offset of `to` at their end. Only the data extents
// are copied; a hole stays a hole. 0, an errno, or ECANCELED when `watch`
// stopped the copy.
int copy_contents(int from, off_t length, int to, CopyWatch* watch) {
    constexpr std::size_t RANGE_CHUNK = 8 * 1024 * 1024;
    if (watch != nullptr) {
        ::clock_gettime(CLOCK_MONOTONIC, &watch->since);
        watch->total = static_cast<uint64_t>(length);
    }
    bool by_range = true;
    off_t end = length;   // where the copy ends: earlier when the file shrinks meanwhile
    off_t offset = 0;
    while (offset < end) {
        off_t data = ::lseek(from, offset, SEEK_DATA);
        off_t hole = end;
        if (data < 0 && errno == ENXIO) {
            // Only a hole from here on, or the file is shorter now.
            struct stat st;
            if (::fstat(from, &st) != 0) return errno;
            end = std::min<off_t>(end, st.st_size);
            break;
        }
        if (data < 0) {
            data = offset;   // no extents to be had: all of it is data
        } else {
            hole = ::lseek(from, data, SEEK_HOLE);
            if (hole < 0 || hole > end) hole = end;
        }
        if (data >= end) break;
        offset = data;
        while (offset < hole) {
            if (!by_range) {
                off_t copied = offset;
                const int error = copy_by_reading(from, offset, hole, to, watch, copied);
                if (error != 0) return error;
                if (copied < hole) end = copied;   // the file ended early
                offset = hole;
                break;
            }
            loff_t in = offset;
            loff_t out = offset;
            const std::size_t want = static_cast<std::size_t>(std::min<off_t>(hole - offset, RANGE_CHUNK));
            const ssize_t n = ::copy_file_range(from, &in, to, &out, want, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && copy_range_unsupported(errno)) {
                by_range = false;
                continue;
            }
            if (n < 0) return errno;
            if (n == 0) {
                end = offset;   // the file ended early
                break;
            }
            offset += n;
            if (!copy_goes_on(watch, offset)) return ECANCELED;
        }
        if (!copy_goes_on(watch, offset)) return ECANCELED;
    }
    // A hole at the end is made by the length alone.
    if (::ftruncate(to, end) != 0) return errno;
    if (::lseek(to, end, SEEK_SET) < 0) return errno;
    return 0;
}

// Gives `fd` the permissions and owner of `target`; false when it cannot.
// The owner first: a change of owner clears the set-user-ID and set-group-ID
// bits, which the mode set afterwards gives back where the kernel allows.
bool take_mode_and_owner(int fd, const struct stat& target) {
    struct stat made;
    if (::fstat(fd, &made) != 0) return false;
    if ((made.st_uid != target.st_uid || made.st_gid != target.st_gid) &&
        ::fchown(fd, target.st_uid, target.st_gid) != 0)
        return false;
    return ::fchmod(fd, target.st_mode & 07777) == 0;
}

// The old file's size without one 0x1A standing last, for appending; `fd`
// is open for reading.
off_t length_without_mark(int fd, off_t size) {
    char last = 0;
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last == EOF_MARK) return size - 1;
    return size;
}

// Async-signal-safe: writes the old contents back over the target, then cuts
// it to its old length. Nothing is truncated first, so that this needs no
// block the file did not have (a full disk, a file size limit).
bool put_back_old_contents(const DosFile& file) {
    if (!file.append && file.backup_fd < 0 && !file.has_old) return false;
    const int fd = open_file(file.path.c_str(), O_WRONLY);
    if (fd < 0) return false;
    bool ok = true;
    if (file.append) {
        if (file.dropped_eof_mark) ok = ::pwrite(fd, &EOF_MARK, 1, file.old_length - 1) == 1;
    } else if (file.backup_fd >= 0) {
        char chunk[4096];
        ok = ::lseek(file.backup_fd, 0, SEEK_SET) == 0;
        while (ok) {
            const ssize_t n = ::read(file.backup_fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            ok = write_all(fd, chunk, static_cast<std::size_t>(n));
        }
    } else {
        ok = write_all(fd, file.old_contents.data(), file.old_contents.size());
    }
    ok = ok && ::ftruncate(fd, file.old_length) == 0;
    ::close(fd);
    return ok;
}

// Rolls back what the save's phase says is on disk. Async-signal-safe. A
// backup whose contents could not be put back stays: it holds them.
void roll_back_save(DosFile& file) {
    switch (file.phase) {
    case phase_temp_named: ::unlink(file.temp_name.c_str()); break;
    case phase_created_named: ::unlink(file.path.c_str()); break;
    case phase_backup_named: ::unlink(file.backup_name.c_str()); break;
    case phase_in_place:
        if (put_back_old_contents(file) && !file.backup_name.empty()) ::unlink(file.backup_name.c_str());
        break;
    case phase_none:
    case phase_done: break;
    }
    file.phase = phase_none;
}

// --- Opening for writing ---------------------------------------------------

// The new file at `file.path`, written without a name until it is complete.
int open_created(DosFile& file) {
    file.how = WriteHow::created;
    int fd = open_unnamed(directory_of(file.path), 0666);
    if (fd < 0 && lacks_unnamed_files(errno)) {
        SignalsHeld held;
        fd = open_file(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            set_phase(file, phase_created_named);
        }
    }
    if (fd < 0) return errno == EEXIST ? host_refuse_changed("created") : errno;
    file.fd = fd;
    return 0;
}

// Not a regular file: written as it stands. A FIFO without a reader is
// refused rather than waited for.
int open_device(DosFile& file, const struct stat& st) {
    file.how = WriteHow::device;
    const int fd = open_file(file.path.c_str(), O_WRONLY | O_NONBLOCK | (file.append ? O_APPEND : 0));
    if (fd < 0) {
        if (errno == ENXIO && S_ISFIFO(st.st_mode)) {
            dos_set_error_text("No program reads from this FIFO.");
            return -1;
        }
        return errno;
    }
    // Left non-blocking: write_waiting waits with a way out.
    file.fd = fd;
    return 0;
}

// The new contents in a file beside the target, renamed over it when
// complete; an append starts them with the old contents. False when no such
// file can be had: the caller then writes in place; or when the copy of the
// old contents was stopped (`stopped` set): nothing is left of it.
bool open_replacement(DosFile& file, const struct stat& target, bool& stopped) {
    const std::string dir = directory_of(file.path);
    int fd = open_unnamed(dir, 0600);
    if (fd < 0 && lacks_unnamed_files(errno)) {
        SignalsHeld held;
        file.temp_name = dir + "/." + temporary_base(file.path) + ".XXXXXX";
        fd = ::mkostemp(file.temp_name.data(), O_CLOEXEC);
        if (fd >= 0) {
            set_phase(file, phase_temp_named);
        }
    }
    if (fd < 0) return false;
    int old_fd = -1;
    bool ok = take_mode_and_owner(fd, target);
    if (ok && file.append) {
        old_fd = open_file(file.path.c_str(), O_RDONLY | O_NONBLOCK);
        ok = old_fd >= 0;
        file.leased = !ok && errno == EWOULDBLOCK;
    }
    if (!ok) {
        ::close(fd);
        roll_back_save(file);
        return false;
    }
    file.fd = fd;
    file.how = WriteHow::replace;
    if (old_fd >= 0) {
        CopyWatch watch;
        watch.progress = file.options.copy_progress;
        watch.after_ms = file.options.progress_after_ms;
        const int error = copy_contents(old_fd, length_without_mark(old_fd, target.st_size), fd, &watch);
        ::close(old_fd);
        if (error == ECANCELED) {
            // Only the copy exists yet: the old file is untouched.
            ::close(fd);
            file.fd = -1;
            roll_back_save(file);
            stopped = true;
            return false;
        }
        // Any other failure is a failure of the save: reported when it closes.
        file.error = error;
    }
    return true;
}

// A copy of the first `size` bytes of `fd` under the first free name of
// NAME~, NAME~1, NAME~2 ..., on disk before it is named. False when none can
// be made.
bool make_backup(DosFile& file, int fd, const struct stat& st) {
    const int backup = open_unnamed(directory_of(file.path), 0600);
    if (backup < 0) return false;
    if ((::fchmod(backup, st.st_mode & 0777) != 0) || copy_contents(fd, st.st_size, backup, nullptr) != 0 ||
        ::fsync(backup) != 0) {
        ::close(backup);
        return false;
    }
    for (int i = 0; i < MAX_BACKUP_NAMES; ++i) {
        const std::string name = file.path + "~" + (i == 0 ? std::string() : std::to_string(i));
        SignalsHeld held;
        if (name_unnamed(backup, name)) {
            file.backup_name = name;
            file.backup_fd = backup;
            set_phase(file, phase_backup_named);
            break;
        }
        if (errno != EEXIST) break;
    }
    if (file.backup_fd < 0) {
        ::close(backup);
        return false;
    }
    sync_directory(directory_of(file.path));
    return true;
}

int refuse_leased() {
    dos_set_error_text("Another program holds this file (a lease); try again.");
    return -1;
}

// Without a backup an in-place write starts only when its roll-back cannot
// fail: the old contents fit in memory and are readable (an append needs
// only to cut the file back), and the old length is within the file size
// limit, so that the old bytes can be written over the new ones. -1 with
// the reason when it cannot, 0 when it can.
int refuse_without_roll_back(const DosFile& file, const struct stat& st, bool readable) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(st.st_size) > limit.rlim_cur) {
        dos_set_error_text("The file is larger than the file-size limit; nothing was written.");
        return -1;
    }
    if (file.append) return 0;
    if (!readable) {
        dos_set_error_text("A file that cannot be read gets no backup; nothing was written.");
        return -1;
    }
    if (st.st_size > MAX_KEPT_CONTENTS) {
        dos_set_error_text("No backup can be made of a file over 64 MiB; nothing was written.");
        return -1;
    }
    return 0;
}

// A regular file written where it stands: hard links, and directories that
// take no new file.
int open_in_place(DosFile& file) {
    file.how = WriteHow::in_place;
    bool readable = true;
    // Without O_NONBLOCK the open of a file another program holds a lease
    // on waits for that program, for up to the kernel's lease-break time.
    int fd = open_file(file.path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0 && errno == EACCES) {
        fd = open_file(file.path.c_str(), O_WRONLY | O_NONBLOCK);
        readable = false;
    }
    if (fd < 0 && errno == EWOULDBLOCK) return refuse_leased();
    if (fd < 0) return errno;
    file.fd = fd;
    struct stat st;
    if (::fstat(fd, &st) != 0) return errno;
    file.old_length = st.st_size;
    const bool backed_up = readable && make_backup(file, fd, st);
    if (!backed_up) {
        if (const int refusal = refuse_without_roll_back(file, st, readable)) return refusal;
        if (!file.append) {
            std::string old;
            old.resize(static_cast<std::size_t>(st.st_size));
            if (::pread(fd, old.data(), old.size(), 0) != static_cast<ssize_t>(old.size())) {
                dos_set_error_text("The file could not be read for its roll-back; nothing was written.");
                return -1;
            }
            file.old_contents = std::move(old);
            file.has_old = true;
        }
    }
    // The new contents go over the old ones, from the start (or from a
    // dropped 0x1A when appending); the file is cut to their end only once
    // they are all written.
    off_t start = 0;
    if (file.append) {
        start = readable ? length_without_mark(fd, st.st_size) : st.st_size;
        file.dropped_eof_mark = start != st.st_size;
    }
    set_phase(file, phase_in_place);
    if (::lseek(fd, start, SEEK_SET) < 0) return errno;
    return 0;
}

bool is_expected(const DosFile& file, const struct stat& st) {
    return st.st_dev == file.expected.device && st.st_ino == file.expected.inode;
}

// The entry `file.name` itself replaced by a new file (replace_entry).
int open_entry_replacement(DosFile& file) {
    if (file.append || file.exclusive || file.check_identity) return EINVAL;
    file.path = file.name;
    struct stat st;
    if (::lstat(file.path.c_str(), &st) != 0) return errno == ENOENT ? open_created(file) : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // A file of its own that we may not write is not ours to replace.
    if (S_ISREG(st.st_mode) && st.st_nlink == 1 && ::faccessat(AT_FDCWD, file.path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) {
        // What stood there gives nothing to the new file: it is made as a
        // new file would be, ours, 0666 less the umask.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        st.st_mode = S_IFREG | (0666 & ~mask);
        st.st_uid = ::geteuid();
        st.st_gid = ::getegid();
    }
    bool stopped = false;
    if (open_replacement(file, st, stopped)) return 0;
    return errno != 0 ? errno : EIO;
}

int open_write(DosFile& file) {
    if (file.name.empty()) return ENOENT;
    if (file.options.replace_entry) return open_entry_replacement(file);
    if (const int error = follow_links(file.name.c_str(), file.path)) return error;
    struct stat st;
    if (::stat(file.path.c_str(), &st) != 0) {
        if (errno != ENOENT) return errno;
        if (file.check_identity) return host_refuse_changed("removed");
        return open_created(file);
    }
    if (file.exclusive) return host_refuse_changed("created");
    if (file.check_identity && !is_expected(file, st)) return host_refuse_changed("replaced");
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return open_device(file, st);
    // The replacement would take the place of a file we may not write.
    if (::faccessat(AT_FDCWD, file.path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    bool stopped = false;
    if (st.st_nlink == 1 && open_replacement(file, st, stopped)) return 0;
    if (stopped) {
        dos_set_error_text("Stopped on Esc; nothing was written.");
        return -1;
    }
    if (file.leased) return refuse_leased();
    return open_in_place(file);
}

// --- Closing ---------------------------------------------------------------

// Puts the new contents under their name; 0 or an errno. Pre: the contents
// are on disk.
int complete_write(DosFile& file) {
    switch (file.how) {
    case WriteHow::created:
        // Without unnamed files the contents are under a name already.
        if (file.phase == phase_none) {
            SignalsHeld held;
            if (!name_unnamed(file.fd, file.path)) return errno == EEXIST ? host_refuse_changed("created") : errno;
            set_phase(file, phase_done);
        }
        return 0;
    case WriteHow::replace:
        if (file.phase == phase_none) {
            for (int tries = 0;; ++tries) {
                SignalsHeld held;
                file.temp_name = temporary_name(file.path);
                if (name_unnamed(file.fd, file.temp_name)) {
                    set_phase(file, phase_temp_named);
                    break;
                }
                if (errno != EEXIST || tries == 100) return errno;
            }
        }
        return 0;
    case WriteHow::in_place:
    case WriteHow::device: return 0;
    }
    return 0;
}

int finish_write(DosFile& file) {
    int error = file.error;
    const bool regular = file.how != WriteHow::device;
    if (error == 0 && file.how == WriteHow::in_place) {
        const off_t end = ::lseek(file.fd, 0, SEEK_CUR);
        if (end < 0 || ::ftruncate(file.fd, end) != 0) error = errno;
    }
    if (error == 0 && regular && ::fsync(file.fd) != 0) error = errno;
    if (error == 0) error = complete_write(file);
    if (::close(file.fd) != 0 && error == 0 && errno != EINTR) error = errno;
    file.fd = -1;
    if (error == 0 && file.how == WriteHow::replace) {
        SignalsHeld held;
        struct stat st;
        if (file.check_identity && ::stat(file.path.c_str(), &st) != 0)
            error = host_refuse_changed("removed");
        else if (file.check_identity && !is_expected(file, st))
            error = host_refuse_changed("replaced");
        else if (::rename(file.temp_name.c_str(), file.path.c_str()) != 0) error = errno;
        else set_phase(file, phase_done);
    }
    if (error != 0) {
        roll_back_save(file);
        return error;
    }
    {
        SignalsHeld held;
        if (!file.backup_name.empty()) ::unlink(file.backup_name.c_str());
        set_phase(file, phase_done);
    }
    if (regular) sync_directory(directory_of(file.path));
    return 0;
}

void release(DosFile& file) {
    if (active_save.load() == &file) active_save.store(nullptr);
    if (file.fd >= 0) ::close(file.fd);
    if (file.backup_fd >= 0) ::close(file.backup_fd);
    file.fd = file.backup_fd = -1;
}

}  // namespace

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

int save_open(DosFile& file) {
    active_save.store(&file);
    const int error = open_write(file);
    if (error != 0) {
        const int saved = errno;
        roll_back_save(file);
        release(file);
        errno = saved;
    }
    return error;
}

bool save_write(DosFile& file, const char* data, std::size_t size) {
    return file.how == WriteHow::device ? write_to_device(file.fd, data, size, file.options.stop_waiting)
                                       : write_all(file.fd, data, size);
}

int save_close(DosFile& file) {
    const int error = finish_write(file);
    release(file);
    return error;
}

bool host_save_in_progress() {
    return active_save.load() != nullptr;
}

void host_emergency_roll_back() {
    DosFile* const file = active_save.exchange(nullptr);
    if (file != nullptr) roll_back_save(*file);
}
