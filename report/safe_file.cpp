#include "safe_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(SafeFileError::Step step, int error) { throw SafeFileError(step, error); }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return path.substr(0, slash + 1);
}

// A new file beside path, with the permissions a plain create would give.
int CreateTemporary(const std::string& path, std::string& temporary) {
    const std::string folder = FolderOf(path);
    const std::string name = path.substr(folder.size());
    for (int attempt = 0;; ++attempt) {
        temporary = folder + "." + name + "." + std::to_string(getpid()) + "." +
                    std::to_string(attempt) + ".tmp";
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST || attempt == 100)
            return fd;
    }
}

} // namespace

void ReplaceFile(const std::string& path, const std::string& bytes) {
    // An existing file we may not write (read-only, or a folder) fails here,
    // before anything is created, and keeps its content.
    const int probe = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe >= 0)
        close(probe);
    else if (errno != ENOENT)
        Fail(SafeFileError::Step::Create, errno);

    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0)
        Fail(SafeFileError::Step::Create, errno);

    auto abandon = [&](int error) {
        unlink(temporary.c_str());
        Fail(SafeFileError::Step::Write, error);
    };
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            close(fd);
            abandon(error);
        }
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        abandon(error);
    }
    if (close(fd) != 0)
        abandon(errno);
    if (rename(temporary.c_str(), path.c_str()) != 0)
        abandon(errno);
}
