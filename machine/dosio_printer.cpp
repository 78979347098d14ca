// The printer stream: lines are collected and handed to the system's print
// spooler as one job on its standard input.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/dosio.h"
#include "machine/dosio_internal.h"

// Collects printer text in one static DosFile and runs a spooler program with that text as its
// standard input. dos_fputs fills the stream's `collected` string; dos_printer_flush empties it,
// looks for lp and then lpr, and waits in run_spooler until the program ends. Failures leave their
// reason in the text that dos_error returns.
extern char** environ;

namespace {

// Built on the first call and kept until the program ends, so callers may hold the pointer from
// dos_printer.
DosFile& printer_stream() {
    static DosFile printer = [] {
        DosFile file;
        file.kind = DosKind::printer;
        return file;
    }();
    return printer;
}

// The first executable regular file called `program` in a directory of PATH.
std::string find_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = dirs.find(':', from);
        std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        // An empty PATH entry means the current directory: "/bin::/opt" is searched as "/bin", "."
        // and "/opt".
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + program;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string::npos) return {};
        from = colon + 1;
    }
}

// The job's bytes in an unnamed temporary file, positioned at its start, to
// serve as the spooler's standard input: no pipe that could fill up or break.
int job_input(const std::string& data) {
    std::FILE* tmp = std::tmpfile();
    if (tmp == nullptr) return -1;
    // The duplicate keeps the unnamed file alive after fclose. Numbering from 3 keeps it clear of
    // descriptors 0 to 2, which the spawn actions set up.
    const int fd = ::fcntl(::fileno(tmp), F_DUPFD_CLOEXEC, 3);
    const bool written = std::fwrite(data.data(), 1, data.size(), tmp) == data.size() && std::fflush(tmp) == 0;
    const int error = errno;
    std::fclose(tmp);
    if (fd < 0) return -1;
    // Both descriptors share one file position, which the writing left at the end; without the
    // seek the spooler would read an empty job.
    if (!written || ::lseek(fd, 0, SEEK_SET) < 0) {
        ::close(fd);
        errno = written ? errno : error;
        return -1;
    }
    return fd;
}

int run_spooler(const std::string& program, const std::string& data) {
    const int input = job_input(data);
    if (input < 0) {
        dos_set_error(errno);
        return EOF;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on descriptor 0, so the spooler keeps it while `input` itself
    // closes. Descriptor 1 must be opened before it is copied to 2.
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        dos_set_error(spawned);
        return EOF;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            dos_set_error(errno);
            return EOF;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    // "/usr/bin/lp" is shortened to "lp" for the message.
    const std::string base = program.substr(program.rfind('/') + 1);
    if (WIFEXITED(status))
        dos_set_error_text(base + " ended with status " + std::to_string(WEXITSTATUS(status)));
    else
        dos_set_error_text(base + " was stopped by signal " + std::to_string(WTERMSIG(status)));
    return EOF;
}

}  // namespace

DosFile* dos_printer() {
    return &printer_stream();
}

int dos_printer_flush() {
    std::string data;
    // The text is taken out before anything can fail, so a failed job is not printed again with
    // the next one.
    data.swap(printer_stream().collected);
    if (data.empty()) return 0;
    std::string program = find_on_path("lp");
    if (program.empty()) program = find_on_path("lpr");
    if (program.empty()) {
        dos_set_error_text("no print spooler (lp or lpr) was found");
        return EOF;
    }
    return run_spooler(program, data);
}
