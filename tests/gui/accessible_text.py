#!/usr/bin/python3
"""Prints the text a screen reader reads from one named control of one
window of the running program (a text box's whole content). Retries for a
few seconds, as the tree follows the window.
Usage: accessible_text.py APPLICATION WINDOW_TITLE CONTROL_NAME
Exit 0 with the text, 2 when the window or the control is not found."""
import sys
import time

import pyatspi

from atspi_windows import BOUND_SECONDS, find_window


def find_named(node, name):
    if node.name == name and node.getRole() != pyatspi.ROLE_LABEL:
        return node
    for child in node:
        if child is not None:
            found = find_named(child, name)
            if found is not None:
                return found
    return None


def main():
    application, title, name = sys.argv[1], sys.argv[2], sys.argv[3]
    deadline = time.monotonic() + BOUND_SECONDS
    while True:
        window = find_window(application, title)
        control = find_named(window, name) if window is not None else None
        if control is not None:
            text = control.queryText()
            print(text.getText(0, -1))
            return 0
        if time.monotonic() > deadline:
            print("no control '%s' in window '%s' of %s" % (name, title, application))
            return 2
        time.sleep(0.2)


sys.exit(main())
