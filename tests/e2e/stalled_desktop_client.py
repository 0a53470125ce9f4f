#!/usr/bin/env python3
"""The file tree of the real program, read through AT-SPI, while its desktop
folder lies on a file system whose listing never returns: the desktop's other
entries must show, home must open, and a bitmap inside it must load when
picked with the arrow keys.

Usage: stalled_desktop_client.py APPLICATION_NAME HOME
Exits 0 when all holds, 1 with the reason otherwise."""

import os
import subprocess
import sys

import pyatspi

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility_bus import application, describe_tree, first, poll, tree_rows  # noqa: E402

APPLICATION, HOME = sys.argv[1:3]
PATIENCE = 20  # seconds any one condition may take on a busy machine

app = None


def wait_for(what, find, describe=lambda: ""):
    found = poll(find, PATIENCE)
    if found:
        return found
    sys.exit(f"FAIL: {what} did not come within {PATIENCE} s{describe()}")


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def rows():
    """The tree's shown nodes as the bus tells them now; [] while it cannot."""
    return tree_rows(app)


def shown():
    return describe_tree(rows())


def names_at(level):
    return [row.name for row in rows() if row.level == level]


def selected_name():
    return next((row.name for row in rows() if row.selected), None)


def status():
    bar = first(app, pyatspi.ROLE_STATUS_BAR)
    line = first(bar, pyatspi.ROLE_NOTIFICATION) if bar is not None else None
    return line.name if line is not None else None


def main():
    global app
    app = wait_for("the application on the accessibility bus", lambda: application(APPLICATION))
    wait_for("the file tree", lambda: first(app, pyatspi.ROLE_TREE))
    wait_for("home, the desktop folder and / at the top",
             lambda: {"home", "Desktop", "/"} <= set(names_at(1)), shown)
    wait_for("the selection on the top node", lambda: selected_name() == "Desktop", shown)
    key("Down")
    wait_for("the selection on home", lambda: selected_name() == "home", shown)
    key("Right")
    wait_for("home listing album and Desktop", lambda: names_at(2) == ["album", "Desktop"], shown)
    key("Down")
    wait_for("the selection on album", lambda: selected_name() == "album", shown)
    key("Right")
    wait_for("album listing first.bmp", lambda: "first.bmp" in names_at(3), shown)
    key("Down")
    path = os.path.join(HOME, "album", "first.bmp")
    wait_for(f"the status line reading that {path} is loaded", lambda: status() == f"Image: {path} Loaded",
             lambda: f"; it reads {status()!r}")
    print("with the desktop folder stalled, home and / were listed and a bitmap was picked by keyboard")


main()
