#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the player with the Orca screen reader, as a blind user does, and reads what Orca said.

Starts Orca with its speech going to its debug log (no speech server is needed for that), then
the real program on a 12-track disc image that it writes itself. With the keyboard alone it goes
through the window, a table of keys and what Orca must say after each: every change a press
makes is said once (never "checked" twice), a press that changes nothing says so, each control
is read as what it is (Prev, Next, Eject and Reload as buttons, Play, Pause and Stop as one
choice of three, TrackList and Random as switches), a drive picked and Reload are told and then
what plays, a reason's words go with their cause, the status line is a Tab stop read in words,
the track list is one Tab stop, a track button is read in one form, Page Up and Page Down go ten
tracks, the window's menu is told as a menu, its lookup as a switch with its state, and the
arrows reach each item, the greyed one, About and Quit too. Then the program again, started on a
short disc named on its command line, the focus on a track button: a track that begins by
itself is told as the track, never as a state, and so are the end of the disc and its start
again.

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

def write_image(folder, lengths=TRACK_SECONDS, name="twelve"):
    with open(os.path.join(folder, name + ".bin"), "wb") as data:
        for seconds in lengths:
            data.write(bytes(seconds * SECTORS_PER_SECOND * BYTES_PER_SECTOR))
    lines = ['FILE "%s.bin" BINARY' % name]
    start = 0
    for number, seconds in enumerate(lengths, 1):
        minutes, rest = divmod(start, 60)
        lines += ["  TRACK %02d AUDIO" % number, "    INDEX 01 %02d:%02d:00" % (minutes, rest)]
        start += seconds
    cue = os.path.join(folder, name + ".cue")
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


def move_to(speech, name, pattern, tries):
    """Presses a key until Orca says something that matches `pattern`."""
    for _ in range(tries):
        key(name)
        if speech.wait_for(pattern, 3) is not None:
            return True
    return False


SHORT_SECONDS = [8, 4, 4]  # the short disc: its end comes soon after a press on track 1

# What Orca says of a switch's or a choice's new state; a press that changes one must be heard
# saying it once.
STATE = r"^(not )?(checked|selected)$"


def step(speech, keys, expect, what, once=(), never=(), seconds=15):
    """Presses `keys`, then waits until Orca has said something that matches each of `expect`,
    in that order, and a little longer for anything said after. What it said must match each
    of `once` exactly once and none of `never`."""
    start = len(speech.all())
    for name in keys:
        key(name)
    deadline = time.monotonic() + seconds
    found = 0
    while found < len(expect) and time.monotonic() < deadline:
        said = speech.since(start)
        found = 0
        for line in said:
            if found < len(expect) and re.search(expect[found], line):
                found += 1
        if found < len(expect):
            time.sleep(0.1)
    # Whatever a press makes Orca say comes within moments of the last thing expected.
    time.sleep(1.0)
    said = [line for line in speech.since(start) if not re.match(r"^\S+ $", line)]  # not the keys' echo
    ok = found == len(expect)
    ok = ok and all(sum(1 for line in said if re.search(p, line)) == 1 for p in once)
    ok = ok and not any(re.search(p, line) for p in never for line in said)
    check(ok, "%s: %s -> %r" % (what, " ".join(keys) or "(no key)", said))
    speech.heard = len(speech.all())
    return said


def track_said(track, lengths=TRACK_SECONDS):
    """A track button as Orca reads it: in words, once, as a push button."""
    minutes, seconds = divmod(lengths[track - 1], 60)
    # Told as a notification, without the role, when the list moves beneath the focused button.
    return r"^Track %d, %d minutes? %d seconds?(, playing)?( push button)?\.?$" % (track, minutes, seconds)


# One form only: neither the caption in digits nor a check box.
ONE_FORM = [r"\[\d\d\]", r"check box"]

# What Orca says after the name of one of a choice of buttons (Play, Pause, Stop).
CHOICE = r"^(not )?selected radio button"


def main():
    player = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        cue = write_image(folder)
        short_cue = write_image(folder, SHORT_SECONDS, "short")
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
        # The player's own texts in English, whatever the desktop's language.
        player_env = dict(env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
        player_env.pop("LANGUAGE", None)
        program = None
        try:
            speech = Speech(log)
            if not check(speech.wait_for(r"^Screen reader on", 60) is not None, "Orca starts"):
                return 1
            # The drive box lists the disc, the short disc, and an image that is not there.
            missing = os.path.join(folder, "missing.cue")
            program = subprocess.Popen([player], env=dict(player_env, RONDALIN_DRIVES=":".join([cue, short_cue, missing])))
            run_checks(speech, program)
            stop(program)
            # A disc image named on the command line, as a file manager opens one: listed first
            # and played, whatever drives the machine has.
            program = subprocess.Popen([player, short_cue], env=player_env)
            run_short_disc_checks(speech, program)
            check(stand_in.poll() is None, "the user's own Orca is left running")
        finally:
            stop(program)
            stop(orca)
            stop(stand_in)
    return outcome()


def focus_window(speech):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Rondalin$"],
                           capture_output=True, text=True, timeout=30)
    windows = found.stdout.split()
    if not check(bool(windows), "the player's window appears"):
        return False
    # No window manager runs on the display: the window is given the keyboard directly.
    subprocess.run(["xdotool", "windowfocus", "--sync", windows[-1]], check=False)
    # The focus starts on Play (chosen once the disc plays, which the player starts by itself).
    # Orca says a radio button's name, then its state and role.
    said = speech.wait_for(r"^Play\.?$", 10) and speech.wait_for(CHOICE, 3)
    if said is None:
        # The window may have had the keyboard before the reader knew it: the focus is moved
        # off Play and back, which the reader follows.
        key("Tab")
        key("shift+Tab")
        said = speech.wait_for(r"^Play\.?$", 20) and speech.wait_for(CHOICE, 3)
    if not check(said is not None, "Play is read as one choice of three (last said: %r)" % speech.all()[-6:]):
        return False
    if said.startswith("not selected"):
        check(speech.wait_for(r"^selected$", 20) is not None, "Play is heard chosen as the disc starts")
    return True


def run_checks(speech, program):
    if not focus_window(speech):
        return
    # Key -> what Orca says. Each change a press makes is said once; a press that changes
    # nothing says so, or says only the status that stands.
    table = [
        (["space"], [r"^Playing, Track 1\.?$"], "Play while playing says what plays, no state", (), [STATE]),
        # Play, Pause and Stop are one choice of three: the one chosen is heard as such.
        (["Tab"], [r"^Pause\.?$", r"^not selected radio button"], "Pause is read as one choice of three, not chosen",
         (), [r"check box"]),
        (["space"], [r"^selected$", r"^Paused, Track 1\.?$"], "Pause is heard chosen once, then the status",
         [STATE], ()),
        (["shift+Tab"], [r"^Play\.?$", r"^not selected radio button"], "Play is read not chosen while paused", (), ()),
        (["space"], [r"^selected$", r"^Playing, Track 1\.?$"], "Play is heard chosen once, then the status",
         [STATE], ()),
        # Eject and the others that only act are buttons.
        (["Tab", "Tab", "Tab"], [r"^Eject push button"], "Eject is read as a button", (), [r"check box"]),
        (["space"], [r"^A disc image has no tray\.?$"], "Eject on a disc image says it has no tray, once",
         [r"no tray"], [STATE, r"^Playing"]),
        # The status line is a stop of the Tab order, read in words.
        (["Tab"], [r"Track 1, \d+ seconds? of 1 minute 1 second"], "the status line is reached by Tab and read in words",
         (), [r"\[\d\d\]"]),
        (["Tab"], [r"^Reload push button"], "Reload is read as a plain button", (), ()),
        # Reload is told, then what plays once the disc starts again.
        (["space"], [r"^Disc read again\.?$", r"^Playing, Track 1\.?$"], "Reload is told once, then what plays",
         [r"^Disc read again", r"^Playing"], [STATE]),
        (["Tab"], [r"^TrackList check box not checked"], "TrackList is read as a switch, not pressed", (), ()),
        (["space"], [r"^checked$"], "showing the list is heard once as TrackList pressed", [STATE], ()),
        (["Tab"], [r"^Random check box not checked"], "Random is read as a switch, not pressed", (), ()),
        (["space"], [r"^checked$"], "switching Random on is heard once", [STATE], ()),
        (["space"], [r"^not checked$"], "switching Random off is heard once", [STATE], ()),
        (["Tab"], [r"^Drive combo box"], "the drive box follows", (), ()),
        # A drive picked is told, which one, then what plays.
        (["Down"], [r"^Disc image short\.cue\.?$", r"^Playing, Track 1\.?$"],
         "the drive picked is told once, then what plays", [r"^Disc image short", r"^Playing"], ()),
        # An image that is not there: it is told, and why; its words go once another is picked.
        (["Down"], [r"^Disc image missing\.cue\.?$", r"missing\.cue was not taken", r"^No disk\.?$"],
         "the image that is not there is told, and why", [r"^Disc image missing", r"was not taken"], ()),
        (["Up", "Up"], [r"^Disc image twelve\.cue\.?$", r"^Playing, Track 1\.?$"],
         "back on the disc, it is told and plays", (), ()),
        (["Tab"], [r"^Prev push button"], "Prev is read as a plain button", (), ()),
        (["Down"] * 5, [r"^Eject"], "Down runs along the transport row to Eject", (), ()),
        (["Down"], [r"^Track 1, 1 minute 1 second, playing push button"],
         "track 1 is read in one form, as playing", (), ONE_FORM),
    ]
    # Walking down the list past the tenth button reaches every track by ear, in one form.
    for track in range(2, 13):
        table.append((["Down"], [track_said(track)], "Down reaches track %d" % track, (), ONE_FORM))
    table += [
        # Ten tracks back or on, as the list shows ten, the same step each time, to the ends.
        (["Prior"], [track_said(2)], "Page Up from track 12 goes to track 2", (), ONE_FORM),
        (["Prior"], [track_said(1)], "Page Up from track 2 stops at track 1", (), ONE_FORM),
        (["Next"], [track_said(11)], "Page Down from track 1 goes to track 11", (), ONE_FORM),
        (["Next"], [track_said(12)], "Page Down from track 11 stops at track 12", (), ONE_FORM),
        # The list is one stop of the Tab order: Tab leaves it for the scroll bar, Shift+Tab
        # comes back to the button that had the focus.
        (["Tab"], [r"^Tracks scroll bar"], "Tab leaves the list for the scroll bar", (), [r"^Track \d"]),
        (["shift+Tab"], [track_said(12)], "Shift+Tab comes back to track 12, the list's one stop", (), ONE_FORM),
        # A reason's words last as long as its cause: the image that was not there is not
        # read with the status line once another disc plays.
        (["Tab", "Tab"], [r"Track 1, \d+ seconds? of 1 minute 1 second"],
         "the status line is read without the reason that went", (), [r"\[\d\d\]", r"not taken"]),
        (["shift+Tab", "shift+Tab"], [track_said(12)], "and back to track 12", (), ()),
        # The window's menu is told as a menu, and the arrows reach each item, the greyed one too.
        (["shift+F10"], [r"^Window menu\.?$"], "Shift+F10 opens the window's menu, told as a menu", (), ()),
        (["Down"], [r"^Look up track titles online \(MusicBrainz\) check box not checked"],
         "Down reaches the lookup, read as a switch that is off", (), ()),
        (["Down"], [r"^Forget this disc's titles and look them up again grayed"],
         "Down reaches the greyed item, read as unavailable", (), ()),
        (["Down"], [r"^Check tracks against other rips \(AccurateRip, CTDB\) check box not checked"], "Down reaches the checks' switch, read as a switch that is off", (), ()),
        (["Down"], [r"^Verification\.\.\. grayed"], "Down reaches Verification, unavailable while the checks are off", (), ()),
        (["Down"], [r"^Save as FLAC\.\.\."], "Down reaches Save as FLAC, which a disc in the drive makes available", (), [r"grayed"]),
        (["Down"], [r"^About Rondalin"], "Down reaches About", (), ()),
        (["Down"], [r"^Quit"], "Down reaches Quit", (), ()),
        (["Down"], [r"^Look up track titles online \(MusicBrainz\)"], "Down goes round to the first item", (), ()),
        (["Escape"], [r"^Track 12, "], "Escape closes the menu and the focus is back on track 12", (), ()),
    ]
    for keys, expect, what, once, never in table:
        step(speech, keys, expect, what, once, never)

    # Back to the transport row, along it to Stop: the press is heard once, then the status.
    for _ in range(8):
        key("Tab")
        if speech.wait_for(r"^(Media control tool bar|Tracks scroll bar|Status|Reload|TrackList|Random|Drive)", 10) \
                == "Media control tool bar":
            break
    check(move_to(speech, "Right", r"^Stop\.?$", 6) and speech.wait_for(r"^not selected radio button", 3) is not None,
          "Right goes along the row to Stop (last said: %r)" % speech.all()[-4:])
    step(speech, ["space"], [r"^selected$", r"^Stop\.?$"], "Stop is heard chosen once, then the status Stop", [STATE])
    check(program.poll() is None, "the player is still running")


def run_short_disc_checks(speech, program):
    """A short disc, the focus on track 1's button: what the player does by itself is told."""
    if not focus_window(speech):
        return
    table = [
        (["Tab"] * 6, [r"^TrackList check box not checked"], "Tab goes to TrackList, by the status line", (), ()),
        (["space"], [r"^checked$"], "the list is shown", (), ()),
        (["Tab"] * 3, [r"^Prev push button"], "Tab goes on to Prev", (), ()),
        (["Down"] * 6, [r"^Track 1, "], "Down reaches track 1's button", (), ()),
    ]
    for keys, expect, what, once, never in table:
        step(speech, keys, expect, what, once, never)
    # From the start of track 1, the disc plays on by itself, round to its start again.
    limit = sum(SHORT_SECONDS) + 20
    step(speech, ["space"], [r"^Playing, Track 1\.?$", r"^Playing, Track 2\.?$", r"^Playing, Track 3\.?$",
                             r"^End of the disc\.?$", r"^Playing, Track 1\.?$"],
         "a track that begins by itself is told as the track, and the end of the disc and its start again",
         [r"^End of the disc"], [STATE], seconds=limit)
    check(program.poll() is None, "the player is still running")


if __name__ == "__main__":
    sys.exit(main())
