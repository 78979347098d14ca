// The files and subdirectories of a directory, from the host.
#include "host/host.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

bool is_dots(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

enum class Kind { file, directory, other };

// What the entry is, links followed; `other` for anything else and for an
// entry that vanished or a dangling link, which are simply not listed.
Kind kind_of(int dir_fd, const dirent* entry) {
    switch (entry->d_type) {
    case DT_REG: return Kind::file;
    case DT_DIR: return Kind::directory;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return Kind::other;
    }
    struct stat info;
    if (fstatat(dir_fd, entry->d_name, &info, 0) != 0) return Kind::other;
    if (S_ISREG(info.st_mode)) return Kind::file;
    return S_ISDIR(info.st_mode) ? Kind::directory : Kind::other;
}

void add_entry(HostDirectory& dir, const char* name, std::size_t length, bool directory) {
    HostDirectory::Entry e;
    e.name = static_cast<uint32_t>(dir.names.size());
    e.length = static_cast<uint16_t>(length);
    e.directory = directory;
    dir.names.append(name, length);
    dir.names.push_back('\0');
    dir.entries.push_back(e);
}

// Pre: `dir` is open; `errno` is 0. False with `errno` set when reading failed.
bool read_entries(DIR* dir, bool with_directories, bool parent_first, HostDirectory& out) {
    // A first pass counts, so that the storage is taken once: a directory of
    // many entries would otherwise grow it many times, and hold the old and
    // the new block at each step.
    std::size_t count = parent_first ? 1 : 0;
    std::size_t bytes = parent_first ? 3 : 0;
    while (const dirent* entry = readdir(dir)) {
        ++count;
        bytes += std::strlen(entry->d_name) + 1;
    }
    if (errno != 0) return false;
    rewinddir(dir);
    out.entries.reserve(count);
    out.names.reserve(bytes);
    if (parent_first) add_entry(out, "..", 2, true);
    const int fd = dirfd(dir);
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        // Offsets are 32 bits: a directory whose names take 4 GiB ends there.
        if (is_dots(entry->d_name) || out.names.size() + length + 1 > UINT32_MAX) continue;
        const Kind kind = kind_of(fd, entry);
        if (kind == Kind::file || (with_directories && kind == Kind::directory))
            add_entry(out, entry->d_name, length, kind == Kind::directory);
        errno = 0;
    }
    return errno == 0;
}

bool read_directory(const std::string& path, bool with_directories, bool parent_first, HostDirectory& out,
                    std::string& reason) {
    out.names.clear();
    out.entries.clear();
    DIR* dir = opendir(path.empty() ? "." : path.c_str());
    if (dir == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    errno = 0;
    const bool read = read_entries(dir, with_directories, parent_first, out);
    const int read_error = errno;
    closedir(dir);
    if (!read) {
        out.names.clear();
        out.entries.clear();
        reason = std::strerror(read_error);
        return false;
    }
    return true;
}

}  // namespace

bool list_current_directory(std::vector<HostFile>& files, std::string& reason) {
    files.clear();
    HostDirectory dir;
    if (!read_directory("", false, false, dir, reason)) return false;
    files.reserve(dir.entries.size());
    for (const HostDirectory::Entry& e : dir.entries) {
        uint64_t size = 0;
        const char* name = host_entry_name(dir, e);
        if (host_entry_size("", name, &size)) files.push_back(HostFile{name, size, false});
    }
    return true;
}

bool read_host_directory(const std::string& path, bool parent_first, HostDirectory& dir, std::string& reason) {
    return read_directory(path, true, parent_first, dir, reason);
}

bool host_entry_size(const std::string& path, const char* name, uint64_t* size) {
    struct stat info;
    const std::string full = path + name;
    if (stat(full.empty() ? "." : full.c_str(), &info) != 0) return false;
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

// Follows symbolic links; a path that cannot be examined counts as no directory.
bool host_is_directory(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}
