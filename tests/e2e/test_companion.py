#!/usr/bin/env python3
"""zq5270-cli as a user runs it (pipes, data folder, exit statuses) and the installed
files: the three programs and their manual pages, from cmake --install and from the
Debian package."""
import gzip
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

import tmuxlib as t
from tmuxlib import check, dat

PROGRAMS = ["zq5270", "zq5270-cli", "zq5270-radio"]
PAGES = ["zq5270.1", "zq5270-cli.1", "zq5270-radio.1"]


def cli(r, args, data, **kw):
    env = dict(os.environ, ZQ5270_DIR=data)
    return subprocess.run([os.path.join(r.args.build, "zq5270-cli")] + args, env=env,
                          capture_output=True, timeout=60, **kw)


def pipes_and_statuses(r):
    with tempfile.TemporaryDirectory() as data:
        dat.sample_image().write(os.path.join(data, "FIELD.DAT"))
        listing = cli(r, ["list", "field"], data)
        check(listing.returncode == 0, "list: status %d: %s" % (listing.returncode, listing.stderr))
        check(b"\r" not in listing.stdout and listing.stdout.count(b"\f") == 2,
              "list: line ends or page breaks wrong")
        # A pager that quits at once: the listing ends promptly and says nothing.
        env = dict(os.environ, ZQ5270_DIR=data)
        p = subprocess.run("'%s' list FIELD | head -n 1" % os.path.join(r.args.build, "zq5270-cli"),
                           shell=True, env=env, capture_output=True, timeout=30)
        check(p.stdout.startswith(b"File:  FIELD"), "list | head: %r" % p.stdout)
        check(p.stderr == b"", "list | head said: %r" % p.stderr)

        export = cli(r, ["export", "FIELD"], data)
        imp = cli(r, ["import", "-", "COPY"], data, input=export.stdout)
        check(imp.returncode == 0, "import -: %s" % imp.stderr)
        same = cli(r, ["diff", "FIELD", "COPY"], data)
        check(same.returncode == 1 and same.stdout.decode().startswith("stamp: "),
              "diff after the round trip: %d %r" % (same.returncode, same.stdout))
        check(sorted(n for n in os.listdir(data) if n != ".history") == ["COPY.DAT", "FIELD.DAT"],
              "files in the data folder: %s" % os.listdir(data))
        bad = cli(r, ["nonsense"], data)
        check(bad.returncode == 2 and bad.stdout == b"" and
              bad.stderr.endswith(b"Try 'zq5270-cli --help'.\n"), "usage: %r" % bad.stderr)


def edits_and_json(r):
    """The editing subcommands on a memory, and every --json output read back by a JSON
    parser, a foreign memory's label bytes included."""
    with tempfile.TemporaryDirectory() as data:
        image = dat.MemoryImage()
        image.set_channel(0, 0, 146.52, "CALLING")
        image.set_channel(0, 1, 162.55, 'SAY "HI" \\')
        # What only another program writes: control codes and bytes beyond 7 bits.
        image._put(1, 8, b"A\x01\x1bB\x81\x9a\xe1\x7f" + b" " * 8)
        image.write(os.path.join(data, "FIELD.DAT"))

        def ok(args):
            p = cli(r, args, data)
            check(p.returncode == 0, "%s: status %d: %r" % (args, p.returncode, p.stderr))
            return p

        def loads(args, status=0):
            p = cli(r, args, data)
            check(p.returncode == status, "%s: status %d: %r" % (args, p.returncode, p.stderr))
            try:
                return json.loads(p.stdout.decode("utf-8"))
            except ValueError as e:
                raise t.Failure("%s: not JSON (%s): %r" % (args, e, p.stdout[:200]))

        ok(["set", "FIELD", "3-4", "--frequency", "446", "--label", "UHF \"Q\"", "--secure",
            "yes"])
        ok(["bank", "FIELD", "10", "--label", "TENTH", "--enable"])
        ok(["swap", "FIELD", "1", "4"])
        shown = loads(["show", "--json", "FIELD"])
        ch = shown["channels"]
        check(len(ch) == 100 and len(shown["banks"]) == 10, "show: %d channels" % len(ch))
        check(ch[1]["label"] == "A\x01\x1bB\u00fc\u00dc\u00df\x7f", "foreign label: %r" % ch[1])
        check(ch[3] == {"number": 4, "bank": 1, "frequency": "146.5200", "label": "CALLING",
                        "lockout": False, "secure": False, "priority": True}, "channel 4: %r" % ch[3])
        check(ch[2]["frequency"] == "446.0000" and ch[2]["label"] == 'UHF "Q"' and ch[2]["secure"],
              "channel 3: %r" % ch[2])
        check(ch[50]["frequency"] is None, "an empty channel: %r" % ch[50])
        check(shown["priority"] == 4 and shown["banks"][9] == {"number": 10, "label": "TENTH",
                                                               "enabled": True},
              "priority and banks: %r %r" % (shown["priority"], shown["banks"][9]))

        versions = loads(["history", "--json", "FIELD"])
        check(versions["present"] and len(versions["versions"]) == 3 and
              versions["versions"][0]["number"] == 1, "history: %r" % versions)
        differ = loads(["diff", "--json", "FIELD@3", "FIELD"], status=1)
        check(not differ["same"] and {"kind": "bank", "number": 10, "field": "label",
                                      "from": "   BANK 0", "to": "TENTH"} in differ["changes"],
              "diff: %r" % differ)
        same = loads(["diff", "--json", "FIELD", "FIELD"])
        check(same["same"] and same["changes"] == [], "diff of the same: %r" % same)
        p = cli(r, ["import", "--dry-run", "--json", "-", "FIELD"], data,
                input=b"Location,Frequency,Name\n5,146.55,NEW\n1,,\n")
        check(p.returncode == 0, "import --dry-run --json: %d %r" % (p.returncode, p.stderr))
        planned = json.loads(p.stdout.decode("utf-8"))
        check(planned["memory"].endswith("FIELD.DAT") and planned["channels"] == 1 and
              planned["cleared"] == 1 and {"kind": "channel", "number": 5, "field": "label",
                                           "from": "", "to": "NEW"} in planned["changes"],
              "import --dry-run --json: %r" % planned)
        ports = loads(["ports", "--json"])
        check(isinstance(ports["devices"], list) and
              [c["name"] for c in ports["com"]] == ["COM1", "COM2"], "ports: %r" % ports)


def chirp_round_trip(r):
    """A CHIRP user's round trip: our export re-saved by CHIRP (our five columns dropped),
    rows moved and one replaced by a new repeater; every mark comes back on its memory,
    and importing a memory's own export writes nothing."""
    import csv as csvlib
    import io
    with tempfile.TemporaryDirectory() as data:
        def ok(args, **kw):
            p = cli(r, args, data, **kw)
            check(p.returncode == 0, "%s: status %d: %r" % (args, p.returncode, p.stderr))
            return p

        ok(["import", "-", "FIELD"], input=b"Location,Name,Frequency,Skip,Secure,Priority\n"
           b"1,CALL,146.52,,,\n2,FED,162.55,S,Y,\n3,WX,162.40,S,Y,\n4,AIR,121.5,,,Y\n")
        rows = list(csvlib.reader(io.StringIO(ok(["export", "FIELD"]).stdout.decode())))
        rows = [row[:18] for row in rows]  # what CHIRP keeps
        rows[1][1:], rows[2][1:] = rows[2][1:], rows[1][1:]  # channels 1 and 2 swapped
        rows[3][1:3], rows[3][12] = ["W1XX", "146.610000"], ""  # a new repeater over WX
        rows[3], rows[4] = rows[4], rows[3]  # the rows in another order, as sorted
        text = io.StringIO()
        csvlib.writer(text, lineterminator="\r\n").writerows(rows)
        back = ok(["import", "-", "FIELD"], input=text.getvalue().encode())
        check(b"channel 2 moved to 1: its secure mark follows" in back.stderr,
              "what moved: %r" % back.stderr)
        shown = json.loads(ok(["show", "--json", "FIELD"]).stdout.decode())
        ch = {c["number"]: c for c in shown["channels"] if c["frequency"]}
        got = {n: (c["frequency"], c["label"], c["lockout"], c["secure"], c["priority"])
               for n, c in ch.items()}
        want = {1: ("162.5500", "FED", True, True, False),
                2: ("146.5200", "CALL", False, False, False),
                3: ("146.6100", "W1XX", False, False, False),
                4: ("121.5000", "AIR", False, False, True)}
        check(got == want, "after the round trip: %r" % got)

        with open(os.path.join(data, "FIELD.DAT"), "rb") as f:
            before = f.read()
        again = ok(["import", "-", "FIELD"], input=ok(["export", "FIELD"]).stdout)
        check(b"nothing to change" in again.stderr, "re-import said: %r" % again.stderr)
        with open(os.path.join(data, "FIELD.DAT"), "rb") as f:
            check(f.read() == before, "a re-import of the export changed the memory")
        versions = json.loads(ok(["history", "--json", "FIELD"]).stdout.decode())
        check(len(versions["versions"]) == 1, "versions kept: %r" % versions["versions"])
        empty = cli(r, ["import", "-", "FIELD"], data, input=b"Location,Frequency\n")
        check(empty.returncode == 1 and b"no channels; nothing written" in empty.stderr,
              "a file without rows: %d %r" % (empty.returncode, empty.stderr))


def file_size_limit(r):
    """ulimit -f below a memory's size: the writes fail with a message, and no file of
    the data folder changes, nor is any left half-written."""
    with tempfile.TemporaryDirectory() as data:
        field = os.path.join(data, "FIELD.DAT")
        dat.sample_image().write(field)
        with open(field, "rb") as f:
            before = f.read()
        limit = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))
        for args, data_in in [(["import", "-", "FIELD"], b"Location,Frequency\n1,146.55\n"),
                              (["export", "FIELD", "-o", os.path.join(data, "out.csv")], None)]:
            p = cli(r, args, data, input=data_in, preexec_fn=limit)
            check(p.returncode == 1 and p.stderr.startswith(b"zq5270-cli: "),
                  "%s: status %d: %r" % (args[0], p.returncode, p.stderr))
        with open(field, "rb") as f:
            check(f.read() == before, "FIELD.DAT changed")
        left = sorted(n for n in os.listdir(data) if n != ".history")
        check(left == ["FIELD.DAT"], "files in the data folder: %s" % left)


def transfers_at_a_lines_pace(r):
    """Two memories sent one right after the other at 19200 baud get two stamps, so the
    update of the first sends it again; verify reads the whole radio back."""
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([sys.executable, os.path.join(t.ROOT, "tests", "e2e", "make_sample_memory.py"),
                        os.path.join(data, "A.DAT")], check=True)
        imp = cli(r, ["import", "-", "B"], data, input=b"Location,Frequency\n1,146.55\n")
        check(imp.returncode == 0, "import: %s" % imp.stderr)
        link = os.path.join(data, "radio")
        radio = t.Radio(r.args.build, link, None, ["--baud", "19200"])
        try:
            line = ["--port", link, "--baud", "19200"]
            for name in ["A", "B"]:
                p = cli(r, ["send"] + line + [name], data)
                check(p.returncode == 0, "send %s: %s" % (name, p.stderr))
            p = cli(r, ["update", "--verify"] + line + ["A"], data)
            check(p.returncode == 0 and b"wrote 111 records" in p.stdout and
                  b"the radio holds what was sent" in p.stdout,
                  "update --verify A: %d %r %r" % (p.returncode, p.stdout, p.stderr))
            same = cli(r, ["verify"] + line + ["A"], data)
            check(same.returncode == 0, "verify A: %d %r" % (same.returncode, same.stderr))
            other = cli(r, ["verify"] + line + ["B"], data)
            check(other.returncode == 1 and b"\nstamp: " in b"\n" + other.stdout,
                  "verify B: %d %r" % (other.returncode, other.stdout))
        finally:
            radio.stop()


def stamp_of(path):
    with open(path, "rb") as f:
        return f.read()[110 * 26 + 8:110 * 26 + 24]


def many_radios_at_once(r):
    """One memory to several radios at once: a dead one and one whose cable is pulled
    part-way are named with their reasons, the others all hold the memory with one stamp,
    FILE is saved once; verify and --json see the same."""
    with tempfile.TemporaryDirectory() as data:
        dat.sample_image().write(os.path.join(data, "FIELD.DAT"))
        radios, links = [], []
        faults = [[], ["--no-answer"], ["--silent-after", "900"], [], []]
        try:
            for i, fault in enumerate(faults):
                memory = os.path.join(data, "radio%d.dat" % i)
                dat.sample_image(radio=True).write(memory)
                link = os.path.join(data, "tty%d" % i)
                radios.append(t.Radio(r.args.build, link, memory, ["--baud", "9600"] + fault))
                links.append(link)
            p = cli(r, ["send", "--baud", "9600", "--port", os.path.join(data, "tty?"), "FIELD"],
                    data)
            out = p.stdout.decode()
            check(p.returncode == 1, "a failing radio fails the whole: %d %s" % (p.returncode, out))
            lines = out.splitlines()
            check(len(lines) == len(faults) + 1, "a line per port and a summary: %r" % out)
            check("tty1: failed: no answer" in lines[1], lines[1])
            check("tty2: failed: the link broke off at record" in lines[2], lines[2])
            for i in (0, 3, 4):
                check("tty%d: done: wrote 111 records" % i in lines[i], lines[i])
            check(lines[-1].startswith("3 of 5 radios hold") and "saved once" in lines[-1],
                  lines[-1])
            stamp = stamp_of(os.path.join(data, "FIELD.DAT"))
            for i in (0, 3, 4):
                check(stamp_of(os.path.join(data, "radio%d.dat" % i)) == stamp,
                      "radio %d has another stamp" % i)
            check(stamp_of(os.path.join(data, "radio2.dat")) != stamp, "a broken send's radio "
                  "keeps its old stamp")
            versions = [n for n in os.listdir(os.path.join(data, ".history", "FIELD"))
                        if n.endswith(".DAT")]
            check(len(versions) == 1, "FILE saved once: %r" % versions)
            check(b"Sending: 111 of 111 records" in p.stderr, p.stderr)

            good = [links[0], links[3], links[4]]
            v = cli(r, ["verify", "--json", "--baud", "9600"] +
                    sum((["--port", x] for x in good + [links[1]]), []) + ["FIELD"], data)
            doc = json.loads(v.stdout)
            check(v.returncode == 2, "a dead radio is trouble: %d" % v.returncode)
            check([x["done"] for x in doc["ports"]] == [True, True, True, False], doc)
            # Ctrl-C in the middle: every link gives its port back and is named as
            # interrupted; the next update to them sends everything.
            slow = [os.path.join(data, "slow%d" % i) for i in range(2)]
            for link in slow:
                radios.append(t.Radio(r.args.build, link, None, ["--baud", "2400"]))
            env = dict(os.environ, ZQ5270_DIR=data)
            p = subprocess.Popen([os.path.join(r.args.build, "zq5270-cli"), "send", "--baud",
                                  "2400", "--port", slow[0], "--port", slow[1], "FIELD"],
                                 env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 start_new_session=True)
            time.sleep(1.5)
            os.killpg(p.pid, 2)
            out, err = p.communicate(timeout=30)
            check(p.returncode == 130, "status after Ctrl-C: %d %r" % (p.returncode, err))
            check(out.decode().count("failed: interrupted at record") == 2, out)
            again = cli(r, ["update", "--baud", "2400"] + sum((["--port", x] for x in slow), []) +
                        ["FIELD"], data)
            check(again.returncode == 0 and again.stdout.count(b"done: wrote 111 records") == 2,
                  "the update after: %r %r" % (again.stdout, again.stderr))

            one = cli(r, ["update", "--json", "--baud", "9600", "--port", links[0], "FIELD"], data)
            doc = json.loads(one.stdout)
            check(one.returncode == 0 and doc["radios"] == 1 and doc["ports"][0]["done"],
                  "--json for one radio: %r" % one.stdout)
            none = cli(r, ["send", "--port", os.path.join(data, "nothing*"), "FIELD"], data)
            check(none.returncode == 2 and b"matches no device" in none.stderr,
                  "a glob matching nothing: %r" % none.stderr)

            u = cli(r, ["update", "--dry-run", "--baud", "9600", "--port", links[2], "FIELD"], data)
            check(u.returncode == 1 and b"Radio link failed!" in u.stderr or
                  b"Unsuccessful" in u.stderr, "update --dry-run on a silent radio: %r" % u.stderr)
        finally:
            for radio in radios:
                radio.stop()


def sample_memory(data):
    """FIELD.DAT of the sample memory in data: its path and its bytes."""
    field = os.path.join(data, "FIELD.DAT")
    subprocess.run([sys.executable, os.path.join(t.ROOT, "tests", "e2e", "make_sample_memory.py"),
                    field], check=True)
    with open(field, "rb") as f:
        return field, f.read()


def large_lists(r):
    """A channel list just under the size cap, of empty rows or of rows refused each for
    its own reason: the import stays within 100 MB of address space (it reads row by row)
    and says at most a screenful."""
    limit = 100 << 20
    set_limit = lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    cap = 16 << 20
    with tempfile.TemporaryDirectory() as data:
        field, before = sample_memory(data)
        header = b"Location,Frequency\n"
        empty = header + b",,,,\n" * ((cap - len(header)) // 5)
        rows, size, n = [], len(header), 0
        while size < cap - 64:
            rows.append(b"x%d,146.52\n" % n)
            size += len(rows[-1])
            n += 1
        bad = header + b"".join(rows)
        # A list without a channel row is an error, as CHIRP's "No channels found" is.
        for name, text, status in [("empty.csv", empty, 1), ("bad.csv", bad, 1)]:
            path = os.path.join(data, name)
            with open(path, "wb") as f:
                f.write(text)
            p = cli(r, ["import", path, "FIELD"], data, preexec_fn=set_limit)
            lines = p.stderr.decode(errors="replace").splitlines()
            check(p.returncode == status, "%s: status %d: %s" % (name, p.returncode, lines[-3:]))
            check(len(lines) <= 25, "%s: %d lines of messages" % (name, len(lines)))
            if name == "empty.csv":
                check(lines[-1].endswith(": no channels; nothing written"), "empty.csv: %s" % lines)
        check(lines[-2].endswith("and %d more refused rows" % (n - 20)), "bad.csv: %s" % lines[-3:])
        with open(field, "rb") as f:
            check(f.read() == before, "FIELD.DAT changed")


def installed_files(r):
    version = t.build_version(r.args.build)
    with tempfile.TemporaryDirectory() as prefix:
        t.run_checked(["cmake", "--install", r.args.build, "--prefix", prefix], timeout=120)
        for name in PROGRAMS:
            path = os.path.join(prefix, "bin", name)
            check(os.access(path, os.X_OK), "bin/%s missing" % name)
            v = subprocess.run([path, "--version"], capture_output=True, text=True, timeout=30)
            check(v.returncode == 0 and v.stdout == "%s %s\n" % (name, version),
                  "%s --version: %r, the build is %s" % (name, v.stdout + v.stderr, version))
        doc = os.path.join(prefix, "share", "doc", "zq5270")
        check(sorted(os.listdir(doc)) == ["changelog.gz", "copyright"],
              "share/doc/zq5270 holds %s" % os.listdir(doc))
        with gzip.open(os.path.join(doc, "changelog.gz"), "rt") as f:
            newest = f.readline()
        check(newest.startswith("zq5270 (%s) " % version), "the changelog begins %r" % newest)
        if not shutil.which("man"):
            raise t.Skip("man is not installed: pages not rendered")
        # The subcommands, as the companion's own help lists them.
        usage = t.run_checked([os.path.join(prefix, "bin", "zq5270-cli"), "--help"]).stdout
        listed = usage[usage.index("Subcommands:\n"):].split("\n\n")[0]
        subcommands = re.findall(r"^  ([a-z]+)  ", listed, re.M)
        check(len(subcommands) > 15, "subcommands listed: %s" % subcommands)
        for page in PAGES:
            path = os.path.join(prefix, "share", "man", "man1", page + ".gz")
            check(os.path.exists(path), "%s.gz missing" % page)
            shown = subprocess.run(["man", "--warnings", "-l", path], capture_output=True,
                                   timeout=60,
                                   env=dict(os.environ, MANWIDTH="80"))
            text = re.sub(rb".\x08", b"", shown.stdout)  # the overstrikes of bold type
            check(shown.returncode == 0 and b"EXIT STATUS" in text,
                  "man -l %s: status %d" % (page, shown.returncode))
            check(shown.stderr == b"", "man -l %s warns: %s" % (page, shown.stderr.decode()))
            # whatis and apropos find it by its NAME line.
            t.run_checked(["lexgrog", path])
            if page == "zq5270-cli.1":
                examples = text.decode()
                examples = examples[examples.index("\nEXAMPLES\n"):examples.index("\nSEE ALSO\n")]
                for name in subcommands:
                    check(re.search(r"zq5270-cli %s\b" % name, examples),
                          "no example of %s in zq5270-cli(1)" % name)
            footer = text.rstrip().splitlines()[-1].decode()
            check(footer.split()[0] == "zq5270" and footer.split()[1] == version,
                  "%s's footer is %r, the build is %s" % (page, footer, version))


def debian_package(r):
    """The package a Debian user installs: files, control fields, lintian's verdict, and
    a removal that leaves none of them behind."""
    for tool in ["cpack", "dpkg-shlibdeps", "file", "lintian"]:
        if not shutil.which(tool):
            raise t.Skip(tool + " missing (scripts/test installs it)")
    version = t.build_version(r.args.build)
    with tempfile.TemporaryDirectory() as out:
        t.run_checked(["cpack", "-G", "DEB", "-B", out, "--config",
                       os.path.join(r.args.build, "CPackConfig.cmake")], timeout=300)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        check(len(debs) == 1, "packages made: %s" % os.listdir(out))
        deb = os.path.join(out, debs[0])
        listing = t.run_checked(["dpkg-deb", "-c", deb]).stdout
        wanted = ["./usr/bin/%s" % n for n in PROGRAMS] + \
            ["./usr/share/man/man1/%s.gz" % p for p in PAGES] + \
            ["./usr/share/doc/zq5270/copyright", "./usr/share/doc/zq5270/changelog.gz",
             "./usr/share/bash-completion/completions/zq5270-cli",
             "./usr/share/zsh/vendor-completions/_zq5270-cli",
             "./usr/share/fish/vendor_completions.d/zq5270-cli.fish",
             "./usr/share/bash-completion/completions/zq5270-radio",
             "./usr/share/fish/vendor_completions.d/zq5270-radio.fish"]
        for path in wanted:
            check(re.search(r" %s$" % re.escape(path), listing, re.M), "%s not in the package" % path)

        def field(name):
            return t.run_checked(["dpkg-deb", "-f", deb, name]).stdout
        depends = field("Depends")
        check("libc6" in depends and "libstdc++6" in depends, "Depends: %s" % depends)
        check(field("Version").strip() == version, "Version: %s" % field("Version"))
        description = field("Description").splitlines()
        check(len(description) > 3 and all(len(line) <= 80 for line in description),
              "the description is not a summary and wrapped lines: %s" % description)

        lint = subprocess.run(["lintian", "--no-cfg", deb], capture_output=True, text=True,
                              timeout=300)
        findings = [line for line in (lint.stdout + lint.stderr).splitlines()
                    if re.match(r"[EW]: ", line)]
        check(not findings, "lintian:\n" + "\n".join(findings))

        if os.geteuid() != 0:
            raise t.Skip("installing into a scratch root needs root")
        root = os.path.join(out, "root")
        admin = os.path.join(root, "var", "lib", "dpkg")
        for sub in ["updates", "info"]:
            os.makedirs(os.path.join(admin, sub))
        open(os.path.join(admin, "status"), "w").close()
        # The scratch root has no C library: the dependencies are not what is tried here.
        t.run_checked(["dpkg", "--root=" + root, "--force-depends", "-i", deb])
        check(os.access(os.path.join(root, "usr", "bin", "zq5270"), os.X_OK), "not installed")
        t.run_checked(["dpkg", "--root=" + root, "-r", "zq5270"])
        left = [os.path.relpath(os.path.join(d, n), root) for d, dirs, files in os.walk(root)
                for n in dirs + files if not d.startswith(os.path.join(root, "var"))
                and n != "var"]
        check(not left, "left after the removal: %s" % left)


CASES = [
    ("the companion in pipes, with its statuses", pipes_and_statuses),
    ("the editing subcommands, and --json read back as JSON", edits_and_json),
    ("a CHIRP round trip keeps every mark on its memory", chirp_round_trip),
    ("a file-size limit fails the writes and changes no file", file_size_limit),
    ("stamps and verify against the virtual radio at a line's pace", transfers_at_a_lines_pace),
    ("one memory to several radios at once, a dead one and a broken one named",
     many_radios_at_once),
    ("a channel list of 16 MB takes little memory and a screenful of messages", large_lists),
    ("cmake --install puts the programs and their manual pages in place", installed_files),
    ("cpack -G DEB: a package lintian accepts, removed without a trace", debian_package),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES))
