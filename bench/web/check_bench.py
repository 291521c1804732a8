"""The supply check in WebAssembly beside the native one, in one run.

Example 1 (--pout 100 --channels 2 --zload 4 --i0 100 --usource 35 --cf
10000) is run, in turns, by:
  - the native program: one `ampsupply-cli check` process, the same with
    --single-thread, and one plain run of the same design (the stages
    without the check); the differences are the native check alone, with
    its helper thread and on one thread;
  - node with the page's modules (ampsupply.mjs for the design's record,
    ampsupply_check.mjs for the check, as the page's worker runs it): one
    process, which notes when each of its phases ends and checks twice;
  - node with nothing to do, for node's own start-up.
Wall and CPU time (all of a process's threads: V8 compiles on its own),
medians over the runs, and each as a multiple of the native check alone.

The goal (the check in WebAssembly within 2 x the native check) is judged
against the native check on one thread: the module has no threads (a page
opened from file:// cannot share memory between workers), so the same work
on one core each is what tells whether WebAssembly runs at native speed;
the ratio to the native check with its helper thread is shown beside it.
It is judged on the checks after V8 has compiled the module's hot code with its optimising
compiler (the median of the sixth to eighth in the same process), which is
the code's speed, and what the page gives for a sweep's points and every
check after the first few. The first checks in a process cost more: V8 runs
new code in its baseline compiler and compiles the hot functions again with
its optimising one meanwhile, in the background. The first and the second
check, the module's start-up (reading, validating and instantiating both
modules) and the page's whole path to its first figures are shown beside
it, since a faster check leaves them a larger share.

  /usr/bin/python3 bench/web/check_bench.py [--native build/release/bin/ampsupply-cli]
      [--site build-web/site] [--runs 15]
The native program must be an optimised build (the release preset's).
"""

import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLE1 = ["--pout", "100", "--channels", "2", "--zload", "4", "--i0", "100",
            "--usource", "35", "--cf", "10000"]
GOAL = 2.0
# After the second check, this many more in the same process; the last few
# (their median) are the module's settled speed. V8 runs new WebAssembly in
# its baseline compiler and compiles the hot functions again with its
# optimising one in the background as they run; on this machine the second
# check still took 1.3-1.8 x the later ones, which settle from about the
# sixth.
LATER_CALLS = 6
SETTLED_CALLS = 3

# The page's path in node. Each mark: wall time since the process started
# (performance.now()) and the process's CPU time so far (all its threads).
NODE_CHECK = """
const mark = () => {
  const { user, system } = process.cpuUsage();
  return [performance.now(), (user + system) / 1000];
};
const started = mark();
const { default: createAmpSupply } = await import(%(core)s);
const { default: createAmpSupplyCheck } = await import(%(check)s);
const [amp, check] = await Promise.all([createAmpSupply({ commandLine: false }),
                                        createAmpSupplyCheck()]);
const loaded = mark();
amp.apply({ fields: { Edit2: '100', Edit3: '2', Edit1: '4', Edit5: '100', Edit4: '4', Edit6: '0' },
            purpose: 0, signal: 0 });
amp.calculate({ Edit9: '35', Edit7: '10000' });
const record = amp.recordBytes();
const solved = mark();
const first = check.run({ record });
const checked = mark();
const again = check.run({ record });
const checkedAgain = mark();
const later = [];
for (let i = 0; i < %(later)d; ++i) {
  check.run({ record });
  later.push(mark());
}
if (first.outcome !== 'completed' || again.outcome !== 'completed')
  throw new Error(`the check did not complete: ${JSON.stringify(first).slice(0, 300)}`);
console.log(JSON.stringify({
  marks: { started, loaded, solved, checked, checkedAgain },
  later,
  rail: first.check.figures.rail_mean_V,
}));
"""


def timed(command):
    """Runs command: its wall time and CPU time (user + system, all its
    threads) in ms, and its standard output."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=out, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = (time.perf_counter() - start) * 1000
        child.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        if child.returncode != 0:
            sys.exit(f"{command[0]} failed ({child.returncode}):\n{err.read().decode()}")
        return elapsed, (usage.ru_utime + usage.ru_stime) * 1000, out.read().decode()


def phases(marks, later, clock):
    """The phases' durations from one node run's marks, on one clock (0: wall, 1: CPU)."""
    at = {name: mark[clock] for name, mark in marks.items()}
    ends = [at["checkedAgain"]] + [mark[clock] for mark in later]
    calls = [b - a for a, b in zip(ends, ends[1:])]
    return {"node": at["started"], "startup": at["loaded"] - at["started"],
            "stages": at["solved"] - at["loaded"], "check": at["checked"] - at["solved"],
            "checkAgain": at["checkedAgain"] - at["checked"],
            "checkSettled": statistics.median(calls[-SETTLED_CALLS:]),
            "page path": at["checked"] - at["started"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--native", default=ROOT / "build/release/bin/ampsupply-cli",
                        type=pathlib.Path)
    parser.add_argument("--site", default=ROOT / "build-web/site", type=pathlib.Path)
    parser.add_argument("--runs", default=15, type=int)
    parser.add_argument("--node-flag", action="append", default=[],
                        help="a flag for node (V8's, for instance), for analysis")
    args = parser.parse_args()
    native = [str(args.native.resolve()), "check", *EXAMPLE1]
    native_single = [*native, "--single-thread"]
    native_stages = [str(args.native.resolve()), *EXAMPLE1]
    site = args.site.resolve()
    script = NODE_CHECK % {"core": json.dumps((site / "ampsupply.mjs").as_uri()),
                           "check": json.dumps((site / "ampsupply_check.mjs").as_uri()),
                           "later": LATER_CALLS}
    in_node = ["node", *args.node_flag, "--input-type=module", "-e", script]
    bare_node = ["node", *args.node_flag, "--input-type=module", "-e", ""]

    # Once each, to warm the file cache, and to compare the answers.
    native_rail = json.loads(timed([*native, "--json"])[2])["figures"]["rail_mean_V"]
    module_rail = json.loads(timed(in_node)[2])["rail"]
    if abs(module_rail - native_rail) > 1e-6 * abs(native_rail):
        sys.exit(f"the module's rail {module_rail} V is not the native {native_rail} V")
    timed(bare_node)

    # name -> [wall, CPU] lists
    runs = {}

    def note(name, wall_ms, cpu_ms):
        runs.setdefault(name, ([], []))
        runs[name][0].append(wall_ms)
        runs[name][1].append(cpu_ms)

    for _ in range(args.runs):
        note("native", *timed(native)[:2])
        note("native single", *timed(native_single)[:2])
        note("native stages", *timed(native_stages)[:2])
        wall_ms, cpu_ms, printed = timed(in_node)
        note("node process", wall_ms, cpu_ms)
        reply = json.loads(printed)
        for name, wall_phase in phases(reply["marks"], reply["later"], 0).items():
            note(name, wall_phase, phases(reply["marks"], reply["later"], 1)[name])
        note("node alone", *timed(bare_node)[:2])

    median = {name: [statistics.median(values) for values in pair] for name, pair in runs.items()}
    for whole, alone in (("native", "native check"), ("native single", "native check single")):
        median[alone] = [
            statistics.median(check - stages for check, stages in zip(runs[whole][clock],
                                                                     runs["native stages"][clock]))
            for clock in (0, 1)]
    base = median["native check single"]

    def line(label, name, ratio=True):
        wall_ms, cpu_ms = median[name]
        shown = f"{label:56} {wall_ms:7.1f} {cpu_ms:7.1f}"
        if ratio:
            shown += f"   {wall_ms / base[0]:5.2f} {cpu_ms / base[1]:5.2f}"
        return shown

    print(f"The check of example 1, median of {args.runs} runs")
    print(f"{'':56} {'wall':>7} {'CPU':>7}   {'x native check':>11}")
    print(f"{'':56} {'ms':>7} {'ms':>7}   {'(one thread)':>11}")
    print(line("native ampsupply-cli check, whole process", "native", ratio=False))
    print(line("  the same with --single-thread", "native single", ratio=False))
    print(line("  the same design without the check", "native stages", ratio=False))
    print(line("  the native check alone (the difference)", "native check"))
    print(line("  the native check alone, one thread", "native check single"))
    print(line("WebAssembly in node, whole process", "node process"))
    print(line("  node alone (node -e '')", "node alone"))
    print(line("  node's start-up to the first line of the script", "node"))
    print(line("  module start-up: read, validate, instantiate both", "startup"))
    print(line("  the stages: apply, calculate, the record's bytes", "stages"))
    print(line("  the check, first call, its reply decoded", "check"))
    print(line("  the check, second call, its reply decoded", "checkAgain"))
    print(line(f"  the check, calls {2 + LATER_CALLS - SETTLED_CALLS + 1}-{2 + LATER_CALLS} "
               "(the median), V8 done compiling", "checkSettled"))
    print(line("the page's path: start-up, stages, first check", "page path"))
    ratio = median["checkSettled"][0] / base[0]
    threaded = median["checkSettled"][0] / median["native check"][0]
    print(f"the check in WebAssembly against the native check with its helper thread: "
          f"{threaded:.2f} x")
    print(f"goal: the check in WebAssembly <= {GOAL:.0f} x the native check on one thread, "
          f"wall time: {ratio:.2f} x ({'met' if ratio <= GOAL else 'missed'})")


if __name__ == "__main__":
    main()
