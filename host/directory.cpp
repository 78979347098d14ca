// list_current_directory: the files of the working directory, from the host.
#include "host/host.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

bool list_current_directory(std::vector<HostFile>& files, std::string& reason) {
    files.clear();
    DIR* dir = opendir(".");
    if (dir == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        struct stat info;
        // An entry that vanished or a dangling link is simply not listed.
        if (fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            files.push_back(HostFile{entry->d_name, static_cast<uint64_t>(info.st_size)});
        errno = 0;
    }
    const int read_error = errno;
    closedir(dir);
    if (read_error != 0) {
        files.clear();
        reason = std::strerror(read_error);
        return false;
    }
    return true;
}
