#!/usr/bin/env python3
"""Tab completion as a shell user gets it: the files installed where each shell looks;
bash driven through the installed script (COMP_WORDS, COMP_CWORD) for every kind of
word (subcommands, options, their values, memory names, versions, ports, file names);
zsh's completion system in a zpty and fish's `complete -C` on the installed functions."""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

import tmuxlib as t
from tmuxlib import check

BASH = "share/bash-completion/completions/zq5270-cli"
ZSH = "share/zsh/vendor-completions/_zq5270-cli"
FISH = "share/fish/vendor_completions.d/zq5270-cli.fish"
OTHERS = ["share/bash-completion/completions/zq5270",
          "share/bash-completion/completions/zq5270-radio",
          "share/fish/vendor_completions.d/zq5270.fish",
          "share/fish/vendor_completions.d/zq5270-radio.fish"]
LOADER = "/usr/share/bash-completion/bash_completion"

# The words on the command line (the last one being completed), and what bash offers.
CASES = [
    (["sh"], ["show"]),
    (["help", "rec"], ["receive"]),
    (["sort", "FIELD", "--b"], ["--by", "--bank"]),
    (["sort", "FIELD", "--by", ""], ["frequency", "label"]),
    (["sort", "FIELD", "--by", "=", "f"], ["frequency"]),  # bash splits "--by=f" at "="
    (["receive", "--baud", "9"], ["9600"]),
    (["show", "f"], ["FIELD"]),  # a memory name, without regard to case
    (["diff", "FIELD@"], ["FIELD@1", "FIELD@2"]),
    (["restore", "FIELD", ""], ["1", "2"]),
    (["send", "--port", "CO"], ["COM1", "COM2"]),
    (["import", "rep"], ["repeaters.csv"]),  # a file name
]
# The other two programs: what their --help lists.
OTHER_CASES = [
    (["zq5270", "/"], ["/M", "/VER"]),
    (["zq5270-radio", "--ba"], ["--bad-priority", "--baud"]),
    (["zq5270-radio", "--baud", "1"], ["110", "150", "1200", "19200"]),
    (["zq5270-radio", "--memory", "FIE"], ["FIELD.DAT"]),
    (["zq5270-radio", "--stamp", ""], []),
]


def install(r, prefix):
    t.run_checked(["cmake", "--install", r.args.build, "--prefix", prefix], timeout=120)
    for path in [BASH, ZSH, FISH] + OTHERS:
        check(os.path.isfile(os.path.join(prefix, path)), path + " is not installed")


def data_folder(prefix, d):
    """FIELD with two versions kept, AIRSHOW, and a CSV file, made by the companion."""
    data = os.path.join(d, "data")
    os.makedirs(data)
    env = dict(os.environ, ZQ5270_DIR=data, PATH=os.path.join(prefix, "bin") + os.pathsep +
               os.environ["PATH"])
    demo = os.path.join(t.ROOT, "scripts", "demo-data")
    shutil.copy(os.path.join(demo, "repeaters.csv"), data)
    for command in [["import", os.path.join(demo, "sample.csv"), "FIELD"],
                    ["import", os.path.join(demo, "airshow.csv"), "AIRSHOW"],
                    ["set", "FIELD", "3", "--label", "GATE"],
                    ["set", "FIELD", "4", "--label", "GATE 2"]]:
        t.run_checked(["zq5270-cli"] + command, env=env, cwd=data)
    return data, env


def bash_offers(setup, words, env, cwd, program="zq5270-cli"):
    script = setup + "\nCOMP_WORDS=(%s %s)\nCOMP_CWORD=%d\n" % (
        program, " ".join(shlex.quote(w) for w in words), len(words))
    script += "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
    script += "$(complete -p %s | sed -n 's/.*-F \\([^ ]*\\).*/\\1/p') %s\n" % (
        program, program)
    script += "printf '%s\\n' \"${COMPREPLY[@]}\"\n"
    res = t.run_checked(["bash", "--norc", "--noprofile", "-c", script], env=env, cwd=cwd)
    return sorted(line for line in res.stdout.splitlines() if line)


def bash_completes_every_kind(r):
    with tempfile.TemporaryDirectory(prefix="zqe2e-complete-") as d:
        prefix = os.path.join(d, "prefix")
        install(r, prefix)
        data, env = data_folder(prefix, d)
        setups = [". " + shlex.quote(os.path.join(prefix, BASH))]
        if os.path.exists(LOADER):
            # As a Debian user gets it: bash-completion loads it on demand by its name.
            env["XDG_DATA_DIRS"] = os.path.join(prefix, "share") + ":/usr/share"
            setups.append(". %s; _completion_loader zq5270-cli" % LOADER)
        for setup in setups:
            for words, wanted in CASES:
                got = bash_offers(setup, words, env, data)
                check(got == sorted(wanted), "%s: bash offers %s for %r, not %s"
                      % (setup, got, words, wanted))
        for words, wanted in OTHER_CASES:
            setup = setups[-1].replace("_completion_loader zq5270-cli",
                                       "_completion_loader " + words[0])
            got = bash_offers(setup, words[1:], env, data, program=words[0])
            check(got == sorted(wanted), "bash offers %s for %r, not %s" % (got, words, wanted))


ZSH_DRIVER = r"""
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "fpath=(%(folder)s \$fpath); autoload -U compinit; compinit -u -D"
# Every word the completion hands to compadd, into the file.
zpty -w z "compadd() { builtin compadd \"\$@\"; local -a m; builtin compadd -O m \"\$@\"; print -rl -- \$m >> %(out)s; print -r -- '.' >> %(out)s }"
zpty -w z %(line)s$'\t'
for i in {1..100}; do [[ -s %(out)s ]] && break; sleep 0.1; done
sleep 0.5
zpty -d z
"""


def zsh_offers(prefix, line, env, cwd, d):
    """What zsh's completion system, with the installed function, offers for the line."""
    out = os.path.join(d, "zsh-offers")
    if os.path.exists(out):
        os.remove(out)
    script = ZSH_DRIVER % {"folder": shlex.quote(os.path.dirname(os.path.join(prefix, ZSH))),
                           "out": shlex.quote(out), "line": shlex.quote(line)}
    t.run_checked(["zsh", "-f", "-c", script], env=env, cwd=cwd, timeout=60)
    with open(out) as f:
        return sorted(set(w for w in f.read().splitlines() if w and w != "."))


def other_shells(r):
    with tempfile.TemporaryDirectory(prefix="zqe2e-complete-") as d:
        prefix = os.path.join(d, "prefix")
        install(r, prefix)
        data, env = data_folder(prefix, d)
        if shutil.which("zsh"):
            t.run_checked(["zsh", "-n", os.path.join(prefix, ZSH)])
            for line, wanted in [("zq5270-cli sort FIELD --by ", ["frequency", "label"]),
                                 ("zq5270-cli show FIELD@", ["FIELD@1", "FIELD@2"]),
                                 ("zq5270-cli he", ["help"]),
                                 ("zq5270-radio --baud 96", ["9600"]),
                                 ("zq5270 /", ["/M", "/VER"])]:
                got = zsh_offers(prefix, line, env, data, d)
                check(got == wanted, "zsh offers %s for %r, not %s" % (got, line, wanted))
        if not shutil.which("fish"):
            raise t.Skip("fish is not installed")
        # fish's own start-up, which finds vendor completions, without a user's settings.
        env.update(XDG_DATA_DIRS=os.path.join(prefix, "share") + ":/usr/share", HOME=d,
                   XDG_CONFIG_HOME=os.path.join(d, "config"))
        res = t.run_checked(["fish", "-c",
                             "complete -C'zq5270-cli show FIELD@'"], env=env, cwd=data)
        got = [line.split("\t")[0] for line in res.stdout.splitlines()]
        check(got == ["FIELD@1", "FIELD@2"], "fish offers %s" % got)
        res = t.run_checked(["fish", "-c", "complete -C'zq5270-radio --baud 96'"], env=env,
                            cwd=data)
        got = [line.split("\t")[0] for line in res.stdout.splitlines()]
        check(got == ["9600"], "fish offers %s for zq5270-radio --baud 96" % got)


CASES_RUN = [
    ("bash completes subcommands, options, values, memories, versions, ports, files",
     bash_completes_every_kind),
    ("zsh and fish complete from the installed functions", other_shells),
]


if __name__ == "__main__":
    sys.exit(t.main(CASES_RUN))
