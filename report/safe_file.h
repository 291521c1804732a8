#pragma once

#include <string>
#include <system_error>

namespace ampsupply {

// Replaces the file at path with bytes so that a failure never destroys the
// earlier file: the bytes go to a temporary file in the same folder, which is
// renamed over path only once it is completely written and closed.
//
// An existing file that this user may not write fails first, as opening it
// for writing would. Throws SafeFileError with the errno of the failed step.
class SafeFileError : public std::system_error {
public:
    enum class Step { Create, Write };
    SafeFileError(Step step, int error)
        : std::system_error(error, std::generic_category()), step_(step) {}
    Step step() const { return step_; }
    int error() const { return code().value(); }

private:
    Step step_;
};

void ReplaceFile(const std::string& path, const std::string& bytes);

} // namespace ampsupply
