// The host's current directory as a list of its files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostFile {
    std::string name;
    uint64_t size;   // bytes
};

// The regular files of the current directory, a link counting as the file it
// leads to, in the order the directory gives them. False when the directory
// cannot be read; `reason` then says why, for the user.
bool list_current_directory(std::vector<HostFile>& files, std::string& reason);
