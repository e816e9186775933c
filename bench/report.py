#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns a Google Benchmark JSON file into the Markdown table of docs/benchmarks.md and the
data file for the plot by year.

usage: report.py BENCH.json CALLGRIND.tsv YEAR.dat COMPILER COMMAND
"""
import json
import platform
import sys


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def main():
    bench_json, counts_tsv, year_dat, compiler, command = sys.argv[1:6]
    with open(bench_json) as f:
        data = json.load(f)

    # name "input/contender_median" -> ns per call
    median = {}
    inputs, contenders = [], []
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        inp, cont = name.split("/", 1)
        # An iteration converts every text of its input: the time per text is per item.
        median[(inp, cont)] = 1e9 / b["items_per_second"]
        if inp not in inputs:
            inputs.append(inp)
        if cont not in contenders:
            contenders.append(cont)

    # The benchmarks ran interleaved; put the rows and columns back in reading order.
    rejects = ["reject:13bytes", "reject:baddigit", "reject:range", "reject:1MiB"]

    def input_key(name):
        kind, _, rest = name.partition(":")
        if kind == "year":
            return (2, int(rest))
        if name in rejects:
            return (3, rejects.index(name))
        return ({"fixed": 0, "batch": 1}.get(kind, 4), 0)

    columns = ["library", "model", "strptime+timegm", "sscanf+timegm", "chrono"]
    inputs.sort(key=input_key)
    contenders.sort(key=lambda c: columns.index(c) if c in columns else len(columns))
    lib = "library"
    out = []
    ctx = data["context"]
    batch_ratio = median[("batch", "strptime+timegm")] / median[("batch", lib)]
    out.append("# Benchmarks\n")
    out.append(
        f"Made by `{command}` on {ctx['date'][:10]}: {cpu_model()}, "
        f"{ctx['num_cpus']} cores at {ctx['mhz_per_cpu']} MHz; {compiler}, -O2. "
        "Each figure is the median over the repetitions of the CPU time per text converted; "
        "the ratio is the contender's time over the library's. Every contender is an "
        "out-of-line call, as the library is, and gives the library's answer on every input, "
        "checked before the timing.\n"
    )
    out.append(
        f"On the batch of 4096 varied texts the library is **{batch_ratio:.1f} times** "
        "as fast as `strptime` + `timegm`.\n"
    )
    out.append("| input | " + " | ".join(contenders) + " |")
    out.append("|---" * (len(contenders) + 1) + "|")
    for inp in inputs:
        base = median[(inp, lib)]
        cells = []
        for c in contenders:
            t = median[(inp, c)]
            cells.append(f"{t:.1f} ns" if c == lib else f"{t:.1f} ns ({t / base:.1f}x)")
        out.append(f"| {inp} | " + " | ".join(cells) + " |")

    y1990, y9999 = median[("year:1990", lib)], median[("year:9999", lib)]
    short, huge = median[("reject:13bytes", lib)], median[("reject:1MiB", lib)]
    out.append("")
    out.append(
        f"The library is flat: year 9999 costs {y9999 / y1990:.2f} times year 1990, and a "
        f"1 MiB text {huge / short:.2f} times a 13-byte one.\n"
    )
    out.append("Inputs: `fixed` is 20261222145600; `batch` is 4096 varied accepted texts "
               "from 1990 to 2106, converted in one loop; `year:Y` is Y0615123045; the rejected "
               "texts are 13 bytes long, end in `x`, have month 13, or are 1 MiB long.\n")

    out.append("## Instructions per call\n")
    out.append("Counted by valgrind's callgrind inside `__ns_datetosecs` alone "
               "(`--toggle-collect`), over 1000 calls: the same on any machine load. "
               "January and February take a few more, to leave out the leap day of their "
               "year.\n")
    out.append("| text | instructions |")
    out.append("|---|---|")
    with open(counts_tsv) as f:
        for line in f:
            label, n = line.rstrip("\n").split("\t")
            out.append(f"| {label} | {n} |")
    out.append("")
    print("\n".join(out))

    with open(year_dat, "w") as f:
        f.write("year " + " ".join(f'"{c}"' for c in contenders) + "\n")
        for inp in inputs:
            if inp.startswith("year:"):
                year = inp.split(":")[1]
                f.write(year + " " + " ".join(f"{median[(inp, c)]:.2f}" for c in contenders) + "\n")


if __name__ == "__main__":
    main()
