# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end checks written in Python share: a tally of the checks made, and the
ending of the processes they start."""

import subprocess

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def stop(process):
    """Ends a process the check started: asked first, killed after 10 s."""
    if process is None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def outcome():
    """The exit status of the whole check: 1 when any check failed."""
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0
