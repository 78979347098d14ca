// host_can_write: whether a file could be written, from stat and access alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "host/host.h"
#include "host/host_internal.h"

namespace {

int refuse(int error) {
    dos_set_error(error);
    return -1;
}

// Where a new file of that name would be made: its own directory, or for a
// symbolic link to a missing file the directory of the file it names.
std::string directory_for_new(const char* name) {
    const std::string own = directory_of(name);
    struct stat st;
    if (::lstat(name, &st) != 0 || !S_ISLNK(st.st_mode)) return own;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(name, target, sizeof target - 1);
    if (n <= 0) return own;
    const std::string to(target, static_cast<std::size_t>(n));
    if (to[0] == '/') return directory_of(to);
    return to.find('/') == std::string::npos ? own : own + "/" + directory_of(to);
}

}  // namespace

int host_can_write(const char* name) {
    if (name == nullptr || *name == '\0') return refuse(ENOENT);
    struct stat st;
    if (::stat(name, &st) == 0) {
        if (S_ISDIR(st.st_mode)) return refuse(EISDIR);
        if (::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0) return refuse(errno);
        return 0;
    }
    if (errno != ENOENT) return refuse(errno);
    const std::string dir = directory_for_new(name);
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return refuse(errno);
    return 0;
}
