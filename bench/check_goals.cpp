// The supply check's speed goals, side by side in one run (ratios, since the
// machines are noisy):
//   1. the whole check of example 1 (all three loads and the switch-on sweep)
//      as one `ampsupply-cli check` process, against one `ngspice -b` run of
//      2 s of the same supply (gear, TMAX 20 us): at least 100 x faster;
//      (the IHF burst's check is timed beside it, without a goal);
//   2. a 25-point sweep over Cf with --check as one process: at most one fifth
//      of that ngspice run.
// Each is run as a child process, timed by its wall time and its processor
// time (user and system, from wait4); the medians of several runs are
// compared. The ngspice netlist is the check's own for example 1 under its
// default load (music bursts), 2 s from the check's start state.
//
// Measured (Release, 2 shared cores, medians of 5, processor time): the
// switch-on seen from the mains took the check of example 1 from about 20 ms
// to 43 ms (27.8 x); its grid step solved once per mode, the resistor's scan
// shared and cut short, and the delay decided inside the soft start's run
// brought it to 28 ms (44 x), the switch-on itself from about 21 ms to 4 ms.
// A check was then about 190 M instructions and 560 page faults, and a page
// fault on a virtual machine costs tens of microseconds: freed blocks kept
// in the process (558 -> 411 faults) and the primary's step as one map
// (190 M -> 180 M instructions) took it from 49.5 x to 52-56 x (same run,
// medians of 9, the old and the new program side by side). Event and crest
// searches from each step's Taylor vectors (178 M -> 165 M), the C++
// runtime linked into the command line (about 1.5 ms less to start) and two
// fewer remedy trials (165 M -> 150 M): 20.2 ms against 33.1 ms for the
// program before them, the IHF burst 56.6 against 93.7 ms (ngspice 1.2-1.7 s
// on this machine, so 57-85 x), the sweep 0.094.
// The heap's first megabytes asked for as transparent huge pages
// (cli/process_heap.cpp): a check's page faults 380 -> 145, its process
// 20.6 -> 18.5 ms beside the program before (same run, medians of 15); in
// a quiet hour 15.7 ms against ngspice's 1.16 s (73.7 x), the sweep 0.084.
// The primary's mains at the grid's instants by rotation instead of a sine
// each step: 16.7 -> 15.7 ms (alternating, medians of 30); the sines had
// been a tenth of the check's time. Of those 15.7 ms, 4.0 are the process
// without its check (start, options, the stages; /bin/true takes 1.8 here).
// The goal now needs the check's own work about a third smaller: the
// primary's soft-start runs (two of 0.96 s at 500 trapezoidal steps a
// period, about 30 M of 150 M instructions; at 250 steps their figures move
// in the third digit, at 2000 they print the same) and the steady states.
// A first try of the switch-on from the mains and the remedy trials on a
// second thread (a thread of its own for each) gave 25.8 -> 21.8 ms for a
// quarter more processor time, and was left: the threads landed on the
// caller's core, where the scheduler left them for milliseconds, and the
// second heap arena faulted in its pages. With one helper thread that
// leaves the caller's core at once, the caller taking whatever the helper
// has not, and one heap (sim/helper_threads.h): the check process 23.3 ->
// 16.8 ms, the check alone 17.2 -> 11.4 ms (--single-thread beside it, same
// run, medians of 11); its figures are the same to the bit. A sweep's
// points' rails on the helpers: 25 points with --check 0.079 -> 0.056 of
// the ngspice run. In a fast hour for ngspice (1.24 s) the check process
// took 16.0 ms (77 x; 21.5 ms on one thread), in a slow one (1.76 s) 15.7
// ms (112 x): the goal now hangs on the yardstick's own spread.
//
//   check_goals [RUNS [PATH_TO_AMPSUPPLY_CLI]]
//
// RUNS defaults to 9 (ngspice runs a third as often, at least 3); the
// program's path defaults to the one built beside this benchmark.

#include "calc/apply_stage.h"
#include "calc/calculate_stage.h"
#include "calc/supply_design.h"
#include "sim/check.h"
#include "sim/circuit.h"
#include "sim/netlist.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace ampsupply;

const std::vector<std::string> kExample1 = {"--pout",    "100", "--channels", "2",
                                            "--zload",   "4",   "--i0",       "100",
                                            "--usource", "35",  "--cf",       "10000"};

struct Timing {
    double wall_ms = 0;
    double cpu_ms = 0;
    bool ok = false;
};

// Runs a program with its output to /dev/null and times it.
Timing RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Timing t;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            t.wall_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            auto ms = [](const timeval& v) { return v.tv_sec * 1e3 + v.tv_usec * 1e-3; };
            t.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
            t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return t;
}

// The medians of several runs.
Timing Median(const std::vector<std::string>& args, int runs) {
    std::vector<double> wall, cpu;
    Timing result;
    result.ok = true;
    for (int i = 0; i < runs; ++i) {
        const Timing t = RunOnce(args);
        result.ok = result.ok && t.ok;
        wall.push_back(t.wall_ms);
        cpu.push_back(t.cpu_ms);
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    result.wall_ms = median(wall);
    result.cpu_ms = median(cpu);
    return result;
}

std::string NgspiceNetlist() {
    TSupplyDesign d{};
    Apply(ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), d, NumberFormat{});
    Calculate("35", "10000", d, NumberFormat{});
    const Circuit c = BuildCircuit(d, WithDefaults(d, CheckParameters{}), CircuitLoad::Music, 1);
    return Netlist(c, {2, 1.9, 2});
}

std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string cli = argc > 2 ? argv[2] : AMPSUPPLY_CLI;

    char netlistPath[] = "/tmp/ampsupply-goals-XXXXXX";
    const int fd = mkstemp(netlistPath);
    if (fd < 0) {
        std::perror("check_goals: temporary netlist");
        return 1;
    }
    const std::string netlist = NgspiceNetlist();
    const bool written =
        write(fd, netlist.data(), netlist.size()) == static_cast<ssize_t>(netlist.size());
    close(fd);

    const Timing spice =
        written ? Median({"ngspice", "-b", netlistPath}, std::max(3, runs / 3)) : Timing{};
    unlink(netlistPath);
    // Every check runs all three loads; the load asked for sets the figures
    // shown and the warnings' remedy trials. The goal is the command
    // as given (the default load, music bursts); the resistor beside it.
    const Timing checkMusic = Median(With({cli}, With(kExample1, {"check"})), runs);
    const Timing checkOneThread =
        Median(With({cli}, With(kExample1, {"check", "--single-thread"})), runs);
    const Timing checkResistive =
        Median(With({cli}, With(kExample1, {"check", "--load", "resistive"})), runs);
    // The IHF burst: its level raised to the clipping point and the steady
    // sine's, each a few steady runs of a 0.5 s burst period.
    const Timing checkIhf =
        Median(With({cli}, With(kExample1, {"check", "--load", "ihf-burst"})), runs);
    const Timing sweep =
        Median(With({cli}, With(kExample1, {"sweep", "--over", "cf", "--from", "4700", "--to",
                                            "47000", "--points", "25", "--check"})),
               std::max(3, runs / 3));

    std::printf("%-48s %10s %10s %12s %12s  %s\n", "", "wall ms", "cpu ms", "ratio wall",
                "ratio cpu", "goal");
    auto row = [&](const char* name, const Timing& t, const char* goal, bool faster) {
        if (!t.ok) {
            std::printf("%-48s did not run\n", name);
            return;
        }
        // "x faster than ngspice" or "share of ngspice".
        const double wall = faster ? spice.wall_ms / t.wall_ms : t.wall_ms / spice.wall_ms;
        const double cpu = faster ? spice.cpu_ms / t.cpu_ms : t.cpu_ms / spice.cpu_ms;
        std::printf("%-48s %10.1f %10.1f %11.*f%s %11.*f%s  %s\n", name, t.wall_ms, t.cpu_ms,
                    faster ? 1 : 3, wall, faster ? "x" : " ", faster ? 1 : 3, cpu,
                    faster ? "x" : " ", goal);
    };
    if (spice.ok)
        std::printf("%-48s %10.1f %10.1f\n", "ngspice -b, 2 s of example 1 (music)", spice.wall_ms,
                    spice.cpu_ms);
    else
        std::printf("ngspice did not run (Debian package ngspice): no ratios\n");
    if (spice.ok) {
        row("check, example 1 (music; all loads, switch-on)", checkMusic, ">= 100x faster", true);
        row("check, example 1, --single-thread", checkOneThread, "", true);
        row("check, example 1, --load resistive", checkResistive, "", true);
        row("check, example 1, IHF burst + switch-on", checkIhf, "", true);
        row("sweep, 25 points over Cf, --check", sweep, "<= 0.200 of ngspice", false);
    }
    return spice.ok && checkMusic.ok && sweep.ok ? 0 : 1;
}
