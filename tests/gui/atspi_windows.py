"""What the AT-SPI scripts share: finding one window of the running program
in the tree a screen reader sees, and how long they look for it."""
import pyatspi

# The tree follows the window: the scripts retry for this long.
BOUND_SECONDS = 10


def find_window(application, title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        for window in app:
            if window is not None and window.name == title:
                return window
    return None
