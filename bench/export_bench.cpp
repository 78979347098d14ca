// An export from the command line as a user runs it: the built program
// started as a whole process, `screenwright --export FORMAT FILE`, its
// standard output read through a pipe to the end, for every format, beside
// `cat` of the same file and beside the program's own start (--version).
// FILE is a full screen, rows 0 to 22 with all 80 cells used, once as code
// page 437 bytes and once as the UTF-8 text a `text` export writes.
//
//   build/bench/export_bench [--benchmark_repetitions=7]
//
// The program run is the one built beside this benchmark, or $SCREENWRIGHT.
// Times are wall-clock per process (the work is in the child); child_cpu is
// the child's user and system time, output_bytes what it wrote.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "screenfile/screenfile.h"

extern char** environ;

namespace {

// A full screen: a double frame around rows 0 to 22, ASCII and every
// glyph from 0x20 to 0xFE cycling inside it. No byte that a file read byte
// for byte treats as a line end or an end of file.
std::vector<std::string> full_screen_rows() {
    std::vector<std::string> rows;
    for (int r = 0; r <= 22; ++r) {
        std::string row(80, ' ');
        for (int c = 0; c < 80; ++c) {
            const bool top = r == 0, bottom = r == 22, side = c == 0 || c == 79;
            unsigned char b = static_cast<unsigned char>(0x20 + (r * 78 + c) % 0xDF);
            if (top || bottom) b = side ? (top ? (c == 0 ? 0xC9 : 0xBB) : (c == 0 ? 0xC8 : 0xBC)) : 0xCD;
            else if (side) b = 0xBA;
            row[static_cast<std::size_t>(c)] = static_cast<char>(b);
        }
        rows.push_back(row);
    }
    return rows;
}

struct Files {
    std::filesystem::path dir;
    std::string cp437;   // F9's text: code page 437, CR LF
    std::string utf8;    // the text export: UTF-8, LF
};

Files make_files() {
    char pattern[] = "/tmp/sw-export-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    Files files{pattern, std::string(pattern) + "/screen.txt", std::string(pattern) + "/screen.utf8.txt"};
    std::ofstream cp437(files.cp437, std::ios::binary);
    std::ofstream utf8(files.utf8, std::ios::binary);
    for (const std::string& row : full_screen_rows()) {
        cp437 << row << "\r\n";
        for (const char b : row) utf8 << cp437_utf8[static_cast<unsigned char>(b)].view();
        utf8 << '\n';
    }
    if (!cp437.flush() || !utf8.flush()) {
        std::perror("writing the screen files");
        std::exit(1);
    }
    return files;
}

std::string program() {
    const char* const given = std::getenv("SCREENWRIGHT");
    return given != nullptr && *given != '\0' ? given : SCREENWRIGHT_BINARY;
}

// Runs argv with standard output into a pipe read to its end, standard
// input from /dev/null. False, with the reason in `why`, when it could not
// be started or did not exit with 0.
bool run_process(const std::vector<std::string>& args, std::size_t& bytes, double& cpu_seconds, std::string& why) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        why = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        why = args[0] + ": " + std::strerror(spawned);
        return false;
    }
    bytes = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0) bytes += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = args[0] + " did not exit with 0";
        return false;
    }
    return true;
}

void BM_Process(benchmark::State& state, std::vector<std::string> args) {
    std::size_t bytes = 0;
    double cpu = 0;
    double cpu_total = 0;
    std::string why;
    for (auto _ : state) {
        if (!run_process(args, bytes, cpu, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        cpu_total += cpu;
    }
    state.counters["child_cpu"] = benchmark::Counter(cpu_total, benchmark::Counter::kAvgIterations);
    state.counters["output_bytes"] = static_cast<double>(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const Files files = make_files();
    const std::string painter = program();
    const struct {
        const char* label;
        const std::string& path;
    } inputs[] = {{"cp437", files.cp437}, {"utf8", files.utf8}};
    const auto add = [](const std::string& name, std::vector<std::string> args) {
        benchmark::RegisterBenchmark(name.c_str(), BM_Process, std::move(args))
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    };
    add("start/--version", {painter, "--version"});
    for (const auto& input : inputs) {
        add(std::string("cat/") + input.label, {"/bin/cat", input.path});
        for (const ExportFormat& format : export_formats())
            add(std::string("export/") + format.name + "/" + input.label,
                {painter, "--export", format.name, input.path});
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(files.dir);
    return 0;
}
