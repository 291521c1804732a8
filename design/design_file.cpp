#include "design_file.h"

#include "design_json.h"
#include "report/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ampsupply {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

} // namespace

DesignDocument LoadDesignFile(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    if (!file)
        throw DesignError(path + ": cannot be read (" + Reason(errno) + ")");
    // One byte more than allowed tells a file that is too large.
    std::string bytes(MaxDesignFileBytes + 1, '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()))
        throw DesignError(path + ": cannot be read (" + Reason(errno) + ")");
    bytes.resize(read);
    return ParseDesign(bytes, path);
}

void SaveDesignFile(const std::string& path, const DesignDocument& design) {
    const std::string bytes = DesignJson(design, path);
    try {
        ReplaceFile(path, bytes);
    } catch (const SafeFileError& e) {
        throw DesignError(path + ": could not be saved (" + Reason(e.error()) + ")");
    }
}

} // namespace ampsupply
