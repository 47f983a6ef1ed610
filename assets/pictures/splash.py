#!/usr/bin/env python3
"""Writes splash.svg beside this file: the title over dark blue marble, a row of figures.

Qt renders SVG Tiny only (no filters, masks or clipping), so the marble is built from
overlapping translucent veins and gradient blobs laid down from a fixed seed; the same
seed always gives the same picture. The program writes two yellow labels on the splash,
over the top right corner (320..393 x 0..17) and across y 144..169; both places are kept
dark and quiet. Run it after editing:

    python3 assets/pictures/splash.py
"""

import math
import pathlib
import random

WIDTH, HEIGHT = 394, 195
OUT = pathlib.Path(__file__).resolve().parent / "splash.svg"

# Player colours for the figures' shields, tunics and pennants.
PLAYERS = ["#d01818", "#1c48e0", "#18a048", "#8428c0", "#f07010", "#e8e020", "#18b8b8",
           "#e0e0e0", "#b03060"]


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def marble(rng):
    out = []
    # Veins: long bands that wander across, each a closed shape between two wavy edges.
    vein_colours = ["#1c2e86", "#2a44a8", "#3656c0", "#14225e", "#4a6ad0", "#22388e"]
    for n in range(58):
        fine = n % 4 == 3  # every fourth vein is a thin bright crack
        y0 = rng.uniform(-40, HEIGHT + 40)
        slope = rng.uniform(-0.5, 0.5)
        thick = rng.uniform(0.7, 1.6) if fine else rng.uniform(2, 12)
        amp = rng.uniform(8, 26)
        phase = rng.uniform(0, math.tau)
        wave = rng.uniform(35, 110)
        xs = [x for x in range(-40, WIDTH + 41, 12)]

        def edge(offset):
            pts = []
            for x in xs:
                t = 0.5 + 0.5 * math.sin(x / wave * 1.7 + phase * 2)
                y = (y0 + slope * x + amp * math.sin(x / wave + phase)
                     + amp * 0.4 * math.sin(x / wave * 2.3 + phase * 3) + offset * t)
                pts.append((x, y))
            return pts

        top, bottom = edge(-thick / 2), edge(thick / 2)
        d = f"M{f(top[0][0])} {f(top[0][1])}"
        d += smooth(top[1:], top[0])
        d += f"L{f(bottom[-1][0])} {f(bottom[-1][1])}"
        rev = bottom[::-1]
        d += smooth(rev[1:], rev[0]) + "Z"
        colour = "#7c98f0" if fine else rng.choice(vein_colours)
        opacity = rng.uniform(0.25, 0.5) if fine else rng.uniform(0.18, 0.5)
        out.append(f'<path fill="{colour}" fill-opacity="{f(opacity)}" d="{d}"/>')
    # Blobs: soft clouds of lighter and darker blue that give the marble its depth.
    for i in range(26):
        cx, cy = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        rx, ry = rng.uniform(25, 80), rng.uniform(10, 35)
        angle = rng.uniform(-40, 40)
        gradient = "blobLight" if i % 3 else "blobDark"
        out.append(f'<ellipse cx="0" cy="0" rx="{f(rx)}" ry="{f(ry)}" fill="url(#{gradient})" '
                   f'transform="translate({f(cx)} {f(cy)}) rotate({f(angle)})"/>')
    return out


def smooth(points, start):
    """Catmull-Rom through the points as cubic Beziers, from start."""
    d = ""
    pts = [start] + points
    for i in range(1, len(pts)):
        p0 = pts[max(i - 2, 0)]
        p1, p2 = pts[i - 1], pts[i]
        p3 = pts[min(i + 1, len(pts) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d


# The title's letters, drawn for a cap height of 48 with y growing down from the cap line
# and the baseline at 48. Each is (advance, path data).
LETTERS = {
    "T": (46, "M0 0H44V15H40L37 9H27V43L33 44V48H11V44L17 43V9H7L4 15H0Z"),
    "i": (17, "M0 19L12 17V43L15 44V48H-1V44L2 43V22L0 22Z M7 3L12 8L7 13L2 8Z"),
    "n": (39, "M-1 19L10 17V23C14 18 19 16 24 16C30 16 33 20 33 27V43L36 44V48H20V44L23 43"
              "V28C23 24 21 23 18 23C14 23 11 25 10 28V43L13 44V48H-3V44L0 43V22L-1 22Z"),
    "c": (33, "M31 22C28 18 23 16 18 16C8 16 1 23 1 32.5C1 42 8 49 18 49C24 49 28 46 31 41"
              "L27 38C25 41 22 42 19.5 42C14 42 11 38 11 32.5C11 26 14 23 18 23C21 23 23 25"
              " 24 29L31 29Z"),
    "t": (29, "M6 10L16 4V16H25V23H16V38C16 41 17 42 19 42C21 42 23 41 24.5 39L28 42"
              "C25 47 21 49 17 49C10 49 6 46 6 39V23H0V17C3 16 5 13 6 10Z"),
    "o": (37, "M0 32.5A17 16.5 0 1 0 34 32.5A17 16.5 0 1 0 0 32.5Z"
              "M10 32.5A7 9.5 0 1 1 24 32.5A7 9.5 0 1 1 10 32.5Z"),
    "r": (30, "M-1 19L10 17V23C13 18 17 16 22 16C26 16 28 18 28 21C28 25 25 27 22 27"
              "C20 27 19 26 18 24C15 24 12 26 10 30V43L14 44V48H-3V44L0 43V22L-1 22Z"),
}


def title(text, top, scale):
    width = sum(LETTERS[ch][0] for ch in text) * scale
    x = (WIDTH - width) / 2
    paths = []
    for ch in text:
        advance, d = LETTERS[ch]
        paths.append(f'<path transform="translate({f(x)} {f(top)}) scale({scale})" d="{d}"/>')
        x += advance * scale
    letters = "\n".join(paths)
    return [
        # drop shadow, a dark rim, then the orange body lit from above
        f'<g fill="#000000" fill-opacity="0.6" fill-rule="evenodd" '
        f'transform="translate(3 3)">\n{letters}\n</g>',
        f'<g fill="url(#titleFill)" fill-rule="evenodd" stroke="#3a1200" stroke-width="2.4" '
        f'stroke-linejoin="round">\n{letters}\n</g>',
        f'<g fill="none" stroke="#fff0a0" stroke-opacity="0.55" stroke-width="0.8" '
        f'stroke-linejoin="round" transform="translate(-0.6 -0.6)">\n{letters}\n</g>',
    ]


# Figures, drawn around their feet at (0, 0), facing right, about 44 high. "P" in a
# figure stands for its player colour.
DARK = "#0a0c1c"
RIM = "#6a84e0"


def soldier(p):
    return f"""<path fill="{DARK}" d="M-6 0L-5 -14H-8L-7 -28C-7 -32 -4 -34 0 -34C4 -34 7 -32 7 -28L8 -14H5L6 0H2L1 -12H-1L-2 0Z"/>
<path fill="{DARK}" d="M-5 -35C-5 -40 -3 -42 0 -42C3 -42 5 -40 5 -35Z"/>
<path fill="{DARK}" d="M-1 -42L0 -47L1 -42Z"/>
<rect x="-3" y="-38" width="6" height="4" fill="{DARK}"/>
<path fill="none" stroke="{DARK}" stroke-width="2" stroke-linecap="round" d="M6 -26L13 -30L16 -44"/>
<path fill="none" stroke="#c8d0e8" stroke-width="1.2" d="M14 -32L17 -47"/>
<path fill="none" stroke="#c8d0e8" stroke-width="1" d="M12 -33L19 -32"/>
<ellipse cx="-8" cy="-20" rx="6" ry="7.5" fill="{p}" stroke="{DARK}" stroke-width="1.5"/>
<circle cx="-8" cy="-20" r="1.6" fill="#e8d890"/>"""


def archer(p):
    return f"""<path fill="{DARK}" d="M-5 0L-3 -16L-6 -17L-5 -29C-5 -32 -3 -33 0 -33C3 -33 5 -32 5 -29L6 -17L3 -16L5 0H1L0 -11L-1 0Z"/>
<path fill="{DARK}" d="M-5 -33L-4 -40C-3 -42 2 -43 4 -40L5 -33Z"/>
<path fill="{DARK}" d="M-2 -43L2 -48L3 -41Z"/>
<path fill="{p}" d="M-5 -29H5L5 -22H-5Z"/>
<path fill="none" stroke="{DARK}" stroke-width="2" stroke-linecap="round" d="M4 -27L12 -25"/>
<path fill="none" stroke="#a87840" stroke-width="1.5" d="M11 -42C17 -36 17 -16 11 -10"/>
<path fill="none" stroke="#d8d8d8" stroke-width="0.6" d="M11 -42V-10"/>
<path fill="none" stroke="{DARK}" stroke-width="3" d="M-6 -30L-10 -16"/>
<path fill="none" stroke="#c8b070" stroke-width="0.8" d="M-8 -34L-6 -30M-10 -33L-7 -29"/>"""


def worker(p):
    return f"""<path fill="{DARK}" d="M-7 0L-6 -10H-8L-8 -22C-8 -26 -5 -27 0 -27C5 -27 8 -26 8 -22L8 -10H6L7 0H2L1 -8H-1L-2 0Z"/>
<circle cx="0" cy="-31" r="5.5" fill="{DARK}"/>
<path fill="{DARK}" d="M-5 -33L-11 -36L-6 -29Z M5 -33L11 -36L6 -29Z"/>
<path fill="{p}" d="M-7 -18H7V-15H-7Z"/>
<path fill="none" stroke="#8a6030" stroke-width="2" stroke-linecap="round" d="M5 -20L-4 -44"/>
<path fill="#c8d0e8" stroke="{DARK}" stroke-width="0.8" d="M-5 -41L-12 -46L-12 -38Z"/>
<path fill="none" stroke="{DARK}" stroke-width="2.4" stroke-linecap="round" d="M-6 -24L3 -20"/>"""


def spearman(p):
    return f"""<path fill="{DARK}" d="M-6 0L-5 -14H-7L-6 -28C-6 -32 -4 -33 0 -33C4 -33 6 -32 6 -28L7 -14H5L6 0H2L1 -12H-1L-2 0Z"/>
<circle cx="0" cy="-37" r="4.5" fill="{DARK}"/>
<path fill="{DARK}" d="M-6 -38H6L0 -44Z"/>
<path fill="{p}" d="M-6 -28H6V-20H-6Z"/>
<path fill="none" stroke="#8a6030" stroke-width="1.6" d="M10 2V-50"/>
<path fill="#c8d0e8" d="M8.5 -50L10 -56L11.5 -50Z"/>
<path fill="{p}" d="M10.8 -48L20 -45.5L10.8 -43Z"/>
<path fill="none" stroke="{DARK}" stroke-width="2.4" stroke-linecap="round" d="M5 -27L10 -22"/>"""


def figures():
    kinds = [soldier, archer, worker, spearman, soldier, worker, archer, spearman, soldier]
    out = []
    count = len(kinds)
    ground = 132
    for i, kind in enumerate(kinds):
        x = 26 + i * (WIDTH - 52) / (count - 1)
        flip = " scale(-1 1)" if i >= count // 2 + 1 else ""
        if i == count // 2:
            flip = ""
        out.append(f'<g transform="translate({f(x)} {ground}){flip}">\n{kind(PLAYERS[i])}\n</g>')
    return out


def main():
    rng = random.Random(1303)
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The splash. Made by splash.py beside this file: edit that, not this. -->",
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">',
        "<defs>",
        '<linearGradient id="ground" x1="0" y1="0" x2="0" y2="195" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#0c1a5c"/><stop offset="0.55" stop-color="#0a1650"/>'
        '<stop offset="1" stop-color="#050a2a"/></linearGradient>',
        '<radialGradient id="blobLight" cx="0.5" cy="0.5" r="0.5" gradientUnits="objectBoundingBox">'
        '<stop offset="0" stop-color="#3a5cc8" stop-opacity="0.45"/>'
        '<stop offset="1" stop-color="#3a5cc8" stop-opacity="0"/></radialGradient>',
        '<radialGradient id="blobDark" cx="0.5" cy="0.5" r="0.5" gradientUnits="objectBoundingBox">'
        '<stop offset="0" stop-color="#02051a" stop-opacity="0.6"/>'
        '<stop offset="1" stop-color="#02051a" stop-opacity="0"/></radialGradient>',
        '<linearGradient id="titleFill" x1="0" y1="20" x2="0" y2="70" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#ffe060"/><stop offset="0.45" stop-color="#ffa018"/>'
        '<stop offset="1" stop-color="#c04800"/></linearGradient>',
        '<linearGradient id="calmBand" x1="0" y1="136" x2="0" y2="178" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#040924" stop-opacity="0"/>'
        '<stop offset="0.2" stop-color="#040924" stop-opacity="0.85"/>'
        '<stop offset="0.8" stop-color="#040924" stop-opacity="0.85"/>'
        '<stop offset="1" stop-color="#040924" stop-opacity="0"/></linearGradient>',
        '<radialGradient id="calmCorner" cx="0.5" cy="0.5" r="0.5" gradientUnits="objectBoundingBox">'
        '<stop offset="0" stop-color="#040924" stop-opacity="0.85"/>'
        '<stop offset="0.75" stop-color="#040924" stop-opacity="0.8"/>'
        '<stop offset="1" stop-color="#040924" stop-opacity="0"/></radialGradient>',
        '<linearGradient id="backlight" x1="0" y1="76" x2="0" y2="140" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#5a78e0" stop-opacity="0"/>'
        '<stop offset="0.65" stop-color="#5a78e0" stop-opacity="0.35"/>'
        '<stop offset="0.9" stop-color="#5a78e0" stop-opacity="0.2"/>'
        '<stop offset="1" stop-color="#5a78e0" stop-opacity="0"/></linearGradient>',
        "</defs>",
        f'<rect width="{WIDTH}" height="{HEIGHT}" fill="url(#ground)"/>',
    ]
    parts += marble(rng)
    parts += [
        f'<rect y="136" width="{WIDTH}" height="42" fill="url(#calmBand)"/>',
        f'<ellipse cx="{WIDTH}" cy="0" rx="130" ry="40" fill="url(#calmCorner)"/>',
        f'<rect y="76" width="{WIDTH}" height="64" fill="url(#backlight)"/>',
        f'<rect y="132" width="{WIDTH}" height="2" fill="{DARK}" fill-opacity="0.8"/>',
    ]
    parts += figures()
    parts += title("Tinctor", 20, 1.04)
    parts.append("</svg>")
    OUT.write_text("\n".join(parts) + "\n")
    print(f"wrote {OUT.name}")


if __name__ == "__main__":
    main()
