#!/usr/bin/env bash
# Start-up and memory against their goals, each goal on a line, met or not: the first byte of
# the first frame at most 1.5 times that of the plain ncurses program, `zorbix --version` at
# most 1.5 times `recfield --version` (both the median of alternating pairs), and the peak
# RSS of the editing sessions of bench-terminal (its key scripts, recorded by the shared
# ../shared/tools/termbytes/ptyrun.py as bench-terminal records them) at most 6 MiB.
#   bench_startup.sh BUILD_DIR [PAIRS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
pairs=${2:-15}
tools=$root/../shared/tools/termbytes
[ -f "$tools/ptyrun.py" ] || { echo "bench-startup: $tools is missing (the shared tools)" >&2; exit 1; }
zorbix=$build/src/app/zorbix
work=$(mktemp -d /tmp/zorbix-bench-startup-XXXXXX)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state # unsaved work of the runs never reaches the user's own

"$build/bench/startup/zorbix_startup_bench" "$zorbix" "$build/bench/terminal/zorbix_plain_ncurses" \
    "$build/tools/recfield/recfield" "$pairs" | tee "$work/startup.txt"
read -r _ frame version < <(grep '^ratios ' "$work/startup.txt")

printf '%-12s %14s\n' script "peak RSS KiB"
peak=0 peak_script=""
for script in "$root"/bench/terminal/scripts/*.json; do
    name=$(basename "$script" .json)
    out=$work/$name dir=$work/$name.dir
    mkdir -p "$out" "$dir"
    (cd "$dir" && "$build/tools/recfield/recfield" create SAMPLE "$root/examples/sample/SAMPLE.def" >/dev/null)
    python3 "$tools/ptyrun.py" --out "$out" --keys "$script" --cwd "$dir" --env ESCDELAY=25 \
        --idle-s 0.5 -- "$zorbix" >"$out/ptyrun.log" 2>&1 || { cat "$out/ptyrun.log" >&2; exit 1; }
    kb=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["memory"]["peak_rss_kb"])' "$out/run.json")
    printf '%-12s %14s\n' "$name" "$kb"
    [ "$kb" -gt "$peak" ] && peak=$kb peak_script=$name
done

goal() { # TEXT VALUE LIMIT
    if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v <= l) }'; then echo "$1: met ($2)"; else echo "$1: not met ($2)"; fi
}
goal "first byte of the first frame at most 1.5 times plain ncurses" "$frame" 1.5
goal "zorbix --version at most 1.5 times recfield --version" "$version" 1.5
goal "peak RSS of the editing sessions at most 6 MiB (6144 KiB; $peak_script)" "$peak" 6144
exit 0
