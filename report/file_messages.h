#pragma once

#include <string>

// The messages of every file the program reads or writes, other than the
// report's and the help file's own designed ones (file_errors.h): the file's
// path first, then what failed with the operating system's words for why.
// The command line, the windows and the design files all use these two.
namespace ampsupply {

// The operating system's text for an errno ("Permission denied"), without a
// closing full stop; thread-safe, unlike strerror.
std::string SystemReason(int error);

// "<path>: could not be saved (<SystemReason(error)>)"
std::string NotSavedMessage(const std::string& path, int error);

// "<path>: cannot be read (<reason>)", with the system's reason or our own
// words where no errno says it (a pipe, a device).
std::string NotReadMessage(const std::string& path, const std::string& reason);
std::string NotReadMessage(const std::string& path, int error);

} // namespace ampsupply
