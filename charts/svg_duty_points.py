#!/usr/bin/env python3
"""Checks a comparison picture's SVG with the standard XML parser: the file
parses, no attribute holds a number that is not finite, and every duty point
given as X,Y,RRGGBB is a filled marker of that colour centred there.

usage: svg_duty_points.py FILE.svg X,Y,RRGGBB...
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

NUMBER = re.compile(r"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")
FILL = re.compile(r"fill:rgb\(([\d.]+)%,\s*([\d.]+)%,\s*([\d.]+)%\)")


def markers(root):
    """Centre and colour of every small filled path."""
    found = []
    for element in root.iter():
        if not element.tag.endswith("path") or "d" not in element.attrib:
            continue
        fill = FILL.search(element.attrib.get("style", ""))
        if fill is None:
            continue
        values = [float(v) for v in NUMBER.findall(element.attrib["d"])]
        xs, ys = values[0::2], values[1::2]
        if not xs or max(xs) - min(xs) > 40 or max(ys) - min(ys) > 40:
            continue
        colour = tuple(round(float(c) * 2.55) for c in fill.groups())
        found.append(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, colour))
    return found


def main():
    root = ElementTree.parse(sys.argv[1]).getroot()
    for element in root.iter():
        for value in element.attrib.values():
            if re.search(r"\b(nan|inf)\b", value, re.IGNORECASE):
                sys.exit(f"not finite: {value}")
    found = markers(root)
    for expected in sys.argv[2:]:
        x, y, colour = expected.split(",")
        x, y = float(x), float(y)
        rgb = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
        if not any(abs(fx - x) < 1.0 and abs(fy - y) < 1.0 and
                   all(abs(a - b) <= 1 for a, b in zip(rgb, fc))
                   for fx, fy, fc in found):
            sys.exit(f"no marker {colour} at {x:.1f},{y:.1f}; markers: {found}")


if __name__ == "__main__":
    main()
