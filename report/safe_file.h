#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ampsupply {

// Replaces the file at path with bytes so that a failure never destroys the
// earlier file: the bytes go to a temporary file in the same folder, which is
// renamed over path only once it is completely written and closed.
//
// A symbolic link is written through, whether the file it names exists yet
// or not: the link stays. A device or a pipe (/dev/stdout, a named pipe with
// a reader) cannot be replaced and is written in place. An existing file
// that this user may not write fails first, as opening it for writing would.
// Throws SafeFileError with the errno of the failed step and the path as given.
class SafeFileError : public std::system_error {
public:
    enum class Step { Create, Write };
    SafeFileError(Step step, int error, std::string path = {})
        : std::system_error(error, std::generic_category()), step_(step), path_(std::move(path)) {}
    Step step() const { return step_; }
    int error() const { return code().value(); }
    const std::string& path() const { return path_; }
    // NotSavedMessage of the path and the error: what every save but the
    // report's and the help file's designed ones says.
    std::string Message() const;

private:
    Step step_;
    std::string path_;
};

void ReplaceFile(const std::string& path, std::string_view bytes);

// One file of several that are written together.
struct FileContent {
    std::string path;
    std::string bytes;
};

// Writes several files as one: all of them or none. Every regular file is
// first written whole to its temporary file, in the order given; then the
// devices and pipes among them get their bytes in place; only then are the
// temporary files renamed over their paths, in the order given. A failure
// before the renames replaces no file (a device or pipe written before the
// failure keeps what it got); a rename in the same folder fails only when
// the folder itself changes meanwhile. Throws SafeFileError naming the file
// that failed.
void ReplaceFiles(const std::vector<FileContent>& files);

} // namespace ampsupply
