/* Preloaded into the painter by the end-to-end tests of saves: counts every
 * write to a regular file (a copy_file_range into one is a write too) and
 * every fsync, and at the chosen one ends the
 * process with SIGKILL or holds it there, before the call is made.
 *
 *   SW_SHIM_PROGRAM=name   only in the program of that name (not in the shell
 *                          that starts it)
 *   SW_SHIM_LOG=path       one line per counted call: "N write|fsync PATH"
 *   SW_SHIM_KILL_AT=N      SIGKILL at call N
 *   SW_SHIM_HOLD_AT=N      at call N create the file SW_SHIM_HELD, then wait
 *                          for signals for ever (the tests send one)
 *   SW_SHIM_COPY_MS=N      every copy_file_range into a regular file first
 *                          sleeps N ms, as on a slow disk
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static long counted;

static int this_program(void) {
    const char* only = getenv("SW_SHIM_PROGRAM");
    return only == NULL || strcmp(only, program_invocation_short_name) == 0;
}

static void note(const char* what, int fd) {
    if (!this_program()) return;
    long n = __atomic_add_fetch(&counted, 1, __ATOMIC_SEQ_CST);
    const char* log = getenv("SW_SHIM_LOG");
    if (log != NULL) {
        char link[64], path[4096], line[4300];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        ssize_t len = readlink(link, path, sizeof path - 1);
        path[len > 0 ? len : 0] = '\0';
        int out = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (out >= 0) {
            int size = snprintf(line, sizeof line, "%ld %s %s\n", n, what, path);
            syscall(SYS_write, out, line, (size_t)size);
            syscall(SYS_close, out);
        }
    }
    const char* kill_at = getenv("SW_SHIM_KILL_AT");
    if (kill_at != NULL && atol(kill_at) == n) kill(getpid(), SIGKILL);
    const char* hold_at = getenv("SW_SHIM_HOLD_AT");
    const char* held = getenv("SW_SHIM_HELD");
    if (hold_at != NULL && held != NULL && atol(hold_at) == n) {
        int mark = (int)syscall(SYS_openat, AT_FDCWD, held, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (mark >= 0) syscall(SYS_close, mark);
        for (;;) pause();
    }
}

static int regular(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

ssize_t write(int fd, const void* buf, size_t count) {
    if (regular(fd)) note("write", fd);
    return syscall(SYS_write, fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    if (regular(fd)) note("write", fd);
    return syscall(SYS_pwrite64, fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    return pwrite(fd, buf, count, offset);
}

ssize_t copy_file_range(int fd_in, off_t* off_in, int fd_out, off_t* off_out, size_t len, unsigned int flags) {
    if (regular(fd_out)) {
        note("write", fd_out);
        const char* slow = this_program() ? getenv("SW_SHIM_COPY_MS") : NULL;
        if (slow != NULL) {
            const long ms = atol(slow);
            struct timespec pause_for = {ms / 1000, (ms % 1000) * 1000000L};
            while (nanosleep(&pause_for, &pause_for) != 0 && errno == EINTR) {
            }
        }
    }
    return syscall(SYS_copy_file_range, fd_in, off_in, fd_out, off_out, len, flags);
}

int fsync(int fd) {
    note("fsync", fd);
    return (int)syscall(SYS_fsync, fd);
}

int fdatasync(int fd) {
    note("fsync", fd);
    return (int)syscall(SYS_fdatasync, fd);
}
