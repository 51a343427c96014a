#!/usr/bin/env bash
# `make run`'s own step, with zorbix replaced by a stand-in that ends with a given status:
# Ctrl-C at the start-up choice (130) ends quietly, a failure still fails and says so.
#   make_run_test.sh REPO
set -u
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$repo/Makefile" "$work/"
mkdir -p "$work/demo" "$work/build/src/app"
failures=0

# expect WHAT ZORBIX_STATUS MAKE_STATUS STDERR_PATTERN ("" for nothing on standard error)
expect() {
    local what=$1 status=$2 want=$3 pattern=$4
    printf '#!/bin/sh\necho started in "$(basename "$PWD")"\nexit %s\n' "$status" \
        >"$work/build/src/app/zorbix"
    chmod 755 "$work/build/src/app/zorbix"
    # -o demo: the stand-in is there already; only the run step itself is tried.
    make -s -C "$work" -o demo run BUILD=build >"$work/out" 2>"$work/err"
    local got=$?
    local ok=1
    [ "$got" = "$want" ] || ok=0
    grep -q '^started in demo$' "$work/out" || ok=0
    if [ -z "$pattern" ]; then [ -s "$work/err" ] && ok=0
    else grep -Eq -- "$pattern" "$work/err" || ok=0; fi
    if [ $ok = 1 ]; then
        echo "ok: $what"
    else
        echo "FAILED: $what (make status $got, want $want)"
        sed 's/^/    /' "$work/out" "$work/err"
        failures=$((failures + 1))
    fi
}

expect "ended from the menu" 0 0 ""
expect "Ctrl-C at the start-up choice" 130 0 ""
expect "a fatal message" 1 2 "Error 1"
expect "a signal" 143 2 "Error 143"
[ $failures = 0 ]
