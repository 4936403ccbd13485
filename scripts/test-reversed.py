#!/usr/bin/env python3
"""Runs Qt test programs with their test functions in reverse order.

Every test function must start from a known state (process-wide holders
reset in init(), its own simulator data), so a program passes in any order.
Running it backwards once shows whether a function relies on what an earlier
one left behind. Commands, environment and working directories come from
CTest, so each program runs as `ctest` would run it.

usage: scripts/test-reversed.py <build dir> [name regex]
"""
import json
import os
import re
import subprocess
import sys


def qt_tests(build, pattern):
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                           check=True, capture_output=True, text=True).stdout
    for test in json.loads(shown)["tests"]:
        if not re.search(pattern, test["name"]) or "command" not in test:
            continue
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        command = test["command"]
        # Only the test programs themselves: scripts and packaging steps
        # have no functions to reorder.
        if not os.path.basename(command[0]).startswith("tst_"):
            continue
        yield test["name"], command, props


def functions(command, env, cwd):
    listed = subprocess.run(command + ["-functions"], env=env, cwd=cwd,
                            capture_output=True, text=True, timeout=60).stdout
    names = [line.strip().rstrip("()") for line in listed.splitlines() if line.strip().endswith("()")]
    return [n for n in names if n not in ("initTestCase", "cleanupTestCase", "init", "cleanup")]


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, pattern = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else ".")
    failed = []
    for name, command, props in qt_tests(build, pattern):
        env = dict(os.environ)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        for entry in props.get("ENVIRONMENT", []):
            key, _, value = entry.partition("=")
            env[key] = value
        cwd = props.get("WORKING_DIRECTORY", build)
        order = list(reversed(functions(command, env, cwd)))
        if len(order) < 2:
            continue
        run = subprocess.run(command + order, env=env, cwd=cwd, capture_output=True, text=True,
                             timeout=int(props.get("TIMEOUT", 600)))
        verdict = "ok" if run.returncode == 0 else "FAILED"
        print(f"{verdict:6} {name} ({len(order)} functions reversed)", flush=True)
        if run.returncode != 0:
            failed.append(name)
            print("\n".join(l for l in run.stdout.splitlines() if l.startswith(("FAIL!", "   Loc", "   Actual", "   Expected"))))
    print(f"{'no program' if not failed else ', '.join(failed)} failed with its functions reversed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
