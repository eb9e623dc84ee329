#!/usr/bin/env python3
"""The table of a benchmark run: Google Benchmark's JSON files (one a program, with repetitions) in,
one Markdown table out. Each row gives the median of the repetitions and their spread (lowest to
highest), the counters a benchmark reports the same way, and where the row has an anchor measured
in the same run, the ratio to it: the median and spread of the ratios of the repetitions with the
same number (the repetitions are interleaved, so each pair ran close together), or of a counter in
which the benchmark reports its own ratio to an anchor timed in the same iterations.

Usage: bench_table.py ANCHORS_FILE RESULT.json...
ANCHORS_FILE holds lines "BENCHMARK ANCHOR" or "BENCHMARK counter:NAME WHAT" (benchmark names
without their arguments)."""
import json
import os
import statistics
import sys


def fmt(value):
    if value == 0:
        return "0"
    magnitude = abs(value)
    if magnitude >= 100:
        return f"{value:.0f}"
    if magnitude >= 10:
        return f"{value:.1f}"
    if magnitude >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def spread(values):
    return f"{fmt(min(values))}–{fmt(max(values))}"


def main():
    anchors = {}
    with open(sys.argv[1]) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and not line.startswith("#"):
                anchors[parts[0]] = parts[1:]
    rows = {}
    order = []
    for path in sys.argv[2:]:
        program = os.path.basename(path).removesuffix(".json")
        with open(path) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("run_type") != "iteration" or b.get("error_occurred"):
                continue
            name = b.get("run_name", b["name"])
            key = (program, name)
            if key not in rows:
                rows[key] = {"unit": b.get("time_unit", "ns"), "real": [], "by_run": {}, "counters": {},
                             "place": (program, b.get("family_index", 0), b.get("per_family_instance_index", 0))}
                order.append(key)
            rows[key]["real"].append(b["real_time"])
            rows[key]["by_run"][b.get("repetition_index", 0)] = b["real_time"]
            for counter, value in b.items():
                if counter in ("name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
                               "iterations", "real_time", "cpu_time", "time_unit", "family_index",
                               "per_family_instance_index", "aggregate_name", "aggregate_unit", "label"):
                    continue
                if isinstance(value, (int, float)):
                    rows[key]["counters"].setdefault(counter, []).append(value)
    print("| Program | Benchmark | Median (real time) | Spread | Runs | Counters: median (spread) | Anchor in the same run | Ratio |")
    print("|---|---|---|---|---|---|---|---|")
    order.sort(key=lambda k: rows[k]["place"])
    for key in order:
        program, name = key
        row = rows[key]
        counters = "; ".join(f"{c} {fmt(statistics.median(v))} ({spread(v)})" for c, v in row["counters"].items())
        anchor = anchors.get(name.split("/")[0])
        said, ratio = "–", "–"
        if anchor and anchor[0].startswith("counter:"):
            values = row["counters"].get(anchor[0].removeprefix("counter:"))
            said = " ".join(anchor[1:])
            if values:
                ratio = f"{fmt(statistics.median(values))} × ({spread(values)})"
        elif anchor:
            said = anchor[0]
            match = [k for k in order if k[0] == program and k[1].split("/")[0] == anchor[0]]
            if match and rows[match[0]]["unit"] == row["unit"]:
                theirs = rows[match[0]]["by_run"]
                ratios = [row["by_run"][i] / theirs[i] for i in row["by_run"] if i in theirs and theirs[i] > 0]
                if ratios:
                    ratio = f"{fmt(statistics.median(ratios))} × ({spread(ratios)})"
        print(f"| {program} | {name} | {fmt(statistics.median(row['real']))} {row['unit']} | {spread(row['real'])} | "
              f"{len(row['real'])} | {counters or '–'} | {said} | {ratio} |")


main()
