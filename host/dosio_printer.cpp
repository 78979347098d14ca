// The printer stream: lines are collected and handed to the system's print
// spooler as one job on its standard input. The spooler runs in a session of
// its own with no descriptor of the terminal, and the painter waits for it
// only for a while.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_internal.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int POLL_SLICE_MS = 10;

DosFile& printer_stream() {
    static DosFile printer = [] {
        DosFile file;
        file.kind = DosKind::printer;
        return file;
    }();
    return printer;
}

struct Job {
    pid_t pid = 0;
    std::string program;   // its base name, for messages
    Clock::time_point started;
    int give_up_ms = HOST_PRINT_TIMEOUT_MS;
};

Job job;
// Spoolers no longer waited for, reaped when they end.
std::vector<pid_t> left_running;

void reap_left_running() {
    std::erase_if(left_running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The first executable regular file called `program` in a directory of PATH.
std::string find_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    for (;;) {
        const std::size_t colon = dirs.find(':', from);
        const std::size_t length = colon == std::string::npos ? dirs.size() - from : colon - from;
        const std::string dir = length == 0 ? std::string(".") : dirs.substr(from, length);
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
    const int fd = ::fcntl(::fileno(tmp), F_DUPFD_CLOEXEC, 3);
    const bool written = std::fwrite(data.data(), 1, data.size(), tmp) == data.size() && std::fflush(tmp) == 0;
    const int error = errno;
    std::fclose(tmp);
    if (fd < 0) return -1;
    if (!written || ::lseek(fd, 0, SEEK_SET) < 0) {
        ::close(fd);
        errno = written ? errno : error;
        return -1;
    }
    return fd;
}

// The spooler starts as a new session leader, with the default action for
// every signal and none blocked, whatever the painter itself has set.
int spawn_spooler(const std::string& program, int input, pid_t* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};
    const int spawned = posix_spawn(pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

// "10 seconds", "1 second"; a time that is no whole number of seconds in ms.
std::string duration_text(int ms) {
    if (ms % 1000 != 0) return std::to_string(ms) + " ms";
    const int seconds = ms / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

int job_result(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    if (WIFEXITED(status))
        dos_set_error_text(job.program + " ended with status " + std::to_string(WEXITSTATUS(status)));
    else
        dos_set_error_text(job.program + " ended by signal " + std::to_string(WTERMSIG(status)));
    return EOF;
}

}  // namespace

DosFile* dos_printer() {
    return &printer_stream();
}

int host_printer_start(int give_up_ms) {
    reap_left_running();
    if (job.pid != 0) host_printer_abandon();
    std::string data;
    data.swap(printer_stream().collected);
    if (data.empty()) return 0;
    std::string program = find_on_path("lp");
    if (program.empty()) program = find_on_path("lpr");
    if (program.empty()) {
        dos_set_error_text("no print spooler (lp or lpr) was found");
        return EOF;
    }
    // With SIGCHLD ignored (inherited from whoever started us) the spooler
    // would be reaped by the kernel and its exit status lost.
    struct sigaction child {};
    if (::sigaction(SIGCHLD, nullptr, &child) == 0 && child.sa_handler == SIG_IGN) {
        child.sa_handler = SIG_DFL;
        ::sigaction(SIGCHLD, &child, nullptr);
    }
    const int input = job_input(data);
    if (input < 0) {
        dos_set_error(errno);
        return EOF;
    }
    pid_t pid = 0;
    const int spawned = spawn_spooler(program, input, &pid);
    ::close(input);
    if (spawned != 0) {
        dos_set_error(spawned);
        return EOF;
    }
    job = {pid, program.substr(program.rfind('/') + 1), Clock::now(), give_up_ms};
    dos_set_error_text("Printing the screen: waiting for " + job.program + " to take it. Esc stops waiting.");
    return HOST_PRINTING;
}

int host_printer_wait(int timeout_ms) {
    if (job.pid == 0) return 0;
    const Clock::time_point now = Clock::now();
    const Clock::time_point given_up = job.started + std::chrono::milliseconds(job.give_up_ms);
    const Clock::time_point until = std::min(now + std::chrono::milliseconds(timeout_ms), given_up);
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(job.pid, &status, WNOHANG);
        if (r == job.pid) {
            job.pid = 0;
            return job_result(status);
        }
        if (r < 0 && errno != EINTR) {
            dos_set_error(errno);
            job.pid = 0;
            return EOF;
        }
        const Clock::time_point t = Clock::now();
        if (t >= given_up) {
            host_printer_abandon();
            dos_set_error_text(job.program + " has not finished after " + duration_text(job.give_up_ms) +
                               "; the job is left to it.");
            return HOST_LEFT_TO_SPOOLER;
        }
        if (t >= until) return HOST_PRINTING;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - t).count();
        // A signal ends the wait early: the caller looks at it.
        if (::poll(nullptr, 0, static_cast<int>(std::min<long long>(left + 1, POLL_SLICE_MS))) < 0) return HOST_PRINTING;
    }
}

int host_printer_abandon() {
    if (job.pid != 0) left_running.push_back(job.pid);
    job.pid = 0;
    dos_set_error_text(job.program + " has not finished; the job is left to it.");
    return HOST_LEFT_TO_SPOOLER;
}

int host_printer_flush(int give_up_ms) {
    int result = host_printer_start(give_up_ms);
    while (result == HOST_PRINTING) result = host_printer_wait(give_up_ms);
    return result;
}
