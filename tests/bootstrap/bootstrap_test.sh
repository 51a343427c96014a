#!/usr/bin/env bash
# The set-up checks as root and as a user who is not root: nothing is installed (and no
# network used) when nothing is missing, `run` asks only for what building and running need,
# and what is missing is named with the exact command; the tests' npm packages are installed
# with `npm ci` only when the lock file changed. apt-get, sudo and npm are stand-ins that
# only log their calls.
#   bootstrap_test.sh REPO
set -u
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# A repository of its own: the script, its lock file, and the packages installed from it.
mkdir -p "$work/repo/scripts" "$work/repo/node_modules" "$work/bin"
cp "$repo/scripts/bootstrap.sh" "$work/repo/scripts/"
cp "$repo/package-lock.json" "$work/repo/"
installed() { cp "$work/repo/package-lock.json" "$work/repo/node_modules/.zorbix-lock"; }
installed
chmod 777 "$work/repo/node_modules"
for tool in apt-get sudo; do
    printf '#!/bin/sh\necho "%s $*" >>%s/calls\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
done
printf '#!/bin/sh\necho "npm $* in $PWD" >>%s/calls\nexit ${NPM_STATUS:-0}\n' "$work" >"$work/bin/npm"
chmod 755 "$work/bin"/*
touch "$work/calls" && chmod 666 "$work/calls"
failures=0

# expect WHAT STATUS CALLS MESSAGE USER LEVEL [ENV...]: CALLS and MESSAGE are patterns
# (grep -E) for the stand-ins' log and for standard error (one a line, each must match); "" for CALLS means no install.
expect() {
    local what=$1 status=$2 calls=$3 message=$4 user=$5 level=$6
    shift 6
    : >"$work/calls"
    local -a as=()
    [ "$user" = nobody ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${as[@]}" env PATH="$work/bin:$PATH" HOME=/nonexistent "$@" \
        bash "$work/repo/scripts/bootstrap.sh" "$level" >"$work/out" 2>"$work/err"
    local got=$?
    local ok=1
    [ "$got" = "$status" ] || ok=0
    # Asking sudo whether it works without a password installs nothing.
    if [ -z "$calls" ]; then grep -vq '^sudo -n true$' "$work/calls" && ok=0
    else grep -Eq "$calls" "$work/calls" || ok=0; fi
    local pattern
    while IFS= read -r pattern; do
        [ -z "$pattern" ] || grep -Eq -- "$pattern" "$work/err" || ok=0
    done <<<"$message"
    [ -s "$work/out" ] && ok=0 # nothing on standard output
    if [ $ok = 0 ]; then
        echo "FAIL: $what ($user, $level): status $got (want $status)"
        echo "  stderr: $(cat "$work/err")"
        echo "  calls: $(cat "$work/calls")"
        failures=$((failures + 1))
    else
        echo "ok: $what ($user, $level)"
    fi
}

missing_test='gizmo|command -v zorbix-no-such-tool|zorbix-no-such-package'
missing_run='widget|test -e /zorbix/no/such/file|zorbix-other-package'
same_package='gadget|false|zorbix-no-such-package'
users=(self)
[ "$(id -u)" = 0 ] && users=(self nobody)
for user in "${users[@]}"; do
    expect "nothing missing" 0 "" "" "$user" test
    expect "nothing missing" 0 "" "" "$user" run
    expect "a test tool missing" 0 "" "" "$user" run ZORBIX_EXTRA_TEST_NEEDS="$missing_test"
    if [ "$user" = nobody ] || [ "$(id -u)" != 0 ]; then
        expect "a test tool missing" 1 "" "missing: gizmo$"$'\n'"install them with: sudo apt-get install -y zorbix-no-such-package$" \
            "$user" test ZORBIX_EXTRA_TEST_NEEDS="$missing_test"
        expect "two needs, one package, and a run need" 1 "" \
            "missing: widget, gizmo, gadget$"$'\n'"sudo apt-get install -y zorbix-other-package zorbix-no-such-package$" \
            "$user" test ZORBIX_EXTRA_RUN_NEEDS="$missing_run" ZORBIX_EXTRA_TEST_NEEDS="$missing_test"$'\n'"$same_package"
    else
        expect "a test tool missing" 1 "^apt-get install -y -qq zorbix-no-such-package$" \
            "try: apt-get install -y zorbix-no-such-package$" "$user" test ZORBIX_EXTRA_TEST_NEEDS="$missing_test"
        expect "a run need missing" 1 "^apt-get update" "apt-get install -y zorbix-other-package$" \
            "$user" run ZORBIX_EXTRA_RUN_NEEDS="$missing_run"
    fi
done

# The bench level asks for what the benchmarks weigh zorbix against, beside the test tools:
# on a PATH with the shell's tools only, dialog is among what is missing.
mkdir -p "$work/plain"
for tool in bash env id setpriv cat grep; do ln -sf "$(command -v "$tool")" "$work/plain/$tool"; done
cp "$work/bin/apt-get" "$work/bin/sudo" "$work/plain/"
bench_calls="" # as another user nothing is installed: the command is named
[ "$(id -u)" = 0 ] && bench_calls="^apt-get install -y -qq .*dialog$"
expect "dialog missing" 1 "$bench_calls" "missing: .*dialog$"$'\n'"apt-get install -y .*dialog$" \
    self bench PATH="$work/plain"

# The npm packages: installed when the lock file is new or changed, never else.
echo '{"changed": true}' >"$work/repo/node_modules/.zorbix-lock"
expect "npm ci failing" 1 "^npm ci .* in $work/repo$" "npm ci failed in $work/repo" self test NPM_STATUS=1
expect "the lock file changed" 0 "^npm ci .* in $work/repo$" "npm ci in $work/repo" self test
expect "npm packages installed" 0 "" "" self test
rm -f "$work/repo/node_modules/.zorbix-lock"
expect "npm packages missing" 0 "" "" self run # the run level needs no npm
expect "npm packages missing" 0 "^npm ci .* in $work/repo$" "" self test
[ $failures = 0 ]
