#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running player through the AT-SPI tree, as a screen reader does.

Starts the real program on a disc image with CD-TEXT that it writes itself, then checks what a
reader finds: the application and its frame, the status bar with the status text as its text
(and the change to "Stop" heard as a text change), the drive box and the track buttons read
in one form, in words, the playing one named so, the switches read as check
boxes and the plain buttons as push buttons, that pressing a track button through AT-SPI plays
it, and that a press is followed by a notification of the status it brought.

Usage: screen_reader_check.py PLAYER
"""

import os
import re
import subprocess
import sys
import tempfile
import time

import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from check_support import check, outcome, stop  # noqa: E402

# The plain calls used here are marked deprecated in newer bindings, which have no others in 2.46.
warnings.filterwarnings("ignore", category=DeprecationWarning)

SECTORS_PER_SECOND = 75
BYTES_PER_SECTOR = 2352
# (seconds, title, performer)
TRACKS = [(65, "First Light", "Alice"), (67, "Second Wind", ""), (73, "", "")]


def write_image(folder):
    cue = os.path.join(folder, "titled.cue")
    with open(os.path.join(folder, "titled.bin"), "wb") as data:
        for seconds, _, _ in TRACKS:
            data.write(bytes(seconds * SECTORS_PER_SECOND * BYTES_PER_SECTOR))
    lines = ['TITLE "Tones"', 'PERFORMER "The Band"', 'FILE "titled.bin" BINARY']
    start = 0
    for number, (seconds, title, performer) in enumerate(TRACKS, 1):
        lines.append("  TRACK %02d AUDIO" % number)
        if title:
            lines.append('    TITLE "%s"' % title)
        if performer:
            lines.append('    PERFORMER "%s"' % performer)
        minutes, rest = divmod(start, 60)
        lines.append("    INDEX 01 %02d:%02d:00" % (minutes, rest))
        start += seconds
    with open(cue, "w", encoding="utf-8") as sheet:
        sheet.write("\n".join(lines) + "\n")
    return cue


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def descendants(node, depth=0):
    if depth > 8:
        return
    for child in children(node):
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def find_application(name, seconds, program):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and program.poll() is None:
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is not None and (app.get_name() or "").lower() == name:
                return app
        time.sleep(0.2)
    return None


def role(node):
    return node.get_role()


def text_of(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, -1)


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        # Let the library take the events it listens for.
        GLib.MainContext.default().iteration(False)
        time.sleep(0.05)
    return predicate()


def press(node):
    """Carries out the button's Press action, which clicks it; Toggle only flips its state."""
    if "Action" not in node.get_interfaces():
        return False
    names = [Atspi.Action.get_action_name(node, i).lower() for i in range(Atspi.Action.get_n_actions(node))]
    return "press" in names and Atspi.Action.do_action(node, names.index("press"))


def click(node):
    """A real mouse click in the middle of the object, at the place AT-SPI reports for it."""
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    if box.width <= 0 or box.height <= 0:
        return False
    x, y = box.x + box.width // 2, box.y + box.height // 2
    return subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"]).returncode == 0


def track_button(frame, track):
    """The button of a track, read in words: "Track n, ..."."""
    for node in descendants(frame):
        if role(node) == Atspi.Role.PUSH_BUTTON and (node.get_name() or "").startswith("Track %d," % track):
            return node
    return None


def button_named(frame, name):
    for node in descendants(frame):
        if role(node) in (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX,
                          Atspi.Role.RADIO_BUTTON) \
                and node.get_name() == name:
            return node
    return None


def main():
    player = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        cue = write_image(folder)
        env = dict(os.environ)
        env.update({
            "RONDALIN_DRIVES": cue,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        program = subprocess.Popen([player], env=env)
        try:
            run_checks(cue, program)
        finally:
            stop(program)
    return outcome()


def run_checks(cue, program):
    app = find_application("rondalin", 20, program)
    if not check(app is not None, "the application 'rondalin' is on the AT-SPI bus"):
        if program.poll() is not None:
            print("the player ended with status %d before it was found" % program.returncode)
        return
    frames = [c for c in children(app) if c is not None and role(c) == Atspi.Role.FRAME]
    if not check(len(frames) == 1, "it has one frame"):
        return
    frame = frames[0]
    check(frame.get_name() == "Rondalin", "the frame is named Rondalin")

    bars = [n for n in descendants(frame) if role(n) == Atspi.Role.STATUS_BAR]
    if not check(len(bars) == 1, "there is one status bar"):
        return
    bar = bars[0]
    check(bar.get_name() == "Status", "the status bar is named Status")
    # The player starts the disc within a second: the status line appears, read in words.
    status_line = re.compile(r"^Track 1, \d+ seconds? of 1 minute 5 seconds$")
    text = wait_for(lambda: (lambda t: t if t and status_line.match(t) else None)(text_of(bar)), 10)
    check(text is not None, "the status bar's text is the running status line (%r)" % text_of(bar))
    items = [c for c in children(bar) if c is not None]
    check(any(status_line.match(c.get_name() or "") for c in items),
          "the status bar's item reads the status line, as a reader lists it")
    check((bar.get_description() or "").startswith("Playing, First Light"),
          "the status bar tells what plays (%r)" % bar.get_description())

    drive = next((n for n in descendants(frame) if role(n) == Atspi.Role.COMBO_BOX), None)
    if check(drive is not None, "there is a drive box"):
        check(drive.get_name() == "Drive", "the drive box is named Drive (%r)" % drive.get_name())
        check(drive.get_description() == cue, "its description is the image's path")

    # Switches are read as such, with their state; Play, Pause and Stop as one choice of three;
    # a button that only acts as a push button.
    for name, kind in [("Random", Atspi.Role.CHECK_BOX), ("TrackList", Atspi.Role.CHECK_BOX),
                       ("Play", Atspi.Role.RADIO_BUTTON), ("Pause", Atspi.Role.RADIO_BUTTON),
                       ("Stop", Atspi.Role.RADIO_BUTTON), ("Reload", Atspi.Role.PUSH_BUTTON),
                       ("Prev", Atspi.Role.PUSH_BUTTON), ("Eject", Atspi.Role.PUSH_BUTTON)]:
        node = button_named(frame, name)
        check(node is not None and role(node) == kind, "%s is a %s" % (name, kind.value_nick))

    # Each track button is read in one form, its name in words, as a plain button: whether its
    # track plays is in the name, not in a checked state.
    first = track_button(frame, 1)
    if check(first is not None, "track button 1 is named in words"):
        name = wait_for(lambda: first.get_name() if "playing" in first.get_name() else None, 5)
        check(name == "Track 1, 1 minute 5 seconds, First Light, playing",
              "track button 1 is named with its title and as playing (%r)" % first.get_name())
        check(not first.get_description(), "and has no second form (%r)" % first.get_description())
        check(not first.get_state_set().contains(Atspi.StateType.CHECKED), "track button 1 is not read as checked")
    second = track_button(frame, 2)
    if check(second is not None, "track button 2 is named in words"):
        check(second.get_name() == "Track 2, 1 minute 7 seconds, Second Wind",
              "track button 2 is named with its title (%r)" % second.get_name())
    third = track_button(frame, 3)
    if check(third is not None, "track button 3 is named in words"):
        check(third.get_name() == "Track 3, 1 minute 13 seconds",
              "a track without a title reads Track n (%r)" % third.get_name())

    # After a press, what it changed is told as a notification shown under the status bar.
    told = []

    def on_showing(event):
        if event.source is not None and role(event.source) == Atspi.Role.NOTIFICATION and event.detail1:
            told.append(event.source.get_name())

    shown = Atspi.EventListener.new(on_showing)
    shown.register("object:state-changed:showing")

    # A reader presses a track button as it presses any button: the track plays.
    if second is not None and check(press(second), "track button 2 can be pressed through AT-SPI"):
        playing = wait_for(lambda: "playing" in second.get_name(), 5)
        check(playing, "track button 2 is then named as playing (%r)" % second.get_name())
        on_two = wait_for(lambda: re.match(r"^Track 2, ", text_of(bar) or ""), 5)
        check(on_two is not None, "the status bar then reads track 2 (%r)" % text_of(bar))
        if first is not None:
            check("playing" not in first.get_name(), "track button 1 is no longer playing")
        wait_for(lambda: "Playing, Second Wind" in told, 5)
        check("Playing, Second Wind" in told, "the press is followed by the notification "
              "'Playing, Second Wind' (%r)" % told)

    # A reader hears the status change as a text change of the status bar.
    heard = []

    def on_text(event):
        if event.source is not None and role(event.source) == Atspi.Role.STATUS_BAR:
            heard.append(str(event.any_data))

    listener = Atspi.EventListener.new(on_text)
    listener.register("object:text-changed:insert")

    stop = button_named(frame, "Stop")
    if check(stop is not None and click(stop), "the Stop button is clicked where AT-SPI says it is"):
        wait_for(lambda: "Stop" in heard, 5)
        check("Stop" in heard, "the status bar's change to 'Stop' is heard (%r)" % heard[-3:])
        check(text_of(bar) == "Stop", "the status bar reads Stop")
        wait_for(lambda: "Stop" in told, 5)
        check("Stop" in told, "the press is followed by the notification 'Stop' (%r)" % told)
        if second is not None:
            check(second.get_name() == "Track 2, 1 minute 7 seconds, Second Wind",
                  "after Stop no track is named as playing (%r)" % second.get_name())
    listener.deregister("object:text-changed:insert")
    shown.deregister("object:state-changed:showing")


if __name__ == "__main__":
    sys.exit(main())
