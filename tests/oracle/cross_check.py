"""Runs random in-range designs through ampsupply-cli and compares its texts
and record with the independent computation in oracle.py.

usage: cross_check.py CLI [COUNT] [SEED]
"""

import json
import random
import subprocess
import sys

import oracle


def random_design(rng):
    return {
        "pout": rng.choice([rng.randint(5, 500), rng.randint(10, 200), 100]),
        "channels": rng.randint(1, 7),
        "zload": rng.choice([2, 3, 4, 6, 8, 16, 32, rng.randint(2, 32)]),
        "i0": rng.choice([rng.randint(1, 3000), rng.randint(20, 200), 100]),
        "dumin": rng.randint(1, 12),
        "ip": rng.choice([0, 0, rng.randint(0, 1000), rng.randint(0, 50)]),
        "purpose": rng.randint(0, 1),
        "signal": rng.randint(0, 7),
    }


def close(a, b):
    return a == b or abs(a - b) <= 1e-12 * max(abs(a), abs(b))


def check(cli, design, usource, cf):
    args = [cli, "--json", "--pout", str(design["pout"]), "--channels", str(design["channels"]),
            "--zload", str(design["zload"]), "--i0", str(design["i0"]),
            "--dumin", str(design["dumin"]), "--ip", str(design["ip"]),
            "--purpose", str(design["purpose"]), "--signal", str(design["signal"]),
            "--usource", str(usource), "--cf", str(cf)]
    got = json.loads(subprocess.run(args, capture_output=True, text=True).stdout)
    record, apply_texts = oracle.apply(design["pout"], design["channels"], design["zload"],
                                       design["i0"], design["dumin"], design["ip"],
                                       design["purpose"], design["signal"])
    problems = []
    if got["apply"].get("texts") != apply_texts:
        problems.append(f"apply texts {got['apply'].get('texts')} != {apply_texts}")
    texts = oracle.calculate(record, usource, cf)
    calc = got.get("calculate", {})
    if texts is None:
        if calc.get("outcome") != "no_operating_point":
            problems.append(f"calculate {calc.get('outcome')} != no_operating_point")
    elif calc.get("outcome") != "solved" or calc.get("texts") != texts:
        problems.append(f"calculate {calc.get('outcome')} {calc.get('texts')} != {texts}")
    if texts is not None:
        for name, value in record.items():
            if name in got["record"] and not close(float(value), got["record"][name]):
                problems.append(f"{name} {got['record'][name]!r} != {float(value)!r}")
    return problems


def main():
    cli = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 150
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    failed = 0
    for _ in range(count):
        design = random_design(rng)
        usource = rng.choice([rng.randint(6, 120), rng.randint(20, 70)])
        cf = rng.choice([1000, 2200, 4700, 10000, 22000, 47000, 100000, rng.randint(1000, 100000)])
        problems = check(cli, design, usource, cf)
        if problems:
            failed += 1
            print("MISMATCH", design, usource, cf)
            for p in problems:
                print("   ", p)
    print(f"{count - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
