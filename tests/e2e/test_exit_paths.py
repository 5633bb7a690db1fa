#!/usr/bin/env python3
"""Exit paths other than Esc: the terminal hangs up in the middle of an edit, the data
directory has become read-only when the memory is saved, and a file size limit stops the
save."""
import os
import sys

import tmuxlib as t
from tmuxlib import check, dat


def hangup_during_edit(r):
    s = r.session("hup")
    try:
        s.start()
        t.wait_main_screen(s)
        s.type("146.52")
        s.keys("Enter")               # frequency committed
        s.wait_row(12, r"146\.5200 MHZ")
        s.type("NOT COMMITTED")       # label typed, not committed
        s.wait_row(12, r"NOT COMMITTED")
        pid = s.program_pid()
        s.kill_server()               # the terminal goes away: SIGHUP
        t.wait_for(lambda: not t.process_alive(pid), 10, "the program to end after SIGHUP")
        image = s.read("DEFAULT.DAT")
        check(len(image) == 2886, "DEFAULT.DAT is %d bytes" % len(image))
        img = dat.MemoryImage(image)
        check(img.flags(0) == 0x20 and img.freq(0) == 1465200,
              "the committed frequency was not saved: flags %02X freq %d" % (img.flags(0), img.freq(0)))
        check(img.label(0) == " " * 16, "uncommitted typing was saved: %r" % img.label(0))
        check(s.read("ZQ5270.CFG") == dat.make_config(), "CFG %r" % s.read("ZQ5270.CFG"))
    finally:
        s.close()


def read_only_directory_at_save(r):
    prefix = t.file_access_prefix()
    s = r.session("ro")
    try:
        original = dat.sample_image().bytes()
        cfg = dat.make_config()
        s.write("DEFAULT.DAT", original)
        s.write("ZQ5270.CFG", cfg)
        s.start(prefix=prefix)
        t.wait_main_screen(s)
        s.wait_row(12, r"2M CALLING")
        for name in os.listdir(s.data):
            os.chmod(s.path(name), 0o444)
        os.chmod(s.data, 0o555)
        s.type("147.33")
        s.keys("Enter", "Enter")
        s.wait_row(12, r"147\.3300")
        s.escape()
        status = s.wait_exit()
        os.chmod(s.data, 0o755)
        check(status != 0, "exit status 0 although the memory could not be saved")
        err = s.stderr()
        check(err.strip() != "", "nothing said on standard error about the failed save")
        check(all(c >= " " or c in "\n\t" for c in err), "control characters on stderr: %r" % err)
        check(s.read("DEFAULT.DAT") == original, "DEFAULT.DAT was changed")
        check(s.read("ZQ5270.CFG") == cfg, "ZQ5270.CFG was changed")
        check(sorted(n for n in os.listdir(s.data) if n != ".history") ==
              ["DEFAULT.DAT", "ZQ5270.CFG"],
              "files left in the data directory: %s" % os.listdir(s.data))
        # The unsaved memory is kept where the user is told.
        kept = [os.path.join(s.copies, n) for n in os.listdir(s.copies)]
        check(len(kept) == 1 and kept[0] in err, "recovery copy %s not named in %r" % (kept, err))
        copy = dat.MemoryImage(open(kept[0], "rb").read())
        check(copy.freq(0) == 1473300, "the recovery copy lacks the edit: %d" % copy.freq(0))
        check(not s.alternate_on(), "the alternate screen is still on")
        check(s.stty("before") == s.stty("after"), "terminal settings not restored")
        print("     (stderr: %s)" % err.strip().replace("\n", " | ")[:150])
    finally:
        s.close()


def file_size_limit_at_save(r):
    s = r.session("fsize")
    try:
        original = dat.sample_image().bytes()
        s.write("DEFAULT.DAT", original)
        s.write("ZQ5270.CFG", dat.make_config())
        # 2 KiB: smaller than a memory file, so the save and every copy of it fail.
        s.start(prefix=["sh", "-c", 'ulimit -f 2; exec "$@"', "sh"])
        t.wait_main_screen(s)
        s.type("147.33")
        s.keys("Enter", "Enter")
        s.wait_row(12, r"147\.3300")
        s.escape()
        status = s.wait_exit()
        err = s.stderr()
        check(status == 2, "exit status %d: %r" % (status, err))
        check("Could not write the memory file" in err, "stderr: %r" % err)
        check(s.read("DEFAULT.DAT") == original, "DEFAULT.DAT was changed")
        check(sorted(n for n in os.listdir(s.data) if n != ".history") ==
              ["DEFAULT.DAT", "ZQ5270.CFG"],
              "files left in the data directory: %s" % os.listdir(s.data))
        check(s.stty("before") == s.stty("after"), "terminal settings not restored")
    finally:
        s.close()


CASES = [
    ("SIGHUP in the middle of an edit", hangup_during_edit),
    ("read-only data directory at save", read_only_directory_at_save),
    ("a file size limit at the exit save", file_size_limit_at_save),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
