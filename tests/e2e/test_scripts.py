#!/usr/bin/env python3
"""The README's commands: scripts/demo as a user runs it (twice, in one data folder),
and the configure both scripts share, which must take a build folder made before."""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

import tmuxlib as t
from tmuxlib import check, dat

BAR = "\u2592"  # the progress bar's shade


def start_demo(s, demo):
    script = os.path.join(s.dir, "demo.sh")
    with open(script, "w") as f:
        f.write("export TERM=xterm-256color ZQ5270_DEMO_DIR=%s\n" % shlex.quote(demo))
        f.write("rm -f %s\n" % shlex.quote(s.status_file()))
        f.write("bash %s\n" % shlex.quote(os.path.join(t.ROOT, "scripts", "demo")))
        f.write("echo $? > %s\n" % shlex.quote(s.status_file()))
        f.write("echo %s\nexec sleep 100000\n" % t.DONE_MARK)
    s.tmux("new-session", "-d", "-x", "80", "-y", "25", "-s", "main", "sh " + shlex.quote(script))
    s.started = True
    t.wait_main_screen(s, timeout=300)  # builds first when build/ is not up to date


def demo_twice(r):
    if os.path.realpath(r.args.build) != os.path.realpath(os.path.join(t.ROOT, "build")):
        raise t.Skip("scripts/demo uses build/ of the clone, not " + r.args.build)
    s = r.session("demo")
    try:
        demo = os.path.join(s.dir, "demo")
        start_demo(s, demo)
        s.wait_row(12, r"2M CALLING")
        s.keys("F3")
        s.wait_row(23, BAR)
        seen = time.monotonic()
        s.wait_row(12, r"REPEATER OUT", timeout=60)
        shown = time.monotonic() - seen
        check(shown > 1.5, "the receive's progress bar showed for only %.1f s" % shown)
        s.keys("F7")
        s.wait_row(24, r"F8\s*Print")
        s.keys("F8")
        t.wait_for(lambda: os.path.exists(os.path.join(demo, "printer.txt")), 10, "printer.txt")
        s.wait_row(24, r"F8\s*Print")
        s.escape()
        s.wait_row(24, r"F9\s*Send")
        s.escape()
        status = s.wait_exit(timeout=20)
        check(status == 0, "the demo ended with status %d:\n%s" % (status, s.screen()))
        with open(os.path.join(demo, "printer.txt"), "rb") as f:
            listing = f.read()
        check(b"REPEATER OUT" in listing and listing.count(b"\r\n") > 20,
              "printer.txt is not lines ended by CR LF: %r" % listing[:200])
        img = dat.MemoryImage(open(os.path.join(demo, "DEFAULT.DAT"), "rb").read())
        check(img.label(0).strip() == "REPEATER OUT", "the receive was not saved")

        # The second run starts on what the first one left.
        s.kill_server()
        start_demo(s, demo)
        s.wait_row(12, r"REPEATER OUT")
        s.escape()
        status = s.wait_exit(timeout=20)
        check(status == 0, "the second demo ended with status %d" % status)
    finally:
        s.close()


def configure_keeps_generator(r):
    if not (shutil.which("make") and shutil.which("ninja")):
        raise t.Skip("needs both make and ninja")
    with tempfile.TemporaryDirectory(prefix="zqe2e-cfg-") as d:
        with open(os.path.join(d, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.20)\nproject(p NONE)\n")
        subprocess.run(["cmake", "-S", ".", "-B", "b", "-G", "Unix Makefiles"], cwd=d,
                       check=True, capture_output=True)
        lib = os.path.join(t.ROOT, "scripts", "build_tools.sh")
        res = subprocess.run(["bash", "-c", 'me=test; . "$0"; configure b', lib], cwd=d,
                             capture_output=True, text=True)
        check(res.returncode == 0, "configure over a Makefile folder failed:\n" + res.stderr)
        cache = open(os.path.join(d, "b", "CMakeCache.txt")).read()
        check("CMAKE_GENERATOR:INTERNAL=Unix Makefiles" in cache, "the generator changed")


CASES = [
    ("scripts/demo: paced receive, printer lines, data kept for the next run", demo_twice),
    ("a build folder configured before keeps its generator", configure_keeps_generator),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
