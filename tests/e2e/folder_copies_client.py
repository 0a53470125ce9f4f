#!/usr/bin/env python3
"""The file tree of the real program, used from the keyboard only and read
through AT-SPI, while this script plays the other program that changes the
folders on disk.

The desktop folder is listed twice: at the top and inside home. With both
copies open and the top one selected, a bitmap is added to it and another
deleted; both copies must come to show the truth, and the new bitmap, picked
with the arrow keys in either copy, must load. Then a folder inside home is
selected, renamed with F2, and a bitmap added to it under its new name must
appear below it and load.

Usage: folder_copies_client.py APPLICATION_NAME HOME SPARE_FOLDER SCREENSHOT_PREFIX
SPARE_FOLDER holds the bitmaps to move in (fresh.bmp, second.bmp), on the
same file system as HOME so that each arrives at once. Exits 0 when all
holds, 1 with the reason otherwise."""

import os
import subprocess
import sys

import pyatspi

# The shared helpers, read without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility_bus import application, describe_tree, first, poll, pump, tree_rows  # noqa: E402

APPLICATION, HOME, SPARE, SCREENSHOTS = sys.argv[1:5]
DESKTOP = os.path.join(HOME, "Desktop")
PATIENCE = 20  # seconds any one condition may take on a busy machine

app = None


def fail(reason):
    screenshot("failed")
    sys.exit(f"FAIL: {reason}")


def wait_for(what, find, describe=lambda: ""):
    found = poll(find, PATIENCE)
    if found:
        return found
    fail(f"{what} did not come within {PATIENCE} s{describe()}")


def screenshot(name):
    subprocess.run(["import", "-window", "root", f"{SCREENSHOTS}-{name}.png"], check=False)


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def rows():
    """The tree's shown nodes as the bus tells them now; [] while it cannot."""
    return tree_rows(app)


def shown():
    return describe_tree(rows())


def child_indexes(shown_rows, parent):
    found = []
    for index in range(parent + 1, len(shown_rows)):
        if shown_rows[index].level <= shown_rows[parent].level:
            break
        if shown_rows[index].level == shown_rows[parent].level + 1:
            found.append(index)
    return found


def find(route, shown_rows=None):
    """Index of the node reached by following the names from the top node."""
    shown_rows = rows() if shown_rows is None else shown_rows
    if not shown_rows:
        return None
    index = 0
    for name in route:
        matches = [i for i in child_indexes(shown_rows, index) if shown_rows[i].name == name]
        if not matches:
            return None
        index = matches[0]
    return index


def children(route):
    """The names of the node's shown children, all read at one moment."""
    shown_rows = rows()
    index = find(route, shown_rows)
    if index is None:
        return None
    return [shown_rows[i].name for i in child_indexes(shown_rows, index)]


def selected():
    return [i for i, row in enumerate(rows()) if row.selected]


def status():
    bar = first(app, pyatspi.ROLE_STATUS_BAR)
    line = first(bar, pyatspi.ROLE_NOTIFICATION) if bar is not None else None
    return line.name if line is not None else None


def select(route):
    """Moves the selection to the node with the arrow keys."""
    wait_for(f"the node {'/'.join(route)}", lambda: find(route) is not None, shown)
    target = find(route)
    current = wait_for("a selected node", selected, shown)[0]
    for _ in range(abs(target - current)):
        key("Down" if target > current else "Up")
    wait_for(f"the selection on {'/'.join(route)}", lambda: find(route) in selected(), shown)


def expand(route, expected):
    """Selects the node and opens it with the right arrow key."""
    select(route)
    key("Right")
    wait_for(f"{'/'.join(route)} listing {expected}", lambda: shows(route, expected), shown)


def shows(route, expected):
    """The node is shown with exactly these children, in this order."""
    return children(route) == expected


def pick(route, path):
    select(route)
    wait_for(f"the status line reading that {path} is loaded", lambda: status() == f"Image: {path} Loaded",
             lambda: f"; it reads {status()!r}")


def two_copies_of_the_desktop_folder():
    top_copy = ["Desktop"]
    home_copy = ["home", "Desktop"]
    wait_for("the selection on the top node", lambda: selected() == [0], shown)
    expand(["home"], ["album", "Desktop"])
    expand(home_copy, ["keep.bmp", "old.bmp"])
    expand(top_copy, ["keep.bmp", "old.bmp"])
    screenshot("before")

    # Another program adds one bitmap to the selected copy's folder and deletes another.
    os.rename(os.path.join(SPARE, "fresh.bmp"), os.path.join(DESKTOP, "new.bmp"))
    os.remove(os.path.join(DESKTOP, "old.bmp"))
    truth = ["keep.bmp", "new.bmp"]
    wait_for("the selected copy (at the top) showing the change", lambda: shows(top_copy, truth), shown)
    wait_for("the other copy (inside home) showing the change", lambda: shows(home_copy, truth), shown)
    if find(top_copy) not in selected():
        fail("the selection left the selected copy" + shown())
    screenshot("copies")

    pick(home_copy + ["new.bmp"], os.path.join(DESKTOP, "new.bmp"))
    pick(top_copy + ["keep.bmp"], os.path.join(DESKTOP, "keep.bmp"))
    pick(top_copy + ["new.bmp"], os.path.join(DESKTOP, "new.bmp"))


def renamed_folder_keeps_its_watch():
    album = ["home", "album"]
    expand(album, ["first.bmp"])
    key("F2")
    key("ctrl+a")
    type_text("trip")
    key("Return")
    trip = ["home", "trip"]
    wait_for("the folder renamed on disk", lambda: os.path.isdir(os.path.join(HOME, "trip")))
    wait_for("the node showing the new name", lambda: find(trip) is not None, shown)
    if find(trip) not in selected():
        fail("the renamed folder is no longer selected" + shown())

    # Another program adds a bitmap to the folder under its new name.
    os.rename(os.path.join(SPARE, "second.bmp"), os.path.join(HOME, "trip", "second.bmp"))
    wait_for("the renamed folder showing the change", lambda: shows(trip, ["first.bmp", "second.bmp"]), shown)
    screenshot("renamed")
    pick(trip + ["second.bmp"], os.path.join(HOME, "trip", "second.bmp"))


def main():
    global app
    app = wait_for("the application on the accessibility bus", lambda: application(APPLICATION))
    wait_for("the file tree", lambda: first(app, pyatspi.ROLE_TREE))
    two_copies_of_the_desktop_folder()
    renamed_folder_keeps_its_watch()
    print("both copies of the desktop folder and a renamed folder showed every change, picked by keyboard")


main()
