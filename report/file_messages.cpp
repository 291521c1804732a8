#include "file_messages.h"

#include <system_error>

namespace ampsupply {

std::string SystemReason(int error) {
    std::string text = std::generic_category().message(error);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    return text;
}

std::string NotSavedMessage(const std::string& path, int error) {
    return path + ": could not be saved (" + SystemReason(error) + ")";
}

std::string NotReadMessage(const std::string& path, const std::string& reason) {
    return path + ": cannot be read (" + reason + ")";
}

std::string NotReadMessage(const std::string& path, int error) {
    return NotReadMessage(path, SystemReason(error));
}

} // namespace ampsupply
