// The C functions of the command line's module (ampsupply-cli), which the
// JavaScript wrapper ampsupply.mjs calls for run(args).

#include "cli/command_line.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The last run's output, kept for the caller to read.
std::string g_stdout;
std::string g_stderr;

} // namespace

extern "C" {

// ampsupply-cli with the arguments of a JSON array of texts; returns the exit
// status. The output waits in ampsupply_output(1) and (2).
EMSCRIPTEN_KEEPALIVE int ampsupply_run(const char* argumentsJson) {
    std::ostringstream out;
    std::ostringstream err;
    int status = 1;
    try {
        const auto args = nlohmann::json::parse(argumentsJson).get<std::vector<std::string>>();
        status = ampsupply::cli::RunCommandLine(args, out, err);
    } catch (const std::exception& e) {
        err << "ampsupply-cli: " << e.what() << '\n';
    }
    g_stdout = out.str();
    g_stderr = err.str();
    return status;
}

// The bytes the last run printed on stream 1 (out) or 2 (err), and their count.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_output(int stream) {
    return stream == 2 ? g_stderr.data() : g_stdout.data();
}
EMSCRIPTEN_KEEPALIVE int ampsupply_output_size(int stream) {
    return static_cast<int>(stream == 2 ? g_stderr.size() : g_stdout.size());
}

} // extern "C"
