#!/usr/bin/env python3
"""A screen reader's view of a file tree whose folder is being read: the
client runs the library's own event loop, as Orca does, and reads the top
row through AT-SPI. It must carry the busy state and say "reading..." in its
description, under its plain name.

Usage: busy_row_client.py APPLICATION_NAME LISTENING_FILE
Exits 0 when all holds, 1 with the reason otherwise."""

import os
import sys

import pyatspi
from gi.repository import GLib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility_bus import application, poll, pump  # noqa: E402

APPLICATION, LISTENING = sys.argv[1:3]
ROW = "pictures"  # the folder the tree's top node stands for


def find(node, name):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        if child.name == name and child.getRole() in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM):
            return child
        found = find(child, name)
        if found is not None:
            return found
    return None


def main():
    pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed", "object:property-change",
                                           "object:children-changed", "focus:")
    pump(0.2)
    with open(LISTENING, "w"):
        pass
    app = poll(lambda: application(APPLICATION), 30)
    row = app and poll(lambda: find(app, ROW), 30)
    if not row:
        sys.exit(f"FAIL: no row {ROW!r} on the bus")
    outcome = []

    def read():
        busy = row.getState().contains(pyatspi.STATE_BUSY)
        outcome.append((busy, row.description, row.name))
        pyatspi.Registry.stop()
        return False

    GLib.timeout_add(500, read)  # read from inside the library's loop, as Orca reads
    pyatspi.Registry.start()
    busy, description, name = outcome[0]
    problems = []
    if not busy:
        problems.append("the row is not busy")
    if description != "reading...":
        problems.append(f"its description is {description!r}")
    if name != ROW:
        problems.append(f"its name is {name!r}")
    if problems:
        sys.exit("FAIL: " + "; ".join(problems))
    print(f"the row {ROW!r} being read is busy and says so")


main()
