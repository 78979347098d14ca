// The files and subdirectories of a directory, from the host.
#include "host/host.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// Lists a directory's regular files, and its subdirectories when asked, in the order the host
// returns them. Both public listings go through one loop, which on failure returns false with the
// system's error text in `reason` and no entries.
bool list_entries(const std::string& path, bool with_directories, std::vector<HostFile>& entries,
                  std::string& reason) {
    entries.clear();
    DIR* dir = opendir(path.empty() ? "." : path.c_str());
    if (dir == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    const int fd = dirfd(dir);
    // readdir returns null both at the end and on an error; only errno tells them apart.
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        struct stat info;
        const bool dots = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
        // An entry that vanished or a dangling link is simply not listed.
        if (!dots && fstatat(fd, entry->d_name, &info, 0) == 0) {
            if (S_ISREG(info.st_mode))
                entries.push_back(HostFile{entry->d_name, static_cast<uint64_t>(info.st_size), false});
            else if (with_directories && S_ISDIR(info.st_mode))
                entries.push_back(HostFile{entry->d_name, 0, true});
        }
        // A failed fstatat sets errno too, which would otherwise pass for a read error at the end
        // of the loop.
        errno = 0;
    }
    // Taken before closedir, which may change errno.
    const int read_error = errno;
    closedir(dir);
    if (read_error != 0) {
        entries.clear();
        reason = std::strerror(read_error);
        return false;
    }
    return true;
}

}  // namespace

bool list_current_directory(std::vector<HostFile>& files, std::string& reason) {
    return list_entries("", false, files, reason);
}

bool list_directory_entries(const std::string& path, std::vector<HostFile>& entries, std::string& reason) {
    return list_entries(path, true, entries, reason);
}

// Follows symbolic links; a path that cannot be examined counts as no directory.
bool host_is_directory(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}
