#!/bin/sh
# Records a program's output in a pseudo-terminal and replays it in the headless terminal of
# the shared termbytes tools, leaving every screen as text in OUT/screens.txt.
#   termbytes_run.sh TOOLS OUT KEYS TERM LANG DIR COMMAND...
# TERMBYTES_COLS and TERMBYTES_ROWS give another terminal size than 80 x 25.
# The replay's one npm package is installed once into the user's cache (under a lock, since
# tests run in parallel); TOOLS itself may be read-only.
set -e
tools=$1 out=$2 keys=$3 term=$4 lang=$5 dir=$6
shift 6
here=$(cd "$(dirname "$0")" && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/termbytes
mkdir -p "$cache"
(
    flock 9
    if [ ! -d "$cache/node_modules/@xterm/headless" ] || ! cmp -s "$tools/vt.mjs" "$cache/vt.mjs"; then
        cp "$tools/vt.mjs" "$tools/selftest.mjs" "$tools/package.json" "$cache/"
        [ -d "$cache/node_modules/@xterm/headless" ] ||
            (cd "$cache" && npm install --no-audit --no-fund --no-package-lock >/dev/null 2>&1)
    fi
) 9>"$cache/.zorbix-lock"
python3 "$tools/ptyrun.py" --out "$out" --keys "$keys" --term "$term" --lang "$lang" --cwd "$dir" \
    --cols "${TERMBYTES_COLS:-80}" --rows "${TERMBYTES_ROWS:-25}" \
    --env ESCDELAY=25 --idle-s 0.1 --exit-timeout 0.3 --quiet-ms 40 -- "$@" >"$out/ptyrun.log" 2>&1
node "$cache/vt.mjs" "$out" --no-assert --quiet >"$out/vt.log" 2>&1
python3 "$here/screens_to_text.py" "$out/screens.json" >"$out/screens.txt"
