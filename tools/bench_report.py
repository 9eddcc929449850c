"""Sets the benchmarks' results against their targets: usage: bench_report.py RESULTS.json STRIPPED_MODULE."""

import json
import os
import sys

MIB = 1 << 20


NANOSECONDS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def fastest_runs(path):
    """The least disturbed repetition of each benchmark: other work on the machine only ever adds time."""
    try:
        with open(path, encoding="utf-8") as file:
            runs = [run for run in json.load(file)["benchmarks"] if run["run_type"] == "iteration"]
    except (OSError, ValueError, KeyError) as error:
        sys.exit(f"No report: {path} holds no results in JSON ({error.__class__.__name__}: {error})")
    if failed := {f"{run['name']}: {run['error_message']}" for run in runs if run.get("error_occurred")}:
        sys.exit("\n".join(sorted(failed)))
    runs.sort(key=lambda run: -run["cpu_time"])
    return {run["name"].removesuffix("/process_time"): run for run in runs}


# The hardware's own cost of the work, for scale: the product's share should be small beside it.
HARDWARE_NS = {"a posted write": 100, "a single-point cycle": 300}


def nanoseconds(run):
    return run["cpu_time"] * NANOSECONDS[run["time_unit"]]


def figures(runs, module):
    """What is measured, its value and its limit, for the benchmarks that ran."""
    # What the product adds to the same work done by hand, beside what the hardware itself takes for it.
    for name, base, hardware, limit in (
        ("TypedFieldWrite", "StoreByHand", "a posted write", 4),
        ("WriteById", "StoreByHand", "a posted write", 4),
        ("SinglePointRead", "SinglePointByHand", "a single-point cycle", 30),
    ):
        if name in runs and base in runs:
            added = nanoseconds(runs[name]) - nanoseconds(runs[base])
            yield f"{name} - {base}, ns ({hardware}: ~{HARDWARE_NS[hardware]})", added, limit
    if "FullChassis" in runs and "EachModuleAlone" in runs:
        yield "FullChassis / EachModuleAlone", runs["FullChassis"]["cpu_time"] / runs["EachModuleAlone"]["cpu_time"], 1.2
    reads = sorted((run["bytes"], run["cpu_time"]) for name, run in runs.items() if name.startswith("SettingsRead/"))
    if len(reads) > 1:
        per_byte = [time / size for size, time in reads]
        yield "SettingsRead per byte, largest / smallest", per_byte[-1] / per_byte[0], 1.5
    if "EachModuleAlone" in runs:
        yield "MiB held by the largest open module", runs["EachModuleAlone"]["most_bytes"] / MIB, 1
    yield "MiB of stripped library", os.path.getsize(module) / MIB, 4


if __name__ == "__main__":
    rows = list(figures(fastest_runs(sys.argv[1]), sys.argv[2]))
    width = max(len(what) for what, _, _ in rows) + 2
    print(f"\n{'':{width}}{'measured':>9}{'at most':>9}")
    for what, value, limit in rows:
        print(f"{what:{width}}{value:9.2f}{limit:9.2f}{'' if value <= limit else '  missed'}")
