/*
 * Runs ngspice in batch mode on a netlist and reports its output, whether it ended with status 0,
 * and its wall and processor time. RunNgspice writes the netlist to a fresh temporary file, reads
 * the shell's combined output and error through a pipe, then deletes the file; NgspiceAvailable
 * asks the shell whether the command exists.
 */
#include "ngspice_runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ampsupply {

namespace {

// Processor time of the ended children of this process so far.
double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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
    // mkstemp fills in the XXXXXX in place and creates the file; when it fails, the default run
    // (ran false, no output, zero times) is returned.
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
        // RUSAGE_CHILDREN counts only children already waited for, so the difference across pclose
        // covers the shell and ngspice.
        const double cpuBefore = ChildrenCpuSeconds();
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
        run.cpu_seconds = ChildrenCpuSeconds() - cpuBefore;
    }
    unlink(path.c_str());
    return run;
}

} // namespace ampsupply
