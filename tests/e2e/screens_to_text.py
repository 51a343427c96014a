#!/usr/bin/env python3
"""The headless terminal's screens.json as plain lines for the C++ tests: for the
start-up and each key a line "screen CURSOR_X CURSOR_Y HIDDEN", then one line per cell: "fg bg attrs char-hex"."""
import json
import sys


def colour(value):
    if value is None:
        return "-1"
    if isinstance(value, int):
        return str(value)
    return "rgb" + value.lstrip("#")


with open(sys.argv[1], encoding="utf-8") as f:
    screens = json.load(f)["screens"]
for screen in screens:
    if screen["kind"] in ("startup", "key"):
        x, y = screen["cursor"]
        print("screen", x, y, 1 if screen.get("cursor_hidden") else 0)
        for row in screen["cells"][:25]:
            for cell in row[:80]:
                ch, fg, bg, attrs = cell
                print(colour(fg), colour(bg), attrs or "-", (ch or " ").encode().hex())
