#!/usr/bin/env bash
# Start-up and memory against their goals, each goal on a line, met or not: the first byte and
# the first complete frame at most 1.1 times those of `dialog --form`, `zorbix --version` at
# most 1.5 times `recfield --version` (each the median of alternating pairs), and the peak RSS
# of the editing sessions of bench-terminal (its key scripts, recorded by the shared
# ../shared/tools/termbytes/ptyrun.py as bench-terminal records them) at most 4 MiB, or at most
# 0.5 MiB above a C++ program that only starts curses when that one is already over 4 MiB.
#   bench_startup.sh BUILD_DIR [PAIRS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
pairs=${2:-15}
tools=$root/../shared/tools/termbytes
[ -f "$tools/ptyrun.py" ] || { echo "bench-startup: $tools is missing (the shared tools)" >&2; exit 1; }
dialog=$(command -v dialog) || { echo "bench-startup: dialog is missing (make deps-bench)" >&2; exit 1; }
zorbix=$build/src/app/zorbix
work=$(mktemp -d /tmp/zorbix-bench-startup-XXXXXX)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state # unsaved work of the runs never reaches the user's own

"$build/bench/startup/zorbix_startup_bench" "$zorbix" "$dialog" "$build/tools/recfield/recfield" \
    "$pairs" | tee "$work/startup.txt"
read -r _ first frame version < <(grep '^ratios ' "$work/startup.txt")

# Peak RSS of one recorded run: NAME SCRIPT PROGRAM [ARGS...]
peak_rss() {
    local name=$1 script=$2 out=$work/$1 dir=$work/$1.dir
    shift 2
    mkdir -p "$out" "$dir"
    (cd "$dir" && "$build/tools/recfield/recfield" create SAMPLE "$root/examples/sample/SAMPLE.def" >/dev/null)
    python3 "$tools/ptyrun.py" --out "$out" --keys "$script" --cwd "$dir" --env ESCDELAY=25 \
        --idle-s 0.5 -- "$@" >"$out/ptyrun.log" 2>&1 || { cat "$out/ptyrun.log" >&2; exit 1; }
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["memory"]["peak_rss_kb"])' "$out/run.json"
}
echo '{"keys": ["Tab", "x"], "quit": ["Esc"]}' >"$work/form.json"
echo '{"keys": [], "quit": ["q"]}' >"$work/baseline.json"
dialog_kb=$(peak_rss dialog-form "$work/form.json" "$dialog" --form Customer 14 60 2 \
    "Name:" 1 1 "" 1 20 24 0 "City:" 2 1 "" 2 20 20 0)
baseline_kb=$(peak_rss baseline "$work/baseline.json" "$build/bench/startup/zorbix_curses_baseline")
printf '%-12s %14s\n' program "peak RSS KiB" dialog "$dialog_kb" "C++ curses" "$baseline_kb"
peak=0 peak_script=""
for script in "$root"/bench/terminal/scripts/*.json; do
    name=$(basename "$script" .json)
    kb=$(peak_rss "$name" "$script" "$zorbix")
    printf '%-12s %14s\n' "zorbix $name" "$kb"
    [ "$kb" -gt "$peak" ] && peak=$kb peak_script=$name
done

goal() { # TEXT VALUE LIMIT
    if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then echo "$1: met ($2)"; else echo "$1: not met ($2)"; fi
}
goal "first byte at most 1.1 times dialog --form" "$first" 1.1
goal "first complete frame at most 1.1 times dialog --form" "$frame" 1.1
goal "zorbix --version at most 1.5 times recfield --version" "$version" 1.5
limit=4096 why="4 MiB"
if [ "$baseline_kb" -gt 4096 ]; then limit=$((baseline_kb + 512)) why="0.5 MiB above the C++ curses program's $baseline_kb KiB"; fi
goal "peak RSS of the editing sessions at most $why ($limit KiB; $peak_script)" "$peak" "$limit"
exit 0
