#include "safe_file.h"

#include "file_messages.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ampsupply {

std::string SafeFileError::Message() const {
    return NotSavedMessage(path_, error());
}

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    return path.substr(0, slash + 1);
}

// False with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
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

// One file on its way: where it goes and, for a regular file, the complete
// temporary file that is to be renamed over it.
class PendingFile {
public:
    PendingFile(const std::string& requested, std::string_view bytes)
        : requested_(requested), bytes_(bytes) {
        Prepare();
    }
    PendingFile(PendingFile&& other) noexcept
        : requested_(std::move(other.requested_)), bytes_(other.bytes_),
          path_(std::move(other.path_)), temporary_(std::move(other.temporary_)),
          device_(other.device_) {
        other.temporary_.clear();
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    PendingFile& operator=(PendingFile&&) = delete;
    // An abandoned save leaves no temporary file behind.
    ~PendingFile() {
        if (!temporary_.empty())
            unlink(temporary_.c_str());
    }

    // A device or pipe, which is written in place.
    bool Device() const { return device_; }

    // A device or pipe cannot be replaced: it is written in place.
    void WriteInPlace() const {
        const int fd = open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            Fail(SafeFileError::Step::Create, errno);
        if (!WriteAll(fd, bytes_)) {
            const int error = errno;
            close(fd);
            Fail(SafeFileError::Step::Write, error);
        }
        if (close(fd) != 0)
            Fail(SafeFileError::Step::Write, errno);
    }

    void PutInPlace() {
        if (rename(temporary_.c_str(), path_.c_str()) != 0)
            Fail(SafeFileError::Step::Write, errno);
        temporary_.clear();
    }

private:
    [[noreturn]] void Fail(SafeFileError::Step step, int error) const {
        throw SafeFileError(step, error, requested_);
    }

    // The file a chain of symbolic links ends at, even where that file does
    // not exist yet; the path itself when it is no link. A relative link
    // counts from its own folder. ELOOP after as many links as the system
    // follows.
    std::string FollowLinks() const {
        std::string path = requested_;
        for (int hop = 0; hop < 40; ++hop) {
            struct stat info;
            if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
                return path;
            char target[PATH_MAX];
            const ssize_t length = readlink(path.c_str(), target, sizeof target);
            if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
                return path;
            const std::string next(target, static_cast<size_t>(length));
            path = next.front() == '/' ? next : FolderOf(path) + next;
        }
        Fail(SafeFileError::Step::Create, ELOOP);
    }

    // Leaves a regular file's bytes complete in its temporary file; a device
    // or pipe only checked.
    void Prepare() {
        path_ = FollowLinks();

        // An existing file we may not write (read-only, or a folder) fails
        // here, before anything is created, and keeps its content.
        const int probe = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe >= 0)
            close(probe);
        else if (errno != ENOENT)
            Fail(SafeFileError::Step::Create, errno);

        struct stat info;
        const bool replacing = probe >= 0 && stat(path_.c_str(), &info) == 0;
        device_ = replacing && !S_ISREG(info.st_mode);
        if (device_)
            return;

        std::string temporary;
        const int fd = CreateTemporary(path_, temporary);
        if (fd < 0)
            Fail(SafeFileError::Step::Create, errno);
        temporary_ = temporary;
        // The new file keeps the permissions the user gave the old one;
        // should that fail, it has those of a new file, which is no reason to
        // stop.
        if (replacing && fchmod(fd, info.st_mode & 07777) != 0)
            errno = 0;
        if (!WriteAll(fd, bytes_) || fsync(fd) != 0) {
            const int error = errno;
            close(fd);
            Abandon(error);
        }
        if (close(fd) != 0)
            Abandon(errno);
    }

    // A failure while the constructor runs: no destructor will remove the
    // temporary file.
    [[noreturn]] void Abandon(int error) {
        unlink(temporary_.c_str());
        temporary_.clear();
        Fail(SafeFileError::Step::Write, error);
    }

    std::string requested_; // as given, for the messages
    std::string_view bytes_;
    std::string path_;      // the file itself, after the links
    std::string temporary_; // the complete bytes until renamed over path_
    bool device_ = false;
};

} // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    PendingFile file(path, bytes);
    if (file.Device())
        file.WriteInPlace();
    else
        file.PutInPlace();
}

void ReplaceFiles(const std::vector<FileContent>& files) {
    std::vector<PendingFile> pending;
    pending.reserve(files.size());
    for (const FileContent& file : files)
        pending.emplace_back(file.path, file.bytes);
    for (const PendingFile& file : pending)
        if (file.Device())
            file.WriteInPlace();
    for (PendingFile& file : pending)
        if (!file.Device())
            file.PutInPlace();
}

} // namespace ampsupply
