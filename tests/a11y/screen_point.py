#!/usr/bin/env python3
"""Prints the screen point at the middle of the program's control with the
given role and name, as read through AT-SPI, for a pointer to go to.

Usage: screen_point.py APPLICATION_NAME ROLE_NAME NAME
Exits 1 when the control is not found within 30 seconds."""

import os
import sys

import pyatspi

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility_bus import application, poll  # noqa: E402


def find(node, role, name):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        if child.getRoleName() == role and child.name == name:
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def main():
    name, role, control = sys.argv[1:4]
    app = poll(lambda: application(name), 30)
    found = app and poll(lambda: find(app, role, control), 30)
    if not found:
        sys.exit(f"no {role} {control!r} in {name!r}")
    box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(box.x + box.width // 2, box.y + box.height // 2)


main()
