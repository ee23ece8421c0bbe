#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running player through the AT-SPI tree in the language its locale asks for.

Starts the real program twice on a disc image with CD-TEXT: with LANG=de_DE.UTF-8 (LANGUAGE,
LC_ALL and LC_MESSAGES unset, as on a German desktop) a reader finds the window's names, the
track buttons' names and the status texts in German; with LANG=C, and LANGUAGE=de beside it
(which LANG=C overrides, as with gettext), it finds the English source texts the program is
written with.

Usage: language_check.py PLAYER
"""

import os
import subprocess
import sys
import tempfile

from check_support import check, outcome, stop
from screen_reader_check import (Atspi, button_named, children, click, descendants, find_application, role, text_of,
                                 wait_for, write_image)

# What a reader is told, by language: the toolbar's and the transport buttons' names, the
# scroll bar's, the status bar's, the drive box's, track 1's while it plays, track 3's (it has
# no title), what the status bar tells while track 1 plays, and its text after Stop.
LANGUAGES = {
    "de_DE.UTF-8": {
        "buttons": ["Neu einlesen", "Titelliste", "Zufallswiedergabe", "Vorheriger Titel", "Nächster Titel",
                    "Wiedergabe", "Pause", "Stopp", "Auswerfen"],
        "scroll bar": "Titel",
        "status bar": "Status",
        "drive": "Laufwerk",
        "first playing": "Titel 1, 1 Minute 5 Sekunden, First Light, wird wiedergegeben",
        "untitled": "Titel 3, 1 Minute 13 Sekunden",
        "status playing": "Wiedergabe: First Light",
        "stop button": "Stopp",
        "stopped": "Gestoppt",
    },
    "C": {
        "buttons": ["Reload", "TrackList", "Random", "Prev", "Next", "Play", "Pause", "Stop", "Eject"],
        "scroll bar": "Tracks",
        "status bar": "Status",
        "drive": "Drive",
        "first playing": "Track 1, 1 minute 5 seconds, First Light, playing",
        "untitled": "Track 3, 1 minute 13 seconds",
        "status playing": "Playing, First Light",
        "stop button": "Stop",
        "stopped": "Stop",
    },
}


def run_checks(lang, said, program):
    app = find_application("rondalin", 20, program)
    if not check(app is not None, "%s: the player is on the AT-SPI bus" % lang):
        return
    frame = next((c for c in children(app) if c is not None and role(c) == Atspi.Role.FRAME), None)
    if not check(frame is not None, "%s: it has a frame" % lang):
        return
    check(frame.get_name() == "Rondalin", "%s: the frame is named Rondalin (%r)" % (lang, frame.get_name()))
    for name in said["buttons"]:
        check(button_named(frame, name) is not None, "%s: there is a button named %r" % (lang, name))
    names = {node.get_name() for node in descendants(frame)}
    check(said["scroll bar"] in names, "%s: the track list's scroll bar is named %r" % (lang, said["scroll bar"]))

    bar = next((n for n in descendants(frame) if role(n) == Atspi.Role.STATUS_BAR), None)
    if not check(bar is not None, "%s: there is a status bar" % lang):
        return
    check(bar.get_name() == said["status bar"], "%s: the status bar is named %r (%r)" % (lang, said["status bar"],
                                                                                       bar.get_name()))
    drive = next((n for n in descendants(frame) if role(n) == Atspi.Role.COMBO_BOX), None)
    check(drive is not None and drive.get_name() == said["drive"],
          "%s: the drive box is named %r (%r)" % (lang, said["drive"], drive and drive.get_name()))

    # A track button is named in words, whether its track plays included.
    first = wait_for(lambda: button_named(frame, said["first playing"]), 10)
    check(first is not None, "%s: track button 1 is named %r" % (lang, said["first playing"]))
    check(button_named(frame, said["untitled"]) is not None,
          "%s: a track without a title is named %r" % (lang, said["untitled"]))
    wait_for(lambda: (bar.get_description() or "").startswith(said["status playing"]), 5)
    check((bar.get_description() or "").startswith(said["status playing"]),
          "%s: the status bar tells %r (%r)" % (lang, said["status playing"], bar.get_description()))

    stop_button = button_named(frame, said["stop button"])
    if check(stop_button is not None and click(stop_button), "%s: the Stop button is clicked" % lang):
        wait_for(lambda: text_of(bar) == said["stopped"], 5)
        check(text_of(bar) == said["stopped"], "%s: the status bar reads %r (%r)" % (lang, said["stopped"],
                                                                                    text_of(bar)))


def main():
    player = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        cue = write_image(folder)
        for lang, said in LANGUAGES.items():
            env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
            if lang == "C":
                # LANG=C asks for the English texts even where LANGUAGE names another language.
                env["LANGUAGE"] = "de"
            env.update({
                "LANG": lang,
                "RONDALIN_DRIVES": cue,
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_ACCESSIBILITY": "1",
                "QT_QPA_PLATFORM": "xcb",
            })
            program = subprocess.Popen([player], env=env)
            try:
                run_checks(lang, said, program)
            finally:
                stop(program)
    return outcome()


if __name__ == "__main__":
    sys.exit(main())
