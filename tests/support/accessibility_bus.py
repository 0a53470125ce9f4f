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


TREE_INDENT = 19  # pixels per level of the program's file tree


class TreeRow:
    """One shown node of a tree, in the order shown: its name, its level
    (from where the first row starts) and whether it is selected and open."""

    def __init__(self, cell, left):
        self.name = cell.name
        self.level = round((cell.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x - left) / TREE_INDENT)
        states = cell.getState()
        self.selected = states.contains(pyatspi.STATE_SELECTED)
        self.expanded = states.contains(pyatspi.STATE_EXPANDED)


def tree_rows(app):
    """The shown nodes of the application's tree as the bus tells them now; [] while it cannot."""
    app.clearCache()
    tree = first(app, pyatspi.ROLE_TREE)
    if tree is None:
        return []
    try:
        cells = [tree.getChildAtIndex(i) for i in range(tree.childCount)]
        cells = [c for c in cells if c is not None and c.getRole() != pyatspi.ROLE_TABLE_COLUMN_HEADER]
        if not cells:
            return []
        left = cells[0].queryComponent().getExtents(pyatspi.WINDOW_COORDS).x
        return [TreeRow(cell, left) for cell in cells]
    except (GLib.GError, NotImplementedError):
        return []


def describe_tree(rows):
    """The rows as a failure message shows them: indented by level, the selected one starred."""
    return "; the tree shows " + ", ".join("  " * r.level + r.name + ("*" if r.selected else "") for r in rows)
