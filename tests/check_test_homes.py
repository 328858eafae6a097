#!/usr/bin/env python3
"""Every registered test runs with a home of its own under the build tree, so none can read or
overwrite the player's real save ($XDG_DATA_HOME/latchkey, else ~/.local/share/latchkey).

usage: check_test_homes.py CTEST BUILD_DIR HOMES_DIR

Lists the tests as ctest will run them (discovered unit tests included) and checks that HOME and
XDG_DATA_HOME, as each test's process gets them, name a directory under HOMES_DIR, and that each
test waits for the reset that empties those homes.
"""
import json
import os
import subprocess
import sys

RESET = "test_homes_reset"
FIXTURE = "lk_test_homes"


def props(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def environment(test, p):
    """The variables the test's process starts with: its ENVIRONMENT, then any `env VAR=...`
    that its command starts with (how the unit test programs get theirs)."""
    out = {}
    for entry in p.get("ENVIRONMENT", []):
        key, _, value = entry.partition("=")
        out[key] = value
    cmd = test.get("command", [])
    if cmd and os.path.basename(cmd[0]) == "env":
        for word in cmd[1:]:
            if "=" not in word or word.startswith("-"):
                break
            key, _, value = word.partition("=")
            out[key] = value
    return out


def faults(test, homes):
    name = test["name"]
    p = props(test)
    if name == RESET:
        return [] if FIXTURE in p.get("FIXTURES_SETUP", []) else [f"{name}: does not set up {FIXTURE}"]
    bad = []
    env = environment(test, p)
    home = env.get("HOME")
    if not home or os.path.commonpath([os.path.realpath(home), homes]) != homes:
        bad.append(f"{name}: HOME is {home!r}, not a home under {homes}")
    elif env.get("XDG_DATA_HOME") != home + "/.local/share":
        bad.append(f"{name}: XDG_DATA_HOME is {env.get('XDG_DATA_HOME')!r}, not {home}/.local/share")
    for mod in p.get("ENVIRONMENT_MODIFICATION", []):
        if mod.split("=", 1)[0] in ("HOME", "XDG_DATA_HOME"):
            bad.append(f"{name}: ENVIRONMENT_MODIFICATION changes {mod}")
    if FIXTURE not in p.get("FIXTURES_REQUIRED", []):
        bad.append(f"{name}: does not wait for {RESET} ({FIXTURE})")
    return bad


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    ctest, build, homes = sys.argv[1], sys.argv[2], os.path.realpath(sys.argv[3])
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, capture_output=True, text=True)
    if listing.returncode != 0:
        print(listing.stderr, file=sys.stderr)
        return 1
    tests = json.loads(listing.stdout).get("tests", [])
    names = {t["name"] for t in tests}
    me = "test_homes_every_test_has_one"
    if RESET not in names or me not in names:
        print(f"the listing lacks {RESET} or {me}: {len(tests)} tests listed", file=sys.stderr)
        return 1
    bad = [f for t in tests for f in faults(t, homes)]
    for f in bad:
        print(f)
    print(f"{len(tests)} tests, {len(bad)} without a home of their own")
    if bad:
        print("(a unit test program lists its tests when it is linked: relink it after a change here)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
