#!/usr/bin/env python3
"""scripts/screenshots as the documentation is made with it: every picture made, of the
screen it names (by the text the screen held when it was taken, and by its colours), the
same size, small; and the pictures the README shows are all in docs/screens/."""
import os
import re
import subprocess
import sys
import tempfile

import tmuxlib as t
from tmuxlib import check

# Each picture, and what the screen held when it was taken: (row from 1 or None for any
# row, pattern).
SCREENS = {
    "main": [(24, r"F9\s*Send"), (12, r"2M CALLING")],
    "settings": [(None, r"Serial port:\s+COM1"), (None, r"LF insert:\s+YES")],
    "file-selector": [(24, r"F8\s*Print"), (None, r"AIRSHOW")],
    "receive": [(23, "\u2592")],
    "alt-bar": [(24, r"ctive.*ank label.*ock out.*riority.*ecure")],
    "monochrome": [(24, r"F9\s*Send"), (12, r"REPEATER OUT")],
    "companion": [(None, r"^\$ zq5270-cli show FIELD"), (None, r"^Channel  Bank  Frequency"),
                  (None, r"^\$ zq5270-cli diff FIELD AIRSHOW"), (None, r"-> 'TOWER 2'")],
}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is no PNG" % path)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def colours(path):
    """The picture's colours as (r, g, b, pixels), from ImageMagick's histogram."""
    out = t.run_checked(["convert", path, "-depth", "8", "-format", "%c", "histogram:info:-"],
                        timeout=60).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r"\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if m:
            n, r, g, b = (int(x) for x in m.groups())
            found.append((r, g, b, n))
    return found


def made_and_shown(r):
    if os.path.realpath(r.args.build) != os.path.realpath(os.path.join(t.ROOT, "build")):
        raise t.Skip("scripts/screenshots uses build/ of the clone, not " + r.args.build)
    with tempfile.TemporaryDirectory(prefix="zqe2e-shots-") as out:
        res = subprocess.run([os.path.join(t.ROOT, "scripts", "screenshots"), "--text", out],
                             capture_output=True, text=True, timeout=400,
                             stdin=subprocess.DEVNULL)
        check(res.returncode == 0, t.command_failure("scripts/screenshots", res.returncode,
                                                     res.stdout, res.stderr))
        sizes = set()
        for name, wanted in SCREENS.items():
            png = os.path.join(out, name + ".png")
            check(os.path.exists(png), name + ".png was not made")
            check(os.path.getsize(png) < 100_000, "%s.png is %d bytes" % (name, os.path.getsize(png)))
            sizes.add(png_size(png))
            rows = open(os.path.join(out, name + ".txt"), encoding="utf-8").read().split("\n")
            for row, pattern in wanted:
                lines = [rows[row - 1]] if row else rows
                check(any(re.search(pattern, line) for line in lines),
                      "%s: /%s/ not on %s:\n%s" % (name, pattern, "row %d" % row if row
                                                   else "the screen", "\n".join(rows)))
            found = colours(png)
            grey = all(abs(c[0] - c[1]) < 24 and abs(c[1] - c[2]) < 24 for c in found)
            blue = sum(n for red, green, b, n in found if b > 120 and red < 60 and green < 60)
            total = sum(c[3] for c in found)
            if name == "monochrome" or name == "companion":
                check(grey, "%s.png has colours: %s" % (name, found[:20]))
            else:
                # The program's blue ground fills most of the window.
                check(blue > total // 3, "%s.png is not the blue screen (%d of %d pixels)"
                      % (name, blue, total))
        check(len(sizes) == 1, "the pictures differ in size: %s" % sizes)
        width, height = sizes.pop()
        check(width >= 640 and height >= 400, "the pictures are %dx%d" % (width, height))


def committed(r):
    """The pictures in docs/screens/ are the script's, and the README shows the main one
    first."""
    folder = os.path.join(t.ROOT, "docs", "screens")
    for name in SCREENS:
        png = os.path.join(folder, name + ".png")
        check(os.path.exists(png), "docs/screens/%s.png is missing" % name)
        check(os.path.getsize(png) < 100_000, "docs/screens/%s.png is too big" % name)
    readme = open(os.path.join(t.ROOT, "README.md"), encoding="utf-8").read()
    pictures = re.findall(r"!\[[^]]*\]\(([^)]+)\)", readme)
    check(pictures and pictures[0] == "docs/screens/main.png",
          "the README's first picture is %s" % pictures[:1])
    for path in pictures:
        check(os.path.exists(os.path.join(t.ROOT, path)), "the README shows %s, not there" % path)


CASES = [
    ("scripts/screenshots: each screen's picture, taken once the screen was there",
     made_and_shown),
    ("docs/screens holds every picture, the README opens with the main screen", committed),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
