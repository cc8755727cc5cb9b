#!/usr/bin/env python3
"""Fails when a file of the core includes a header of its own layer's betters: each layer may include only
the layers below it (and Qt code only from qt/ folders). Also holds the engine to text in, text out, and
the spreadsheet component's rooms apart. Run from anywhere; prints each fault."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
# Bottom up; a layer may include any layer of a lower rank.
RANK = {"util": 0, "platform/ui": 1, "platform/sheet": 2, "document": 3, "engine": 4, "columns": 5,
        "wizards": 5, "shell": 6}


# The engine works from text to text: of the layers below it, only the plain records, the error numbers
# and cell references; never the program state, the sheet or its façade, or the Ui.
ENGINE_MAY_INCLUDE = ("util/", "engine/", "document/records.h", "document/error_codes.h",
                      "platform/sheet/cell_reference.h")
# Inside the spreadsheet component, the formula room needs of the rest only the reference and value types:
# the evaluator works on the room's own cell store and dependency graph, and asks the sheet the rest
# through an interface the sheet implements.
SHEET = "platform/sheet/"
FORMULA_MAY_INCLUDE = (SHEET + "formula/", SHEET + "cell_reference.h")


def room_faults(path, target):
    """The faults of one include by the rules of the engine and of the sheet's rooms."""
    if path.startswith("engine/") and layer_of(target) and not target.startswith(ENGINE_MAY_INCLUDE):
        return [f"the engine includes {target}, not text in and text out"]
    if not path.startswith(SHEET) or not target.startswith(SHEET) or "/qt/" in path:
        return []
    room = path[len(SHEET):]
    if room.startswith("formula/"):
        if not target.startswith(FORMULA_MAY_INCLUDE):
            return [f"the formula room includes {target} of the model"]
    elif "/" not in room and target.startswith((SHEET + "io/", SHEET + "qt/")):
        return [f"the sheet's model includes {target}"]
    return []


def layer_of(path):
    for name in sorted(RANK, key=len, reverse=True):
        if path.startswith(name + "/"):
            return name
    return None


def main():
    faults = []
    for folder, _, files in os.walk(ROOT):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), ROOT)
            if not name.endswith((".h", ".cpp", ".in")):
                continue
            is_qt = "/qt/" in path
            own = layer_of(path)
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = re.match(r'\s*#\s*include\s*[<"]([^">]+)[">]', line)
                    if not match:
                        continue
                    target = match.group(1)
                    if not is_qt and re.match(r"Q[A-Za-z]+$|Qt", target):
                        faults.append(f"{path}:{number}: Qt header {target} outside a qt/ folder")
                    if "/qt/" in target and not is_qt:
                        faults.append(f"{path}:{number}: includes the widget code {target}")
                    other = layer_of(target)
                    if own and other and other != own and RANK[other] >= RANK[own] and not is_qt:
                        faults.append(f"{path}:{number}: {own} includes {target} of the layer {other}")
                    faults.extend(f"{path}:{number}: {fault}" for fault in room_faults(path, target))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
