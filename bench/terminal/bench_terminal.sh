#!/usr/bin/env bash
# Terminal output measured by the independent recorder of ../shared/tools/termbytes: each key
# script of scripts/ is run on zorbix under every terminal type and locale of the end-to-end
# matrix, and under xterm-256color on the plain ncurses program drawing the same screens;
# printed per type and script, each beside its goal: bytes over the fewest possible (the
# ratio), the worst single key's ratio (and which key), the same without the cursor's
# visibility and shape strings (which change no cell, so the bound counts them as free), p99
# latency and idle CPU.
#   bench_terminal.sh BUILD_DIR [SCRIPT.json...]
# TYPES="xterm-256color screen/POSIX" picks terminal types (TERM, or TERM/LANG).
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

types=(${TYPES:-xterm-256color xterm tmux-256color screen-256color screen vt220 linux
        tmux-256color/C screen/POSIX})

# One run: prints "ratio worst_key worst_key_name cells_only p99 idle".
measure() { # NAME SCRIPT PROGRAM TERM LANG
    local out=$work/$1 dir=$work/$1.dir
    mkdir -p "$out" "$dir"
    (cd "$dir" && "$build/tools/recfield/recfield" create SAMPLE "$root/examples/sample/SAMPLE.def" >/dev/null)
    # measure.sh's three steps; the replay does not stop where a frame beats the bound's model.
    python3 "$tools/ptyrun.py" --out "$out" --keys "$2" --cwd "$dir" --term "$4" --lang "$5" \
        --env ESCDELAY=25 -- "$3" \
        >"$out/ptyrun.log" 2>&1 || { cat "$out/ptyrun.log" >&2; return 1; }
    node "$cache/vt.mjs" "$out" --quiet --no-assert >"$out/vt.log" 2>&1 || { cat "$out/vt.log" >&2; return 1; }
    python3 "$tools/report.py" "$out" >"$out/report.txt" 2>&1 || { cat "$out/report.txt" >&2; return 1; }
    python3 - "$out" "$(tput -T "$4" cnorm 2>/dev/null)" "$(tput -T "$4" civis 2>/dev/null)" <<'PY'
import json, re, sys
out, *visibility = sys.argv[1:]
visibility = [s for s in visibility if s]
vt = json.load(open(out + "/vt.json"))
run = json.load(open(out + "/run.json"))
raw = open(out + "/raw.bin", "rb").read()
keys = [t for t in vt["transitions"] if t["kind"] == "key" and t["lower_bound"] > 0]
worst_t = max(keys, key=lambda t: t["actual"] / t["lower_bound"], default=None)
worst = worst_t["actual"] / worst_t["lower_bound"] if worst_t else 0
# The worst key as "#N:KEY" (N its step in the script).
def label(t):
    sent = run["segments"][t["index"]].get("sent") or ""
    names = {"\r": "Enter", "\x1b": "Esc", "\t": "Tab", "\x7f": "Backspace", " ": "Space"}
    name = names.get(sent) or (sent if sent.isprintable() and len(sent) == 1 else repr(sent)[1:-1])
    return f'#{t["index"]}:{name}'.replace(" ", "_")
worst_name = label(worst_t) if worst_t else "-"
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
print(f'{float(m["ratio"]):.2f} {worst:.2f} {worst_name} {worst_cells:.2f} {float(m["p99_ms"]):.2f} {float(m["idle_cpu_s"]):.2f}')
PY
}

ratio_goal=1.1 key_goal=1.5 p99_goal=1.99 idle_goal=0.01
printf '%-22s %-10s %13s %20s %12s %11s %8s\n' type script "ratio (<=$ratio_goal)" \
    "worst key (<=$key_goal)" "(cells)" "p99 ms (<2)" "idle s"
over_ratio="" over_key="" over_cells="" over_p99="" over_idle=""
over() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'; }
mark() { over "$1" "$2" && echo "$1!" || echo "$1"; }
plain_rows=()
for type in "${types[@]}"; do
    term=${type%%/*}
    lang=C.UTF-8
    [ "$type" = "$term" ] || lang=${type#*/}
    for script in "${scripts[@]}"; do
        name=$(basename "$script" .json)
        run=$name.${type//\//.}
        read -r ratio worst worst_name cells p99 idle < <(measure "$run" "$script" "$build/src/app/zorbix" "$term" "$lang")
        printf '%-22s %-10s %13s %20s %12s %11s %8s\n' "$type" "$name" "$(mark "$ratio" $ratio_goal)" \
            "$(mark "$worst" $key_goal) $worst_name" "$(mark "$cells" $key_goal)" \
            "$(mark "$p99" $p99_goal)" "$(mark "$idle" $idle_goal)"
        over "$ratio" $ratio_goal && over_ratio+=" $run"
        over "$worst" $key_goal && over_key+=" $run"
        over "$cells" $key_goal && over_cells+=" $run"
        over "$p99" $p99_goal && over_p99+=" $run"
        # One clock tick at most: the unsaved design is written once, 300 ms after the last change.
        over "$idle" $idle_goal && over_idle+=" $run"
        if [ "$type" = xterm-256color ]; then
            read -r pratio pworst pworst_name _ pp99 _ < <(measure "$name.plain" "$script" \
                "$build/bench/terminal/zorbix_plain_ncurses" "$term" "$lang")
            plain_rows+=("$(printf '%-22s %-10s %13s %20s %12s %11s' "plain ncurses" "$name" "$pratio" \
                "$pworst $pworst_name" "" "$pp99")")
        fi
    done
done
printf '%s\n' "${plain_rows[@]}"
# Each goal on a line of its own: met, or the runs that miss it.
goal() { [ -z "$2" ] && echo "$1: met" || echo "$1: over in$2"; }
goal "ratio at or under $ratio_goal per script" "$over_ratio"
goal "every key at or under $key_goal" "$over_key"
goal "every key at or under $key_goal without the cursor strings" "$over_cells"
goal "p99 under 2 ms" "$over_p99"
goal "idle CPU at most one clock tick" "$over_idle"
exit 0
