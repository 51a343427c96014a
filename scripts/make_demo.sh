#!/usr/bin/env bash
# Prepares demo/ with the sample database for `make run`.
set -eu
build=${1:-build}
mkdir -p demo
