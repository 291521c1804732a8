#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ampsupply::cli {

// The files one run of the program writes: --save-design, --report and the
// subcommands' own (check's --csv and --netlist, sweep's --csv). The rule,
// as --help states it (OutputsRule):
//   - nothing is written while the command runs: every file is written once
//     it has succeeded, after everything it prints;
//   - all of them or none (ReplaceFiles): each goes whole to a temporary file
//     beside it first, in the order asked for, and only when every one is
//     complete are they put in place;
//   - a file that cannot be written is named with the system's reason, none
//     is replaced, and the exit status is 1;
//   - when the command fails, none is written, and the error output says so;
//   - a symbolic link is written through; a device or pipe in place.
//
// A subcommand asks for its outputs in RunCommandLine, right after the
// options are read (so that two options naming one file are a usage error
// before anything runs), and fills each in once it has made the content.
class PendingOutputs {
public:
    // An output file named by option ("--csv"); nothing for an option not
    // given. Raises CLI::ValidationError when an earlier output names the
    // same file.
    void Ask(std::string_view option, const std::optional<std::string>& path);

    // The content of option's file, made by the command; said, when not
    // empty, is printed on the standard output once the file is written
    // ("Report written to r.txt"). Nothing for an option not asked for.
    void Fill(std::string_view option, std::string bytes, std::string said = {});

    // Ends the run: status is the command's exit status. On 0 every file is
    // written (a file asked for and never filled is a fault of the program);
    // the run's exit status, 1 when a file could not be written.
    int Finish(int status, std::ostream& out, std::ostream& err);

private:
    struct Output {
        std::string option;
        std::string path;
        std::optional<std::string> bytes;
        std::string said;
    };
    std::vector<Output> outputs_;
};

// The rule of the output files, for the footer of --help.
extern const char* const OutputsRule;

} // namespace ampsupply::cli
