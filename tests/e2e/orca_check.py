#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the player with the Orca screen reader, as a blind user does, and reads what Orca said.

Starts Orca with its speech going to its debug log (no speech server is needed for that), then
the real program on a 12-track disc image that it writes itself. With the keyboard alone it goes
through the window: the switches must be read with their state and the change of Random heard,
walking the list past the tenth button must name tracks 11 and 12, and pressing Stop must be
followed by the status "Stop".

Usage: orca_check.py PLAYER
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from check_support import check, outcome, stop

SECTORS_PER_SECOND = 75
BYTES_PER_SECTOR = 2352
TRACK_SECONDS = [61 + n for n in range(12)]  # track n lasts 1:00 + n seconds
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*\{")

# Orca writes its debug log through a block buffer, so the last things it said may not reach
# the file for a long while; this starts it with that one file line-buffered. Orca also looks
# for every other Orca of the same user, on any display: it refuses to start beside one, and
# with --replace kills it, which would be the user's own screen reader or another test's. The
# test's Orca lives on a display and bus of its own, so it is told there are none.
LAUNCH_ORCA = """
import builtins, sys
log, orca = sys.argv[1], sys.argv[2]
plain_open = builtins.open
def open_log_line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode and not args and "buffering" not in kwargs:
        return plain_open(file, mode, 1, **kwargs)
    return plain_open(file, mode, *args, **kwargs)
builtins.open = open_log_line_buffered
sys.argv = [orca] + sys.argv[3:]
launcher = {"__name__": "orca_launcher", "__file__": orca}
with plain_open(orca) as source:
    exec(compile(source.read(), orca, "exec"), launcher)
launcher["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
"""

def write_image(folder):
    with open(os.path.join(folder, "twelve.bin"), "wb") as data:
        for seconds in TRACK_SECONDS:
            data.write(bytes(seconds * SECTORS_PER_SECOND * BYTES_PER_SECTOR))
    lines = ['FILE "twelve.bin" BINARY']
    start = 0
    for number, seconds in enumerate(TRACK_SECONDS, 1):
        minutes, rest = divmod(start, 60)
        lines += ["  TRACK %02d AUDIO" % number, "    INDEX 01 %02d:%02d:00" % (minutes, rest)]
        start += seconds
    cue = os.path.join(folder, "twelve.cue")
    with open(cue, "w", encoding="utf-8") as sheet:
        sheet.write("\n".join(lines) + "\n")
    return cue


class Speech:
    """What Orca has said so far, read from its debug log."""

    def __init__(self, log):
        self.log = log
        self.heard = 0

    def all(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as text:
                return SPEECH.findall(text.read())
        except FileNotFoundError:
            return []

    def wait_for(self, pattern, seconds=10):
        """The first thing said since the last call that matches `pattern`, or None."""
        wanted = re.compile(pattern)
        deadline = time.monotonic() + seconds
        while True:
            said = self.all()
            for index in range(self.heard, len(said)):
                if wanted.search(said[index]):
                    self.heard = index + 1
                    return said[index]
            if time.monotonic() > deadline:
                return None
            time.sleep(0.1)

    def since(self, count):
        return self.all()[count:]


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def press(speech, name, pattern, what, seconds=10):
    """Presses a key and waits until Orca says something that matches `pattern`."""
    key(name)
    said = speech.wait_for(pattern, seconds)
    check(said is not None, "%s (%s; last said: %r)" % (what, name, speech.all()[-3:]))
    return said


def move_to(speech, name, pattern, tries):
    """Presses a key until Orca says something that matches `pattern`."""
    for _ in range(tries):
        key(name)
        if speech.wait_for(pattern, 3) is not None:
            return True
    return False


def main():
    player = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        cue = write_image(folder)
        prefs = os.path.join(folder, "orca-prefs")
        os.mkdir(prefs)
        log = os.path.join(folder, "orca.log")
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        # No speech server, even where one is installed: what Orca would say goes to its log only.
        env.update(SPEECHD_ADDRESS="unix_socket:" + os.path.join(folder, "no-speech-server"),
                   SPEECHD_CMD=os.path.join(folder, "no-speech-server-command"))
        # A stand-in for the user's own screen reader: a process named orca, outside the test.
        users_orca = os.path.join(folder, "orca")
        shutil.copy(shutil.which("sleep"), users_orca)
        stand_in = subprocess.Popen([users_orca, "600"])
        orca = subprocess.Popen([sys.executable, "-c", LAUNCH_ORCA, log, shutil.which("orca"),
                                 "-u", prefs, "--debug-file", log], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        program = None
        try:
            speech = Speech(log)
            if not check(speech.wait_for(r"^Screen reader on", 30) is not None, "Orca starts"):
                return 1
            program = subprocess.Popen([player], env=dict(env, RONDALIN_DRIVES=cue, QT_QPA_PLATFORM="xcb"))
            run_checks(speech, program)
            check(stand_in.poll() is None, "the user's own Orca is left running")
        finally:
            stop(program)
            stop(orca)
            stop(stand_in)
    return outcome()


def run_checks(speech, program):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Rondalin$"],
                           capture_output=True, text=True, timeout=30)
    windows = found.stdout.split()
    if not check(bool(windows), "the player's window appears"):
        return
    # No window manager runs on the display: the window is given the keyboard directly.
    subprocess.run(["xdotool", "windowfocus", "--sync", windows[-1]], check=False)
    # The focus starts on Play (pressed once the disc plays, which the player starts by itself).
    said = speech.wait_for(r"^Play check box", 20)
    if not check(said is not None, "Play is read as a switch"):
        return
    if "not checked" in said:
        check(speech.wait_for(r"^checked$", 20) is not None, "Play is heard pressed as the disc starts")

    # Tab through the transport row into the toolbar.
    press(speech, "Tab", r"^Pause check box not checked", "Pause is read as a switch, not pressed")
    press(speech, "Tab", r"^Stop check box not checked", "Stop is read as a switch, not pressed")
    press(speech, "Tab", r"^Eject check box not checked", "Eject is read as a switch, not pressed")
    press(speech, "Tab", r"^Reload push button", "Reload is read as a plain button")
    press(speech, "Tab", r"^TrackList check box not checked", "TrackList is read as a switch, not pressed")
    press(speech, "space", r"^checked$", "showing the list is heard as TrackList pressed")
    press(speech, "Tab", r"^Random check box not checked", "Random is read as a switch, not pressed")
    press(speech, "space", r"^checked$", "switching Random on is heard as it pressed")
    press(speech, "space", r"^not checked$", "switching Random off is heard as it released")

    # On to the list: the drive box, then the transport row, whose Down runs on into the list.
    press(speech, "Tab", r"^Drive combo box", "the drive box follows")
    press(speech, "Tab", r"^Prev push button", "Prev is read as a plain button")
    for name in ["Next", "Play", "Pause", "Stop", "Eject"]:
        key("Down")
        speech.wait_for("^" + name, 5)
    for track in range(1, 13):
        minutes, seconds = divmod(TRACK_SECONDS[track - 1], 60)
        pattern = r"Track %d, %d minutes? %d seconds?" % (track, minutes, seconds)
        said = press(speech, "Down", pattern, "walking down the list reaches track %d by ear" % track)
        if track == 1 and said is not None:
            check("playing" in said, "track 1 is said to be playing (%r)" % said)

    # Back to the transport row, along it to Stop: the press is followed by the new status.
    for _ in range(8):
        key("Tab")
        if speech.wait_for(r"^(Media control tool bar|Tracks scroll bar|Reload|TrackList|Random|Drive)", 10) \
                == "Media control tool bar":
            break
    check(move_to(speech, "Right", r"^Stop check box not checked", 6), "Right goes along the row to Stop")
    press(speech, "space", r"^checked$", "pressing Stop is heard as Stop pressed")
    said = speech.wait_for(r"^Stop\.?$", 10)
    check(said is not None, "after Stop the status is told: Stop (%r)" % speech.all()[-3:])
    check(program.poll() is None, "the player is still running")


if __name__ == "__main__":
    sys.exit(main())
