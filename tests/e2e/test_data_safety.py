#!/usr/bin/env python3
"""Data that must not be lost: recovery copies of their own in a read-only folder, names
that differ only in case, a signal at a failed save, file names in UTF-8 on disk, a
memory open in zq5270 while another program would change it."""
import os
import signal
import subprocess
import sys
import tempfile
import time

import tmuxlib as t
from tmuxlib import check, dat


def image_with(mhz, label):
    img = dat.MemoryImage()
    img.set_channel(0, 0, mhz, label)
    return img.bytes()


def edit_first_channel(s, mhz_text, shown):
    s.keys("Up")                             # from channel 2 after an earlier edit
    s.type(mhz_text)
    s.keys("Enter", "Enter")
    s.wait_row(12, shown)


def choose_in_selector(s, key):
    """F7, one move in the list, Enter; back on the main screen."""
    s.keys("F7")
    s.wait_row(13, r"DEFAULT")
    s.keys(key, "Enter")
    s.wait_row(24, r"F9\s*Send")


def make_read_only(s):
    for name in os.listdir(s.data):
        os.chmod(s.path(name), 0o444)
    os.chmod(s.data, 0o555)


def copies_in_read_only_folder(r):
    s = r.session("copies")
    try:
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        s.write("OTHER.DAT", image_with(121.5, "OTHER ONE"))
        s.write("ZQ5270.CFG", dat.make_config())
        s.start(prefix=t.file_access_prefix())
        t.wait_main_screen(s)
        s.wait_row(12, r"2M CALLING")
        make_read_only(s)
        kept = []
        for mhz, shown, copy in [("147.33", r"147\.3300", "DEFAULT.SAV"),
                                 ("148.44", r"148\.4400", "DEFAULT.S01")]:
            edit_first_channel(s, mhz, shown)
            choose_in_selector(s, "Down")        # to OTHER; DEFAULT cannot be saved
            s.wait_row(12, r"OTHER ONE")
            note = s.row(23).strip()
            path = os.path.join(s.copies, copy)
            check(note in ("Unsaved memory kept in " + path, "Kept in " + path) or
                  (note.startswith("Kept in ...") and path.endswith(note[11:])),
                  "message %r does not give %s" % (note, path))
            kept.append((path, int(mhz.replace(".", "")) * 100))
            choose_in_selector(s, "Up")          # back to DEFAULT: OTHER was not changed
            s.wait_row(12, r"2M CALLING")
            check("kept" not in s.row(23), "OTHER got a copy: %r" % s.row(23))
        s.escape()
        status = s.wait_exit()
        os.chmod(s.data, 0o755)
        # Neither edit is in DEFAULT.DAT: the status and standard error say where each is.
        check(status == 2, "exit status %d: %s" % (status, s.stderr()))
        for path, _ in kept:
            check("The unsaved memory was kept in %s." % path in s.stderr(),
                  "stderr does not name %s: %r" % (path, s.stderr()))
        check(sorted(os.listdir(s.copies)) == ["DEFAULT.S01", "DEFAULT.SAV"],
              "the folder of copies holds %s" % os.listdir(s.copies))
        for path, freq in kept:
            copy = dat.MemoryImage(open(path, "rb").read())
            check(copy.freq(0) == freq, "%s holds %d, not %d" % (path, copy.freq(0), freq))
            check(os.stat(path).st_mode & 0o777 == 0o600, "%s is readable by others" % path)
        check(s.read("DEFAULT.DAT") == dat.sample_image().bytes(), "DEFAULT.DAT was changed")
    finally:
        s.close()


def case_twin_delete(r):
    s = r.session("twins")
    try:
        s.write("DEFAULT.DAT", image_with(146.52, "UPPER SPELLING"))
        s.write("default.dat", image_with(162.55, "LOWER SPELLING"))
        s.start()
        t.wait_main_screen(s)
        s.wait_row(12, r"UPPER SPELLING")
        s.keys("F7")
        s.wait_row(13, r"DEFAULT")
        check(s.row(14, 42, 49).strip() == "", "listed twice: %r" % s.row(14, 42, 49))
        s.keys("F6")
        s.wait_row(24, r"Y/N")
        s.type("y")
        s.wait_stable()
        check(s.row(14, 42, 49).strip() == "", "listed twice after F6: %r" % s.row(14, 42, 49))
        s.keys("Escape")
        s.wait_row(24, r"F9\s*Send")
        s.wait_row(12, r"LOWER SPELLING")    # the memory shown is the one still on disk
        s.escape()
        check(s.wait_exit() == 0, "exit status")
        names = sorted(n for n in os.listdir(s.data) if n != ".history")
        check(names == ["ZQ5270.CFG", "default.dat"], "files left: %s" % names)
        # The deleted memory is not gone: its content was kept as a version.
        kept = [n for n in os.listdir(os.path.join(s.data, ".history", "DEFAULT"))
                if n.endswith(".DAT")]
        check(len(kept) == 1, "versions kept of the deleted file: %s" % kept)
        check(dat.MemoryImage(s.read("default.dat")).label(0).strip() == "LOWER SPELLING",
              "default.dat was changed")
    finally:
        s.close()


def signal_at_failed_save(r):
    s = r.session("sigsave")
    try:
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        s.write("ZQ5270.CFG", dat.make_config())
        s.start(prefix=t.file_access_prefix())
        t.wait_main_screen(s)
        s.wait_row(12, r"2M CALLING")
        make_read_only(s)
        edit_first_channel(s, "147.33", r"147\.3300")
        os.kill(s.program_pid(), signal.SIGTERM)
        status = s.wait_exit()
        os.chmod(s.data, 0o755)
        check(status == 2, "exit status %d after SIGTERM with a failed save" % status)
        check("Could not write the memory file" in s.stderr(), "stderr: %r" % s.stderr())
    finally:
        s.close()


def names_in_utf8(r):
    s = r.session("utf8")
    try:
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        s.write("\u00c4\u00d6.DAT", image_with(121.5, "UMLAUTS"))
        s.start()
        t.wait_main_screen(s)
        s.keys("F7")
        s.wait_row(13, r"DEFAULT|\u00c4\u00d6")
        listed = [s.row(n, 42, 49).strip() for n in (13, 14)]
        check(listed == ["DEFAULT", "\u00c4\u00d6"], "listed %r" % listed)
        s.type("\u00e9\u00fc")                 # a new file typed with accents
        s.keys("End")
        s.keys("Enter")
        s.wait_row(24, r"F9\s*Send")
        edit_first_channel(s, "147.33", r"147\.3300")
        s.escape()
        check(s.wait_exit() == 0, "exit status: %s" % s.stderr())
        names = sorted(os.listdir(s.data.encode()))
        check("\u00e9\u00fcFAULT.DAT".encode() in names, "files on disk: %r" % names)
    finally:
        s.close()


def wait_for(what, condition, seconds=20):
    end = time.monotonic() + seconds
    while not condition():
        check(time.monotonic() < end, "waited in vain for " + what)
        time.sleep(0.02)


def fifo_and_closed_input(r):
    """A FIFO as the import or export file waits for its other end, and the first Ctrl-C
    ends that wait; standard input closed is said so, not read from elsewhere."""
    cli = os.path.join(r.args.build, "zq5270-cli")
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, ZQ5270_DIR=data)
        with open(os.path.join(data, "FIELD.DAT"), "wb") as f:
            f.write(dat.sample_image().bytes())
        fifo = os.path.join(data, "pipe.csv")
        os.mkfifo(fifo)
        for args, waiting in [
                (["import", fifo, "FIELD"], lambda pid: any(
                    os.path.realpath("/proc/%d/fd/%s" % (pid, fd)) == fifo
                    for fd in os.listdir("/proc/%d/fd" % pid))),
                (["export", "FIELD", "-o", fifo], lambda pid: os.listdir(
                    "/proc/%d/task" % pid).__len__() > 1)]:
            p = subprocess.Popen([cli] + args, env=env, stderr=subprocess.PIPE)
            try:
                wait_for("%s to wait for the FIFO" % args[0], lambda: waiting(p.pid))
                p.send_signal(signal.SIGINT)
                status = p.wait(timeout=20)
            finally:
                p.kill()
                p.wait()
            check(status == 128 + signal.SIGINT, "%s: status %d after one Ctrl-C" % (args[0], status))
        closed = subprocess.run([cli, "import", "-", "FIELD"], env=env, capture_output=True,
                                stdin=subprocess.DEVNULL, preexec_fn=lambda: os.close(0),
                                timeout=20)
        check(closed.returncode == 1 and closed.stderr ==
              b"zq5270-cli: standard input: Bad file descriptor\n",
              "import - with standard input closed: %d %r" % (closed.returncode, closed.stderr))
        check(sorted(os.listdir(data)) == ["FIELD.DAT", "pipe.csv"], "files: %s" % os.listdir(data))
        check(open(os.path.join(data, "FIELD.DAT"), "rb").read() == dat.sample_image().bytes(),
              "FIELD.DAT was changed")


def cli(s, args):
    env = dict(os.environ, ZQ5270_DIR=s.data, TMPDIR=s.tmp)
    return subprocess.run([os.path.join(s.build, "zq5270-cli")] + args, env=env,
                          capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=30)


def companion_leaves_an_open_memory(r):
    """While zq5270 has DEFAULT open with an edit, the companion's import is refused,
    naming the program; once the program has saved and ended, it goes through."""
    s = r.session("held")
    try:
        s.write("DEFAULT.DAT", image_with(146.52, "MINE"))
        csv = os.path.join(s.dir, "in.csv")
        with open(csv, "w") as f:
            f.write("Location,Frequency,Name\n1,162.4000,IMPORTED\n")
        s.start()
        t.wait_main_screen(s)
        edit_first_channel(s, "147.33", r"147\.3300")
        res = cli(s, ["import", csv, "DEFAULT"])
        check(res.returncode == 1, "import beside the program: status %d" % res.returncode)
        check("open in zq5270 (pid %d)" % s.program_pid() in res.stderr, "said: %r" % res.stderr)
        s.escape()
        check(s.wait_exit() == 0, "exit status after Esc")
        check(dat.MemoryImage(s.read("DEFAULT.DAT")).freq(0) == 1473300, "the edit was saved")
        res = cli(s, ["import", csv, "DEFAULT"])
        check(res.returncode == 0, "import once the program ended: %r" % res.stderr)
        check(dat.MemoryImage(s.read("DEFAULT.DAT")).label(0).startswith("IMPORTED"),
              "the import after the program")
    finally:
        s.close()


def two_programs_one_memory(r):
    """Two zq5270 on one data folder: the second says at exit that the memory was open in
    the first (its message row stays the system's);
    each saves its edit, and the one saving last says at exit that the file had been
    changed meanwhile, whose content is then in the history."""
    first = r.session("one")
    second = r.session("two")
    try:
        first.write("DEFAULT.DAT", image_with(146.52, "MINE"))
        first.start()
        t.wait_main_screen(first)
        second.start(env={"ZQ5270_DIR": first.data})
        t.wait_main_screen(second)
        first_pid = first.program_pid()
        time.sleep(0.5)
        check(second.row(23).strip() == "", "the second's message row: %r" % second.row(23))
        edit_first_channel(first, "147.33", r"147\.3300")
        edit_first_channel(second, "148.44", r"148\.4400")
        first.escape()
        check(first.wait_exit() == 0, "the first program's exit")
        saved_first = first.read("DEFAULT.DAT")
        check(dat.MemoryImage(saved_first).freq(0) == 1473300, "the first program's save")
        second.escape()
        check(second.wait_exit() == 0, "the second program's exit")
        check(dat.MemoryImage(first.read("DEFAULT.DAT")).freq(0) == 1484400,
              "the second program's save")
        check("was changed by another program while it was open here" in second.stderr(),
              "the second program said: %r" % second.stderr())
        check("was also open in zq5270 (pid %d); the history keeps both saves." % first_pid
              in second.stderr(),
              "the second program said: %r" % second.stderr())
        check(first.stderr() == "", "the first program said: %r" % first.stderr())
        history = os.path.join(first.data, ".history", "DEFAULT")
        kept = [open(os.path.join(history, n), "rb").read() for n in os.listdir(history)]
        check(saved_first in kept, "the first program's save is not in the history")
    finally:
        first.close()
        second.close()


def lock_found_however_named(r):
    """The memory's lock lives beside it: a companion with another TMPDIR and another
    current folder, naming the memory by its path, still finds zq5270 holding it."""
    s = r.session("byname")
    try:
        s.write("DEFAULT.DAT", image_with(146.52, "MINE"))
        s.start()
        t.wait_main_screen(s)
        other_tmp = os.path.join(s.dir, "other-tmp")
        os.makedirs(other_tmp)
        env = dict(os.environ, ZQ5270_DIR=os.path.join(s.dir, "elsewhere"), TMPDIR=other_tmp)
        res = subprocess.run([os.path.join(s.build, "zq5270-cli"), "set",
                              os.path.join(s.data, "DEFAULT.DAT"), "2", "--label", "BYPATH"],
                             env=env, cwd=s.dir, capture_output=True, text=True,
                             stdin=subprocess.DEVNULL, timeout=30)
        check(res.returncode == 1, "set by path beside the program: %d %r"
              % (res.returncode, res.stderr))
        check("open in zq5270 (pid %d)" % s.program_pid() in res.stderr, "said: %r" % res.stderr)
        check("BYPATH" not in open(s.path("DEFAULT.DAT"), "rb").read().decode("latin-1"),
              "the memory was changed")
        s.escape()
        check(s.wait_exit() == 0, "exit status after Esc")
    finally:
        s.close()


def writers_take_their_turn(r):
    """16 companions setting channels of one memory at once all get done, none saved over
    another; an import slowed on its input does not save over a set made meanwhile."""
    with tempfile.TemporaryDirectory() as data:
        dat.sample_image().write(os.path.join(data, "FIELD.DAT"))
        env = dict(os.environ, ZQ5270_DIR=data, XDG_STATE_HOME=os.path.join(data, ".state"))
        cli_path = os.path.join(r.args.build, "zq5270-cli")
        script = ('for j in $(seq 1 %d); do "$0" set FIELD "$1" --label "W$1-$j" >/dev/null 2>>"$2"'
                  ' || echo fail >> "$2"; done')
        rounds = 40
        logs = [os.path.join(data, ".log%d" % i) for i in range(16)]
        procs = [subprocess.Popen(["sh", "-c", script % rounds, cli_path, str(60 + i), logs[i]],
                                  env=env) for i in range(16)]
        for p in procs:
            p.wait(timeout=300)
        failures = [open(l).read() for l in logs if os.path.exists(l) and "fail" in open(l).read()]
        check(not failures, "refused or failed: %r" % failures[:2])
        image = dat.MemoryImage(open(os.path.join(data, "FIELD.DAT"), "rb").read())
        for i in range(16):
            label = image.label(60 + i - 1).strip()
            check(label == "W%d-%d" % (60 + i, rounds), "channel %d holds %r" % (60 + i, label))

        slow = subprocess.Popen([cli_path, "import", "-", "FIELD"], env=env,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        slow.stdin.write(b"Location,Frequency,Name\n")
        slow.stdin.flush()
        time.sleep(0.3)
        done = subprocess.run([cli_path, "set", "FIELD", "50", "--frequency", "151.82",
                               "--label", "MEANWHILE"], env=env, capture_output=True, timeout=30)
        check(done.returncode == 0, "set beside a slow import: %r" % done.stderr)
        slow.stdin.write(b"1,162.4000,IMPORTED\n")
        out, err = slow.communicate(timeout=30)
        check(slow.returncode == 0, "the slow import: %r" % err)
        image = dat.MemoryImage(open(os.path.join(data, "FIELD.DAT"), "rb").read())
        check(image.label(49).startswith("MEANWHILE"), "the set was saved over: %r" % image.label(49))
        check(image.label(0).startswith("IMPORTED"), "the import: %r" % image.label(0))



def fifo_at_the_lock(r):
    """A FIFO where the memory's lock goes hangs neither program: zq5270 starts and says at
    exit the memory could not be locked; the companion refuses the edit with the reason."""
    s = r.session("fifolock")
    try:
        s.write("DEFAULT.DAT", image_with(146.52, "MINE"))
        os.makedirs(os.path.join(s.data, ".history", "DEFAULT"))
        os.mkfifo(os.path.join(s.data, ".history", "DEFAULT", ".lock"))
        s.start()
        t.wait_main_screen(s)
        res = cli(s, ["set", "DEFAULT", "2", "--label", "CHANGED"])
        check(res.returncode == 1 and "cannot be locked against other programs" in res.stderr
              and "not a regular file" in res.stderr, "the companion: %r" % res.stderr)
        s.escape()
        check(s.wait_exit() == 0, "exit status after Esc")
        check("DEFAULT.DAT cannot be locked against other programs" in s.stderr(),
              "the program said: %r" % s.stderr())
    finally:
        s.close()


CASES = [
    ("each recovery copy of its own in a read-only folder", copies_in_read_only_folder),
    ("names that differ only in case: one entry, F6 deletes it", case_twin_delete),
    ("SIGTERM keeps the status of a failed save", signal_at_failed_save),
    ("file names in UTF-8 on disk", names_in_utf8),
    ("a FIFO waited for until Ctrl-C; standard input closed", fifo_and_closed_input),
    ("the companion leaves a memory open in zq5270 alone", companion_leaves_an_open_memory),
    ("two zq5270 on one memory", two_programs_one_memory),
    ("the memory's lock is found however the memory is named", lock_found_however_named),
    ("writers take their turn: 16 at once, and a slow import", writers_take_their_turn),
    ("a FIFO at the memory's lock hangs neither program", fifo_at_the_lock),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
