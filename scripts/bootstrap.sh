#!/usr/bin/env bash
# Checks the tools and libraries the build needs and installs what is missing where it can.
set -u
missing=()
need_pkg() { # package, test
    if ! eval "$2" >/dev/null 2>&1; then missing+=("$1"); fi
}
need_pkg cmake 'command -v cmake'
need_pkg g++ 'command -v g++'
need_pkg pkg-config 'command -v pkg-config'
need_pkg libncurses-dev 'test -e /usr/include/ncursesw/curses.h || test -e /usr/include/ncurses.h'
need_pkg googletest 'test -e /usr/include/gtest/gtest.h'
need_pkg libgtest-dev 'ls /usr/lib/*/libgtest.a /usr/lib/libgtest.a'
need_pkg libbenchmark-dev 'test -e /usr/include/benchmark/benchmark.h'
need_pkg tmux 'command -v tmux'
need_pkg clang 'command -v clang++'
need_pkg libclang-rt-14-dev 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
need_pkg procps 'command -v pgrep'
need_pkg libansilove-dev 'test -e /usr/include/ansilove.h'
need_pkg libpng-dev 'test -e /usr/include/png.h'
need_pkg mandoc 'command -v mandoc'
need_pkg dpkg-dev 'command -v dpkg-shlibdeps'
need_pkg file 'command -v file'
need_pkg strace 'command -v strace'
[ ${#missing[@]} -eq 0 ] && exit 0

echo "zorbix: missing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null && apt-get install -y -qq "${missing[@]}" >/dev/null && exit 0
    echo "zorbix: apt-get could not install them" >&2
    exit 1
fi
if command -v sudo >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
    echo "zorbix: installing with sudo" >&2
    sudo apt-get update -qq && sudo apt-get install -y "${missing[@]}" && exit 0
fi
echo "zorbix: install them with: sudo apt-get install ${missing[*]}" >&2
exit 1
