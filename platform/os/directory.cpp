#include "platform/os/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace os {

std::vector<std::string> listRegularFiles(const char* directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory);
    if (dir == nullptr) return names;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, 0) != 0) continue;  // gone, or a dangling link
        if (!S_ISREG(info.st_mode)) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // char_traits<char> compares as unsigned char, which is byte order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace os
