#include "ngspice_runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ampsupply {

namespace {

std::string TempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

} // namespace

bool NgspiceAvailable() {
    return std::system("command -v ngspice >/dev/null 2>&1") == 0;
}

NgspiceRun RunNgspice(const std::string& netlist) {
    NgspiceRun run;
    std::string path = TempFolder() + "/ampsupply-netlist-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return run;
    const bool written =
        write(fd, netlist.data(), netlist.size()) == static_cast<ssize_t>(netlist.size());
    close(fd);
    if (written) {
        // The path comes from mkstemp: letters, digits and the folder, no quotes.
        const std::string command = "ngspice -b '" + path + "' 2>&1";
        const auto start = std::chrono::steady_clock::now();
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                run.output.append(buffer, n);
            const int status = pclose(pipe);
            run.ran = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    unlink(path.c_str());
    return run;
}

} // namespace ampsupply
