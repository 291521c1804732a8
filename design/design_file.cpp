#include "design_file.h"

#include "design_json.h"
#include "report/file_messages.h"
#include "report/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ampsupply {

DesignDocument LoadDesignFile(const std::string& path) {
    if (path.empty())
        throw DesignError("The design file's name is empty: give the path of a design file");
    // Opened without waiting, so that a named pipe or a device cannot hold
    // the program; only a regular file is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw DesignError(NotReadMessage(path, errno));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fdopen(fd, "rb"), std::fclose);
    if (!file) {
        const int error = errno;
        close(fd);
        throw DesignError(NotReadMessage(path, error));
    }
    struct stat info;
    if (fstat(fd, &info) != 0)
        throw DesignError(NotReadMessage(path, errno));
    if (S_ISDIR(info.st_mode))
        throw DesignError(NotReadMessage(path, EISDIR));
    if (!S_ISREG(info.st_mode))
        throw DesignError(NotReadMessage(path, "not a regular file; a design file is a regular "
                                               "file, not a pipe or a device"));
    // One byte more than allowed tells a file that is too large.
    std::string bytes(MaxDesignFileBytes + 1, '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()))
        throw DesignError(NotReadMessage(path, errno));
    bytes.resize(read);
    return ParseDesign(bytes, path);
}

void SaveDesignFile(const std::string& path, const DesignDocument& design) {
    const std::string bytes = DesignJson(design, path);
    try {
        ReplaceFile(path, bytes);
    } catch (const SafeFileError& e) {
        throw DesignError(e.Message());
    }
}

} // namespace ampsupply
