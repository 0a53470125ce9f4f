#!/usr/bin/env python3
"""A screen reader's view of Korvanix, through AT-SPI on the session's
accessibility bus: presses Convert, Clear All and Convert again, and checks
that every status text and the refusal can be read and were announced.

Usage: screen_reader_client.py APPLICATION_NAME LISTENING_FILE
The client makes LISTENING_FILE once its listeners are registered, so that
the program is started only when its first events have someone to reach.
Exits 0 when all holds, 1 with the reasons otherwise."""

import os
import sys

import pyatspi
from gi.repository import GLib

# The shared helpers, read without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessibility_bus import application, poll, pump  # noqa: E402

APPLICATION = sys.argv[1]
CONVERTED = "Image converted successfully !"
CLEARED = "All fields are clear, no image selected "
REFUSED = "No bitmap image to convert !"

# Every event the bridge sends, as (kind, role of the source, name of the source).
events = []


def on_event(event):
    try:
        source = event.source
        events.append((event.type, source.getRole(), source.name))
    except Exception:  # the source may be gone already
        events.append((event.type, None, None))


def wait_for(what, find, seconds=15):
    found = poll(find, seconds)
    if found:
        return found
    sys.exit(f"FAIL: {what} did not come within {seconds} s; events seen: {events[-20:]}")


def descendants(node, predicate):
    found = []
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return found
    for child in children:
        try:
            if child is None:
                continue
            if predicate(child):
                found.append(child)
        except GLib.GError:  # gone meanwhile, as a closed box's children
            continue
        found.extend(descendants(child, predicate))
    return found


def one(node, role, name=None):
    matches = descendants(node, lambda n: n.getRole() == role and (name is None or n.name == name))
    return matches[0] if matches else None


def status_line(app):
    bars = descendants(app, lambda n: n.getRole() == pyatspi.ROLE_STATUS_BAR)
    lines = [line for bar in bars for line in descendants(bar, lambda n: n.getRole() == pyatspi.ROLE_NOTIFICATION)]
    return lines[0] if lines else None


def press(button):
    action = button.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click"):
            action.doAction(index)
            return
    action.doAction(0)


def status_read(app, expected):
    label = status_line(app)
    return label is not None and label.name == expected


def announced(kinds, role, name):
    return any(kind.startswith(kinds) and r == role and n == name for kind, r, n in events)


def hear_status(app, text):
    """Waits until the status line reads text and was shown anew with it, the
    event on which a screen reader speaks a notification."""
    wait_for(f"the status line reading {text!r}", lambda: status_read(app, text))
    wait_for(f"the announcement of {text!r}",
             lambda: announced("object:state-changed:showing", pyatspi.ROLE_NOTIFICATION, text))


def alert_of(app):
    for window in [app.getChildAtIndex(i) for i in range(app.childCount)]:
        if window is not None and window.getRole() == pyatspi.ROLE_ALERT:
            return window
    return None


def main():
    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:text-changed", "object:state-changed",
        "window:activate", "window:create")
    pump(0.2)  # lets the registrations leave before the program is started
    with open(sys.argv[2], "w"):
        pass
    app = wait_for("the application on the accessibility bus", lambda: application(APPLICATION))
    convert = wait_for("the button Convert", lambda: one(app, pyatspi.ROLE_PUSH_BUTTON, "Convert"))
    clear = wait_for("the button Clear All", lambda: one(app, pyatspi.ROLE_PUSH_BUTTON, "Clear All"))
    icon = wait_for("the icon view", lambda: one(app, pyatspi.ROLE_IMAGE, "Icon"))
    wait_for("the status line reading its start text", lambda: status_read(app, "No bitmap image selected"))
    problems = []

    def expect_icon(when, description):
        if icon.description != description:
            problems.append(f"the icon view {when} is described as {icon.description!r}")

    expect_icon("at start", "Target icon: no icon, 32 x 32")
    press(convert)
    hear_status(app, CONVERTED)
    expect_icon("after Convert", "Target icon: icon of 32 x 32 ready")
    press(clear)
    hear_status(app, CLEARED)
    expect_icon("after Clear All", "Target icon: no icon, 32 x 32")

    press(convert)
    alert = wait_for("an alert", lambda: alert_of(app))
    if alert.name != REFUSED:
        problems.append(f"the alert's name is {alert.name!r}, not {REFUSED!r}")
    wait_for("the announcement of the alert",
             lambda: announced(("window:activate", "window:create", "object:state-changed:showing"),
                               pyatspi.ROLE_ALERT, REFUSED))
    ok = wait_for("the alert's OK button", lambda: one(alert, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    press(ok)
    hear_status(app, REFUSED)

    if problems:
        sys.exit("FAIL: " + "; ".join(problems))
    print("status texts, the icon view's description and the alert read and announced through AT-SPI")


main()
