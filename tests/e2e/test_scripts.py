#!/usr/bin/env python3
"""The README's commands: scripts/demo as a user runs it (twice, in one data folder),
the examples of the README and the guide run as written in the shell `scripts/demo --shell`
opens in the folder it made, their links, a demo whose filling fails,
and the configure both scripts share, which must take a build folder made before."""
import os
import re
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


def needs_clone_build(r):
    if os.path.realpath(r.args.build) != os.path.realpath(os.path.join(t.ROOT, "build")):
        raise t.Skip("scripts/demo uses build/ of the clone, not " + r.args.build)


# The pages whose examples run in the demo folder, in the order they are run.
EXAMPLE_PAGES = ["README.md", "docs/companion.md", "docs/guide.md"]


def page_examples(page):
    """The commands of the page's example blocks (each zq5270-cli line, run in the demo
    folder), each with the lines of output shown after it."""
    text = open(os.path.join(t.ROOT, page), encoding="utf-8").read()
    examples = []
    for block in re.findall(r"(?:^|\n)\n((?:    .*\n)+)", text):
        lines = [line[4:] for line in block.splitlines()]
        if not any(line.startswith("zq5270-cli ") for line in lines):
            continue
        for line in lines:
            if line.startswith("zq5270-cli "):
                examples.append((line.split("  #")[0].strip(), []))
            elif line.strip() and examples and not re.match(r"(cd|export) ", line):
                examples[-1][1].append(line)
    return examples


def run_readme_examples(demo):
    """Run as written: in order, in the shell `scripts/demo --shell` opens in the demo
    folder, with build/ on the PATH and the demo's radio on COM1, as the pages say."""
    examples = []
    for page in EXAMPLE_PAGES:
        found = page_examples(page)
        check(len(found) >= 3, "%s: examples found: %s" % (page, found))
        examples += found
    env = dict(os.environ, ZQ5270_DEMO_DIR=demo)
    for name in ("ZQ5270_DIR", "ZQ5270_COM1", "ZQ5270_COM2", "ZQ5270_PRINTER"):
        env.pop(name, None)
    with tempfile.TemporaryDirectory(prefix="zqe2e-examples-") as d:
        script = os.path.join(d, "examples.sh")
        with open(script, "w") as f:
            for i, (command, _) in enumerate(examples):
                f.write("{\n%s\n} >%s 2>&1 </dev/null; echo $? >%s\n" % (
                    command, shlex.quote(os.path.join(d, "out.%d" % i)),
                    shlex.quote(os.path.join(d, "status.%d" % i))))
        res = subprocess.run(["bash", os.path.join(t.ROOT, "scripts", "demo"), "--shell",
                              "bash", script], env=env, capture_output=True, text=True,
                             timeout=300, stdin=subprocess.DEVNULL)
        check(res.returncode == 0, "scripts/demo --shell: status %d:\n%s" % (
            res.returncode, res.stderr))
        for i, (command, shown) in enumerate(examples):
            said = open(os.path.join(d, "out.%d" % i)).read()
            status = int(open(os.path.join(d, "status.%d" % i)).read())
            check(status in (0, 1) and "No such file" not in said and "not found" not in said,
                  "%s: status %d:\n%s" % (command, status, said))
            for line in shown:
                check(line in said, "%s does not say %r but:\n%s" % (command, line, said))


def companion_on_the_demo_radio(demo):
    """In scripts/demo --shell the companion's transfers go to the demo's radio, as the
    program's do, and the radio is gone with the shell."""
    env = dict(os.environ, ZQ5270_DEMO_DIR=demo)
    for name in ("ZQ5270_DIR", "ZQ5270_COM1"):
        env.pop(name, None)
    res = subprocess.run(["bash", os.path.join(t.ROOT, "scripts", "demo"), "--shell",
                          "zq5270-cli", "receive", "AIRSHOW"], env=env, capture_output=True,
                         text=True, timeout=300, stdin=subprocess.DEVNULL)
    check(res.returncode == 0 and "radio/ttyRADIO" in res.stdout,
          "receive in scripts/demo --shell: status %d:\n%s%s" % (
              res.returncode, res.stdout, res.stderr))
    img = dat.MemoryImage(open(os.path.join(demo, "AIRSHOW.DAT"), "rb").read())
    check(img.label(0).strip() == "REPEATER OUT", "AIRSHOW is not the radio's memory")
    link = os.path.join(demo, "radio", "ttyRADIO")
    check(not os.path.lexists(link), "the radio's link outlived the shell")


def links_lead_somewhere(r):
    """Every link between the pages names a file that is there (or one another helper
    writes: measurements and fleet) and, with a #part, a heading of it."""
    pages = EXAMPLE_PAGES + ["docs/architecture.md"]
    written_elsewhere = {"docs/measurements.md", "docs/fleet.md"}
    for page in pages:
        text = open(os.path.join(t.ROOT, page), encoding="utf-8").read()
        for target in re.findall(r"\]\(([^)\s]+)\)", text):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, part = target.partition("#")
            path = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if path in written_elsewhere and not os.path.exists(os.path.join(t.ROOT, path)):
                continue
            check(os.path.exists(os.path.join(t.ROOT, path)), "%s links %s: not there" % (page, target))
            if part:
                heads = re.findall(r"^#+ (.*)$", open(os.path.join(t.ROOT, path),
                                                       encoding="utf-8").read(), re.M)
                slugs = [re.sub(r"[^a-z0-9 -]", "", h.lower()).replace(" ", "-") for h in heads]
                check(part in slugs, "%s links %s: no such heading in %s" % (page, target, path))


# Words that stand for a value in a text the pages quote: "failed on N listings".
QUOTE_PLACEHOLDERS = r"\(pid N\)|\b(?:N|PORT|DEVICE|REASON|NAME|PATH|PROGRAM|FILE|ID)\b"


def quoted_texts_are_the_programs(r):
    """A text the pages quote in double quotes, beyond a word or two, is one the programs
    say: each of its pieces between placeholders is in their sources, so a message that
    changed cannot stay in the pages as it was."""
    sources = ""
    for folder, _, files in os.walk(os.path.join(t.ROOT, "src")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                sources += open(os.path.join(folder, name), encoding="utf-8",
                                errors="replace").read()
    for page in EXAMPLE_PAGES:
        text = open(os.path.join(t.ROOT, page), encoding="utf-8").read()
        text = re.sub(r"(?m)^    .*$", "", text)  # the examples are run, not read
        text = re.sub(r"`[^`]*`", "", text)  # words in backticks are the user's
        for quote in re.findall(r'"([^"]+)"', text):
            quote = re.sub(r"\s+", " ", quote)
            if len(quote.split()) < 3:
                continue  # a setting's name, a word
            for piece in re.split(QUOTE_PLACEHOLDERS, quote):
                piece = piece.strip(" ()")
                check(len(piece) < 3 or piece in sources,
                      "%s quotes \"%s\": no program says \"%s\"" % (page, quote, piece))


def demo_twice(r):
    needs_clone_build(r)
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
        made = sorted(os.listdir(demo))
        for name in ["AIRSHOW.DAT", "FIELD.DAT", "ZQ5270.CFG", "radio", "repeaters.csv"]:
            check(name in made, "%s is not in the demo folder: %s" % (name, made))
        beside = [n for n in os.listdir(s.dir) if n.startswith("demo.new")]
        check(not beside, "left beside the demo folder: %s" % beside)

        # The second run starts on what the first one left.
        s.kill_server()
        start_demo(s, demo)
        s.wait_row(12, r"REPEATER OUT")
        s.escape()
        status = s.wait_exit(timeout=20)
        check(status == 0, "the second demo ended with status %d" % status)
        run_readme_examples(demo)
        companion_on_the_demo_radio(demo)
    finally:
        s.close()


def path_without(d, tool):
    """A PATH of links to every program on the PATH but one, in the folder d."""
    os.makedirs(d)
    for folder in os.environ["PATH"].split(os.pathsep):
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if name != tool and os.access(path, os.X_OK) and not os.path.exists(
                    os.path.join(d, name)):
                os.symlink(path, os.path.join(d, name))
    return d


def demo_fill_fails(r):
    """cp missing (as python3 was on a fresh machine) makes filling a new demo folder fail
    part-way: the run says why and leaves no folder, so the next run fills it whole."""
    needs_clone_build(r)
    with tempfile.TemporaryDirectory(prefix="zqe2e-demo-") as d:
        demo = os.path.join(d, "data", "demo")
        env = dict(os.environ, ZQ5270_DEMO_DIR=demo, PATH=path_without(os.path.join(d, "bin"), "cp"))
        res = subprocess.run(["bash", os.path.join(t.ROOT, "scripts", "demo")], env=env,
                             capture_output=True, text=True, timeout=300,
                             stdin=subprocess.DEVNULL, start_new_session=True)
        check(res.returncode != 0, "the demo went on: %s" % res.stdout)
        check("cp: command not found" in res.stderr, "the demo did not say why:\n" + res.stderr)
        check(os.listdir(os.path.join(d, "data")) == [],
              "left behind: %s" % os.listdir(os.path.join(d, "data")))
        # Again with cp: the folder is made whole (then the program wants a terminal, and
        # finds none: without a session of its own it would take the terminal that runs
        # the tests, and wait there for a key).
        env["PATH"] = os.environ["PATH"]
        res = subprocess.run(["bash", os.path.join(t.ROOT, "scripts", "demo")], env=env,
                             capture_output=True, text=True, timeout=300,
                             stdin=subprocess.DEVNULL, start_new_session=True)
        made = sorted(os.listdir(demo))
        check("FIELD.DAT" in made and "radio" in made, "the demo folder holds %s:\n%s"
              % (made, res.stderr))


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


def failing_command_says_why(r):
    """A test whose command fails reports what the command said, not only a traceback."""
    cmd = ["sh", "-c", "echo 'the file utility is not available' >&2; exit 3"]
    try:
        t.run_checked(cmd)
        raise t.Failure("a failing command passed")
    except t.Failure as e:
        check("the file utility is not available" in str(e) and "status 3" in str(e),
              "run_checked reported: %s" % e)
    code = "import subprocess, tmuxlib as t\n" \
        "def case(r): subprocess.run(%r, check=True, capture_output=True)\n" \
        "t.main([('fails', case)])\n" % cmd
    res = subprocess.run([sys.executable, "-c", code, "--build", os.path.abspath(r.args.build)],
                         cwd=os.path.dirname(os.path.abspath(__file__)), capture_output=True,
                         text=True, timeout=60)
    check("FAIL fails" in res.stdout and "the file utility is not available" in res.stdout,
          "the report of a failed check=True command: %s" % res.stdout)


CASES = [
    ("scripts/demo: paced receive, printer lines, data kept, the README's examples run, "
     "the companion on the demo's radio",
     demo_twice),
    ("scripts/demo: a folder whose filling fails is not left half made", demo_fill_fails),
    ("a build folder configured before keeps its generator", configure_keeps_generator),
    ("the links of the README and the guide lead to pages and headings there",
     links_lead_somewhere),
    ("a failing command's own messages are in the report", failing_command_says_why),
    ("the texts the pages quote are the programs' own", quoted_texts_are_the_programs),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
