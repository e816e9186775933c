#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns a Google Benchmark JSON file and the callgrind counts into docs/benchmarks.md (printed
on standard output) and the data file for the plot by year.

usage: report.py BENCH.json CALLGRIND.tsv YEAR.dat COMPILER COMMAND [EXISTING.md]

Any section of EXISTING.md between the lines ZONE_BEGIN and ZONE_END below, written by another
script, is kept, markers included, at the end of the output.
"""
import json
import platform
import sys

ZONE_BEGIN = "<!-- zone-benchmark:begin -->"
ZONE_END = "<!-- zone-benchmark:end -->"

# Per group: its title, the contenders in reading order (the first is the one the others are
# compared with), the order of the rejected inputs, what the input names mean and what each
# contender is.
GROUPS = {
    "date": {
        "title": "Date texts to seconds",
        "columns": ["from_chars", "nsdate_parse", "__ns_datetosecs", "model",
                    "strptime+timegm", "sscanf+timegm", "chrono"],
        "rejects": ["reject:13bytes", "reject:baddigit", "reject:range", "reject:1MiB"],
        "about": {
            "from_chars": "`nsdate::from_chars`, out of line, given the text and its end",
            "nsdate_parse": "the C function, given the text and its length",
            "__ns_datetosecs": "the date unit, given the NUL-terminated text",
            "model": "the step-by-step model of the tests",
            "strptime+timegm": "`strptime` with `%Y%m%d%H%M%S`, the range checks and `timegm`",
            "sscanf+timegm": "`sscanf` of the six fields, the range checks and `timegm`",
            "chrono": "a digit parse, the range checks and the C++20 `<chrono>` calendar",
        },
        "inputs": "`fixed` is 20261222145600; `batch` is 4096 varied accepted texts from 1990 "
                  "to 2106, converted in one loop; `year:Y` is Y0615123045; the rejected texts "
                  "are 13 bytes long, end in `x`, have month 13, or are 1 MiB long.",
    },
    "format": {
        "title": "Seconds to date texts",
        "columns": ["to_chars", "nsdate_format", "gmtime_r+strftime", "chrono"],
        "rejects": ["reject:1989", "reject:10000"],
        "about": {
            "to_chars": "`nsdate::to_chars`, out of line",
            "nsdate_format": "the C function, which also writes the NUL",
            "gmtime_r+strftime": "the range check, `gmtime_r` and `strftime` with `%Y%m%d%H%M%S`",
            "chrono": "the range check, the C++20 `<chrono>` `year_month_day` and `hh_mm_ss`, "
                      "and a digit loop",
        },
        "inputs": "the times of the texts above: `fixed` is 2026-12-22 14:56:00, `batch` the "
                  "same 4096 dates, `year:Y` Y-06-15 12:30:45; the rejected times are the "
                  "second before 1990 and the second after 9999.",
    },
    "decimal": {
        "title": "Decimal texts to seconds",
        "columns": ["from_chars", "nsdate_parse", "strtoul"],
        "rejects": ["reject:toobig", "reject:11digits", "reject:baddigit"],
        "about": {
            "from_chars": "`nsdate::from_chars`, out of line, given the text and its end",
            "nsdate_parse": "the C function, given the text and its length",
            "strtoul": "`strtoul` with the same checks: a digit first, 1 to 10 digits, all of "
                       "them read, at most 4294967295",
        },
        "inputs": "`fixed` is 1797951360; `batch` is 4096 values as signature records carry "
                  "them, 10 digits (2001 to 2106) but for one in sixteen of 1 to 9; `1digit` "
                  "is 0, `max` 4294967295; the rejected texts are 4294967296, 11 digits long, "
                  "or have an `x` in the middle.",
    },
}

def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def input_key(group, name):
    """The inputs ran interleaved; this puts them back in reading order."""
    kind, _, rest = name.partition(":")
    if kind == "year":
        return (2, int(rest), "")
    rejects = GROUPS[group]["rejects"]
    if name in rejects:
        return (3, rejects.index(name), "")
    return ({"fixed": 0, "batch": 1}.get(kind, 2), 0, name)


def zone_section(path):
    """The lines from ZONE_BEGIN to ZONE_END of the file at path, or none."""
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except OSError:
        return []
    if ZONE_BEGIN not in lines:
        return []
    start = lines.index(ZONE_BEGIN)
    end = lines.index(ZONE_END, start) if ZONE_END in lines[start:] else len(lines) - 1
    return lines[start:end + 1]


def main():
    bench_json, counts_tsv, year_dat, compiler, command = sys.argv[1:6]
    existing = sys.argv[6] if len(sys.argv) > 6 else None
    with open(bench_json) as f:
        data = json.load(f)

    # (group, input, contender) -> ns per text, the median over the repetitions
    median = {}
    inputs = {g: [] for g in GROUPS}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        group, inp, cont = b["run_name"].split("/", 2)
        # An iteration converts every text of its input: the time per text is per item.
        median[(group, inp, cont)] = 1e9 / b["items_per_second"]
        if inp not in inputs[group]:
            inputs[group].append(inp)
    for g in inputs:
        inputs[g].sort(key=lambda name: input_key(g, name))

    def ratio(group, inp, cont):
        g = GROUPS[group]
        return median[(group, inp, cont)] / median[(group, inp, g["columns"][0])]

    counts = {}  # (group, label, function) -> instructions per call
    labels = {g: [] for g in GROUPS}
    with open(counts_tsv) as f:
        for line in f:
            group, label, fn, n = line.rstrip("\n").split("\t")
            counts[(group, label, fn)] = int(n)
            if label not in labels[group]:
                labels[group].append(label)

    def accepted_max(group, fn):
        return max(counts[(group, l, fn)] for l in labels[group]
                   if not l.startswith("rejected") and (group, l, fn) in counts)

    out = []
    ctx = data["context"]
    out.append("# Benchmarks\n")
    out.append(
        f"Made by `{command}` on {ctx['date'][:10]}: {cpu_model()}, "
        f"{ctx['num_cpus']} cores at {ctx['mhz_per_cpu']} MHz; {compiler}, -O2, pinned to one "
        "core, the repetitions of all benchmarks interleaved in random order. Each figure is "
        "the median over the repetitions of the CPU time per text or time converted; the "
        "ratio is the contender's time over the first column's. Every contender is a direct "
        "out-of-line call in a loop over the input, as the library's C functions are, and "
        "gives the library's answer on every input, checked before the timing.\n")

    date_ratio = ratio("date", "batch", "strptime+timegm")
    fmt_ratio = ratio("format", "batch", "gmtime_r+strftime")
    dec_ratio = ratio("decimal", "batch", "strtoul")
    out.append(
        f"On the batch of 4096 varied dates, `nsdate::from_chars` is **{date_ratio:.1f} times** "
        f"as fast as `strptime` + `timegm` ({median[('date', 'batch', 'from_chars')]:.1f} ns "
        f"a text, at most {accepted_max('date', 'from_chars')} instructions), and "
        f"`nsdate::to_chars` **{fmt_ratio:.1f} times** as fast as `gmtime_r` + `strftime` "
        f"({median[('format', 'batch', 'to_chars')]:.1f} ns, at most "
        f"{accepted_max('format', 'to_chars')} instructions). On 4096 decimal values "
        f"`from_chars` is {dec_ratio:.1f} times as fast as `strtoul` with the same checks.\n")

    for group, g in GROUPS.items():
        cols = [c for c in g["columns"] if any((group, i, c) in median for i in inputs[group])]
        out.append(f"## {g['title']}\n")
        out.append("| input | " + " | ".join(cols) + " |")
        out.append("|---" * (len(cols) + 1) + "|")
        for inp in inputs[group]:
            cells = []
            for i, c in enumerate(cols):
                t = median[(group, inp, c)]
                cells.append(f"{t:.1f} ns" if i == 0 else
                             f"{t:.1f} ns ({ratio(group, inp, c):.1f}x)")
            out.append(f"| {inp} | " + " | ".join(cells) + " |")
        out.append("")
        if group == "date":
            def cost(c):
                return (median[("date", "year:9999", c)] / median[("date", "year:1990", c)],
                        median[("date", "reject:1MiB", c)] / median[("date", "reject:13bytes", c)])
            (fy, fl), (uy, ul) = cost("from_chars"), cost("__ns_datetosecs")
            out.append("Neither grows with the year or the length of the text: year 9999 costs "
                       f"{fy:.2f} times year 1990 for `from_chars` ({uy:.2f} for "
                       f"`__ns_datetosecs`), and a 1 MiB text {fl:.2f} times a 13-byte one "
                       f"({ul:.2f}).\n")
        out.append(f"Inputs: {g['inputs']}\n")
        out.append("Contenders: " + "; ".join(f"`{c}`: {g['about'][c]}" for c in cols) + ".\n")

    out.append("## Instructions per call\n")
    out.append(
        "Counted by valgrind's callgrind inside the function alone (`--toggle-collect`), over "
        "1000 calls by `bench/callgrind_probe`: the same on any machine load. `from_chars` and "
        "`to_chars` are inline in `nsdate.hpp`, so what is counted is their out-of-line copy "
        "in `bench/outofline.h`, the one the benchmarks time. `from_chars` is given the text "
        "and its end, `nsdate_parse` its length, `__ns_datetosecs` the NUL-terminated text.\n")
    for group, g in GROUPS.items():
        fns = [c for c in g["columns"] if any((group, l, c) in counts for l in labels[group])]
        if not fns:
            continue
        out.append(f"{g['title']}:\n")
        out.append("| " + ("time" if group == "format" else "text") + " | " +
                   " | ".join(f"`{c}`" for c in fns) + " |")
        out.append("|---" * (len(fns) + 1) + "|")
        for label in labels[group]:
            out.append(f"| {label} | " + " | ".join(
                str(counts.get((group, label, c), "")) for c in fns) + " |")
        out.append("")

    zone = zone_section(existing) if existing else []
    if zone:
        out.extend(zone)
        out.append("")
    print("\n".join(out))

    with open(year_dat, "w") as f:
        cols = GROUPS["date"]["columns"]
        f.write("year " + " ".join(f'"{c}"' for c in cols) + "\n")
        for inp in inputs["date"]:
            if inp.startswith("year:"):
                year = inp.split(":")[1]
                f.write(year + " " + " ".join(
                    f"{median[('date', inp, c)]:.2f}" for c in cols) + "\n")


if __name__ == "__main__":
    main()
