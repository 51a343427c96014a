#!/usr/bin/env bash
# Checks what building, running or testing needs and installs only what is missing.
#   bootstrap.sh run    what building and running zorbix and recfield need
#   bootstrap.sh test   that, and the tools the tests use (with the npm packages of
#                       package-lock.json, installed into the repository's node_modules)
#   bootstrap.sh package  that, and what building the Debian package needs
#   bootstrap.sh bench  the test level, and what the benchmarks weigh zorbix against
# With nothing missing it does nothing else (no network). Root installs with apt-get; another
# user is told the exact command (or it runs through sudo where that needs no password).
set -u

# One line per need: what | check (run by bash, true when it is there) | Debian package.
# Add a need to the list it belongs to; nothing else has to change.
RUN_NEEDS=(
    'cmake|command -v cmake|cmake'
    'make|command -v make|make'
    'a C++ compiler|command -v g++ c++|g++' # no "|" in a check: it separates the columns
    'pkg-config|command -v pkg-config|pkg-config'
    'ncursesw|pkg-config --exists ncursesw|libncurses-dev'
)
TEST_NEEDS=(
    'googletest|pkg-config --exists gtest gtest_main|libgtest-dev'
    'Google Benchmark|pkg-config --exists benchmark|libbenchmark-dev'
    'tmux|command -v tmux|tmux'
    'GNU screen|command -v screen|screen'
    'clang|command -v clang++|clang'
    'libFuzzer|compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a"|libclang-rt-dev'
    'pgrep|command -v pgrep|procps'
    'tic|command -v tic|ncurses-bin'
    'flock and setpriv|command -v flock && command -v setpriv|util-linux'
    'python3|command -v python3|python3'
    'Node.js|command -v node|nodejs'
    'npm|command -v npm|npm'
    'libpng|pkg-config --exists libpng|libpng-dev'
    'mandoc|command -v mandoc|mandoc'
    'strace|command -v strace|strace'
    'Chromium|command -v chromium|chromium' # the HTML picture's browser test
    'DejaVu Sans Mono|test -e /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf|fonts-dejavu-core'
    'libansilove|test -e /usr/include/ansilove.h|libansilove-dev' # PNG output and its tests
    'dpkg-shlibdeps|command -v dpkg-shlibdeps|dpkg-dev' # the package's own test builds it
    'file|command -v file|file'
    'lintian|command -v lintian|lintian'
    'git|command -v git|git' # the textconv road of screen files
    'chafa|command -v chafa|chafa' # text-art tools whose output import reads
    'toilet|command -v toilet|toilet'
    'figlet|command -v figlet|figlet'
)
BENCH_NEEDS=(
    'dialog|command -v dialog|dialog' # bench-startup times its --form against zorbix
)
PACKAGE_NEEDS=(
    'libansilove|test -e /usr/include/ansilove.h|libansilove-dev' # so that the package draws PNGs
    'dpkg-shlibdeps|command -v dpkg-shlibdeps|dpkg-dev'
    'file|command -v file|file'
    'lintian|command -v lintian|lintian'
)

level=${1:-run}
case $level in
run) needs=("${RUN_NEEDS[@]}") ;;
test) needs=("${RUN_NEEDS[@]}" "${TEST_NEEDS[@]}") ;;
package) needs=("${RUN_NEEDS[@]}" "${PACKAGE_NEEDS[@]}") ;;
bench) needs=("${RUN_NEEDS[@]}" "${TEST_NEEDS[@]}" "${BENCH_NEEDS[@]}") ;;
*)
    echo "usage: bootstrap.sh run|test|package|bench" >&2
    exit 2
    ;;
esac
# Extra lines in the same form, for trying the checks out.
extra=${ZORBIX_EXTRA_RUN_NEEDS:-}
[ "$level" = test ] && extra+=$'\n'${ZORBIX_EXTRA_TEST_NEEDS:-}
while IFS= read -r line; do [ -n "$line" ] && needs+=("$line"); done <<<"$extra"

# The tests' npm packages, exactly as package-lock.json pins them; again only when the lock
# file changed since they were installed, so that nothing is fetched otherwise.
npm_packages() {
    local root=${ZORBIX_ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
    local stamp=$root/node_modules/.zorbix-lock
    cmp -s "$root/package-lock.json" "$stamp" && return 0
    echo "zorbix: installing the tests' npm packages (npm ci in $root)" >&2
    if ! (cd "$root" && npm ci --no-audit --no-fund --no-update-notifier --loglevel=error >/dev/null); then
        echo "zorbix: npm ci failed in $root; try it there by hand" >&2
        return 1
    fi
    cp "$root/package-lock.json" "$stamp"
}
finish() {
    [ "$level" = test ] && { npm_packages || exit 1; }
    exit 0
}

missing_what=() missing_pkgs=()
for need in "${needs[@]}"; do
    IFS='|' read -r what check package <<<"$need"
    if ! bash -c "$check" >/dev/null 2>&1; then
        missing_what+=("$what")
        case " ${missing_pkgs[*]} " in *" $package "*) ;; *) missing_pkgs+=("$package") ;; esac
    fi
done
[ ${#missing_pkgs[@]} -eq 0 ] && finish

list=$(printf ', %s' "${missing_what[@]}")
echo "zorbix: missing: ${list#, }" >&2
command="apt-get install -y ${missing_pkgs[*]}"
install() { # [sudo -n]: install, updating the package lists only when that alone fails
    export DEBIAN_FRONTEND=noninteractive
    "$@" apt-get install -y -qq "${missing_pkgs[@]}" >/dev/null 2>&1 && return 0
    "$@" apt-get update -qq >/dev/null 2>&1 && "$@" apt-get install -y -qq "${missing_pkgs[@]}" >/dev/null
}
if command -v apt-get >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "zorbix: installing: ${missing_pkgs[*]}" >&2
        install && finish
        echo "zorbix: apt-get could not install them; try: $command" >&2
        exit 1
    fi
    if command -v sudo >/dev/null 2>&1 && sudo -n true >/dev/null 2>&1; then
        echo "zorbix: installing with sudo: ${missing_pkgs[*]}" >&2
        install sudo -n && finish
    fi
fi
echo "zorbix: install them with: sudo $command" >&2
exit 1
