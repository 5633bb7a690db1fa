#!/usr/bin/env python3
"""Plain against verified receives on a noisy line: how many put a wrong memory on disk
without a word, and what the verification costs in time.

  bench/noisy_line.py BUILD [--rounds N] [--noise RATE] [--baud N] [--jobs J]

Each round starts its own virtual radio (its own pty) with --noise RATE --seed ROUND,
receives once plainly and once with --verify, and compares what was kept with what a
receive on a clean line stores."""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import make_sample_memory as dat  # noqa: E402


def start_radio(build, link, memory, extra):
    proc = subprocess.Popen([os.path.join(build, "zq5270-radio"), "--link", link,
                             "--memory", memory] + extra,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while not os.path.exists(link):
        if time.time() > deadline or proc.poll() is not None:
            raise SystemExit("the virtual radio did not start")
        time.sleep(0.01)
    return proc


def receive(build, folder, link, baud, name, verify):
    args = [os.path.join(build, "zq5270-cli"), "receive", "--port", link, "--baud", str(baud)]
    if verify:
        args.append("--verify")
    env = dict(os.environ, ZQ5270_DIR=folder)
    began = time.monotonic()
    res = subprocess.run(args + [name], env=env, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, timeout=300)
    return res.returncode, time.monotonic() - began, res.stderr


def one_round(build, top, baud, rate, seed, clean):
    folder = os.path.join(top, "round%d" % seed)
    os.mkdir(folder)
    memory = os.path.join(folder, "radio.dat")
    with open(memory, "wb") as f:
        f.write(dat.sample_image(radio=True).bytes())
    link = os.path.join(folder, "tty")
    radio = start_radio(build, link, memory,
                        ["--baud", str(baud), "--noise", str(rate), "--seed", str(seed)])
    try:
        out = {}
        for verify in (False, True):
            name = "CHECKED" if verify else "PLAIN"
            status, seconds, err = receive(build, folder, link, baud, name, verify)
            path = os.path.join(folder, name + ".DAT")
            kept = open(path, "rb").read() if os.path.exists(path) else None
            out[verify] = (status, seconds, kept is not None and kept != clean, err)
            if status == 0 and kept is None:
                out[verify] = (status, seconds, True, err)
        return out
    finally:
        radio.terminate()
        radio.wait()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--rounds", type=int, default=200)
    p.add_argument("--noise", type=float, default=0.001)
    p.add_argument("--baud", type=int, default=9600)
    p.add_argument("--jobs", type=int, default=6)
    a = p.parse_args()
    build = os.path.abspath(a.build)
    with tempfile.TemporaryDirectory(prefix="zq-noise-") as top:
        # What a receive on a clean line stores.
        folder = os.path.join(top, "clean")
        os.mkdir(folder)
        memory = os.path.join(folder, "radio.dat")
        with open(memory, "wb") as f:
            f.write(dat.sample_image(radio=True).bytes())
        radio = start_radio(build, os.path.join(folder, "tty"), memory, ["--baud", str(a.baud)])
        try:
            status, clean_seconds, err = receive(build, folder, os.path.join(folder, "tty"),
                                                 a.baud, "CLEAN", False)
            if status != 0:
                raise SystemExit("a clean receive failed: " + err)
            status, clean_verified, err = receive(build, folder, os.path.join(folder, "tty"),
                                                  a.baud, "CLEAN2", True)
        finally:
            radio.terminate()
            radio.wait()
        clean = open(os.path.join(folder, "CLEAN.DAT"), "rb").read()
        rows = []
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            jobs = [pool.submit(one_round, build, top, a.baud, a.noise, seed, clean)
                    for seed in range(1, a.rounds + 1)]
            rows = [j.result() for j in jobs]
    print("%d rounds, noise %g, %d baud (clean line: plain %.2f s, verified %.2f s)"
          % (a.rounds, a.noise, a.baud, clean_seconds, clean_verified))
    for verify, what in ((False, "plain   "), (True, "verified")):
        done = [r[verify] for r in rows if r[verify][0] == 0]
        failed = [r[verify] for r in rows if r[verify][0] != 0]
        wrong = [r for r in done if r[2]]
        noisy = sum(1 for r in failed if "the line is noisy" in r[3])
        repeated = sum(1 for r in done if "were repeated" in r[3])
        mean = sum(r[1] for r in done) / len(done) if done else 0
        print("%s: %3d done (%3d of them a wrong memory without a word, %3d said the line "
              "was noisy), %3d failed with a message (%d as a noisy line); %.2f s a receive"
              % (what, len(done), len(wrong), repeated, len(failed), noisy, mean))
    return 0


if __name__ == "__main__":
    sys.exit(main())
