"""Sets the benchmarks' results against their targets: usage: bench_report.py RESULTS.json STRIPPED_MODULE."""

import json
import os
import sys

MIB = 1 << 20


def fastest_runs(path):
    """The least disturbed repetition of each benchmark: other work on the machine only ever adds time."""
    with open(path, encoding="utf-8") as file:
        runs = [run for run in json.load(file)["benchmarks"] if run["run_type"] == "iteration"]
    if failed := {f"{run['name']}: {run['error_message']}" for run in runs if run.get("error_occurred")}:
        sys.exit("\n".join(sorted(failed)))
    runs.sort(key=lambda run: -run["cpu_time"])
    return {run["name"].removesuffix("/process_time"): run for run in runs}


def figures(runs, module):
    """What is measured, its value and its limit, for the benchmarks that ran."""
    for name, base, limit in (
        ("TypedFieldWrite", "StoreByHand", 1.25),
        ("WriteById", "StoreByHand", 1.5),
        ("SinglePointRead", "SinglePointByHand", 3),
        ("FullChassis", "EachModuleAlone", 1.2),
    ):
        if name in runs and base in runs:
            yield f"{name} / {base}", runs[name]["cpu_time"] / runs[base]["cpu_time"], limit
    reads = sorted((run["bytes"], run["cpu_time"]) for name, run in runs.items() if name.startswith("SettingsRead/"))
    if len(reads) > 1:
        per_byte = [time / size for size, time in reads]
        yield "SettingsRead per byte, largest / smallest", per_byte[-1] / per_byte[0], 1.5
    if "EachModuleAlone" in runs:
        yield "MiB held by the largest open module", runs["EachModuleAlone"]["most_bytes"] / MIB, 1
    yield "MiB of stripped library", os.path.getsize(module) / MIB, 4


if __name__ == "__main__":
    print(f"\n{'':44}{'measured':>9}{'at most':>9}")
    for what, value, limit in figures(fastest_runs(sys.argv[1]), sys.argv[2]):
        print(f"{what:44}{value:9.2f}{limit:9.2f}{'' if value <= limit else '  missed'}")
