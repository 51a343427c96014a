#!/usr/bin/env python3
"""The closing lines of `make test`: how many tests passed, failed and were skipped in the
last ctest run of each build folder, and why each skipped one was skipped (what it printed).
    skip_report.py BUILD_DIR...
"""
import os
import re
import sys

TESTING = re.compile(r"^\d+/\d+ Testing: (.+)$")


def read_log(build):
    """(name, output lines, skipped) for each test of the folder's last run."""
    path = os.path.join(build, "Testing", "Temporary", "LastTest.log")
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    tests, current = [], None
    for line in lines:
        m = TESTING.match(line)
        if m:
            current = [m.group(1), [], False, False]
            tests.append(current)
        elif current is not None:
            current[1].append(line)
            if line.startswith("Skip regular expression found") or line == "Test Skipped":
                current[2] = True
            if line.startswith("Test Failed") or line == "Test Failed.":
                current[3] = True
    return tests


def reason(output):
    """What the test said when it skipped: the lines after gtest's "Skipped"."""
    for i, line in enumerate(output):
        if line.endswith(": Skipped"):
            said = []
            for text in output[i + 1:]:
                if text.startswith("[  SKIPPED ]") or not text.strip():
                    break
                said.append(text.strip())
            if said:
                return " ".join(said)
    return "it printed no reason"


def main(builds):
    passed = failed = 0
    skips = {}  # (name, why) -> build folders
    for build in builds:
        tests = read_log(build)
        if tests is None:
            continue
        label = os.path.basename(os.path.abspath(build))
        for name, output, skipped, failing in tests:
            if skipped:
                skips.setdefault((name, reason(output)), []).append(label)
            elif failing:
                failed += 1
            else:
                passed += 1
    count = sum(len(where) for where in skips.values())
    print(f"tests: {passed} passed, {failed} failed, {count} skipped")
    why = "; ".join(f"{name} in {', '.join(where)}: {text}" for (name, text), where in sorted(skips.items()))
    print(f"skipped {count}" + (f": {why}" if why else ""))


if __name__ == "__main__":
    main(sys.argv[1:])
