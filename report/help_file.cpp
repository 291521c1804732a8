#include "help_file.h"

#include "cp1251.h"
#include "file_errors.h"
#include "safe_file.h"

#include <cstring>
#include <unistd.h>

namespace ampsupply {

namespace {

std::string FullPath(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr)
        return path;
    return std::string(folder) + "/" + path;
}

// The system's description of an error, without trailing blanks, line breaks
// and full stops.
std::string Reason(int error) {
    std::string text = std::strerror(error);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

} // namespace

std::string HelpFileBytes(const std::string& text) {
    return Utf8ToCp1251(WithCrLf(text));
}

void SaveHelpText(const std::string& text, const std::string& path) {
    const std::string bytes = HelpFileBytes(text);
    try {
        ReplaceFile(path, bytes);
    } catch (const SafeFileError& e) {
        if (e.step() == SafeFileError::Step::Create)
            throw EFCreateError("Cannot create file \"" + FullPath(path) + "\". " +
                                Reason(e.error()));
        throw EWriteError();
    }
}

} // namespace ampsupply
