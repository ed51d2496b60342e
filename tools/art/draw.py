"""Small SVG drawing helpers for the game's illustrations.

Everything drawn here has to survive SDL2_image's rasteriser: plain shapes and paths,
gradients defined before use, per-element opacity only (docs/style.md, "Drawing for SDL2_image").
"""
from contextlib import contextmanager

# House palette (docs/style.md) and the few mixes of it the scenes use for depth.
INK = "#2B2420"
PAPER = "#F3EAD7"
SHADE = "#E2D3B5"
LEATHER = "#5A3A29"
LEATHER_DARK = "#3B261B"
BRASS = "#C08A3E"
BRASS_LIGHT = "#E0B567"
NIGHT = "#2F4858"
SAGE = "#5E7D5A"
# Mixes (each half-way between two palette colours, or a palette colour darkened).
NIGHT_DARK = "#1E2A30"
NIGHT_DEEP = "#141B1F"
NIGHT_MID = "#4F6A76"     # night and paper shade
SKY_PALE = "#98A9AB"      # night and paper
WALL = "#CDB994"          # paper shade darkened
WALL_DARK = "#A8916B"
WOOD = "#7A5236"          # leather and brass
WOOD_LIGHT = "#9C6E45"
SAGE_LIGHT = "#8FA585"
SAGE_DARK = "#3F5A3E"
STONE = "#8C8476"         # ink and paper shade
STONE_LIGHT = "#B3AA98"
SNOW = "#FBF7EE"
SHADOW = "#1A110C"


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.1f}"
        return s[:-2] if s.endswith(".0") else s
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


class Svg:
    def __init__(self, w=600, h=800):
        self.w, self.h = w, h
        self.defs = []
        self.body = []

    # ---- definitions ----
    def linear(self, gid, stops, x1="0%", y1="0%", x2="0%", y2="100%"):
        s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                    for o, c, a in [(t + (None,))[:3] for t in stops])
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, gid, cx, cy, r, stops):
        s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                    for o, c, a in [(t + (None,))[:3] for t in stops])
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" cy="{fmt(cy)}" '
                         f'r="{fmt(r)}">{s}</radialGradient>')
        return f"url(#{gid})"

    # ---- shapes ----
    def raw(self, text):
        self.body.append(text)

    @contextmanager
    def clue(self, *sections):
        """Marks what is drawn inside as the clue of these sections (id="clue-N", nested when one
        drawing serves several; None marks nothing), which velmora-check holds the answers against."""
        ids = [n for n in sections if n is not None]
        for n in ids:
            self.body.append(f'<g id="clue-{n}">')
        yield
        for _ in ids:
            self.body.append("</g>")

    def rect(self, x, y, w, h, fill=PAPER, stroke=INK, sw=4, rx=None, **kw):
        self.body.append(f"<rect {attrs(x=x, y=y, width=w, height=h, rx=rx, fill=fill, stroke=stroke if sw else None, stroke_width=sw or None, **kw)}/>")

    def circle(self, cx, cy, r, fill=PAPER, stroke=INK, sw=4, **kw):
        self.body.append(f"<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, stroke=stroke if sw else None, stroke_width=sw or None, **kw)}/>")

    def ellipse(self, cx, cy, rx, ry, fill=PAPER, stroke=INK, sw=4, **kw):
        self.body.append(f"<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke if sw else None, stroke_width=sw or None, **kw)}/>")

    def path(self, d, fill="none", stroke=INK, sw=4, cap="round", join="round", **kw):
        self.body.append(f"<path {attrs(d=d, fill=fill, stroke=stroke if sw else None, stroke_width=sw or None, stroke_linecap=cap if sw else None, stroke_linejoin=join if sw else None, **kw)}/>")

    def poly(self, pts, fill=PAPER, stroke=INK, sw=4, **kw):
        p = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
        self.body.append(f"<polygon {attrs(points=p, fill=fill, stroke=stroke if sw else None, stroke_width=sw or None, stroke_linejoin='round' if sw else None, **kw)}/>")

    def line(self, x1, y1, x2, y2, stroke=INK, sw=2, cap="round", **kw):
        self.body.append(f"<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw, stroke_linecap=cap, **kw)}/>")

    def shadow(self, cx, cy, rx, ry, opacity=0.3):
        self.ellipse(cx, cy, rx, ry, fill=SHADOW, sw=0, fill_opacity=opacity)

    def text(self):
        body = "\n".join(self.body)
        defs = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n{defs}{body}\n</svg>\n')


# ---- pieces shared by several scenes ----

def planks(s, x0, y0, x1, y1, n, fill=WOOD, vanish=(300, 300)):
    """A floor of planks from the back edge y0 to the front edge y1, converging on a point."""
    s.rect(x0, y0, x1 - x0, y1 - y0, fill=fill, sw=0)
    vx, vy = vanish
    for i in range(1, n):
        xb = x0 + (x1 - x0) * i / n
        # where the line from the vanishing point through (xb, y0) meets y1
        t = (y1 - vy) / (y0 - vy)
        xf = vx + (xb - vx) * t
        s.line(xb, y0, xf, y1, stroke=LEATHER_DARK, sw=2, opacity=0.6)
    for k, yy in enumerate((y0 + (y1 - y0) * f for f in (0.18, 0.42, 0.72))):
        s.line(x0, yy, x1, yy, stroke=LEATHER_DARK, sw=1.5, opacity=0.35)


def wallpaper(s, x0, y0, x1, y1, base=WALL, stripe=WALL_DARK, step=40):
    s.rect(x0, y0, x1 - x0, y1 - y0, fill=base, sw=0)
    x = x0 + step / 2
    while x < x1:
        s.line(x, y0, x, y1, stroke=stripe, sw=6, opacity=0.35, cap="butt")
        x += step


def book_row(s, x, y, w, h, colours, gaps=()):
    """Books standing on a shelf whose top is at y; gaps is a list of book indices left out."""
    widths = [14, 18, 12, 16, 20, 13, 17, 15]
    cx = x
    i = 0
    while cx < x + w - 10:
        bw = widths[i % len(widths)]
        bh = h - (i * 7 % 13)
        if cx + bw > x + w:
            break
        if i not in gaps:
            c = colours[i % len(colours)]
            s.rect(cx, y + h - bh, bw, bh, fill=c, stroke=INK, sw=2)
            s.line(cx + 2, y + h - bh + 8, cx + bw - 2, y + h - bh + 8, stroke=BRASS_LIGHT, sw=1.5)
        cx += bw
        i += 1


def rain(s, x0, y0, x1, y1, n=40, seed=3):
    r = seed
    for _ in range(n):
        r = (r * 1103515245 + 12345) % (2 ** 31)
        x = x0 + r % max(1, int(x1 - x0))
        r = (r * 1103515245 + 12345) % (2 ** 31)
        y = y0 + r % max(1, int(y1 - y0 - 20))
        s.line(x, y, x - 5, y + 18, stroke=SKY_PALE, sw=1.5, opacity=0.7)


def flakes(s, x0, y0, x1, y1, n=40, seed=7, r_=2.5):
    r = seed
    for _ in range(n):
        r = (r * 1103515245 + 12345) % (2 ** 31)
        x = x0 + r % max(1, int(x1 - x0))
        r = (r * 1103515245 + 12345) % (2 ** 31)
        y = y0 + r % max(1, int(y1 - y0))
        s.circle(x, y, r_, fill=SNOW, sw=0, opacity=0.85)


def footprints(s, pts, size=1.0, fill=INK, opacity=0.55):
    """Alternating left and right prints along a polyline of points."""
    import math
    for i, (x, y) in enumerate(pts):
        if i + 1 < len(pts):
            nx, ny = pts[i + 1]
        else:
            px, py = pts[i - 1]
            nx, ny = 2 * x - px, 2 * y - py
        ang = math.degrees(math.atan2(ny - y, nx - x)) + 90
        side = 5 * size if i % 2 else -5 * size
        dx = math.cos(math.radians(ang - 90 + 90)) * side
        dy = math.sin(math.radians(ang - 90 + 90)) * side
        s.ellipse(x + dx, y + dy, 3.5 * size, 6 * size, fill=fill, sw=0, opacity=opacity,
                  transform=f"rotate({fmt(ang - 180)} {fmt(x + dx)} {fmt(y + dy)})")


def along(p0, p1, n):
    return [(p0[0] + (p1[0] - p0[0]) * i / (n - 1), p0[1] + (p1[1] - p0[1]) * i / (n - 1)) for i in range(n)]


def clock_face(s, cx, cy, r, hour, minute, fill=PAPER, sw=3):
    import math
    s.circle(cx, cy, r, fill=fill, stroke=INK, sw=sw)
    for k in range(12):
        a = math.radians(k * 30)
        s.line(cx + math.sin(a) * r * 0.78, cy - math.cos(a) * r * 0.78, cx + math.sin(a) * r * 0.9,
               cy - math.cos(a) * r * 0.9, sw=1.5 if k % 3 else 2.5)
    ha = math.radians((hour % 12) * 30 + minute * 0.5)
    ma = math.radians(minute * 6)
    s.line(cx, cy, cx + math.sin(ha) * r * 0.5, cy - math.cos(ha) * r * 0.5, sw=3)
    s.line(cx, cy, cx + math.sin(ma) * r * 0.75, cy - math.cos(ma) * r * 0.75, sw=2)
    s.circle(cx, cy, 2, fill=INK, sw=0)


def person(s, x, y, h, coat=LEATHER, hat=True, facing=1):
    """A standing figure in a long coat, feet at (x, y), h tall: a silhouette with a few lines."""
    k = h / 200
    s.shadow(x, y, 34 * k, 7 * k)
    s.path(f"M{fmt(x-30*k)},{fmt(y-10*k)} L{fmt(x-22*k)},{fmt(y-120*k)} Q{fmt(x)},{fmt(y-140*k)} {fmt(x+22*k)},{fmt(y-120*k)} "
           f"L{fmt(x+30*k)},{fmt(y-10*k)} Z", fill=coat, sw=3)
    s.rect(x - 16 * k, y - 12 * k, 12 * k, 12 * k, fill=INK, sw=0)
    s.rect(x + 4 * k, y - 12 * k, 12 * k, 12 * k, fill=INK, sw=0)
    s.circle(x, y - 152 * k, 18 * k, fill=SHADE, sw=3)
    if hat:
        s.rect(x - 26 * k, y - 168 * k, 52 * k, 6 * k, fill=INK, sw=0, rx=2)
        s.rect(x - 16 * k, y - 190 * k, 32 * k, 24 * k, fill=INK, sw=0, rx=3)
    s.line(x, y - 120 * k, x, y - 20 * k, stroke=INK, sw=2, opacity=0.5)
