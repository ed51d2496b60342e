"""The pictures around the puzzles: a title and a case picture per level-data file, the tutorial."""
from draw import *

RED = "#C0392B"  # the red point's colour, used by the tutorial only where it shows the red point


def anchor(s, cx, cy, k, colour):
    s.circle(cx, cy - 46 * k, 10 * k, fill="none", stroke=colour, sw=5 * k)
    s.line(cx, cy - 36 * k, cx, cy + 44 * k, stroke=colour, sw=7 * k)
    s.line(cx - 24 * k, cy - 20 * k, cx + 24 * k, cy - 20 * k, stroke=colour, sw=6 * k)
    s.path(f"M{cx-40*k},{cy+10*k} Q{cx-34*k},{cy+46*k} {cx},{cy+48*k} Q{cx+34*k},{cy+46*k} {cx+40*k},{cy+10*k}",
           stroke=colour, sw=7 * k)
    s.path(f"M{cx-48*k},{cy+18*k} L{cx-40*k},{cy+6*k} L{cx-30*k},{cy+18*k}", stroke=colour, sw=5 * k)
    s.path(f"M{cx+48*k},{cy+18*k} L{cx+40*k},{cy+6*k} L{cx+30*k},{cy+18*k}", stroke=colour, sw=5 * k)


def manor(s, cx, cy, k, colour):
    s.rect(cx - 50 * k, cy - 10 * k, 100 * k, 56 * k, fill="none", stroke=colour, sw=5 * k)
    s.path(f"M{cx-62*k},{cy-8*k} L{cx},{cy-50*k} L{cx+62*k},{cy-8*k}", stroke=colour, sw=5 * k)
    for dx in (-30, 0, 30):
        s.rect(cx + (dx - 7) * k, cy + 4 * k, 14 * k, 18 * k, fill=colour, sw=0)
    import math
    for a in range(0, 180, 30):
        r = math.radians(a)
        x, y = math.cos(r) * 16 * k, math.sin(r) * 16 * k
        s.line(cx + 70 * k + x, cy - 50 * k + y, cx + 70 * k - x, cy - 50 * k - y, stroke=colour, sw=3 * k)


def engine(s, cx, cy, k, colour):
    s.rect(cx - 60 * k, cy - 14 * k, 84 * k, 40 * k, fill="none", stroke=colour, sw=5 * k, rx=8 * k)
    s.rect(cx + 24 * k, cy - 40 * k, 36 * k, 66 * k, fill="none", stroke=colour, sw=5 * k)
    s.rect(cx - 44 * k, cy - 44 * k, 16 * k, 30 * k, fill=colour, sw=0)
    for dx in (-40, -4, 40):
        s.circle(cx + dx * k, cy + 36 * k, 12 * k, fill="none", stroke=colour, sw=5 * k)
    s.line(cx - 76 * k, cy + 52 * k, cx + 76 * k, cy + 52 * k, stroke=colour, sw=4 * k)
    for dy, r in ((-60, 8), (-76, 11), (-96, 14)):
        s.circle(cx - 36 * k - dy * 0.4 * k, cy + dy * k, r * k, fill="none", stroke=colour, sw=3 * k)


EMBLEMS = [anchor, manor, engine]


def title(n):
    def make():
        s = Svg(560, 200)
        band = s.linear("band", [("0%", LEATHER), ("100%", LEATHER_DARK)])
        s.rect(2, 2, 556, 196, fill=band, sw=4, rx=16)
        s.rect(12, 12, 536, 176, fill="none", stroke=BRASS_LIGHT, sw=2, rx=10, stroke_dasharray="10 6")
        s.circle(100, 100, 62, fill=PAPER, stroke=BRASS, sw=4)
        EMBLEMS[n](s, 100, 104, 0.8, INK)
        for k in range(n + 1):
            s.circle(470 + (k - n / 2) * 28, 100, 9, fill=BRASS_LIGHT, stroke=INK, sw=2)
        s.line(190, 62, 400, 62, stroke=BRASS, sw=2)
        s.line(190, 138, 400, 138, stroke=BRASS, sw=2)
        return s
    return make


def case(n):
    def make():
        s = Svg(640, 1136)
        page = s.linear("page", [("0%", LEATHER), ("100%", LEATHER_DARK)])
        s.rect(0, 0, 640, 1136, fill=page, sw=0)
        s.rect(24, 24, 592, 1088, fill="none", stroke=BRASS, sw=2, rx=16)
        s.rect(36, 36, 568, 1064, fill="none", stroke=BRASS_LIGHT, sw=2, rx=10, stroke_dasharray="10 6")
        # the pinned photograph of the case, tilted a little
        s.raw(f'<g transform="rotate({(-3, 2, -2)[n]} 320 340)">')
        s.rect(124, 150, 392, 380, fill="#1A110C", sw=0, opacity=0.35, transform="translate(6 8)")
        s.rect(120, 146, 400, 380, fill=SNOW, sw=4, rx=4)
        s.rect(144, 170, 352, 290, fill=NIGHT, sw=3)
        s.rect(144, 380, 352, 80, fill=NIGHT_DARK, sw=0)
        EMBLEMS[n](s, 320, 300, 1.6, PAPER)
        s.rect(290, 128, 60, 28, fill=SHADE, sw=0, opacity=0.85, transform="rotate(-6 320 142)")
        s.raw("</g>")
        s.line(120, 640, 520, 640, stroke=BRASS, sw=4)
        for k in range(n + 1):
            s.circle(320 + (k - n / 2) * 34, 676, 10, fill=BRASS_LIGHT, stroke=INK, sw=2)
        return s
    return make


def tutorial():
    s = Svg(600, 800)
    s.rect(2, 2, 596, 796, fill=PAPER, sw=4, rx=16)
    s.rect(14, 14, 572, 772, fill="none", stroke=SHADE, sw=2, rx=10, stroke_dasharray="10 6")
    # 1: a small puzzle picture with the red point placed on a clue
    s.rect(60, 60, 300, 300, fill=WALL, sw=4, rx=10)
    s.rect(60, 260, 300, 100, fill=WOOD, sw=0)
    s.line(60, 260, 360, 260, sw=3)
    s.rect(96, 110, 90, 110, fill=NIGHT, sw=3)
    s.rect(240, 150, 80, 120, fill=WOOD_LIGHT, sw=3)
    s.circle(280, 190, 22, fill=PAPER, sw=3)
    s.circle(280, 190, 16, fill=RED, stroke=PAPER, sw=3)
    # the tapping finger
    s.path("M300,214 L300,290 Q300,316 326,330 L372,330 Q392,316 392,290 L392,250 Q392,238 380,238 "
           "Q368,238 368,250 L368,244 Q368,232 356,232 Q344,232 344,244 L344,240 Q344,228 332,228 Q320,228 320,240 "
           "L320,214 Q320,200 310,200 Q300,200 300,214 Z", fill=SHADE, sw=4)
    for r in (30, 42):
        s.path(f"M{280-r},{190} A{r},{r} 0 0 1 {280},{190-r}", stroke=INK, sw=2)
    # 2: two fingers spreading apart to zoom
    s.rect(400, 60, 140, 300, fill=SHADE, sw=4, rx=10)
    s.circle(470, 210, 44, fill="none", stroke=INK, sw=2, stroke_dasharray="6 4")
    for sx, sy, dx, dy in ((450, 190, -1, -1), (490, 230, 1, 1)):
        s.circle(sx, sy, 12, fill=INK, sw=0)
        s.line(sx, sy, sx + dx * 42, sy + dy * 42, sw=4)
        s.path(f"M{sx+dx*42},{sy+dy*42} l{-dx*16},0 M{sx+dx*42},{sy+dy*42} l0,{-dy*16}", sw=4)
    # 3: the answer button that confirms the spot
    s.rect(160, 420, 280, 88, fill=BRASS, sw=4, rx=16)
    s.rect(168, 428, 264, 72, fill="none", stroke=LEATHER, sw=2, rx=10, stroke_dasharray="6 4")
    s.path("M268,466 L290,486 L334,442", stroke=INK, sw=8)
    s.path("M300,370 L300,404", sw=4)
    s.path("M288,392 L300,406 L312,392", sw=4)
    # 4: the hint and the diary badges
    for cx, glyph in ((220, "hint"), (380, "diary")):
        s.circle(cx, 620, 29, fill=PAPER, stroke=INK, sw=4)
        if glyph == "hint":
            s.path(f"M{cx-8},{cx and 612} Q{cx-8},600 {cx},600 Q{cx+10},600 {cx+10},610 Q{cx+10},618 {cx},622 L{cx},628",
                   sw=4)
            s.circle(cx, 638, 3, fill=INK, sw=0)
        else:
            s.rect(cx - 14, 604, 28, 34, fill=LEATHER, sw=3, rx=3)
            s.line(cx - 6, 616, cx + 8, 616, stroke=BRASS_LIGHT, sw=2)
    s.line(120, 720, 480, 720, stroke=BRASS, sw=2)
    return s


PICTURES = {}
for _n in range(3):
    PICTURES[f"Texture/stage/title_{_n}"] = title(_n)
    PICTURES[f"Texture/case/{_n}"] = case(_n)
PICTURES["Texture/Image/tutorial"] = tutorial
