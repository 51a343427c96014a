#!/usr/bin/env bash
# Terminal output measured by the independent recorder of ../shared/tools/termbytes: each key
# script of scripts/ is run on zorbix and on the plain ncurses program drawing the same
# screens; printed per script: bytes over the fewest possible (the ratio), the worst single
# key's ratio, and again without the cursor's visibility and shape strings (which change no
# cell, so the bound counts them as free), p99 latency and idle CPU.
#   bench_terminal.sh BUILD_DIR [SCRIPT.json...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
shift
tools=$root/../shared/tools/termbytes
[ -f "$tools/measure.sh" ] || { echo "bench-terminal: $tools is missing (the shared tools)" >&2; exit 1; }
scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=("$root"/bench/terminal/scripts/*.json)
# The replay's one npm package, installed once into the user's cache (as measure.sh does).
cache=${XDG_CACHE_HOME:-$HOME/.cache}/termbytes
mkdir -p "$cache"
if [ ! -d "$cache/node_modules/@xterm/headless" ] || ! cmp -s "$tools/vt.mjs" "$cache/vt.mjs"; then
    cp "$tools/vt.mjs" "$tools/selftest.mjs" "$tools/package.json" "$cache/"
    [ -d "$cache/node_modules/@xterm/headless" ] ||
        (cd "$cache" && npm install --no-audit --no-fund --no-package-lock >/dev/null)
fi
work=$(mktemp -d /tmp/zorbix-bench-terminal-XXXXXX)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state # unsaved work of the runs never reaches the user's own

# One run: prints "ratio worst_key p99 idle".
measure() { # NAME SCRIPT PROGRAM
    local out=$work/$1 dir=$work/$1.dir
    mkdir -p "$out" "$dir"
    (cd "$dir" && "$build/tools/recfield/recfield" create SAMPLE "$root/examples/sample/SAMPLE.def" >/dev/null)
    # measure.sh's three steps; the replay does not stop where a frame beats the bound's model.
    python3 "$tools/ptyrun.py" --out "$out" --keys "$2" --cwd "$dir" --env ESCDELAY=25 -- "$3" \
        >"$out/ptyrun.log" 2>&1 || { cat "$out/ptyrun.log" >&2; return 1; }
    node "$cache/vt.mjs" "$out" --quiet --no-assert >"$out/vt.log" 2>&1 || { cat "$out/vt.log" >&2; return 1; }
    python3 "$tools/report.py" "$out" >"$out/report.txt" 2>&1 || { cat "$out/report.txt" >&2; return 1; }
    python3 - "$out" "$(tput -T xterm-256color cnorm)" "$(tput -T xterm-256color civis)" <<'PY'
import json, re, sys
out, *visibility = sys.argv[1:]
vt = json.load(open(out + "/vt.json"))
run = json.load(open(out + "/run.json"))
raw = open(out + "/raw.bin", "rb").read()
keys = [t for t in vt["transitions"] if t["kind"] == "key" and t["lower_bound"] > 0]
worst = max((t["actual"] / t["lower_bound"] for t in keys), default=0)
# The same without the bytes that change no cell: the cursor's visibility and shape strings,
# which the bound counts as free.
def cells_only(t):
    seg = run["segments"][t["index"]]
    data = raw[seg["start"]:seg["end"]]
    assert len(data) == t["actual"]
    for s in visibility:
        data = data.replace(s.encode(), b"")
    data = re.sub(rb"\x1b\[\d q", b"", data)
    return len(data) / t["lower_bound"]
worst_cells = max((cells_only(t) for t in keys), default=0)
last = open(out + "/report.txt").read().strip().splitlines()[-1]
m = dict(re.findall(r"(\w+)=([\d.]+)", last))
print(f'{float(m["ratio"]):.2f} {worst:.2f} {worst_cells:.2f} {float(m["p99_ms"]):.2f} {float(m["idle_cpu_s"]):.2f}')
PY
}

printf '%-12s %6s %9s %7s %7s %7s   %6s %9s %7s\n' script ratio "worst key" "(cells)" "p99 ms" "idle s" plain "worst key" "p99 ms"
over_ratio="" over_key="" over_cells="" over_p99="" over_idle=""
for script in "${scripts[@]}"; do
    name=$(basename "$script" .json)
    read -r ratio worst cells p99 idle < <(measure "$name" "$script" "$build/src/app/zorbix")
    read -r pratio pworst _ pp99 _ < <(measure "$name.plain" "$script" "$build/bench/terminal/zorbix_plain_ncurses")
    printf '%-12s %6s %9s %7s %7s %7s   %6s %9s %7s\n' "$name" "$ratio" "$worst" "$cells" "$p99" "$idle" "$pratio" "$pworst" "$pp99"
    over() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'; }
    over "$ratio" 1.3 && over_ratio+=" $name"
    over "$worst" 1.5 && over_key+=" $name"
    over "$cells" 1.5 && over_cells+=" $name"
    over "$p99" 1.99 && over_p99+=" $name"
    # One clock tick at most: the unsaved design is written once, 300 ms after the last change.
    over "$idle" 0.01 && over_idle+=" $name"
done
# Each goal on a line of its own: met, or the scripts that miss it.
goal() { [ -z "$2" ] && echo "$1: met" || echo "$1: over in$2"; }
goal "ratio at or under 1.3 per script" "$over_ratio"
goal "every key at or under 1.5" "$over_key"
goal "every key at or under 1.5 without the cursor strings" "$over_cells"
goal "p99 under 2 ms" "$over_p99"
goal "idle CPU at most one clock tick" "$over_idle"
exit 0
