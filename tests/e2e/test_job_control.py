#!/usr/bin/env python3
"""Ctrl-Z from a shell with job control: the whole job stops (the script that started
the program and what it started beside it), the terminal given back first; `fg`
continues them all and the screen is drawn again."""
import os
import re
import shlex
import sys

import tmuxlib as t
from tmuxlib import check, dat

PROMPT = "JOBS$ "


def state(pid):
    """The one-letter state of a process (T when stopped), or '' once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return ""


def read_pid(path):
    t.wait_for(lambda: os.path.exists(path) and open(path).read().strip(), 5, path)
    return int(open(path).read().strip())


def start_in_job_shell(s):
    """An interactive shell in the pane runs a script that starts a helper in the
    background and then the program, as scripts/demo does."""
    script = s.path("../job.sh")
    with open(script, "w") as f:
        f.write("echo $$ > script.pid\n")
        f.write("sleep 1000 &\necho $! > helper.pid\n")
        f.write("stty -a > stty.before\n")
        f.write("%s\n" % shlex.quote(s.program))
        f.write("echo ended $?\nkill $!\n")
    rc = s.path("../shell.rc")
    with open(rc, "w") as f:
        f.write("PS1=%s\n" % shlex.quote(PROMPT))
        f.write("cd %s\n" % shlex.quote(s.dir))
        for k, v in {"ZQ5270_DIR": s.data, "ZQ5270_COM1": s.path("../none"),
                     "ZQ5270_PRINTER": s.printer, "TERM": "xterm-256color",
                     "TMPDIR": s.tmp}.items():
            f.write("export %s=%s\n" % (k, shlex.quote(v)))
        f.write("unset NO_COLOR\n")
    s.tmux("new-session", "-d", "-x", "80", "-y", "25", "-s", "main",
           "bash --noprofile --rcfile %s -i" % shlex.quote(rc))
    s.started = True
    s.wait_text(re.escape(PROMPT.strip()))
    s.type("sh job.sh")
    s.keys("Enter")
    t.wait_main_screen(s)
    s.wait_stable()


def ctrl_z(press):
    def case(r):
        s = r.session("job")
        try:
            s.write("DEFAULT.DAT", dat.sample_image().bytes())
            start_in_job_shell(s)
            pids = {"script": read_pid(os.path.join(s.dir, "script.pid")),
                    "helper": read_pid(os.path.join(s.dir, "helper.pid")),
                    "zq5270": s.program_pid()}
            press(s)
            s.wait_text(r"Stopped")
            for name, pid in pids.items():
                t.wait_for(lambda: state(pid) == "T", 5, "the %s to stop (state %r)" %
                           (name, state(pid)))
            check(not s.alternate_on(), "the alternate screen is still on")
            s.tmux("send-keys", "-t", "main", "-l", "stty -a > stty.stopped")
            s.keys("Enter")
            stopped = os.path.join(s.dir, "stty.stopped")
            t.wait_for(lambda: os.path.exists(stopped) and os.path.getsize(stopped), 5,
                       "stty in the shell")
            before = open(os.path.join(s.dir, "stty.before")).read()
            check(open(stopped).read() == before, "terminal settings not given back")
            s.type("fg")
            s.keys("Enter")
            t.wait_main_screen(s)                 # drawn again in full
            check(s.alternate_on(), "the alternate screen is not taken again")
            for name, pid in pids.items():
                check(state(pid) not in ("T", ""), "the %s did not continue: state %r" %
                      (name, state(pid)))
            s.keys("Escape")
            s.wait_text(r"ended 0")
        finally:
            s.close()
    return case


def ctrl_z_byte(s):
    s.keys("C-z")


def ctrl_z_kitty(s):
    # The program asked for the keyboard protocol; tmux does not answer, so the answer
    # and then Ctrl-Z are typed as kitty would send them.
    s.tmux("send-keys", "-t", "main", "-H", *["%02x" % b for b in b"\x1b[?31u"])
    s.wait_stable()
    s.tmux("send-keys", "-t", "main", "-H", *["%02x" % b for b in b"\x1b[122;5u"])


CASES = [
    ("Ctrl-Z stops the whole job and fg draws it again", ctrl_z(ctrl_z_byte)),
    ("... and so does Ctrl-Z in kitty's keyboard protocol", ctrl_z(ctrl_z_kitty)),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
