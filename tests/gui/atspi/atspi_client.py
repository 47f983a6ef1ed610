#!/usr/bin/python3
"""Tinctor as a screen reader finds it: the real program on an X server of its own, read and
driven over AT-SPI, the accessibility bus that screen readers use, by a client of its own.

Run by run-atspi-test.sh inside a private D-Bus session on Xvfb, as
    atspi_client.py PROGRAM GAME_FOLDER
The game folder holds a war2.ini and one saved name, and the path file names it. Exits 0 when
everything is as a screen reader user needs it, 1 with what is not."""

import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, GAME = sys.argv[1], sys.argv[2]
MAIN_TITLE = "Tinctor.  V  1.3"
RETURN_KEYCODE = 36  # the X server's Return key

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def wait_for(find, seconds=20):
    """What find() gives once it gives something, or None after the given time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes under the client while windows come and go
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node, what):
    """Presses node as a screen reader does; False, and a failure, where there is no such button."""
    if not check(node is not None and "Press" in actions(node), "no %s to press" % what):
        return False
    node.queryAction().doAction(actions(node).index("Press"))
    return True


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "tinctor":
            return app
    return None


def window(app, name):
    for w in app:
        if w is not None and w.name == name and showing(w):
            return w
    return None


def named(node, name, role=None):
    for d in descendants(node):
        if d.name == name and (role is None or d.getRoleName() == role):
            return d
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def run_checks(app):
    # The splash is a window of its own, and the keyboard alone takes the user on.
    splash = wait_for(lambda: window(app, "Splash"))
    if not check(splash, "no splash window on the screen"):
        return
    check(splash.getRoleName() == "frame", "the splash is a %s" % splash.getRoleName())
    pyatspi.Registry.generateKeyboardEvent(RETURN_KEYCODE, None, pyatspi.KEY_PRESSRELEASE)
    main = wait_for(lambda: window(app, MAIN_TITLE))
    if not check(main, "Return on the splash did not bring up the main window"):
        return
    check(main.getRoleName() == "frame", "the main window is a %s" % main.getRoleName())
    check(not showing(splash), "the splash stayed")

    # Every command is a push button with a name and a press action.
    buttons = [d for d in descendants(main) if d.getRoleName() == "push button"]
    check(len(buttons) == 70, "%d push buttons, not the window's 70 commands" % len(buttons))
    for b in buttons:
        check(b.name.strip(), "a push button without a name")
        check("Press" in actions(b), "%s cannot be pressed" % b.name)
    for n in range(1, 10):
        check(named(main, "Game name %d of 9" % n, "push button"), "game name %d is no button" % n)
    check(named(main, "Peon", "push button"), "the peon is no button")
    check(named(main, "Game names", "scroll bar"), "no game-names scroll bar")

    # The working labels beyond the window are not read out.
    for d in descendants(main):
        check("nifty and odd stuff" not in d.name, "the note beyond the window is offered")
        check(not d.name.startswith("Current "), "the current-name label is offered")

    # A saved name is read with its colours in words.
    saved = named(main, "Your Names", "list")
    if check(saved, "no list of saved names"):
        entries = [c.name for c in saved if c is not None]
        check(entries == ["red Dan, white !"], "the saved names read as %r" % entries)

    # Pressing the game name shown takes it, as a click does.
    name_box = named(main, "Your name", "text")
    if press(named(main, "Game name 1 of 9", "push button"), "game name 1"):
        game_name = "\u00ae8P\u00a3\u00c4\u00a5\u00c9r\u0192\u0192\u00c5"
        taken = wait_for(lambda: text_of(name_box) == game_name)
        check(taken, "pressing game name 1 left the name box at %r" % text_of(name_box))

    # The toolbar's windows are dialogues, each named by its caption.
    for button, title in [("Options", "Options"), ("Help", "Help"), ("About", "About Tinctor"),
                          ("Whats New", "Whats New ?")]:
        if not press(named(main, button, "push button"), button):
            continue
        shown = wait_for(lambda: window(app, title))
        if check(shown, "%s brought up no window %r" % (button, title)):
            check(shown.getRoleName() == "dialog", "%r is a %s" % (title, shown.getRoleName()))

    # Save tells what it did in a box a screen reader reads, and its OK button answers it.
    if not press(named(main, "Save", "push button"), "Save"):
        return
    box = wait_for(lambda: window(app, "Save"))
    if check(box, "Save showed no box"):
        check(box.getRoleName() in ("alert", "dialog"), "the box is a %s" % box.getRoleName())
        check(any("has been updated" in d.name for d in descendants(box)),
              "the box's text is not offered")
        if press(named(box, "OK", "push button"), "OK on the box"):
            check(wait_for(lambda: not window(app, "Save")), "OK did not close the box")
    with open(os.path.join(GAME, "war2.ini"), "rb") as ini:
        lines = ini.read().split(b"\r\n")
    check(lines[21] == b"name=\x038P\x9c\x8e\x9d\x90r\x9f\x9f\x8f", "Save wrote %r" % lines[21])


def main():
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([PROGRAM], env=env)
    try:
        app = wait_for(application)
        if check(app, "the program is not on the accessibility bus"):
            run_checks(app)
    finally:
        program.terminate()
        launcher.terminate()
        program.wait(10)
        launcher.wait(10)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("everything as a screen reader needs it")
    return 1 if failures else 0


sys.exit(main())
