#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace files {

namespace {

constexpr mode_t ordinaryMode = 0666;  // the umask takes its share at open
constexpr int tempNameAttempts = 100;

bool isTokenSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The file a save really replaces: a symbolic link is followed, so the link
// stays a link and the file it names takes the new contents.
std::string targetOf(const char* path) {
    std::string target = path;
    for (int depth = 0; depth < 40; ++depth) {
        char link[PATH_MAX];
        ssize_t length = ::readlink(target.c_str(), link, sizeof link - 1);
        if (length < 0) break;
        link[length] = '\0';
        if (link[0] == '/') {
            target = link;
        } else {
            std::size_t slash = target.rfind('/');
            target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
    }
    return target;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// Beyond a file size limit the kernel sends SIGXFSZ, whose default ends the
// program; ignored, the write fails with EFBIG and the save is reported.
bool writeIgnoringSizeSignal(int fd, const char* bytes, std::size_t count) {
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    const bool swapped = ::sigaction(SIGXFSZ, &ignore, &previous) == 0;
    const bool ok = writeAll(fd, bytes, count);
    if (swapped) ::sigaction(SIGXFSZ, &previous, nullptr);
    return ok;
}

}  // namespace

void appendDosText(std::string& out, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
}

bool replaceFile(const char* path, const char* bytes, std::size_t count) {
    if (path == nullptr || path[0] == '\0') return false;
    const std::string target = targetOf(path);

    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode)) return false;
    // A file the user may not write is refused, as opening it would be, even
    // where the directory would let a rename replace it.
    if (replacing && ::access(target.c_str(), W_OK) != 0) return false;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < tempNameAttempts && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ordinaryMode);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = writeIgnoringSizeSignal(fd, bytes, count);
    if (ok && replacing) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with its directory.
    int dir = ::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

TokenStatus readToken(std::FILE* stream, char* out, std::size_t capacity) {
    int c;
    do {
        c = std::fgetc(stream);
    } while (c != EOF && isTokenSpace(c));
    std::size_t length = 0;
    bool cut = false;
    while (c != EOF && !isTokenSpace(c)) {
        if (length + 1 < capacity) {
            out[length++] = static_cast<char>(c);
        } else {
            cut = true;
        }
        c = std::fgetc(stream);
    }
    if (capacity > 0) out[length] = '\0';
    if (length == 0 && !cut) return TokenStatus::none;
    return cut ? TokenStatus::tooLong : TokenStatus::found;
}

std::FILE* openBytes(const char* bytes, std::size_t count) {
    // fmemopen wants a buffer even for no bytes; it only reads from it here.
    static char nothing[1] = {};
    return ::fmemopen(count == 0 ? nothing : const_cast<char*>(bytes), count, "r");
}

}  // namespace files
