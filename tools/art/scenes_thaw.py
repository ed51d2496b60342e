"""File 2, the winter manor: the hall on the morning the police come through the snow (its fourth
chapter). Each section's clue sits in a <g id="clue-N"> so the checker can find what it draws."""
from draw import *


def snow_clods(s, x, y, w):
    """Snow packed on a boot's toe and heel, wide enough to read at a glance."""
    s.path(f"M{x},{y} q{w*0.2},-12 {w*0.5},-8 q{w*0.3},-6 {w*0.5},6 q-{w*0.5},8 -{w},2 Z", fill=SNOW, stroke=INK, sw=2)
    s.circle(x + w * 0.2, y - 14, 4, fill=SNOW, stroke=INK, sw=1.5)


def man(s, x, feet, coat, glasses=False, snowy=False, cap=False, collar=SHADE, k=1.0):
    """A man facing us, feet at (x, feet), 200 * k tall; spectacles and snowy boots are clues.
    Kept short enough that the answer picture holds a man's face and his boots together."""
    s.shadow(x, feet, 46 * k, 8 * k)
    s.path(f"M{x-32*k},{feet-12*k} L{x-24*k},{feet-118*k} Q{x},{feet-138*k} {x+24*k},{feet-118*k} "
           f"L{x+32*k},{feet-12*k} Z", fill=coat, sw=3)
    # arms hanging at the sides
    for side in (-1, 1):
        s.path(f"M{x+side*24*k},{feet-116*k} Q{x+side*36*k},{feet-80*k} {x+side*34*k},{feet-52*k}", stroke=INK,
               sw=3)
        s.circle(x + side * 34 * k, feet - 48 * k, 5 * k, fill=SHADE, sw=2)
    s.poly([(x - 10 * k, feet - 128 * k), (x + 10 * k, feet - 128 * k), (x, feet - 104 * k)], fill=collar, sw=2)
    s.line(x, feet - 104 * k, x, feet - 20 * k, stroke=INK, sw=2, opacity=0.5)
    for by in (feet - 92 * k, feet - 70 * k, feet - 48 * k):
        s.circle(x + 4 * k, by, 2.5 * k, fill=BRASS, sw=0)
    # boots
    for bx in (x - 20 * k, x + 4 * k):
        s.rect(bx, feet - 14 * k, 16 * k, 14 * k, fill=INK, sw=0, rx=3)
        if snowy:
            snow_clods(s, bx - 2, feet - 2, 16 * k + 4)
    # head
    s.circle(x, feet - 152 * k, 18 * k, fill=SHADE, sw=3)
    s.path(f"M{x-18*k},{feet-156*k} Q{x},{feet-178*k} {x+18*k},{feet-156*k} Q{x},{feet-166*k} {x-18*k},{feet-156*k} Z",
           fill=LEATHER_DARK, sw=2)
    if glasses:
        for ex in (x - 8 * k, x + 8 * k):
            s.circle(ex, feet - 150 * k, 8, fill=SKY_PALE, stroke=INK, sw=3, fill_opacity=0.6)
        s.line(x - 2 * k, feet - 151 * k, x + 2 * k, feet - 151 * k, stroke=INK, sw=3)
    else:
        for ex in (x - 7 * k, x + 7 * k):
            s.circle(ex, feet - 150 * k, 2 * k, fill=INK, sw=0)
    s.path(f"M{x-5*k},{feet-140*k} q{5*k},{3*k} {10*k},0", stroke=INK, sw=2)
    if cap:
        s.path(f"M{x-20*k},{feet-160*k} Q{x},{feet-184*k} {x+20*k},{feet-160*k} L{x+28*k},{feet-158*k} "
               f"L{x-20*k},{feet-158*k} Z", fill=STONE, sw=3)


def hall(lineup=True):
    """2.4 The hall at daybreak: the snow has stopped and the police sledge is at the door. The
    three men stand in it only once the inspector has lined them up (the last puzzle's picture),
    so no one's snowy boots stand in for the trench before then."""
    s = Svg()
    dawn = s.linear("dawn", [("0%", SKY_PALE), ("70%", PAPER), ("100%", BRASS_LIGHT)])
    lamp = s.radial("lamp", 300, 300, 380, [("0%", BRASS_LIGHT, 0.35), ("100%", BRASS_LIGHT, 0)])
    wallpaper(s, 0, 0, 600, 380, base=NIGHT_MID, stripe=NIGHT, step=40)
    s.rect(0, 380, 600, 180, fill=WOOD, sw=0)
    for x in range(12, 600, 84):
        s.rect(x, 396, 64, 148, fill="none", stroke=LEATHER_DARK, sw=2, rx=6)
    s.line(0, 380, 600, 380, sw=3)
    planks(s, 0, 560, 600, 800, 10, fill=STONE_LIGHT, vanish=(300, 320))
    s.line(0, 560, 600, 560, sw=4)
    s.poly([(150, 600), (450, 600), (540, 800), (60, 800)], fill=SAGE_DARK, sw=3)
    s.poly([(166, 612), (434, 612), (516, 800), (84, 800)], fill="none", stroke=BRASS, sw=2)

    # the front door stands open on the morning: snow, the drive, the police sledge
    arch = "M220,560 L220,230 A80,80 0 0 1 380,230 L380,560 Z"
    s.path(arch, fill=dawn, stroke=None, sw=0)
    for tx, th in ((236, 40), (262, 56), (350, 46), (372, 34)):
        s.poly([(tx - 16, 404), (tx, 404 - th), (tx + 16, 404)], fill=NIGHT_MID, sw=0)
    s.path("M220,560 L220,402 Q300,392 380,402 L380,560 Z", fill=SNOW, sw=0)
    s.path("M222,470 Q270,462 300,474", stroke=SHADE, sw=3)
    # the sledge's runners came up the drive this morning to the steps
    for off in (0, 12):
        s.path(f"M{376-off*0.4},{440+off} Q{340-off},{500} {318-off},{558}", stroke=STONE, sw=3)
    s.shadow(352, 442, 26, 5)
    s.path("M330,440 L374,440 L370,422 L338,418 Z", fill=LEATHER_DARK, sw=2)
    s.path("M326,446 L376,446 Q382,446 382,440", stroke=INK, sw=3)
    s.rect(356, 396, 10, 26, fill=NIGHT_DEEP, sw=0, rx=3)
    s.circle(361, 392, 5, fill=NIGHT_DEEP, sw=0)
    s.circle(372, 410, 4, fill=BRASS_LIGHT, stroke=INK, sw=1.5)
    # a trench dug in the night from the steps, given up at a drift, the spade left in it
    s.raw('<g id="clue-3">')
    s.path("M252,558 Q246,510 244,464 L262,462 Q266,510 276,558 Z", fill=STONE_LIGHT, stroke=INK, sw=2)
    s.path("M252,558 Q246,510 244,464", stroke=SNOW, sw=4)
    s.path("M276,558 Q266,510 262,462", stroke=SHADE, sw=3)
    s.path("M226,470 Q230,428 254,422 Q282,420 288,452 Q290,470 272,474 L236,474 Q226,474 226,470 Z", fill=SNOW,
           stroke=INK, sw=2)
    s.line(262, 448, 280, 398, stroke=WOOD, sw=5)
    s.line(274, 404, 288, 410, stroke=WOOD, sw=4)
    s.poly([(254, 446), (268, 452), (264, 464), (250, 460)], fill=STONE, stroke=INK, sw=2)
    s.raw("</g>")
    s.path(arch, fill="none", stroke=WOOD_LIGHT, sw=14)
    s.path(arch, fill="none", stroke=INK, sw=3)
    # the two leaves of the door, swung in against the wall
    s.poly([(213, 236), (180, 250), (180, 572), (213, 562)], fill=WOOD, sw=3)
    s.poly([(387, 236), (420, 250), (420, 572), (387, 562)], fill=WOOD, sw=3)
    s.circle(188, 420, 4, fill=BRASS, sw=0)
    s.circle(412, 420, 4, fill=BRASS, sw=0)

    # the old man's portrait over the hall bench
    s.rect(40, 110, 112, 150, fill=BRASS, sw=4)
    s.rect(50, 120, 92, 130, fill=NIGHT, sw=2)
    s.circle(96, 170, 22, fill=SHADE, sw=2)
    s.path("M62,250 Q96,186 130,250 Z", fill=INK, sw=2)

    # the coat stand in the right-hand corner, a greatcoat on it, scrawled sheets in its pocket
    s.line(574, 120, 574, 560, stroke=WOOD, sw=8)
    s.line(550, 560, 598, 560, stroke=WOOD, sw=8)
    s.line(558, 132, 590, 132, stroke=WOOD, sw=6)
    s.path("M556,140 L546,180 L542,372 L600,372 L600,180 L590,140 Q574,130 556,140 Z", fill=NIGHT_DARK, sw=3)
    s.path("M560,140 L574,200 L586,140", stroke=SHADE, sw=2)
    s.raw('<g id="clue-1">')
    # big enough to read the loops, and clear of the picture's edge
    for i, (ox, rot) in enumerate(((540, -7), (550, 4), (545, -2))):
        s.rect(ox, 270, 44, 60, fill=PAPER, sw=2, transform=f"rotate({rot} {ox + 22} 300)")
        for ly in (282, 296):
            s.path(f"M{ox+5},{ly+i} q5,-10 10,0 t10,0 q5,-5 12,2", stroke=INK, sw=1.8,
                   transform=f"rotate({rot} {ox + 22} 300)")
    s.rect(540, 318, 58, 36, fill=NIGHT, sw=2, rx=3)  # the pocket they stick out of
    s.line(542, 324, 596, 324, stroke=SHADE, sw=1.5)
    s.raw("</g>")

    # the hall table right of the door: flowers in a vase and the morning paper
    s.shadow(488, 562, 80, 8)
    s.rect(410, 400, 156, 14, fill=WOOD_LIGHT, sw=3)
    s.rect(420, 414, 136, 30, fill=WOOD, sw=3)
    s.circle(488, 429, 4, fill=BRASS, sw=0)
    s.line(426, 444, 426, 560, stroke=WOOD, sw=8)
    s.line(550, 444, 550, 560, stroke=WOOD, sw=8)
    s.path("M434,400 L430,372 Q428,356 442,350 L462,350 Q476,356 474,372 L470,400 Z", fill=BRASS, sw=3)
    for fx, fy in ((434, 300), (452, 288), (472, 304), (444, 318), (464, 322)):
        s.line(452, 352, fx, fy, stroke=SAGE_DARK, sw=3)
        for dx, dy in ((-6, 0), (6, 0), (0, -6), (0, 6)):
            s.circle(fx + dx, fy + dy, 5, fill=BRASS_LIGHT, stroke=INK, sw=1.5)
        s.circle(fx, fy, 3, fill=LEATHER, sw=0)
    s.path("M436,346 q-14,-8 -18,-24 q14,4 20,20 Z", fill=SAGE, sw=2)
    s.path("M468,346 q14,-8 18,-24 q-14,4 -20,20 Z", fill=SAGE, sw=2)
    # folded once, front page up: a black masthead and printed columns, nothing written by hand
    s.poly([(490, 378), (556, 374), (560, 398), (494, 402)], fill=PAPER, sw=2)
    s.poly([(494, 380), (552, 377), (553, 383), (495, 386)], fill=INK, sw=0)
    for cx in (500, 520, 540):
        for y in (390, 394):
            s.line(cx, y - (cx - 500) * 0.06, cx + 14, y - (cx - 486) * 0.06, stroke=STONE, sw=1.5)
    s.line(495, 398, 556, 394, stroke=STONE, sw=1.5)

    # the hall bench left of the door, a packed suitcase and a hatbox on it, lids shut
    s.shadow(100, 562, 84, 8)
    s.rect(20, 470, 156, 16, fill=WOOD_LIGHT, sw=3)
    s.line(32, 486, 32, 560, stroke=WOOD, sw=8)
    s.line(164, 486, 164, 560, stroke=WOOD, sw=8)
    s.rect(24, 406, 78, 64, fill=LEATHER, sw=4, rx=6)
    for bx in (38, 78):
        s.rect(bx, 406, 10, 64, fill=LEATHER_DARK, sw=2)
        s.rect(bx - 2, 432, 14, 10, fill=BRASS, sw=1.5)
    s.path("M52,406 L52,394 Q63,386 74,394 L74,406", stroke=INK, sw=4)
    # the hatbox has been thawing since the night: its foot soaked dark, meltwater dripping off
    # the bench into a pool on the floor
    with s.clue(2):
        s.rect(110, 416, 58, 54, fill=PAPER, sw=0)
        for x in (118, 130, 142, 154, 164):
            s.line(x, 418, x, 470, stroke=BRASS_LIGHT, sw=5, cap="butt")
        # the soaked foot: darker, its edge ragged where the wet has crept up the card
        s.path("M110,440 l6,4 l6,-6 l8,8 l6,-4 l8,6 l8,-8 l6,6 l10,-4 L168,474 L110,474 Z", fill=LEATHER_DARK, sw=0,
               opacity=0.55)
        s.line(110, 416, 110, 470, sw=3)
        s.line(168, 416, 168, 470, sw=3)
        s.path("M110,470 Q139,482 168,470", stroke=INK, sw=3)
        s.rect(106, 406, 66, 12, fill=LEATHER, sw=2.5)  # the lid, overhanging the box
        s.ellipse(139, 406, 33, 6, fill=LEATHER, sw=2.5)
        s.path("M139,400 L139,470", stroke=BRASS, sw=3)  # its ribbon, tied in a bow on top
        s.path("M139,402 q-12,-12 -14,0 q6,4 14,0 q12,-12 14,0 q-6,4 -14,0 Z", fill=BRASS, stroke=INK, sw=1.5)
        # the tip of a long green leaf caught under the lid's rim, hanging down the stripes
        s.path("M152,417 q8,6 6,22 q-3,-4 -8,-14 Z", fill=SAGE, stroke=INK, sw=1.5)
        s.path("M112,472 L166,472 L164,486 Q150,490 140,486 L136,486 Q122,490 114,486 Z", fill=NIGHT_MID, sw=0,
               opacity=0.8)  # the bench's edge wet under it
        for dy in (508, 540):
            s.path(f"M146,{dy - 6} q-5,8 0,10 q5,-2 0,-10 Z", fill=SKY_PALE, stroke=INK, sw=1.5)
        s.ellipse(146, 572, 24, 5, fill=SKY_PALE, stroke=INK, sw=2)
        s.path("M134,571 q8,-2 16,0", stroke=SNOW, sw=1.5)

    # under the hall table, the picnic hamper, dry and its lid shut
    s.rect(440, 496, 96, 58, fill=WOOD_LIGHT, sw=3, rx=4)
    for y in (510, 524, 538):
        s.line(442, y, 534, y, stroke=WOOD, sw=2)
    for x in (460, 488, 516):
        s.line(x, 498, x, 552, stroke=WOOD, sw=1.5)
    s.rect(436, 488, 104, 12, fill=WOOD, sw=3, rx=3)
    s.rect(482, 496, 12, 10, fill=BRASS, sw=1.5)

    # the chandelier's light over everything
    s.rect(0, 0, 600, 800, fill=lamp, sw=0)
    s.line(300, 0, 300, 60, sw=3)
    s.path("M250,90 Q300,116 350,90", stroke=BRASS, sw=5)
    for x in (250, 275, 300, 325, 350):
        s.rect(x - 3, 72, 6, 18, fill=PAPER, sw=1.5)
        s.circle(x, 66, 4, fill=BRASS_LIGHT, sw=0)

    if lineup:
        # the three men the inspector has lined up: the butler, the gardener, the nephew
        s.raw('<g id="clue-4">')
        man(s, 116, 786, NIGHT, glasses=True, snowy=True, collar=SAGE)
        # his hat held in his left hand (on our right, as he faces us)
        s.path("M138,758 L141,734 Q150,729 159,734 L162,758 Z", fill=INK, stroke=STONE, sw=2)
        s.ellipse(150, 758, 16, 4, fill=INK, stroke=STONE, sw=2)
        s.raw("</g>")
        man(s, 300, 786, LEATHER_DARK, glasses=True, collar=PAPER)
        # the butler's candlestick in his right hand (on our left)
        s.ellipse(266, 744, 10, 3, fill=BRASS, sw=2)
        s.rect(263, 714, 6, 30, fill=PAPER, sw=1.5)
        s.path("M266,712 q-4,-6 0,-12 q4,6 0,12 Z", fill=BRASS_LIGHT, sw=1)
        man(s, 484, 786, SAGE_DARK, snowy=True, cap=True)
    spots = {"sheets": (573, 304), "hatbox": (139, 470), "trench": (260, 500)}
    if lineup:
        spots["nephew"] = (116, 700)
    return s, spots


SCENES = {"Stage2_4": hall, "Stage2_4a": lambda: hall(lineup=False)}
