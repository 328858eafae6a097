#!/usr/bin/env python3
"""Build-time budgets of a level: its .cpp compiles in at most 0.5 s (its own compile command
from compile_commands.json, best of N), touching it rebuilds the game in at most 3 s, and with
--clean a clean release build in at most 40 s.

    bench/compile_time.py build                       levels 005, 014 and 018, then the relink
    bench/compile_time.py build --levels 001 003 -n 3
    bench/compile_time.py build --clean -j 15         also a clean build in a scratch folder
"""
import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

COMPILE_BUDGET = 0.5
RELINK_BUDGET = 3.0
CLEAN_BUDGET = 40.0


def level_source(root, level):
    folder = os.path.join(root, "scenes", level)
    cpps = sorted(f for f in os.listdir(folder) if f.endswith(".cpp")) if os.path.isdir(folder) else []
    return os.path.join(folder, cpps[0]) if cpps else None


def best_of(n, fn):
    best = None
    for _ in range(n):
        t = time.monotonic()
        fn()
        d = time.monotonic() - t
        best = d if best is None or d < best else best
    return best


def text_size(obj):
    out = subprocess.run(["size", obj], capture_output=True, text=True)
    lines = out.stdout.splitlines()
    return int(lines[1].split()[0]) if out.returncode == 0 and len(lines) > 1 else -1


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build", help="a configured release build folder")
    ap.add_argument("--levels", nargs="*", default=["005", "014", "018"])
    ap.add_argument("-n", type=int, default=5, help="runs of each measure (best is kept)")
    ap.add_argument("--clean", action="store_true", help="also time a clean build in a scratch folder")
    ap.add_argument("-j", type=int, default=8, help="jobs for the builds")
    args = ap.parse_args()

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    db = os.path.join(args.build, "compile_commands.json")
    if not os.path.exists(db):
        sys.exit(f"{db}: not found (configure the build first)")
    commands = {os.path.realpath(e["file"]): e for e in json.load(open(db))}
    failed = False

    scratch = tempfile.mkdtemp(prefix="lk_compile_")
    try:
        for level in args.levels:
            src = level_source(root, level)
            entry = commands.get(os.path.realpath(src)) if src else None
            if not entry:
                print(f"{level}: no level source in the build")
                failed = True
                continue
            argv = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
            obj = os.path.join(scratch, level + ".o")
            argv[argv.index("-o") + 1] = obj
            t = best_of(args.n, lambda: subprocess.run(argv, cwd=entry["directory"], check=True))
            ok = t <= COMPILE_BUDGET
            failed |= not ok
            print(f"compile {os.path.relpath(src, root)}: {t:.3f} s (budget {COMPILE_BUDGET} s){'' if ok else '  OVER'}"
                  f"   object {os.path.getsize(obj)} B, code {text_size(obj)} B")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    src = level_source(root, args.levels[0]) if args.levels else None
    if src:
        build = ["cmake", "--build", args.build, "-j", str(args.j), "--target", "latchkey"]
        subprocess.run(build, check=True, capture_output=True)

        def touch_and_build():
            os.utime(src)
            subprocess.run(build, check=True, capture_output=True)

        t = best_of(max(1, min(args.n, 3)), touch_and_build)
        ok = t <= RELINK_BUDGET
        failed |= not ok
        print(f"touch {os.path.relpath(src, root)} and rebuild latchkey: {t:.2f} s (budget {RELINK_BUDGET} s){'' if ok else '  OVER'}")

    if args.clean:
        folder = tempfile.mkdtemp(prefix="lk_clean_")
        try:
            subprocess.run(["cmake", "-S", root, "-B", folder, "-DCMAKE_BUILD_TYPE=Release"], check=True, capture_output=True)
            t = time.monotonic()
            subprocess.run(["cmake", "--build", folder, "-j", str(args.j)], check=True, capture_output=True)
            t = time.monotonic() - t
            ok = t <= CLEAN_BUDGET
            failed |= not ok
            print(f"clean release build, -j {args.j}: {t:.1f} s (budget {CLEAN_BUDGET} s on 15 cores){'' if ok else '  OVER'}")
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
