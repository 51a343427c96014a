#!/usr/bin/env bash
# The field list and the opening of a database at 11 and at 32,765 fields, against their
# goals, each on a line, met or not: F2 (the list shown) at 32,765 fields at most 1.5 times F2
# at 11, the opening (the start-up choice's S to the editor) at most 10 times, and the
# sessions' peak RSS at most 1.2 times. Each key's time is from its write to the last byte of
# its answer, as the shared ../shared/tools/termbytes/ptyrun.py records it; the figures are
# medians over the repeated keys of RUNS sessions per size, the sizes alternating.
#   bench_fields.sh BUILD_DIR [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
runs=${2:-3}
tools=$root/../shared/tools/termbytes
[ -f "$tools/ptyrun.py" ] || { echo "bench-fields: $tools is missing (the shared tools)" >&2; exit 1; }
zorbix=$build/src/app/zorbix recfield=$build/tools/recfield/recfield
work=$(mktemp -d /tmp/zorbix-bench-fields-XXXXXX)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state # unsaved work of the runs never reaches the user's own

# SAMPLE of 11 fields (the sample's) and of 32,765 (one fewer than an index holds).
mkdir -p "$work/11" "$work/32765"
(cd "$work/11" && "$recfield" create SAMPLE "$root/examples/sample/SAMPLE.def" >/dev/null)
awk 'BEGIN { for (i = 1; i <= 32765; i++) printf "F%05d | A | A | N | 0 | 3 | @@@ | field %d\n", i, i }' \
    >"$work/big.def"
(cd "$work/32765" && "$recfield" create SAMPLE "$work/big.def" >/dev/null)

# S opens the sample; F2 and Esc ten times; pages and a search in the list.
cat >"$work/keys.json" <<'KEYS'
{"keys": ["S", "F2", "Esc", "F2", "Esc", "F2", "Esc", "F2", "Esc", "F2", "Esc",
          "F2", "Esc", "F2", "Esc", "F2", "Esc", "F2", "Esc", "F2", "Esc",
          "F2", "PgDn", "PgDn", "PgUp", "M", "End", "Home", "Esc"],
 "quit": ["F1", "5", "4", "Y"]}
KEYS
for run in $(seq "$runs"); do
    for size in 11 32765; do
        python3 "$tools/ptyrun.py" --out "$work/run-$size-$run" --keys "$work/keys.json" \
            --cwd "$work/$size" --env ESCDELAY=25 --idle-s 0.2 -- "$zorbix" \
            >"$work/run-$size-$run.log" 2>&1 || { cat "$work/run-$size-$run.log" >&2; exit 1; }
    done
done

python3 - "$work" "$runs" <<'PY'
import json, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
names = {"S": "opening", "\x1bOQ": "F2", "\x1b": "Esc (leaving the list)", "\x1b[6~": "PgDn",
         "\x1b[5~": "PgUp", "M": "search M", "\x1bOF": "End", "\x1bOH": "Home"}
figures = {}
for size in ("11", "32765"):
    times, rss = {}, []
    for run in range(1, runs + 1):
        r = json.load(open(f"{work}/run-{size}-{run}/run.json"))
        rss.append(r["memory"]["peak_rss_kb"])
        for s in r["segments"]:
            name = names.get(s.get("sent"))
            if name and s.get("t_last_ms") is not None:
                times.setdefault(name, []).append(s["t_last_ms"])
    figures[size] = {k: statistics.median(v) for k, v in times.items()}
    figures[size]["peak RSS KiB"] = max(rss)
print(f"{'':24} {'11 fields':>12} {'32,765 fields':>14} {'ratio':>7}")
for name in ["opening", "F2", "Esc (leaving the list)", "PgDn", "PgUp", "search M", "End", "Home",
             "peak RSS KiB"]:
    a, b = figures["11"].get(name), figures["32765"].get(name)
    if a is None or b is None:
        continue
    unit = "" if name.startswith("peak") else " ms"
    print(f"{name:24} {a:>9.2f}{unit:3} {b:>11.2f}{unit:3} {b / a:>7.2f}")
def goal(text, name, limit):
    ratio = figures["32765"][name] / figures["11"][name]
    print(f"{text}: {'met' if ratio <= limit else 'not met'} ({ratio:.2f})")
goal("F2 at 32,765 fields at most 1.5 times F2 at 11", "F2", 1.5)
goal("opening at 32,765 fields at most 10 times opening at 11", "opening", 10)
goal("peak RSS at 32,765 fields at most 1.2 times at 11", "peak RSS KiB", 1.2)
PY
