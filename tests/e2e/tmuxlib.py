"""Drives the real build/zq5270 in a private tmux server for the end-to-end tests.

Each test script is run as `python3 tests/e2e/test_X.py --build BUILD_DIR`. A Session
owns a scratch data directory, one tmux server on its own socket (so tests run in
parallel) and, if asked, a virtual radio on a pty. The program runs inside the pane
through a small shell script that records the terminal settings before and after, the
exit status and the standard error, then leaves the pane open for inspection.
"""
import argparse
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
import make_sample_memory as dat  # noqa: E402  (MemoryImage, make_config), beside this file

DONE_MARK = "ZQ-E2E-DONE"


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--keep", action="store_true", help="keep scratch directories")
    return p.parse_args()


class Failure(AssertionError):
    pass


def check(cond, message):
    if not cond:
        raise Failure(message)


def command_failure(cmd, status, stdout, stderr):
    """What a failed command said: its line, its status and the end of its output."""
    def tail(out):
        if isinstance(out, bytes):
            out = out.decode(errors="replace")
        lines = (out or "").rstrip().splitlines()
        return "\n".join(lines[-40:])
    words = cmd if isinstance(cmd, str) else " ".join(shlex.quote(str(w)) for w in cmd)
    said = "\n".join(x for x in [tail(stdout), tail(stderr)] if x)
    return "%s: status %s\n%s" % (words, status, said or "(it printed nothing)")


def build_version(build):
    """The one version of a build, as its CMake cache holds it."""
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        found = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", f.read(), re.M)
    check(found, "no project version in %s/CMakeCache.txt" % build)
    return found.group(1)


def run_checked(cmd, timeout=60, **kw):
    """Runs a command with its output captured (as text); when it fails, the Failure
    carries the command's own messages."""
    res = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, **kw)
    if res.returncode != 0:
        raise Failure(command_failure(cmd, res.returncode, res.stdout, res.stderr))
    return res


def wait_for(predicate, timeout, what):
    """Polls predicate until it returns a true value; raises Failure after timeout."""
    deadline = time.monotonic() + timeout
    delay = 0.01
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1fs waiting for %s" % (timeout, what))
        time.sleep(delay)
        delay = min(delay * 1.5, 0.1)


def process_alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        return state != "Z"
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return False


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(x) for x in f.read().split()]
    except FileNotFoundError:
        return []


def file_access_prefix():
    """As root, permissions do not bind; run the program without the capabilities that
    override them so a read-only directory is read-only to it."""
    if os.geteuid() != 0 or not shutil.which("setpriv"):
        return []
    return ["setpriv", "--inh-caps=-all",
            "--bounding-set=-dac_override,-dac_read_search,-fowner,-linux_immutable", "--"]


class Radio:
    """build/zq5270-radio on a pty linked at `link`."""

    def __init__(self, build, link, memory=None, extra=(), log=None):
        self.link = link
        cmd = [os.path.join(build, "zq5270-radio"), "--link", link]
        if memory:
            cmd += ["--memory", memory]
        cmd += list(extra)
        self.log = open(log or (link + ".log"), "wb")
        self.proc = subprocess.Popen(cmd, stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(link) or self.proc.poll() is not None, 10,
                 "the virtual radio's link " + link)
        check(self.proc.poll() is None, "the virtual radio ended at once: " + " ".join(cmd))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


class NoisePeer:
    """A radio that answers every byte with random bytes, on a pty linked at `link`."""

    def __init__(self, link, seed=5270):
        import random
        import threading
        import tty
        self.link = link
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)  # no echo of the noise by the line discipline
        os.symlink(os.ttyname(self.slave), link)
        self.rng = random.Random(seed)
        self.received = 0
        self.stopping = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        import select
        while not self.stopping:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                got = os.read(self.master, 256)
            except OSError:
                time.sleep(0.01)
                continue
            self.received += len(got)
            noise = bytes(self.rng.randrange(256) for _ in range(len(got) + self.rng.randrange(4)))
            try:
                os.write(self.master, noise)
            except OSError:
                pass

    def stop(self):
        self.stopping = True
        self.thread.join(1)
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


class Session:
    """One run of build/zq5270 in its own tmux server and scratch directory."""

    counter = 0

    def __init__(self, build, name="t", keep=False):
        self.build = os.path.abspath(build)
        self.program = os.path.join(self.build, "zq5270")
        self.dir = tempfile.mkdtemp(prefix="zqe2e-%s-" % name)
        self.data = os.path.join(self.dir, "data")
        os.mkdir(self.data)
        self.tmp = os.path.join(self.dir, "tmp")  # the program's drive T:
        # Recovery copies go to the private state folder, kept apart per session.
        self.state = os.path.join(self.dir, "state")
        self.copies = os.path.join(self.state, "zq5270")
        os.mkdir(self.tmp)
        Session.counter += 1
        self.socket = "zqe2e-%d-%d-%s" % (os.getpid(), Session.counter, name)
        self.keep = keep
        self.radios = []
        self.started = False
        self.printer = os.path.join(self.dir, "printer.txt")

    # Files of the data directory.
    def path(self, name):
        return os.path.join(self.data, name)

    def write(self, name, raw):
        with open(self.path(name), "wb") as f:
            f.write(raw)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.path(name))

    # The virtual radio.
    def start_radio(self, memory_image=None, extra=(), link_name="ttyRADIO"):
        link = os.path.join(self.dir, link_name)
        mem = None
        if memory_image is not None:
            mem = os.path.join(self.dir, link_name + ".DAT")
            with open(mem, "wb") as f:
                f.write(memory_image.bytes() if hasattr(memory_image, "bytes") else memory_image)
        r = Radio(self.build, link, mem, extra)
        r.memory = mem
        self.radios.append(r)
        return r

    # tmux.
    def tmux(self, *args, check_rc=True):
        cmd = ["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args)
        res = subprocess.run(cmd, capture_output=True, text=True)
        if check_rc and res.returncode != 0:
            raise Failure("tmux %s failed: %s" % (" ".join(args), res.stderr.strip()))
        return res.stdout

    def start(self, args=(), com1=None, env=None, prefix=(), width=80, height=25):
        """Starts the program in a fresh pane; com1 is a device path (default: none)."""
        environ = {
            "ZQ5270_DIR": self.data,
            "ZQ5270_COM1": com1 or os.path.join(self.dir, "no-such-port"),
            "ZQ5270_COM2": os.path.join(self.dir, "no-such-port2"),
            "ZQ5270_PRINTER": self.printer,
            "TERM": "xterm-256color",
            "TMPDIR": self.tmp,
            "XDG_STATE_HOME": self.state,
        }
        environ.update(env or {})
        exports = "".join("export %s=%s\n" % (k, shlex.quote(v)) for k, v in environ.items())
        unset = "unset NO_COLOR\n" if "NO_COLOR" not in environ else ""
        cmd = " ".join(shlex.quote(x) for x in list(prefix) + [self.program] + list(args))
        script = os.path.join(self.dir, "run.sh")
        with open(script, "w") as f:
            f.write("cd %s\n%s%s" % (shlex.quote(self.dir), unset, exports))
            f.write("stty -a > stty.before 2>&1\n")
            # Ctrl-C in the pane signals this shell too: it must live on to record.
            f.write("trap : INT\n")
            f.write("%s 2> stderr.txt\n" % cmd)
            f.write("echo $? > status.txt\n")
            f.write("stty -a > stty.after 2>&1\n")
            f.write("echo %s\n" % DONE_MARK)
            f.write("exec sleep 100000\n")
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-s", "main",
                  "sh " + shlex.quote(script))
        self.started = True
        return self

    def start_with_output_to_pane(self, args=()):
        """Runs the program with its standard output on the pane (for /VER and the
        configuration message, which are written where the terminal is)."""
        script = os.path.join(self.dir, "run.sh")
        environ = {"ZQ5270_DIR": self.data, "ZQ5270_COM1": os.path.join(self.dir, "none"),
                   "ZQ5270_PRINTER": self.printer, "TERM": "xterm-256color",
                   "TMPDIR": self.tmp, "XDG_STATE_HOME": self.state}
        exports = "".join("export %s=%s\n" % (k, shlex.quote(v)) for k, v in environ.items())
        cmd = " ".join(shlex.quote(x) for x in [self.program] + list(args))
        with open(script, "w") as f:
            f.write("cd %s\n%s" % (shlex.quote(self.dir), exports))
            f.write("printf 'BEFORE\\n'\n%s 2> stderr.txt\necho $? > status.txt\n" % cmd)
            f.write("printf '\\n%s\\n'\nexec sleep 100000\n" % DONE_MARK)
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", "-s", "main",
                  "sh " + shlex.quote(script))
        self.started = True
        return self

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "main")

    def rows(self):
        """The screen as a list of 25 rows, row 1 at index 1 (index 0 unused)."""
        lines = self.screen().split("\n")
        lines += [""] * (26 - len(lines))
        return [""] + [line.ljust(80) for line in lines[:25]]

    def row(self, n, first=1, last=80):
        return self.rows()[n][first - 1:last]

    def wait_text(self, pattern, timeout=10.0):
        """Waits until the screen matches pattern (a regular expression)."""
        rx = re.compile(pattern)
        try:
            return wait_for(lambda: rx.search(self.screen()), timeout, repr(pattern))
        except Failure as e:
            raise Failure("%s\n--- screen ---\n%s" % (e, self.screen()))

    def wait_row(self, n, pattern, timeout=10.0):
        rx = re.compile(pattern)
        try:
            return wait_for(lambda: rx.search(self.row(n)), timeout,
                            "row %d to match %r" % (n, pattern))
        except Failure as e:
            raise Failure("%s\n--- screen ---\n%s" % (e, self.screen()))

    def wait_stable(self, quiet=0.15, timeout=5.0):
        """Waits until the screen has not changed for `quiet` seconds."""
        last, since = self.screen(), time.monotonic()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.03)
            now = self.screen()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return now
        return last

    def keys(self, *names):
        """tmux key names: F1, Up, Escape, Enter, BTab, M-a, ..."""
        for k in names:
            self.tmux("send-keys", "-t", "main", k)

    def type(self, text):
        self.tmux("send-keys", "-t", "main", "-l", text)

    def escape(self):
        """Esc alone; the program tells it from a sequence by a short pause after it."""
        self.tmux("send-keys", "-t", "main", "Escape")
        time.sleep(0.12)

    def alternate_on(self):
        return self.tmux("display-message", "-p", "-t", "main", "#{alternate_on}").strip() == "1"

    def pane_pid(self):
        return int(self.tmux("display-message", "-p", "-t", "main", "#{pane_pid}").strip())

    def program_pid(self, timeout=5.0):
        """The pid of the running program (a child of the pane's shell)."""
        def find():
            for pid in children(self.pane_pid()):
                for p in [pid] + children(pid):
                    try:
                        exe = os.readlink("/proc/%d/exe" % p)
                    except OSError:
                        continue
                    if os.path.basename(exe) == "zq5270":
                        return p
            return None
        return wait_for(find, timeout, "the program's process")

    def status_file(self):
        return os.path.join(self.dir, "status.txt")

    def wait_exit(self, timeout=10.0):
        """Waits for the program to end; returns its exit status."""
        try:
            wait_for(lambda: os.path.exists(self.status_file()) and
                     open(self.status_file()).read().strip() != "", timeout, "the program to end")
        except Failure as e:
            raise Failure("%s\n--- screen ---\n%s" % (e, self.screen()))
        wait_for(lambda: DONE_MARK in self.screen(), 5, "the pane's shell")
        return int(open(self.status_file()).read().strip())

    def running(self):
        return not os.path.exists(self.status_file())

    def stderr(self):
        try:
            with open(os.path.join(self.dir, "stderr.txt"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def stty(self, which):
        try:
            with open(os.path.join(self.dir, "stty." + which)) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def kill_server(self):
        self.tmux("kill-server", check_rc=False)
        self.started = False
        # tmux leaves the socket file of a killed server behind.
        base = os.environ.get("TMUX_TMPDIR") or "/tmp"
        try:
            os.unlink(os.path.join(base, "tmux-%d" % os.getuid(), self.socket))
        except OSError:
            pass

    def close(self):
        if self.started:
            self.kill_server()
        for r in self.radios:
            r.stop()
        if not self.keep:
            for root, dirs, _ in os.walk(self.dir):
                for d in dirs:
                    try:
                        os.chmod(os.path.join(root, d), 0o755)
                    except OSError:
                        pass
            shutil.rmtree(self.dir, ignore_errors=True)


# Program-specific screen facts the tests share.
def channel_row(channel):
    return 12 + channel


def freq_text(session, channel):
    return session.row(channel_row(channel), 24, 33).strip()


def label_text(session, channel):
    return session.row(channel_row(channel), 37, 52)


def wait_main_screen(session, timeout=10.0):
    """Waits for a complete first frame: title, command bar and the bank page."""
    session.wait_row(24, r"F9\s*Send", timeout)
    session.wait_row(2, r"ZQ5270", timeout)
    session.wait_row(21, r"10", timeout)


class Runner:
    """Runs named cases, prints each result and the totals; exit status for main."""

    def __init__(self):
        self.args = parse_args()
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def session(self, name):
        return Session(self.args.build, name, keep=self.args.keep)

    def program_ready(self):
        return os.access(os.path.join(self.args.build, "zq5270"), os.X_OK)

    def run(self, name, fn):
        t0 = time.monotonic()
        try:
            fn(self)
        except Skip as s:
            self.skipped += 1
            print("SKIP %s: %s" % (name, s))
            return
        except Failure as e:
            self.failed += 1
            print("FAIL %s (%.1fs): %s" % (name, time.monotonic() - t0, e))
            return
        except subprocess.CalledProcessError as e:
            self.failed += 1
            print("FAIL %s: %s\n%s" % (name, command_failure(e.cmd, e.returncode, e.stdout,
                                                             e.stderr), traceback.format_exc()))
            return
        except Exception:
            self.failed += 1
            print("FAIL %s: unexpected error\n%s" % (name, traceback.format_exc()))
            return
        self.passed += 1
        print("ok   %s (%.1fs)" % (name, time.monotonic() - t0))

    def finish(self):
        extra = ", %d skipped" % self.skipped if self.skipped else ""
        print("%d passed, %d failed%s" % (self.passed, self.failed, extra))
        return 1 if self.failed else 0


class Skip(Exception):
    pass


def main(cases):
    """Runs (name, function) cases against the program; the script's exit status."""
    r = Runner()
    if not r.program_ready():
        print("build/zq5270 is missing")
        return 1
    for name, fn in cases:
        r.run(name, fn)
    return r.finish()
