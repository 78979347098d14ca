// Scratch directories for files the program writes only to read them back,
// and the copy of such a file to standard output.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/host_internal.h"

std::string dos_scratch_directory() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the template would become "/screenwright-XXXXXX",
    // in the root directory.
    std::string path = (base != nullptr && *base != '\0') ? base : "/tmp";
    path += "/screenwright-XXXXXX";
    // mkdtemp makes the directory with mode 0700 under a name nobody holds.
    if (mkdtemp(path.data()) == nullptr) {
        dos_set_error(errno);
        return {};
    }
    return path;
}

// Takes the empty path of a failed dos_scratch_directory as nothing to do. Deletion is one level
// deep: unlink does not remove a subdirectory, and rmdir then fails and leaves the tree standing,
// without a report.
void dos_remove_scratch(const std::string& path) {
    if (path.empty()) return;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") unlink((path + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

int dos_copy_to_stdout(const char* name) {
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        dos_set_error(errno);
        return DOS_READ_FAILED;
    }
    char block[4096];
    int result = 0;
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        // A signal that arrives before any byte was read is no failure, so the read is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            dos_set_error(errno);
            result = DOS_READ_FAILED;
            break;
        }
        if (got == 0) break;
        // Cleared so that a short write which sets no errno is reported as EIO, not as some older
        // error.
        errno = 0;
        if (std::fwrite(block, 1, static_cast<std::size_t>(got), stdout) != static_cast<std::size_t>(got)) {
            dos_set_error(errno != 0 ? errno : EIO);
            result = DOS_WRITE_FAILED;
            break;
        }
    }
    close(fd);
    errno = 0;
    // Bytes fwrite accepted may still sit in the stdout buffer, so a full disk can show up first
    // here. After an earlier failure the flush is skipped and that first reason stands.
    if (result == 0 && std::fflush(stdout) != 0) {
        dos_set_error(errno != 0 ? errno : EIO);
        result = DOS_WRITE_FAILED;
    }
    return result;
}
