#include "file_errors.h"

#include <cerrno>

namespace ampsupply {

EInOutError ReportIoError(int error) {
    switch (error) {
    case ENOENT:
        return EInOutError(2, "File not found");
    case ENAMETOOLONG:
        return EInOutError(3, "Invalid filename");
    case EMFILE:
    case ENFILE:
        return EInOutError(4, "Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
        return EInOutError(5, "File access denied");
    default:
        return EInOutError(error, "I/O error " + std::to_string(error));
    }
}

} // namespace ampsupply
