#pragma once

#include <stdexcept>
#include <string>

namespace ampsupply {

// The errors of writing the two text files. Their what() is the exact
// message the error box shows (the box adds the closing full stop).

// A failed step of writing a file, with the error code of the failed step.
class EInOutError : public std::runtime_error {
public:
    EInOutError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// Saving a text file: the file could not be created, or writing it failed.
class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EWriteError : public std::runtime_error {
public:
    EWriteError() : std::runtime_error("Stream write error") {}
};

// The report's error for a failed step with the system's errno: the codes and
// texts the report's I/O errors are known by (2 not found, 3 bad name, 4 too
// many open files, 5 access denied, any other errno as "I/O error N").
EInOutError ReportIoError(int error);

} // namespace ampsupply
