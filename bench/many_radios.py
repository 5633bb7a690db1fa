#!/usr/bin/env python3
"""One memory sent to N virtual radios at once: the time of `send --port ... ` for N
radios against the time of one.

  bench/many_radios.py BUILD [--baud N] [--counts 1,4,16]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import make_sample_memory as dat  # noqa: E402


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--baud", type=int, default=9600)
    p.add_argument("--counts", default="1,4,16")
    a = p.parse_args()
    build = os.path.abspath(a.build)
    base = None
    for n in [int(x) for x in a.counts.split(",")]:
        with tempfile.TemporaryDirectory(prefix="zq-many-") as d:
            with open(os.path.join(d, "FIELD.DAT"), "wb") as f:
                f.write(dat.sample_image().bytes())
            radios = []
            for i in range(n):
                memory = os.path.join(d, "radio%d.dat" % i)
                with open(memory, "wb") as f:
                    f.write(dat.sample_image(radio=True).bytes())
                link = os.path.join(d, "tty%d" % i)
                radios.append(subprocess.Popen(
                    [os.path.join(build, "zq5270-radio"), "--link", link, "--memory", memory,
                     "--baud", str(a.baud)], stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
                while not os.path.exists(link):
                    time.sleep(0.01)
            args = [os.path.join(build, "zq5270-cli"), "send", "--baud", str(a.baud)]
            for i in range(n):
                args += ["--port", os.path.join(d, "tty%d" % i)]
            began = time.monotonic()
            res = subprocess.run(args + ["FIELD"], env=dict(os.environ, ZQ5270_DIR=d),
                                 capture_output=True, text=True, stdin=subprocess.DEVNULL)
            seconds = time.monotonic() - began
            for r in radios:
                r.terminate()
                r.wait()
            if res.returncode != 0:
                print(res.stdout + res.stderr)
                return 1
            base = base or seconds
            print("N=%2d: %.2f s, %.2f times one radio's" % (n, seconds, seconds / base))
    return 0


if __name__ == "__main__":
    sys.exit(main())
