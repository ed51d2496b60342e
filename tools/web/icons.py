#!/usr/bin/env python3
"""The page's icons, made from the program's icon (assets/Texture/UI/icon.svg):

    tools/web/icons.py OUT

writes into OUT icon-192.png and icon-512.png (the icon as the desktop shows it), favicon.png
(48 px) and icon-maskable-512.png: a launcher may cut a maskable icon to any shape inside the
circle of 40 % of its size round its centre, so the badge's frame gives way to its leather
ground filling the square, and what the frame held is scaled to lie inside that circle.
The SVGs rendered are kept beside them as OUT/icons/*.svg. rsvg-convert renders them."""
import math
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)
SOURCE = pathlib.Path(__file__).resolve().parents[2] / "assets/Texture/UI/icon.svg"
# The safe circle's radius, a fraction of the icon's side, less a little for antialiasing.
SAFE = 0.40 * 0.97


def number(element, name, default=0.0):
    return float(element.get(name, default))


def rotation(element):
    """The element's transform as a function of a point; only rotate(a cx cy) is drawn here."""
    transform = element.get("transform", "").strip()
    if not transform:
        return lambda p: p
    m = re.fullmatch(r"rotate\(\s*(-?[\d.]+)(?:[\s,]+(-?[\d.]+)[\s,]+(-?[\d.]+))?\s*\)", transform)
    if not m:
        sys.exit(f"icons.py: {SOURCE.name}: a transform other than rotate: {transform}")
    a = math.radians(float(m.group(1)))
    cx, cy = float(m.group(2) or 0), float(m.group(3) or 0)
    return lambda p: (cx + (p[0] - cx) * math.cos(a) - (p[1] - cy) * math.sin(a),
                      cy + (p[0] - cx) * math.sin(a) + (p[1] - cy) * math.cos(a))


def path_points(d):
    """The points of a path of absolute M, L, H and V commands (straight lines only)."""
    points, x, y = [], 0.0, 0.0
    for command, args in re.findall(r"([A-Za-z])([^A-Za-z]*)", d):
        values = [float(v) for v in re.findall(r"-?[\d.]+", args)]
        if command in "ML":
            for i in range(0, len(values), 2):
                x, y = values[i], values[i + 1]
                points.append((x, y))
        elif command == "H":
            for x in values:
                points.append((x, y))
        elif command == "V":
            for y in values:
                points.append((x, y))
        else:
            sys.exit(f"icons.py: {SOURCE.name}: a path command other than M, L, H, V: {command}")
    return points


def reach(element, centre):
    """How far from the centre the element draws, its stroke included."""
    move = rotation(element)
    stroke = number(element, "stroke-width", 1) / 2 if element.get("stroke", "none") != "none" else 0
    distance = lambda p: math.dist(move(p), centre)
    tag = element.tag.split("}")[-1]
    if tag == "circle":
        return distance((number(element, "cx"), number(element, "cy"))) + number(element, "r") + stroke
    if tag == "rect":
        x, y, w, h = (number(element, k) for k in ("x", "y", "width", "height"))
        corners = [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]
        return max(distance(p) for p in corners) + stroke * math.sqrt(2)
    if tag == "path":
        return max(distance(p) for p in path_points(element.get("d"))) + stroke
    sys.exit(f"icons.py: {SOURCE.name}: cannot tell how far a <{tag}> reaches")


def maskable(root):
    """The maskable form: the frame's ground over the whole square, the rest inside the circle."""
    size = number(root, "width")
    centre = (size / 2, size / 2)
    paints = [e for e in root if e.tag.split("}")[-1] in ("linearGradient", "radialGradient", "defs")]
    shapes = [e for e in root if e not in paints]
    # The frame: the shapes that span the badge (a stroke round the edge, the stitching).
    frame = [e for e in shapes if e.tag.endswith("rect") and number(e, "width") >= 0.8 * size]
    if not frame or not frame[0].get("fill", "").startswith("url("):
        sys.exit(f"icons.py: {SOURCE.name}: its first shape is not the badge's frame filled with its ground")
    held = [e for e in shapes if e not in frame]
    scale = SAFE * size / max(reach(e, centre) for e in held)
    out = ET.Element(f"{{{SVG}}}svg", {"width": root.get("width"), "height": root.get("height"),
                                       "viewBox": f"0 0 {size:g} {size:g}"})
    out.extend(paints)
    ET.SubElement(out, f"{{{SVG}}}rect", {"width": f"{size:g}", "height": f"{size:g}", "fill": frame[0].get("fill")})
    group = ET.SubElement(out, f"{{{SVG}}}g", {
        "transform": f"translate({centre[0]:g} {centre[1]:g}) scale({scale:.4f}) translate({-centre[0]:g} {-centre[1]:g})"})
    group.extend(held)
    return out


def render(svg, png, size):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png), str(svg)], check=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: icons.py OUT")
    out = pathlib.Path(sys.argv[1])
    folder = out / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    plain = folder / "icon.svg"
    plain.write_bytes(SOURCE.read_bytes())
    masked = folder / "icon-maskable.svg"
    ET.ElementTree(maskable(ET.parse(SOURCE).getroot())).write(masked, encoding="unicode")
    render(plain, out / "icon-192.png", 192)
    render(plain, out / "icon-512.png", 512)
    render(plain, out / "favicon.png", 48)
    render(masked, out / "icon-maskable-512.png", 512)


if __name__ == "__main__":
    main()
