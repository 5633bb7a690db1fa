#!/usr/bin/env python3
"""The start before the screen: --help and --version, arguments that must have no
effect, a start without a terminal, and a data folder that is missing."""
import os
import subprocess
import sys
import tempfile

import tmuxlib as t
from tmuxlib import check

ENV_NAMES = ["ZQ5270_DIR", "ZQ5270_COM1", "ZQ5270_COM2", "ZQ5270_PRINTER", "NO_COLOR",
             "XDG_STATE_HOME"]


def run_without_terminal(r, args, cwd, data):
    """The program in a session of its own (no controlling terminal), output to pipes."""
    env = dict(os.environ, ZQ5270_DIR=data, TMPDIR=cwd)
    res = subprocess.run([os.path.join(os.path.abspath(r.args.build), "zq5270")] + args, cwd=cwd, env=env,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         start_new_session=True, timeout=10)
    return res.returncode, res.stdout, res.stderr


def without_terminal(r):
    # (arguments, status, text expected on stdout or stderr)
    cases = [
        (["--help"], 0, "usage: zq5270"),
        (["--version"], 0, "zq5270 %s\n" % t.build_version(r.args.build)),
        (["/VER"], 0, "#M101001"),  # the system's own version line, not the build's
        (["/M", "--help"], 1, "needs a terminal"),  # only the first argument counts
        (["--HELP"], 1, "needs a terminal"),
        ([], 1, "needs a terminal"),
    ]
    for args, status, text in cases:
        with tempfile.TemporaryDirectory(prefix="zqe2e-cl-") as cwd:
            data = os.path.join(cwd, "missing", "data")
            got, out, err = run_without_terminal(r, args, cwd, data)
            check(got == status, "%s: status %d, expected %d (%r)" % (args, got, status, err))
            check(text in out + err, "%s: %r not in %r" % (args, text, out + err))
            check(os.listdir(cwd) == [], "%s created %s" % (args, os.listdir(cwd)))
            if args == ["--help"]:
                missing = [n for n in ENV_NAMES if n not in out]
                check(not missing, "--help does not name %s" % missing)
                check(data in out, "--help does not say where the data lives:\n" + out)


def data_folder_created(r):
    s = r.session("mkdir")
    try:
        data = os.path.join(s.dir, "new", "radio")
        s.start(env={"ZQ5270_DIR": data})
        t.wait_main_screen(s)
        s.escape()
        status = s.wait_exit()
        check(status == 0, "status %d: %s" % (status, s.stderr()))
        check(os.path.exists(os.path.join(data, "ZQ5270.CFG")),
              "no ZQ5270.CFG in the new folder: %s" % os.listdir(data))
    finally:
        s.close()


def data_folder_impossible(r):
    s = r.session("nodir")
    try:
        blocker = os.path.join(s.dir, "a-file")
        open(blocker, "w").close()
        data = os.path.join(blocker, "radio")
        s.start(env={"ZQ5270_DIR": data})
        status = s.wait_exit()
        err = s.stderr()
        check(status == 1, "status %d" % status)
        check(data in err and "Not a directory" in err, "message: %r" % err)
        check(not s.alternate_on(), "the screen was taken over")
    finally:
        s.close()


CASES = [
    ("--help, --version, /VER and no terminal create nothing", without_terminal),
    ("a missing data folder is created, parents included", data_folder_created),
    ("a data folder that cannot be created is named with the reason", data_folder_impossible),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
