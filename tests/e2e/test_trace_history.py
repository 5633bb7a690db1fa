#!/usr/bin/env python3
"""The line trace of the full-screen program and the history its exit save keeps: a
receive traced into ZQ5270_TRACE, the memory it replaced kept in .history/DEFAULT/, and
the companion bringing it back."""
import os
import subprocess
import sys

import tmuxlib as t
from tmuxlib import check, dat


def traced_receive_keeps_the_old_memory(r):
    s = r.session("trace")
    try:
        old = dat.sample_image(radio=False).bytes()
        s.write("DEFAULT.DAT", old)
        radio = s.start_radio(dat.sample_image(radio=True))
        trace = os.path.join(s.dir, "trace.txt")
        s.start(com1=radio.link, env={"ZQ5270_TRACE": trace})
        t.wait_main_screen(s)
        s.keys("F3")
        s.wait_row(12, r"REPEATER OUT", timeout=60)
        s.escape()
        check(s.wait_exit() == 0, "exit status: %s" % s.stderr())

        lines = open(trace).read().splitlines()
        check(lines[0].startswith("link ") and " 1200 baud 8N1" in lines[0],
              "trace header: %r" % lines[0])
        check(lines[-1].endswith(" ms  closed: 111 records read"), "last trace line: %r" % lines[-1])
        check(" 8N1 DTR+RTS by zq5270 " in lines[0], "trace header: %r" % lines[0])
        answers = [l for l in lines if "radio->PC  answer" in l]
        check(len(answers) == 111, "%d answers traced" % len(answers))
        check(any("PC->radio  sent    DD AA EE" in l for l in lines), "no request for 0xAA")

        folder = s.path(".history/DEFAULT")
        versions = sorted(n for n in os.listdir(folder) if n.endswith(".DAT")) \
            if os.path.isdir(folder) else []
        check(len(versions) == 1, "versions kept: %r" % versions)
        check(open(os.path.join(folder, versions[0]), "rb").read() == old,
              "the version is not the memory the receive replaced")

        cli = os.path.join(r.args.build, "zq5270-cli")
        env = dict(os.environ, ZQ5270_DIR=s.data)
        # Beside the version, what replaced it: the program's receive.
        res = subprocess.run([cli, "history", "DEFAULT"], env=env, capture_output=True, text=True)
        check(res.stdout.splitlines()[1].endswith("  F3 receive"), "history: %r" % res.stdout)
        res = subprocess.run([cli, "restore", "DEFAULT", "1"], env=env, capture_output=True)
        check(res.returncode == 0, "restore: %r" % res.stderr)
        check(s.read("DEFAULT.DAT") == old, "restore did not bring the old memory back")
    finally:
        s.close()


def companion_trace_says_the_outcome(r):
    """The companion's trace begins with the program and the line and ends with what
    became of each link; several ports at once trace a file each."""
    import tempfile
    with tempfile.TemporaryDirectory() as data:
        dat.sample_image().write(os.path.join(data, "FIELD.DAT"))
        trace = os.path.join(data, "trace.txt")
        links = [os.path.join(data, "tty%d" % i) for i in range(2)]
        radios = [t.Radio(r.args.build, links[0], None, ["--baud", "9600"]),
                  t.Radio(r.args.build, links[1], None, ["--baud", "9600", "--silent-after", "800"])]
        env = dict(os.environ, ZQ5270_DIR=data, ZQ5270_TRACE=trace)
        cli = os.path.join(r.args.build, "zq5270-cli")
        try:
            for link, outcome in [(links[0], "outcome: send done, 111 records written"),
                                  (links[1], "outcome: send failed, at record 38 "
                                   "(Bank 4 channel 8): Radio link failed!")]:
                if os.path.exists(trace):
                    os.remove(trace)
                subprocess.run([cli, "send", "--baud", "9600", "--port", link, "FIELD"], env=env,
                               capture_output=True, timeout=60)
                lines = open(trace).read().splitlines()
                check(lines[0].startswith("link ") and " 9600 baud 8N1 DTR+RTS by zq5270-cli "
                      in lines[0], "trace header: %r" % lines[0])
                check(lines[-1] == outcome, "last line: %r" % lines[-1])
                check(" ms  closed: 1 record read, " in lines[-2], "closing line: %r" % lines[-2])
            os.remove(trace)
            subprocess.run([cli, "verify", "--baud", "9600", "--port", links[0], "--port",
                            links[1], "FIELD"], env=env, capture_output=True, timeout=60)
            for link in links:
                each = trace + "-" + os.path.basename(link)
                lines = open(each).read().splitlines()
                check(lines[-1].startswith("outcome: read twice "), "%s: %r" % (each, lines[-1]))
            check(not os.path.exists(trace), "the links at once share no trace file")
        finally:
            for radio in radios:
                radio.stop()


CASES = [("a traced receive, the replaced memory kept and restored",
          traced_receive_keeps_the_old_memory),
         ("the companion's trace: program and line first, the outcome last",
          companion_trace_says_the_outcome)]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
