#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Why the player does not play, seen where the user looks: one real player a scenario.

Each row starts the real program on a drive or an image that does not simply play (the
simulated drive preloaded into the program, an unreadable drive, a data disc, a refused image,
no sound server and one that starts later, no drive at all) and reads its window through the AT-SPI tree as a screen
reader does: the status line still reads the program's own text ("No disk", the running
line in words, "Track 1, 1 second of 5 seconds"), the note beside it shows the reason's word inside the window, the
status bar's description ends with the reason's sentence, and standard error carries that
sentence once, however long the player runs. A reason that begins while the reader listens
is announced once.

Then names built to steer what reads them (an image whose name holds ESC, BEL, BS, CR, LF, CSI
and the direction overrides, and a disc whose titles hold them) reach the tree only as plain
text: no node's name, description or text, and no line on standard error, holds one of them.

Usage: reasons_check.py PLAYER FAKE_CDROM_LIBRARY
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from check_support import check, outcome, stop  # noqa: E402
from screen_reader_check import children, descendants, find_application, role, text_of, wait_for  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)

SECTORS_PER_SECOND = 75
BYTES_PER_SECTOR = 2352
DRIVE = "/dev/sr5"
# The running status line as a reader is given it, in words; or in figures where it does not
# run as a play (a data disc's).
STATUS_LINE = re.compile(r"^(\[01\]\d\d:\d\d\(00:05\)|Track 1, \d+ seconds? of 5 seconds)$")


def write_image(folder, name, modes, bin_sectors=None, seconds=5):
    """A cue sheet of tracks of `seconds` each, in `modes` ("AUDIO", "MODE1/2352"), and its bin,
    cut to `bin_sectors` when given."""
    sectors = seconds * SECTORS_PER_SECOND * len(modes)
    with open(os.path.join(folder, name + ".bin"), "wb") as data:
        data.write(bytes((bin_sectors if bin_sectors is not None else sectors) * BYTES_PER_SECTOR))
    lines = ['FILE "%s.bin" BINARY' % name]
    for number, mode in enumerate(modes, 1):
        lines.append("  TRACK %02d %s" % (number, mode))
        lines.append("    INDEX 01 %02d:%02d:00" % divmod((number - 1) * seconds, 60))
    cue = os.path.join(folder, name + ".cue")
    with open(cue, "w", encoding="utf-8") as sheet:
        sheet.write("\n".join(lines) + "\n")
    return cue


class Row:
    def __init__(self, name, status, mark, sentence, drives=None, commands=(), later=(), then=None):
        self.name = name
        self.status = status        # a text or a pattern the status line matches
        self.mark = mark            # the note's word
        self.sentence = sentence    # what the description ends with and standard error says
        self.drives = drives        # RONDALIN_DRIVES; None: the simulated drive
        self.commands = commands    # to the simulated drive, before the start
        self.later = later          # to the simulated drive, once the reader listens
        self.then = then            # what else happens once the reader listens


def rows(folder):
    audio = write_image(folder, "audio", ["AUDIO"])
    data = write_image(folder, "data", ["MODE1/2352", "MODE1/2352"])
    short = write_image(folder, "short", ["AUDIO", "AUDIO"], bin_sectors=10)
    missing = os.path.join(folder, "nothing", "sr9")
    return [
        Row("no drive listed", "No disk", "No drive",
            "No CD drive was found: connect one, or open a disc image's cue sheet or TOC file with Rondalin "
            "(rondalin /path/to/disc.cue).", drives=":"),
        Row("nothing at the drive's name", "No disk", "No drive", "There is no CD drive at %s." % missing,
            drives=missing),
        Row("a drive the user may not read", "No disk", "Denied",
            "You may not read %s: add yourself to the cdrom group (sudo usermod -aG cdrom $USER), "
            "then log out and in again." % DRIVE, commands=["add %s" % DRIVE, "deny %s" % DRIVE]),
        Row("the tray open", "No disk", "Tray open",
            "The tray of %s is open: put a disc in and close it." % DRIVE,
            commands=["add %s" % DRIVE, "open %s" % DRIVE]),
        Row("no disc", "No disk", "Empty", "There is no disc in %s." % DRIVE, commands=["add %s" % DRIVE]),
        Row("a disc spinning up", "No disk", "Not ready", "%s is not ready yet: its disc is spinning up." % DRIVE,
            commands=["add %s" % DRIVE, "spinup %s 600000" % DRIVE, "insert %s %s" % (DRIVE, audio)]),
        Row("the tray opened while it plays", "No disk", "Tray open",
            "The tray of %s is open: put a disc in and close it." % DRIVE,
            commands=["add %s" % DRIVE, "insert %s %s" % (DRIVE, audio)], later=["open %s" % DRIVE]),
        Row("a data disc", STATUS_LINE, "Data",
            "The disc in %s holds only data: there is no music on it to play." % data, drives=data),
        Row("a refused image", "No disk", "Refused",
            "The disc image %s was not taken: its bin ends before one of its tracks starts." % short, drives=short),
        Row("no sound server", STATUS_LINE, "Silent", "No sound server answers: playing silently until one does.",
            drives=audio),
        Row("a sound server that comes", STATUS_LINE, "Sound", "A sound server answers again: playing aloud.",
            drives=audio, then=start_sound_server),
    ]


def sound_server_socket(folder):
    return os.path.join(folder, "sound-server", "native")


def start_sound_server(folder):
    """A PulseAudio server with a null sink at the socket the player looks for, as one that starts
    while the player plays: started as tests/support/with-pulse starts its own."""
    base = os.path.dirname(sound_server_socket(folder))
    for sub in ("runtime", "home", "state"):
        os.makedirs(os.path.join(base, sub), exist_ok=True)
    os.chmod(os.path.join(base, "runtime"), 0o700)
    env = dict(os.environ)
    env.update({"HOME": os.path.join(base, "home"), "XDG_RUNTIME_DIR": os.path.join(base, "runtime"),
                "PULSE_RUNTIME_PATH": os.path.join(base, "runtime", "pulse"),
                "PULSE_STATE_PATH": os.path.join(base, "state"),
                "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(base, "no-session-bus")})
    return subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
         "--system=false", "--log-target=file:" + os.path.join(base, "pulse.log"),
         "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % sound_server_socket(folder),
         "-L", "module-null-sink sink_name=rondalin_null rate=44100 channels=2"],
        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def status_bar(frame):
    return next((n for n in descendants(frame) if role(n) == Atspi.Role.STATUS_BAR), None)


def inside(box, outer):
    return (box.width > 0 and box.height > 0 and box.x >= outer.x and box.y >= outer.y
            and box.x + box.width <= outer.x + outer.width and box.y + box.height <= outer.y + outer.height)


def run_row(row, player, library, folder, index):
    control = os.path.join(folder, "drive-%d" % index)
    os.mkdir(control)
    with open(os.path.join(control, "commands"), "w") as commands:
        commands.write("".join(line + "\n" for line in row.commands))
    env = dict(os.environ)
    env.update({
        "RONDALIN_DRIVES": row.drives if row.drives is not None else DRIVE,
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "QT_QPA_PLATFORM": "xcb",
        # No sound server for any row: those that play, play silently, until a row starts one.
        "PULSE_SERVER": "unix:" + sound_server_socket(folder),
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_CACHE_HOME": os.path.join(folder, "cache"),
    })
    if row.drives is None:
        env["LD_PRELOAD"] = library
        env["RONDALIN_FAKE_CDROM_DIR"] = control
    errors = os.path.join(folder, "stderr-%d" % index)
    server = []
    with open(errors, "wb") as stderr:
        program = subprocess.Popen([player], env=env, stderr=stderr)
        try:
            check_row(row, program, control, lambda: server.append(row.then(folder)))
        finally:
            stop(program)
            for process in server:
                stop(process)
    with open(errors, encoding="utf-8", errors="replace") as log:
        lines = log.read().splitlines()
    said = [line for line in lines if line == "rondalin: " + row.sentence]
    check(len(said) == 1, "%s: standard error says it once (%d of %r)" % (row.name, len(said),
                                                                         [l for l in lines if l.startswith("rondalin:")]))


def check_row(row, program, control, then):
    app = find_application("rondalin", 20, program)
    if not check(app is not None, "%s: the player is on the AT-SPI bus" % row.name):
        return
    frame = next((c for c in children(app) if c is not None and role(c) == Atspi.Role.FRAME), None)
    bar = status_bar(frame) if frame is not None else None
    if not check(bar is not None, "%s: its window has a status bar" % row.name):
        return

    told = []

    def on_showing(event):
        if event.source is not None and role(event.source) == Atspi.Role.NOTIFICATION and event.detail1:
            told.append(event.source.get_name())

    shown = Atspi.EventListener.new(on_showing)
    shown.register("object:state-changed:showing")
    if row.later:
        with open(os.path.join(control, "commands"), "a") as commands:
            commands.write("".join(line + "\n" for line in row.later))
    if row.then:
        then()

    def described():
        description = bar.get_description() or ""
        return description if description.endswith(row.sentence) else None

    check(wait_for(described, 15) is not None,
          "%s: the status bar's description ends with the reason (%r)" % (row.name, bar.get_description()))
    status = text_of(bar) or ""
    matches = row.status.match(status) if hasattr(row.status, "match") else status == row.status
    check(bool(matches), "%s: the status line still reads the program's own text (%r)" % (row.name, status))
    notes = [c for c in children(bar) if c is not None and role(c) != Atspi.Role.NOTIFICATION
             and (c.get_name() or "") == row.mark]
    if check(len(notes) == 1, "%s: the note beside it reads %r (%r)" % (
            row.name, row.mark, [c.get_name() for c in children(bar) if c is not None])):
        note = notes[0]
        box = Atspi.Component.get_extents(note, Atspi.CoordType.SCREEN)
        window = Atspi.Component.get_extents(frame, Atspi.CoordType.SCREEN)
        check(inside(box, window), "%s: the note is shown inside the window (%d,%d %dx%d in %d,%d %dx%d)" % (
            row.name, box.x, box.y, box.width, box.height, window.x, window.y, window.width, window.height))
        check((note.get_description() or "").endswith(row.sentence), "%s: the note tells the sentence" % row.name)
    if row.later or row.then:
        wait_for(lambda: row.sentence in told, 5)
        # A few more status runs: a reason told again each second would show here.
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            GLib.MainContext.default().iteration(False)
            time.sleep(0.05)
        check(told.count(row.sentence) == 1, "%s: it is announced once (%r)" % (row.name, told))
    else:
        time.sleep(3)
    shown.deregister("object:state-changed:showing")


# What must never reach a reader, a terminal or a tooltip raw.
STEERING = "\x1b\x07\x08\r\n\x9b\u202e\u2066"


def raw_characters(text):
    """The control and format characters in `text` (the two joiners aside), as code points."""
    return sorted({"U+%04X" % ord(c) for c in text or ""
                   if unicodedata.category(c) in ("Cc", "Cf") and c not in "\u200c\u200d"})


def check_hostile_names(player, folder):
    named = os.path.join(folder, "hostile" + STEERING)
    os.mkdir(named)
    refused = write_image(named, "short" + STEERING + "disc", ["AUDIO", "AUDIO"], bin_sectors=10)
    titled = write_image(named, "titled", ["AUDIO", "AUDIO"])
    with open(titled, encoding="utf-8") as sheet:
        lines = sheet.read().splitlines()
    # Disc text of our own choosing: each title and performer carries the characters too.
    lines[1:1] = ['TITLE "Album\x1b[31m\u202eevil"', 'PERFORMER "Band\x07\u2066"']
    lines.insert(lines.index("  TRACK 02 AUDIO"), '    TITLE "One\x08\x9b2J"')
    with open(titled, "w", encoding="utf-8") as sheet:
        sheet.write("\n".join(lines) + "\n")
    # Once with the refused image alone, its note shown, once with the disc that plays beside it.
    look_at_hostile_player(player, folder, refused, "was not taken", False)
    look_at_hostile_player(player, folder, titled + ":" + refused, "silently", True)


def look_at_hostile_player(player, folder, drives, shows, titled):
    env = dict(os.environ)
    env.update({
        "RONDALIN_DRIVES": drives,
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "QT_QPA_PLATFORM": "xcb",
        "PULSE_SERVER": "unix:" + sound_server_socket(folder),
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_CACHE_HOME": os.path.join(folder, "cache"),
    })
    errors = os.path.join(folder, "stderr-hostile")
    with open(errors, "wb") as stderr:
        program = subprocess.Popen([player], env=env, stderr=stderr)
        try:
            app = find_application("rondalin", 20, program)
            if not check(app is not None, "hostile names: the player is on the AT-SPI bus"):
                return
            frame = next((c for c in children(app) if c is not None and role(c) == Atspi.Role.FRAME), None)
            bar = status_bar(frame) if frame is not None else None
            check(wait_for(lambda: bar is not None and shows in (bar.get_description() or "") or None, 15)
                  is not None, "hostile names: the status bar tells %r" % shows)
            found = {}
            for node in [app] + list(descendants(app)):
                for what, text in (("name", node.get_name()), ("description", node.get_description()),
                                   ("text", text_of(node))):
                    if raw_characters(text):
                        found["%s %s %r" % (role(node).value_nick, what, text)] = raw_characters(text)
            check(not found, "hostile names: nothing in the tree holds a control or direction character (%r)"
                  % found)
            if titled:
                texts = [node.get_name() or "" for node in descendants(app)]
                check(any("One" in t and "2J" in t for t in texts),
                      "hostile names: the disc's titles are in the tree (%r)" % texts)
        finally:
            stop(program)
    with open(errors, "rb") as log:
        said = log.read().decode("utf-8", errors="replace")
    lines = [line for line in said.split("\n") if line.startswith("rondalin:")]
    check(lines and not any(raw_characters(line) for line in lines) and "\r" not in said,
          "hostile names: standard error holds none either (%r)" % lines)


def main():
    player, library = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        for index, row in enumerate(rows(folder)):
            if row.then is start_sound_server and shutil.which("pulseaudio") is None:
                print("skipped: %s: pulseaudio is not installed" % row.name)
                continue
            run_row(row, player, library, folder, index)
        check_hostile_names(player, folder)
    return outcome()


if __name__ == "__main__":
    sys.exit(main())
