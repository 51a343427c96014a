#!/usr/bin/env python3
"""The headless terminal's screens.json as plain lines for the C++ tests: for the
start-up and each key a line "screen CURSOR_X CURSOR_Y HIDDEN SHAPE" (SHAPE: the last
cursor style the program set, "ESC [ n SP q", 0 for none), then one line per cell: "fg bg attrs char-hex"."""
import json
import os
import re
import sys


def colour(value):
    if value is None:
        return "-1"
    if isinstance(value, int):
        return str(value)
    return "rgb" + value.lstrip("#")


with open(sys.argv[1], encoding="utf-8") as f:
    screens = json.load(f)["screens"]
run_dir = os.path.dirname(os.path.abspath(sys.argv[1]))
with open(os.path.join(run_dir, "run.json"), encoding="utf-8") as f:
    segments = json.load(f)["segments"]
with open(os.path.join(run_dir, "raw.bin"), "rb") as f:
    raw = f.read()


def shape_at(end):
    styles = re.findall(rb"\x1b\[(\d*) q", raw[:end])
    return int(styles[-1] or b"0") if styles else 0


for screen in screens:
    if screen["kind"] in ("startup", "key"):
        x, y = screen["cursor"]
        shape = shape_at(segments[screen["index"]]["end"])
        print("screen", x, y, 1 if screen.get("cursor_hidden") else 0, shape)
        for row in screen["cells"][:25]:
            for cell in row[:80]:
                ch, fg, bg, attrs = cell
                print(colour(fg), colour(bg), attrs or "-", (ch or " ").encode().hex())
