#!/usr/bin/env python3
"""Turns the pixel maps in this folder (*.txt) into the SVG files of the artwork.

A map names its output and size, may give characters colours beyond the classic sixteen
(CLASSIC below) and then draws the picture one character per pixel:

    out toolbar/save.svg
    size 32 32
    colour h #f0b878
    grid
    ....kkkk....

Each colour becomes one path of whole-pixel rectangles, so the SVG renders exactly on the
pixel grid at any whole device pixel ratio. Run it after editing a map:

    python3 assets/pixelart/pixelart.py
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ASSETS = HERE.parent


# The sixteen colours of the classic palette, under the keys every map may use without
# declaring them; a map's own "colour" lines add keys or change these.
CLASSIC = {
    ".": "none",
    "k": "#000000",  # black
    "m": "#800000",  # dark red
    "e": "#008000",  # green
    "o": "#808000",  # olive
    "n": "#000080",  # navy
    "p": "#800080",  # purple
    "t": "#008080",  # teal
    "s": "#c0c0c0",  # light grey
    "g": "#808080",  # grey
    "r": "#ff0000",  # red
    "l": "#00ff00",  # lime
    "y": "#ffff00",  # yellow
    "b": "#0000ff",  # blue
    "f": "#ff00ff",  # fuchsia
    "c": "#00ffff",  # cyan
    "w": "#ffffff",  # white
}


class MapError(Exception):
    pass


def parse(path):
    out = None
    size = None
    title = path.stem
    colours = dict(CLASSIC)
    rows = []
    in_grid = False
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if in_grid:
            if line.strip():
                rows.append(line.rstrip())
            continue
        if not line.strip() or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word == "out":
            out = rest.strip()
        elif word == "title":
            title = rest.strip()
        elif word == "size":
            width, height = (int(v) for v in rest.split())
            size = (width, height)
        elif word == "colour":
            char, colour = rest.split()
            if len(char) != 1:
                raise MapError(f"{path}:{number}: colour key must be one character")
            colours[char] = colour
        elif word == "grid":
            in_grid = True
        else:
            raise MapError(f"{path}:{number}: unknown line {word!r}")
    if not out or not size or not rows:
        raise MapError(f"{path}: needs out, size and grid")
    width, height = size
    if len(rows) != height:
        raise MapError(f"{path}: {len(rows)} rows, size says {height}")
    for y, row in enumerate(rows):
        if len(row) != width:
            raise MapError(f"{path}: row {y} has {len(row)} pixels, size says {width}")
        for x, char in enumerate(row):
            if char not in colours:
                raise MapError(f"{path}: row {y} column {x}: no colour for {char!r}")
    return out, title, size, colours, rows


def rectangles(rows, char):
    """Covers the pixels of one colour with few rectangles: runs along a row, grown downwards."""
    taken = [[False] * len(row) for row in rows]
    found = []
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            if row[x] != char or taken[y][x]:
                x += 1
                continue
            end = x
            while end < len(row) and row[end] == char and not taken[y][end]:
                end += 1
            bottom = y + 1
            while bottom < len(rows) and all(
                rows[bottom][i] == char and not taken[bottom][i] for i in range(x, end)
            ):
                bottom += 1
            for yy in range(y, bottom):
                for xx in range(x, end):
                    taken[yy][xx] = True
            found.append((x, y, end - x, bottom - y))
            x = end
    return found


def svg(title, size, colours, rows):
    width, height = size
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<!-- {title}. Made from pixelart/ by pixelart.py: edit the map, not this file. -->',
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}" '
        f'shape-rendering="crispEdges">',
    ]
    used = []
    for row in rows:
        for char in row:
            if char not in used:
                used.append(char)
    # A picture on a solid ground starts with one rectangle of it; the rest is drawn on top.
    ground = rows[0][0]
    if colours[ground] != "none" and all(
        row[0] == ground and row[-1] == ground for row in (rows[0], rows[-1])
    ):
        lines.append(f'<rect width="{width}" height="{height}" fill="{colours[ground]}"/>')
        used.remove(ground)
    for char in used:
        colour = colours[char]
        if colour == "none":
            continue
        data = "".join(f"M{x} {y}h{w}v{h}h-{w}z" for x, y, w, h in rectangles(rows, char))
        lines.append(f'<path fill="{colour}" d="{data}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main(names):
    maps = [HERE / f"{n}.txt" for n in names] if names else sorted(HERE.glob("*.txt"))
    for path in maps:
        out, title, size, colours, rows = parse(path)
        target = ASSETS / out
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(svg(title, size, colours, rows))
        print(f"{path.name} -> {out}")


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except MapError as error:
        sys.exit(str(error))
