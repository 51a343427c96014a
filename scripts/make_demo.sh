#!/usr/bin/env bash
# Prepares demo/ with the sample database for `make run`. The sample is made afresh only
# when demo/SAMPLE.FLD is missing, so a user's changes in demo/ survive.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
recfield=$build/tools/recfield/recfield
mkdir -p "$root/demo"
if [ ! -e "$root/demo/SAMPLE.FLD" ]; then
    if [ ! -x "$recfield" ]; then
        echo "make_demo: $recfield is missing; build first" >&2
        exit 1
    fi
    "$recfield" create "$root/demo/SAMPLE" "$root/examples/sample/SAMPLE.def"
    echo "make_demo: made demo/SAMPLE.FLD with its index"
fi
