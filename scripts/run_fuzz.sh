#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS on its seed corpus.
#   run_fuzz.sh SECONDS [BUILD_DIR]
set -euo pipefail
seconds=${1:-60}
build=$(realpath -m "${2:-build-fuzz}")
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)} # make passes its JOBS
CXX=clang++ cmake -S "$top" -B "$build" -DZORBIX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target make_corpus key_decoder_fuzz field_table_fuzz index_fuzz screen_file_fuzz \
    recovery_file_fuzz repair_fuzz render_fuzz import_fuzz editor_walk_fuzz >/dev/null
corpus="$build/corpus"
rm -rf "$corpus.seed"
"$build/fuzz/make_corpus" "$corpus.seed"
status=0
# The targets make their working folders here; each must remove its own when it ends.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
for pair in key_decoder:keys field_table:fld index:index screen_file:screen recovery_file:recovery \
    repair:repair render:screen import:picture editor_walk:walk; do
    target=${pair%%:*}
    dir="$corpus/${pair#*:}"
    mkdir -p "$dir" "$build/findings"
    cp -n "$corpus.seed/${pair#*:}"/* "$dir"/ 2>/dev/null || true
    log="$build/findings/$target.log"
    if "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -artifact_prefix="$build/findings/$target-" "$dir" >"$log" 2>&1; then
        echo "fuzz $target: $(grep -o 'Done [0-9]* runs' "$log" | tail -1) in ${seconds}s, no findings"
    else
        echo "fuzz $target: FAILED, see $log" >&2
        tail -30 "$log" >&2
        status=1
    fi
done
if [ -n "$(ls -A "$TMPDIR")" ]; then
    echo "fuzz: working folders left behind in $TMPDIR: $(ls "$TMPDIR")" >&2
    status=1
fi
exit $status
