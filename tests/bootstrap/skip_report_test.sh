#!/usr/bin/env bash
# The closing lines of `make test`: passes, failures and skips of each build folder's last
# run counted, and every skip named with what it printed, or with the fact that it printed
# nothing.
#   skip_report_test.sh REPO
set -u
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/plain/Testing/Temporary" "$work/asan/Testing/Temporary"
# test NAME RESULT [OUTPUT...]: one test's record as ctest logs it.
test() {
    local name=$1 result=$2
    shift 2
    echo "1/3 Testing: $name"
    echo "1/3 Test: $name"
    echo "Output:"
    echo "----------------------------------------------------------"
    printf '%s\n' "$@"
    echo "<end of output>"
    case $result in
    passed) echo "Test Passed." ;;
    failed) echo "Test Failed." ;;
    skipped) printf 'Test Pass Reason:\nSkip regular expression found in output. Regex=[\\[  SKIPPED \\]]\n' ;;
    esac
}
{
    test A.Passes passed "[ RUN      ] A.Passes"
    test B.NeedsRoot skipped "[ RUN      ] B.NeedsRoot" "x.cpp:9: Skipped" "only root can" "give a file away" \
        "[  SKIPPED ] B.NeedsRoot (0 ms)"
    test C.Silent skipped "[  SKIPPED ] C.Silent (0 ms)"
} >"$work/plain/Testing/Temporary/LastTest.log"
{
    test A.Passes failed "boom"
    test B.NeedsRoot skipped "x.cpp:9: Skipped" "only root can" "give a file away" ""
} >"$work/asan/Testing/Temporary/LastTest.log"
got=$(python3 "$repo/tests/support/skip_report.py" "$work/plain" "$work/asan" "$work/none")
want="tests: 1 passed, 1 failed, 3 skipped
skipped 3: B.NeedsRoot in plain, asan: only root can give a file away; C.Silent in plain: it printed no reason"
[ "$got" = "$want" ] && echo "ok: skips counted and named" && exit 0
printf 'FAIL: got\n%s\nwant\n%s\n' "$got" "$want"
exit 1
