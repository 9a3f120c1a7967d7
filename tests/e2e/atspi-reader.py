#!/usr/bin/python3
# Reads a program's accessible tree over AT-SPI with pyatspi, as a screen
# reader does, for the accessibility scenarios. Usage: atspi-reader.py PID
#
# Prints "ready" once the program is on the accessibility bus, then answers
# each command read from standard input:
#   tree            one line per object, depth first, then "end":
#                   depth, role, name, states (sorted, comma-separated) and
#                   value "current min max step" or "-", tab-separated
#   renamed NAME    "yes" once an image has announced NAME as its new name
#                   (object:property-change:accessible-name), "no: ..." with
#                   the names announced so far when none has within 10 s
import select
import sys
import time

import pyatspi
from gi.repository import GLib

pid = int(sys.argv[1])
announced = []


def on_renamed(event):
    if event.source is not None and event.source.getRole() == pyatspi.ROLE_IMAGE:
        announced.append(event.source.name)


pyatspi.Registry.registerEventListener(on_renamed, "object:property-change:accessible-name")
context = GLib.MainContext.default()


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def find_program(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        pump(0.1)
    return None


def lines(node, depth, out):
    states = ",".join(sorted(pyatspi.stateToString(s) for s in node.getState().getStates()))
    try:
        v = node.queryValue()
        value = f"{v.currentValue:g} {v.minimumValue:g} {v.maximumValue:g} {v.minimumIncrement:g}"
    except NotImplementedError:
        value = "-"
    out.append(f"{depth}\t{node.getRoleName()}\t{node.name}\t{states}\t{value}")
    for i in range(node.childCount):
        lines(node.getChildAtIndex(i), depth + 1, out)


program = find_program(30)
if program is None:
    print(f"no program of process {pid} on the accessibility bus", flush=True)
    sys.exit(1)
print("ready", flush=True)

while True:
    pump(0)
    readable, _, _ = select.select([sys.stdin], [], [], 0.05)
    if not readable:
        continue
    command = sys.stdin.readline()
    if not command:
        break
    command = command.rstrip("\n")
    if command == "tree":
        out = []
        lines(program, 0, out)
        print("\n".join(out + ["end"]), flush=True)
    elif command.startswith("renamed "):
        name = command[len("renamed "):]
        end = time.monotonic() + 10
        while name not in announced and time.monotonic() < end:
            pump(0.05)
        print("yes" if name in announced else "no: " + repr(announced), flush=True)
    else:
        print(f"unknown command {command!r}", flush=True)
