#!/usr/bin/env python3
"""The program and the virtual radio on a pty: receive, edit and send back; a radio that
answers with noise; a termination signal in the middle of a slow transfer."""
import os
import signal
import subprocess
import sys
import time

import tmuxlib as t
from tmuxlib import check, dat

SHADE = "\u2592"


def channels_agree(pc, radio):
    """Differences in what the user sees between two images."""
    diffs = []
    for k in range(100):
        a, b = pc.flags(k), radio.flags(k)
        if (a & 0x70) != (b & 0x70):
            diffs.append("record %d Flags %02X / %02X" % (k, a, b))
        if a & dat.FLAG_HAS_FREQ and pc.freq(k) != radio.freq(k):
            diffs.append("record %d Freq %d / %d" % (k, pc.freq(k), radio.freq(k)))
        if pc.label(k) != radio.label(k):
            diffs.append("record %d Label %r / %r" % (k, pc.label(k), radio.label(k)))
    for b in range(10):
        if pc.bank_label(b) != radio.bank_label(b):
            diffs.append("bank %d label %r / %r" % (b, pc.bank_label(b), radio.bank_label(b)))
    if pc.priority != radio.priority:
        diffs.append("priority %02X / %02X" % (pc.priority, radio.priority))
    if pc.stamp != radio.stamp:
        diffs.append("stamp %r / %r" % (pc.stamp, radio.stamp))
    return diffs


def receive_edit_send(r):
    s = r.session("xfer")
    try:
        radio_img = dat.sample_image(radio=True)
        radio = s.start_radio(radio_img)
        s.start(com1=radio.link)
        t.wait_main_screen(s)
        s.keys("F3")
        s.wait_row(12, r"REPEATER OUT", timeout=60)
        s.wait_row(4, r"01JAN24 09:30:00")
        check(s.row(4, 62, 67) == " 2, 1 ", "received priority: %r" % s.row(4, 62, 67))
        check("VHF & HF FM" in s.row(8), "received bank label: %r" % s.row(8))
        check(t.freq_text(s, 0) == "146.9400", "received frequency %r" % t.freq_text(s, 0))
        check("SECURE" in s.row(14), "received secure mark on channel 3: %r" % s.row(14))

        # Edit channel 1 and send everything back.
        s.type("147.33")
        s.keys("Enter")
        s.type("EDITED BY E2E   ")
        s.keys("Enter")
        s.wait_row(12, r"147\.3300 +EDITED BY E2E")
        s.keys("F9")

        def sent():
            img = dat.MemoryImage(open(radio.memory, "rb").read())
            return img if img.stamp != radio_img.stamp else None
        got = t.wait_for(sent, 60, "the radio's memory file to get the new stamp")
        s.wait_row(23, r"^\s*$", timeout=30)  # the progress bar is wiped at the end
        check(got.freq(0) == 1473300 and got.label(0) == "EDITED BY E2E   ",
              "the radio holds channel 1 as %d %r" % (got.freq(0), got.label(0)))
        stamp = got.stamp.decode("latin-1")
        check(stamp in s.row(4), "the screen shows the new stamp %r: %r" % (stamp, s.row(4)))
        s.escape()
        check(s.wait_exit() == 0, "exit status after Esc")
        pc = dat.MemoryImage(s.read("DEFAULT.DAT"))
        diffs = channels_agree(pc, dat.MemoryImage(open(radio.memory, "rb").read()))
        check(not diffs, "program and radio differ after a full send: %s" % diffs[:5])
        check(all(not pc.marks(k) & dat.MARK_CHANGED for k in range(111)),
              "records still marked changed after a full send")
    finally:
        s.close()


# (name, radio options or None for the noise peer, keys, message expected on row 23)
LINK_FAULTS = [
    ("noise", None, ["F3", "F5", "F9"], r"Unsuccessful|Radio link failed|Improper radio response"),
    ("dead radio", ["--no-answer"], ["F3"], r"Unsuccessful"),
    ("improper header", ["--bad-priority"], ["F3", "F5"], r"Improper radio response!"),
    ("short answer", ["--short-answer"], ["F3", "F5"], r"Radio link failed!"),
    ("cable pulled mid-receive", ["--silent-after", "100"], ["F3"], r"Radio link failed!"),
    ("wrong echo mid-send", ["--wrong-echo-at", "300"], ["F9"], r"Radio link failed!"),
]


def link_faults(r):
    for name, options, keys, message in LINK_FAULTS:
        s = r.session("fault")
        try:
            if options is None:
                peer = t.NoisePeer(os.path.join(s.dir, "ttyNOISE"))
                s.radios.append(peer)
                link = peer.link
            else:
                link = s.start_radio(dat.sample_image(radio=True), extra=options).link
            s.write("DEFAULT.DAT", dat.sample_image().bytes())
            s.start(com1=link)
            t.wait_main_screen(s)
            for key in keys:
                s.keys(key)
                s.wait_row(23, message, timeout=30)
                check(s.running(), "%s: the program ended after %s" % (name, key))
                check("2M CALLING" in s.row(12), "%s: %s changed the page: %r" % (name, key, s.row(12)))
                check(s.row(24).split()[:2] == ["F3", "Recv"], "%s: command bar %r" % (name, s.row(24)))
                s.keys("Down", "Up")  # the next key clears the message row
                s.wait_row(23, r"^\s*$")
            s.escape()
            check(s.wait_exit() == 0, "%s: exit status after Esc" % name)
        except t.Failure as e:
            raise t.Failure("%s: %s" % (name, e))
        finally:
            s.close()


def companion(s, args, **kw):
    """zq5270-cli with the session's data folder and ports."""
    env = dict(os.environ, ZQ5270_DIR=s.data, TMPDIR=s.tmp,
               ZQ5270_COM1=os.path.join(s.dir, "no-such-port"))
    return subprocess.Popen([os.path.join(s.build, "zq5270-cli")] + args, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            stdin=subprocess.DEVNULL, **kw)


def noisy_line_verified(r):
    """On a noisy line (zq5270-radio --noise, seeded), a plain receive keeps a wrong
    memory without a word in some rounds, a verified one never: it keeps the radio's
    memory or says why and keeps nothing."""
    s = r.session("noise")
    try:
        clean_radio = s.start_radio(dat.sample_image(radio=True), extra=["--baud", "9600"],
                                    link_name="clean")
        p = companion(s, ["receive", "--baud", "9600", "--port", clean_radio.link, "CLEAN"])
        p.communicate(timeout=60)
        check(p.returncode == 0, "the clean receive failed")
        clean = open(os.path.join(s.data, "CLEAN.DAT"), "rb").read()
        wrong_plain = 0
        for seed in range(1, 6):
            radio = s.start_radio(dat.sample_image(radio=True), link_name="noisy%d" % seed,
                                  extra=["--baud", "9600", "--noise", "0.002", "--seed",
                                         str(seed)])
            for verify, name in ((False, "PLAIN%d" % seed), (True, "CHECKED%d" % seed)):
                args = ["receive", "--baud", "9600", "--port", radio.link] + \
                    (["--verify"] if verify else []) + [name]
                p = companion(s, args)
                out, err = p.communicate(timeout=120)
                path = os.path.join(s.data, name + ".DAT")
                kept = open(path, "rb").read() if os.path.exists(path) else None
                if not verify:
                    wrong_plain += p.returncode == 0 and kept != clean
                    continue
                if p.returncode == 0:
                    check(kept == clean, "seed %d: a verified receive kept a wrong memory" % seed)
                else:
                    check(kept is None and ("the line is noisy" in err or "link" in err),
                          "seed %d: a failed verified receive: %r" % (seed, err))
        check(wrong_plain > 0, "the noise never fooled a plain receive")
    finally:
        s.close()


def progress_per_radio_on_a_terminal(r):
    """Links at once on a terminal: a line of progress per radio, redrawn in place, each
    ending with its outcome."""
    s = r.session("fleet")
    try:
        s.write("FIELD.DAT", dat.sample_image().bytes())
        links = [s.start_radio(None, extra=["--baud", "2400"], link_name="radio%d" % i).link
                 for i in range(3)]
        script = os.path.join(s.dir, "fleet.sh")
        cli = os.path.join(s.build, "zq5270-cli")
        with open(script, "w") as f:
            f.write("cd %s\nexport ZQ5270_DIR=%s TERM=xterm-256color\n" % (s.dir, s.data))
            f.write("%s send --baud 2400 %s FIELD > out.txt\necho $? > status.txt\n"
                    % (cli, " ".join("--port " + x for x in links)))
            f.write("exec sleep 100000\n")
        s.tmux("new-session", "-d", "-x", "100", "-y", "20", "-s", "main", "sh " + script)
        s.started = True
        t.wait_for(lambda: s.screen().count("Sending [") == 3, 20, "three progress lines")
        check(s.screen().count("Sending [") == 3, "more lines than radios: %r" % s.screen())
        t.wait_for(lambda: os.path.exists(os.path.join(s.dir, "status.txt")), 60, "the end")
        rows = s.screen().splitlines()
        for i, link in enumerate(links):
            check(link in rows[i] and rows[i].rstrip().endswith("done: wrote 111 records"),
                  "row %d: %r" % (i, rows[i]))
        check(open(os.path.join(s.dir, "status.txt")).read().strip() == "0", "status")
    finally:
        s.close()


def first_progress(p):
    """Waits for the companion's first progress line: its link is open then."""
    line = p.stderr.readline()
    check(line.startswith("Receiving: "), "the companion's first line: %r" % line)


def one_link_per_port(r):
    """A port carrying one transfer is refused to any other, in either program, naming
    who holds it; the transfer going on is not disturbed."""
    s = r.session("busy")
    try:
        radio_img = dat.sample_image(radio=True)
        radio = s.start_radio(radio_img, extra=["--baud", "9600"])
        s.write("ZQ5270.CFG", dat.make_config(baud_code=7))
        s.start(com1=radio.link)
        t.wait_main_screen(s)
        pid = s.program_pid()
        s.keys("F3")
        s.wait_row(23, SHADE, timeout=30)
        p = companion(s, ["receive", "--port", radio.link, "OTHER"])
        out, err = p.communicate(timeout=30)
        check(p.returncode == 1, "a second link on the port: status %d" % p.returncode)
        check("is in use by zq5270 (pid %d)" % pid in err, "the refusal: %r" % err)
        s.wait_row(12, r"REPEATER OUT", timeout=60)
        check(not s.exists("OTHER.DAT"), "the refused receive made a file")

        # The other way round: the companion's link refuses the program's.
        p = companion(s, ["receive", "--port", radio.link, "OTHER"])
        first_progress(p)
        s.keys("F3")
        s.wait_row(23, r"Failure to initialize serial port!\s*$")  # why comes at exit
        check(s.running(), "the program ended after the refusal")
        out, err = p.communicate(timeout=60)
        check(p.returncode == 0, "the companion's receive beside a refused F3: %r" % err)
        diffs = channels_agree(dat.MemoryImage(s.read("OTHER.DAT")), radio_img)
        check(not diffs, "the companion received another image: %s" % diffs[:5])
        s.escape()
        check(s.wait_exit() == 0, "exit status after Esc")
        check("Failure to initialize serial port COM1 (%s): in use by zq5270-cli (pid %d)."
              % (radio.link, p.pid) in s.stderr(), "why, at exit: %r" % s.stderr())
    finally:
        s.close()


def link_after_interrupt(r):
    """A receive stopped with Ctrl-C and a link started again at once: the radio's late
    answers to the first are not taken for the second's."""
    s = r.session("again")
    try:
        radio_img = dat.sample_image(radio=True)
        radio = s.start_radio(radio_img, extra=["--baud", "1200"])
        s.write("FIELD.DAT", radio_img.bytes())  # what the radio holds: an update sends nothing
        for attempt in range(4):
            p = companion(s, ["receive", "--port", radio.link, "FIELD"])
            first_progress(p)
            time.sleep(0.04 * attempt)  # stopped at another point of a record each time
            p.send_signal(signal.SIGINT)
            p.communicate(timeout=10)
            check(p.returncode == 130, "the interrupted receive: status %d" % p.returncode)
            p = companion(s, ["update", "--port", radio.link, "FIELD"])
            out, err = p.communicate(timeout=30)
            check(p.returncode == 0 and "nothing to send" in out,
                  "attempt %d, the link right after: %d %r" % (attempt, p.returncode, err))
    finally:
        s.close()


def killed_program_holds_nothing(r):
    """A zq5270 killed outright in the middle of a link, its memory open: neither the
    port nor the memory stays locked for the companion (nor, for the port, for a user
    without privileges)."""
    s = r.session("killed")
    try:
        radio_img = dat.sample_image(radio=True)
        radio = s.start_radio(radio_img, extra=["--baud", "1200"])
        s.write("DEFAULT.DAT", radio_img.bytes())  # an update then sends nothing
        s.start(com1=radio.link)
        t.wait_main_screen(s)
        pid = s.program_pid()
        s.keys("F3")
        s.wait_row(23, SHADE, timeout=30)
        os.kill(pid, signal.SIGKILL)
        t.wait_for(lambda: not t.process_alive(pid), 10, "the killed program to be gone")
        # As root, without the privilege that opens an exclusive line all the same.
        unprivileged = t.file_access_prefix() and ["setpriv", "--inh-caps=-all",
                                                   "--bounding-set=-sys_admin", "--"]
        p = subprocess.run((unprivileged or []) + [
            os.path.join(s.build, "zq5270-cli"), "update", "--port", radio.link, "DEFAULT"],
            env=dict(os.environ, ZQ5270_DIR=s.data, TMPDIR=s.tmp), capture_output=True,
            text=True, stdin=subprocess.DEVNULL, timeout=60)
        check(p.returncode == 0 and "nothing to send" in p.stdout,
              "the companion after a killed program: %r" % p.stderr)
    finally:
        s.close()


def terminate_during_transfer(r):
    s = r.session("term")
    try:
        radio_img = dat.sample_image(radio=True)
        radio = s.start_radio(radio_img, extra=["--baud", "300"])
        s.write("ZQ5270.CFG", dat.make_config(baud_code=2))
        s.write("DEFAULT.DAT", dat.sample_image().bytes())
        s.start(com1=radio.link)
        t.wait_main_screen(s)
        # An edit in the tenth bank: the receive would reach it last.
        s.keys(*["PageDown"] * 9)
        s.wait_row(8, r"BANK 0")
        s.type("160.5")
        s.keys("Enter", "Enter")
        s.wait_row(12, r"160\.5000 +160\.5000 MHZ")
        pid = s.program_pid()
        s.keys("F3")
        s.wait_row(23, SHADE, timeout=30)
        os.kill(pid, signal.SIGTERM)
        t0 = time.monotonic()
        status = s.wait_exit(timeout=10)
        took = time.monotonic() - t0
        check(took < 5, "the program took %.1fs to end after SIGTERM" % took)
        img = dat.MemoryImage(s.read("DEFAULT.DAT"))
        check(img.freq(90) == 1605000 and img.label(90) == "160.5000 MHZ    ",
              "the edit before the transfer was not saved: %d %r" % (img.freq(90), img.label(90)))
        check(s.read("ZQ5270.CFG") == dat.make_config(baud_code=2), "CFG changed")
        check(open(radio.memory, "rb").read() == radio_img.bytes(), "a receive wrote the radio")
        check(radio.proc.poll() is None, "the virtual radio died")
        # The device is free again for the next user.
        fd = os.open(radio.link, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        os.close(fd)
        check(not s.alternate_on(), "the alternate screen is still on after SIGTERM")
        check(s.stty("before") == s.stty("after"), "terminal settings not restored after SIGTERM")
        print("     (exit status after SIGTERM: %d)" % status)
    finally:
        s.close()


CASES = [
    ("receive from the radio, edit, send back", receive_edit_send),
    ("link faults: noise, dead radio, improper answers, pulled cable", link_faults),
    ("a noisy line: receive --verify keeps no wrong memory", noisy_line_verified),
    ("links at once on a terminal: a line per radio", progress_per_radio_on_a_terminal),
    ("SIGTERM during a slow receive", terminate_during_transfer),
    ("one link per port, in either program", one_link_per_port),
    ("a link right after an interrupted receive", link_after_interrupt),
    ("a killed program leaves neither port nor memory locked", killed_program_holds_nothing),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
