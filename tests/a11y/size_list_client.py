#!/usr/bin/env python3
"""A long-lived screen reader's view of the size list, through AT-SPI: the
client runs the library's own event loop, as Orca does, so that it keeps the
names it has read until an event tells it otherwise. The list is read at
start, 48x48 is picked by keys, and when the focus comes back to the list
its name must be the new text.

Usage: size_list_client.py APPLICATION_NAME LISTENING_FILE
Exits 0 when all holds, 1 with the reason otherwise."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility_bus import application, poll, pump  # noqa: E402

APPLICATION = sys.argv[1]
STEP_LIMIT = 30  # seconds for each step; a busy machine only makes it slower

# Every focus and announcement, as (kind, role, name of the source).
events = []


def on_event(event):
    try:
        events.append((event.type, event.source.getRole(), event.source.name, event.detail1))
    except Exception:  # the source may be gone already
        events.append((event.type, None, None, None))


def find(node, role):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        if child.getRole() == role:
            return child
        found = find(child, role)
        if found is not None:
            return found
    return None


def focused(role):
    return lambda: any(kind == "object:state-changed:focused" and r == role and detail
                       for kind, r, _, detail in events)


def status_reads(text):
    """Whether an event came from the status line with this text."""
    return lambda: any(name == text for _, _, name, _ in events)


def main():
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused", "object:state-changed:showing",
                                           "object:property-change:accessible-name")
    pump(0.2)
    with open(sys.argv[2], "w"):
        pass
    app = poll(lambda: application(APPLICATION), 30)
    combo = app and poll(lambda: find(app, pyatspi.ROLE_COMBO_BOX), 30)
    if not combo:
        sys.exit("FAIL: the size list did not come on the bus")
    if combo.name != "32x32":
        sys.exit(f"FAIL: the size list starts as {combo.name!r}")

    # From the file tree, which has the focus at start, to the size list; the
    # three items after "32x32"'s place; away and back.
    steps = [
        ("Tab", focused(pyatspi.ROLE_PUSH_BUTTON), "the focus on Convert"),
        ("Tab", None, None),
        ("Tab", None, None),
        ("Tab", focused(pyatspi.ROLE_COMBO_BOX), "the focus on the size list"),
        ("Down", status_reads("Selected icon size: 16x16"), "16x16 picked"),
        ("Down", status_reads("Selected icon size: 32x32"), "32x32 picked"),
        ("Down", status_reads("Selected icon size: 48x48"), "48x48 picked"),
        ("shift+Tab", focused(pyatspi.ROLE_PUSH_BUTTON), "the focus on Save Icon"),
        ("Tab", focused(pyatspi.ROLE_COMBO_BOX), "the focus back on the size list"),
    ]
    outcome = []

    def run(index):
        if index == len(steps):
            outcome.append(combo.name)
            pyatspi.Registry.stop()
            return False
        key, reached, what = steps[index]
        del events[:]
        subprocess.run(["xdotool", "key", key], check=True)
        if reached is None:
            GLib.timeout_add(300, run, index + 1)
            return False
        end = time.monotonic() + STEP_LIMIT

        def check():
            if reached():
                run(index + 1)
                return False
            if time.monotonic() > end:
                outcome.append(f"FAIL: {what} did not come within {STEP_LIMIT} s; events: {events[-10:]}")
                pyatspi.Registry.stop()
                return False
            return True

        GLib.timeout_add(100, check)
        return False

    GLib.idle_add(run, 0)
    pyatspi.Registry.start()
    if not outcome or outcome[0].startswith("FAIL"):
        sys.exit(outcome[0] if outcome else "FAIL: the client stopped early")
    if outcome[0] != "48x48":
        sys.exit(f"FAIL: back on the size list after 48x48 was picked, its name is {outcome[0]!r}")
    print("the size list's name followed its text to 48x48")


main()
