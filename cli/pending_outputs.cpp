#include "pending_outputs.h"

#include "report/safe_file.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>
#include <stdexcept>

namespace ampsupply::cli {

namespace {

namespace fs = std::filesystem;

// The file path stands for once links, "." and ".." are resolved; nothing
// for a device or pipe, which two outputs may well share (/dev/stdout).
std::optional<fs::path> FileOf(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return std::nullopt;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? fs::path(path) : resolved;
}

} // namespace

const char* const OutputsRule =
    "Output files (--save-design, --report; check's --csv, --netlist and\n"
    "--switch-on-netlist; sweep's --csv) are written only when the command\n"
    "succeeds, after everything it prints, and all of them or none: each is\n"
    "written whole beside its place first, and only when every one is complete\n"
    "are they put in place. A file that cannot be written is named with the\n"
    "system's reason; then no file is replaced and the exit status is 1. A\n"
    "symbolic link is written through to the file it names; a device or pipe\n"
    "(such as /dev/stdout) is written in place.";

void PendingOutputs::Ask(std::string_view option, const std::optional<std::string>& path) {
    if (!path)
        return;
    if (const std::optional<fs::path> file = FileOf(*path))
        for (const Output& earlier : outputs_)
            if (FileOf(earlier.path) == file)
                throw CLI::ValidationError(std::string(option), *path + " is the file of " +
                                                                    earlier.option + " (" +
                                                                    earlier.path +
                                                                    ") as well; give each output a "
                                                                    "file of its own");
    outputs_.push_back({std::string(option), *path, std::nullopt, {}});
}

void PendingOutputs::Fill(std::string_view option, std::string bytes, std::string said) {
    for (Output& output : outputs_)
        if (output.option == option) {
            output.bytes = std::move(bytes);
            output.said = std::move(said);
        }
}

int PendingOutputs::Finish(int status, std::ostream& out, std::ostream& err) {
    if (outputs_.empty())
        return status;
    if (status != 0) {
        err << "ampsupply-cli: not written, since the command did not succeed:";
        for (std::size_t i = 0; i < outputs_.size(); ++i)
            err << (i ? ", " : " ") << outputs_[i].path;
        err << '\n';
        return status;
    }
    std::vector<FileContent> files;
    files.reserve(outputs_.size());
    for (Output& output : outputs_) {
        if (!output.bytes)
            throw std::logic_error(output.option + ": its content was never made");
        files.push_back({output.path, std::move(*output.bytes)});
    }
    try {
        ReplaceFiles(files);
    } catch (const SafeFileError& e) {
        err << "ampsupply-cli: " << e.Message() << '\n';
        return 1;
    }
    for (const Output& output : outputs_)
        if (!output.said.empty())
            out << output.said << '\n';
    return 0;
}

} // namespace ampsupply::cli
