"""What the clients that read the real program through AT-SPI share: letting
the bus deliver its events, finding the program on it, and finding an
object of a role within it."""

import time

import pyatspi
from gi.repository import GLib


def pump(seconds):
    """Lets the bus deliver what it has for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def poll(find, seconds):
    """What find() answers once it answers something, within the time; else None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        pump(0.1)
    return None


def application(name):
    """The application of this name on the bus, or None while it is not there."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        candidate = desktop.getChildAtIndex(index)
        if candidate is not None and candidate.name == name:
            return candidate
    return None


def first(node, role):
    """The first object of this role at or below node, depth first; None when there is none or the bus fails."""
    try:
        if node.getRole() == role:
            return node
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except GLib.GError:
        return None
    for child in children:
        if child is not None:
            found = first(child, role)
            if found is not None:
                return found
    return None
