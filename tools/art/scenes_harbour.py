"""File 1, the harbour town: the illustrations of its four chapters."""
from draw import *


def boot_print(s, x, y, scale, angle):
    """A sea boot's print in the garden's brown clay, heel at (x, y), toe towards angle: one sole
    whose outer edge runs on from the heel past the arch, tread bars across the ball, and the
    horseshoe iron on the heel that the mate's boots carry."""
    k = scale
    tr = f"rotate({angle} {x} {y})"

    def at(pts):
        return " ".join(f"{fmt(x + px * k)},{fmt(y + py * k)}" for px, py in pts)

    s.path(f"M{at([(-12, 0)])} Q{at([(-12, 10), (0, 10)])} L{at([(30, 9)])} Q{at([(46, 15), (64, 15)])} "
           f"Q{at([(88, 14), (88, 0)])} Q{at([(88, -14), (64, -15)])} Q{at([(46, -15), (36, -10)])} "
           f"Q{at([(28, -2), (20, -4)])} Q{at([(14, -10), (0, -10)])} Q{at([(-12, -10), (-12, 0)])} Z",
           fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=2.5, transform=tr)
    s.path(f"M{at([(8, -6)])} L{at([(0, -6)])} Q{at([(-6, -6), (-6, 0)])} Q{at([(-6, 6), (0, 6)])} L{at([(8, 6)])}",
           stroke=SHADE, sw=2.5 * k, transform=tr)
    for px in (48, 58, 68, 78):
        s.line(x + px * k, y - 9 * k, x + px * k, y + 9 * k, stroke=LEATHER_DARK, sw=2 * k, transform=tr)


def shoe_prints(s, pts):
    """Small shoes walking along pts, left and right in turn: a sole and a heel each, dark in the
    snow and half the length of the sea boots' prints beside them."""
    import math
    for i, (x, y) in enumerate(pts):
        nx, ny = pts[i + 1] if i + 1 < len(pts) else (2 * x - pts[i - 1][0], 2 * y - pts[i - 1][1])
        a = math.atan2(ny - y, nx - x)
        side = 5 if i % 2 else -5
        cx, cy = x - math.sin(a) * side, y + math.cos(a) * side
        deg = fmt(math.degrees(a))
        s.ellipse(cx + math.cos(a) * 4, cy + math.sin(a) * 4, 7, 4.5, fill=INK, sw=0, opacity=0.8,
                  transform=f"rotate({deg} {fmt(cx + math.cos(a) * 4)} {fmt(cy + math.sin(a) * 4)})")
        s.circle(cx - math.cos(a) * 7, cy - math.sin(a) * 7, 3.5, fill=INK, sw=0, opacity=0.8)


def parlour():
    """1.1 The rainy-night visitor: the merchant's parlour after the brooch went missing."""
    s = Svg()
    glow = s.radial("glow", 320, 470, 260, [("0%", BRASS_LIGHT, 0.55), ("100%", BRASS_LIGHT, 0)])
    night = s.linear("night", [("0%", NIGHT_DEEP), ("100%", NIGHT)])
    wallpaper(s, 0, 0, 600, 520)
    s.rect(0, 0, 600, 26, fill=WALL_DARK, sw=0)
    s.line(0, 26, 600, 26, sw=3)
    # wainscot
    s.rect(0, 430, 600, 90, fill=WOOD, sw=0)
    s.line(0, 430, 600, 430, sw=3)
    for x in range(20, 600, 70):
        s.rect(x, 445, 50, 62, fill="none", stroke=LEATHER_DARK, sw=2, opacity=0.6)
    planks(s, 0, 520, 600, 800, 9, vanish=(300, 260))
    s.line(0, 520, 600, 520, sw=4)
    # rug
    s.poly([(150, 600), (470, 600), (540, 760), (80, 760)], fill=LEATHER, sw=3)
    s.poly([(170, 615), (452, 615), (512, 745), (108, 745)], fill="none", stroke=BRASS, sw=2)
    s.rect(0, 0, 600, 800, fill=glow, sw=0)

    # window with rain, the left casement open a crack
    with s.clue(4):  # the window open a crack, and the print on its sill
        s.rect(26, 70, 188, 262, fill=WOOD, sw=4)
        s.rect(40, 84, 160, 238, fill=night, sw=3)
        rain(s, 44, 90, 196, 316, n=46)
        s.line(120, 84, 120, 322, stroke=WOOD, sw=8, cap="butt")
        s.line(40, 200, 200, 200, stroke=WOOD, sw=8, cap="butt")
        s.poly([(40, 84), (110, 96), (110, 310), (40, 322)], fill=NIGHT_MID, stroke=INK, sw=3, fill_opacity=0.5)
        s.line(75, 90, 75, 316, stroke=INK, sw=2, opacity=0.6)
        # the latch forced: its hasp bent and hanging from the frame, fresh splinters under it
        s.rect(112, 186, 14, 26, fill=BRASS, stroke=INK, sw=2)
        s.path("M112,204 L96,224 L102,228 L116,210", fill=BRASS_LIGHT, stroke=INK, sw=2)
        for d in ("M124,214 l6,10", "M118,216 l-2,12", "M128,212 l10,4"):
            s.path(d, stroke=WOOD_LIGHT, sw=3)
        # curtains
        s.path("M12,56 Q40,200 20,350 L0,350 L0,56 Z", fill=SAGE, sw=3)
        s.path("M228,56 Q200,200 222,350 L240,350 L240,56 Z", fill=SAGE, sw=3)
        s.line(0, 56, 246, 56, stroke=BRASS, sw=6)
        # the sill, deep enough to stand on, wet from the rain, with a muddy boot print on it
        s.poly([(14, 332), (226, 332), (238, 374), (2, 374)], fill=PAPER, sw=4)
        for x, y in ((34, 346), (196, 342), (212, 362)):
            s.ellipse(x, y, 7, 3, fill=SKY_PALE, sw=0, opacity=0.8)
        boot_print(s, 60, 353, 1.35, -3)
        # and the next step, down on the rug, with clods of the same clay
        boot_print(s, 268, 712, 1.5, 12)
        for x, y in ((248, 690), (404, 756), (388, 746)):
            s.ellipse(x, y, 6, 4, fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=1.5)

    # fireplace, its surround of pale marble as big and light as the sheeted chair beside it
    s.rect(226, 300, 208, 220, fill=PAPER, sw=4)
    for d in ("M232,330 Q248,350 240,380 Q236,400 250,420", "M420,320 Q410,360 424,390",
              "M236,470 Q246,490 240,512", "M412,440 Q424,470 416,506"):
        s.path(d, stroke=STONE_LIGHT, sw=2)
    s.rect(262, 352, 136, 168, fill=NIGHT_DEEP, sw=3, rx=6)
    # the fire the maid lights at dusk to air the shut room has burned all evening, so nobody came
    # down the chimney
    s.path("M282,512 q6,-60 30,-76 q-2,30 12,40 q6,-44 30,-60 q8,40 -4,62 q14,-12 18,-30 q14,34 -6,64 Z",
           fill=BRASS, stroke=BRASS_LIGHT, sw=2)
    s.path("M304,512 q4,-30 16,-40 q2,18 10,24 q6,-20 16,-26 q4,24 -6,42 Z", fill=BRASS_LIGHT, sw=0)
    s.rect(276, 500, 108, 14, fill=INK, sw=0)
    for x in (290, 318, 346):
        s.rect(x, 490, 30, 12, fill=LEATHER_DARK, stroke=INK, sw=2, rx=5)
    s.rect(214, 290, 232, 18, fill=WOOD_LIGHT, sw=4)
    # the painting above the mantel
    s.rect(250, 96, 160, 118, fill=BRASS, sw=4)
    s.rect(262, 108, 136, 94, fill=SKY_PALE, sw=2)
    s.path("M262,176 L300,140 L330,166 L360,130 L398,176 L398,202 L262,202 Z", fill=SAGE, sw=2)
    s.circle(370, 128, 10, fill=PAPER, sw=0)
    # candlesticks on the mantel, their candles new and never lit tonight: nobody sat here by them
    for x in (238, 420):
        s.rect(x - 6, 262, 12, 28, fill=BRASS, sw=2)
        s.rect(x - 4, 236, 8, 26, fill=PAPER, sw=2)
        s.line(x, 236, x, 229, sw=2)
    # the mantel clock: stopped at nine, its glass door standing open
    with s.clue(3):  # the stopped clock and the one still going
        s.rect(290, 230, 64, 60, fill=WOOD, sw=4, rx=8)
        clock_face(s, 322, 258, 20, 9, 0)
        s.path("M354,238 L384,230 L384,284 L354,278 Z", fill=SKY_PALE, stroke=INK, sw=3, fill_opacity=0.6)
        s.line(360, 246, 376, 242, stroke=PAPER, sw=2)

        # tall clock in the corner, still going at twenty past eleven
        s.rect(452, 100, 80, 420, fill=WOOD, sw=4, rx=6)
        s.rect(448, 90, 88, 20, fill=LEATHER, sw=3, rx=4)
        clock_face(s, 492, 152, 28, 11, 20)
        s.rect(470, 214, 44, 200, fill=LEATHER_DARK, sw=3, rx=4)
        s.line(492, 220, 478, 360, stroke=BRASS, sw=3)
        s.circle(478, 366, 12, fill=BRASS, stroke=INK, sw=2)
        s.rect(444, 500, 96, 24, fill=LEATHER, sw=3)

    # door on the right with the coat rack
    s.rect(548, 120, 70, 400, fill=LEATHER, sw=4)
    s.circle(562, 330, 5, fill=BRASS, sw=2)
    s.line(586, 120, 586, 520, stroke=LEATHER_DARK, sw=2)
    # locked from inside: its bolt still shot into the frame
    s.rect(554, 170, 34, 12, fill=BRASS, sw=2, rx=3)
    s.rect(534, 173, 26, 6, fill=BRASS_LIGHT, stroke=INK, sw=1.5)
    s.rect(530, 166, 8, 20, fill=BRASS, sw=2)

    # the visitor's coat and hat, and his umbrella strapped shut in its stand: all of it dry
    with s.clue(1):
        s.line(560, 540, 560, 250, stroke=WOOD_LIGHT, sw=8)
        s.line(540, 262, 580, 262, stroke=WOOD_LIGHT, sw=6)
        s.path("M548,266 L528,420 Q560,430 590,420 L574,266 Z", fill=NIGHT, sw=3)
        s.line(561, 276, 560, 418, stroke=NIGHT_MID, sw=2)
        # and his initial worked in brass thread on the breast: the coat is Voss's
        s.path("M551,292 L556,304 L561,292", stroke=BRASS, sw=2)
        s.rect(538, 236, 44, 8, fill=INK, sw=0, rx=3)
        s.rect(546, 210, 28, 28, fill=INK, sw=0, rx=4)
        s.shadow(520, 700, 56, 12)
        s.path("M482,624 L558,624 L550,700 L490,700 Z", fill=BRASS, sw=4)
        s.line(486, 650, 554, 650, stroke=LEATHER_DARK, sw=2)
        s.line(484, 676, 552, 676, stroke=LEATHER_DARK, sw=2)
        s.path("M512,624 L506,560 Q505,546 520,545 Q528,520 516,512", stroke=INK, sw=4)
        s.path("M502,624 Q500,590 506,566 L520,566 Q524,594 522,624 Z", fill=LEATHER, sw=3)
        s.rect(500, 590, 24, 8, fill=BRASS_LIGHT, sw=2)

    # the armchair and the footstool under their dust sheets, and the tea table; the chair drawn
    # smaller than the fireplace and the tall clock, so the room's biggest things are not the answer
    chair = "matrix(0.82 0 0 0.82 25.2 122.4)"
    s.shadow(140, 680, 90, 15)
    with s.clue(2):
        s.path("M42,680 L52,520 Q70,470 140,468 Q212,470 226,520 L238,680 Z", fill=SHADE, sw=4, transform=chair)
        s.path("M30,560 Q30,530 62,540 L70,680 L34,680 Z", fill=SHADE, sw=4, transform=chair)
        s.path("M250,560 Q252,530 218,540 L210,680 L246,680 Z", fill=SHADE, sw=4, transform=chair)
        for d in ("M90,490 Q100,580 86,676", "M140,470 Q150,560 140,676", "M190,490 Q176,580 196,676",
                  "M60,600 Q140,620 230,600"):
            s.path(d, stroke=WALL_DARK, sw=2, transform=chair)
        # the sheet's tapes tied in a bow at the front
        s.path("M140,604 q-14,-10 -18,0 q4,10 18,0 q14,-10 18,0 q-4,10 -18,0 M140,604 l-8,16 M140,604 l8,16",
               stroke=WALL_DARK, sw=2.5, transform=chair)
        # and the footstool under its own
        s.shadow(424, 664, 46, 8)
        s.path("M382,664 L388,618 Q424,602 460,618 L466,664 Z", fill=SHADE, sw=4)
        for d in ("M404,614 Q408,640 400,662", "M444,614 Q440,640 448,662", "M386,640 Q424,650 462,640"):
            s.path(d, stroke=WALL_DARK, sw=2)
        s.path("M424,646 q-9,-7 -12,0 q3,7 12,0 q9,-7 12,0 q-3,7 -12,0", stroke=WALL_DARK, sw=2)
    # the tea table under its long cloth, as pale as the sheets
    s.shadow(330, 614, 60, 8)
    s.path("M280,560 Q276,590 270,612 Q300,622 330,620 Q360,622 390,612 Q384,590 380,560 Z", fill=PAPER, sw=3)
    s.ellipse(330, 560, 50, 14, fill=PAPER, sw=3)
    for d in ("M300,574 Q298,596 292,614", "M330,576 L330,618", "M360,574 Q362,596 368,614"):
        s.path(d, stroke=WALL, sw=2)
    # a vase of dried flowers on the tea table
    s.path("M322,556 Q316,540 324,528 L336,528 Q344,540 338,556 Z", fill=SAGE, sw=2)
    for d in ("M328,528 Q322,510 314,502", "M330,528 L332,500", "M332,528 Q340,512 348,506"):
        s.path(d, stroke=SAGE_DARK, sw=2)
    for x, y in ((314, 502), (332, 498), (348, 506)):
        s.circle(x, y, 4, fill=BRASS, stroke=LEATHER_DARK, sw=1.5)
    return s, {"rack": (516, 600), "armchair": (140, 575), "footstool": (424, 640), "clock": (330, 258),
               "sill": (110, 348), "rug print": (310, 720)}




def lighthouse(barrels=False):
    """1.2 The lighthouse keeper: the cliff by moonlight after the wreck, the snow that stopped at
    dusk lying on the ground.

    The heap in the cave, the last question's answer, is on every picture and matters only once the
    cargo is asked for, and so is the keeper's short trail to his open woodpile and back, so a trail
    reaches each of the two heaps on every picture and the hooped keg at the tarpaulin's edge tells
    the cave's heap from the sawn logs. The last question's own picture adds only what the tide
    brought (staves by the wreck, gulls), none of it the answer."""
    s = Svg()
    sky = s.linear("sky", [("0%", NIGHT_DEEP), ("70%", NIGHT), ("100%", NIGHT_MID)])
    sea = s.linear("sea", [("0%", NIGHT_MID), ("100%", NIGHT_DARK)])
    s.rect(0, 0, 600, 420, fill=sky, sw=0)
    # a crescent moon high over the sea, and a few stars: the snow has stopped
    s.circle(370, 130, 30, fill=PAPER, sw=0)
    s.circle(384, 120, 28, fill=NIGHT_DEEP, sw=0)
    for x, y in ((60, 60), (250, 40), (330, 190), (160, 100), (560, 180), (40, 220), (590, 40)):
        s.circle(x, y, 2, fill=SNOW, sw=0, opacity=0.8)
    s.rect(0, 320, 600, 160, fill=sea, sw=0)
    for y in (350, 380, 414, 450):
        s.path(f"M0,{y} q30,-6 60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0 t60,0", stroke=SKY_PALE, sw=2, opacity=0.5)
    # the moon's glitter on the water, far out
    for x, y, w in ((350, 338, 44), (340, 352, 62), (354, 366, 50), (364, 380, 30)):
        s.line(x, y, x + w, y, stroke=PAPER, sw=4, opacity=0.75)
    # the wreck on the reef
    s.poly([(200, 372), (260, 360), (330, 366), (320, 392), (212, 396)], fill=STONE, sw=3)
    s.path("M222,372 L312,352 L300,336 L232,352 Z", fill=LEATHER, sw=3)
    s.line(262, 350, 250, 268, sw=4)
    s.line(250, 280, 290, 300, sw=2)
    s.path("M252,288 L284,300 L262,330 Z", fill=SHADE, sw=2, opacity=0.8)
    if barrels:
        # broken staves the tide brought off the wreck, and the gulls come to pick it over
        for x, y, r in ((180, 410, 20), (214, 430, -15), (352, 404, 35), (380, 440, -25)):
            s.rect(x, y, 30, 7, fill=WOOD_LIGHT, sw=2, rx=3, transform=f"rotate({r} {x} {y})")
        for x, y in ((300, 250), (340, 230), (210, 210)):
            s.path(f"M{x-14},{y} Q{x-7},{y-9} {x},{y} Q{x+7},{y-9} {x+14},{y}", stroke=SNOW, sw=3)
    # a fishing boat riding out at sea with its masthead light, lit like the lantern but far out on
    # the open water, nowhere a harbour mouth could be
    s.circle(566, 330, 30, fill=BRASS_LIGHT, sw=0, opacity=0.35)
    s.path("M538,356 L594,356 L586,368 L546,368 Z", fill=WOOD, sw=3)
    s.line(566, 356, 566, 322, sw=3)
    s.rect(558, 318, 16, 22, fill=BRASS_LIGHT, sw=3, rx=3)
    s.path("M556,318 L566,310 L576,318 Z", fill=INK, sw=2)
    # the far headland and the lantern on its pole
    s.path("M0,470 L0,392 Q30,376 70,384 L120,400 Q150,420 160,470 Z", fill=STONE, sw=4)
    s.path("M0,392 Q30,376 70,384 L120,400 Q126,404 130,410 Q80,396 0,404 Z", fill=SNOW, sw=3)
    with s.clue(None if barrels else 2):
        s.line(70, 390, 74, 320, stroke=WOOD, sw=6)
        s.line(74, 324, 94, 324, stroke=WOOD, sw=4)
        s.circle(94, 352, 40, fill=BRASS_LIGHT, sw=0, opacity=0.35)
        s.rect(84, 336, 20, 28, fill=BRASS_LIGHT, sw=3, rx=3)
        s.path("M82,336 L94,326 L106,336 Z", fill=INK, sw=2)
        s.line(94, 324, 94, 330, sw=2)

    # the near cliff: snow over rock
    s.path("M0,520 Q150,470 330,480 Q430,470 600,430 L600,800 L0,800 Z", fill=SNOW, sw=4)
    s.path("M0,640 L0,800 L170,800 Q150,740 160,700 Q120,650 60,640 Z", fill=STONE, sw=4)
    # the cave in the cliff foot, the barrels pushed into it
    s.path("M10,800 Q10,700 70,690 Q130,700 132,800 Z", fill=NIGHT_DEEP, sw=3)
    # a tarpaulin over something round and stacked: it matters only once the cargo is asked for
    with s.clue(4 if barrels else None):
        s.path("M24,800 Q22,768 34,752 Q30,724 50,714 Q62,694 82,700 Q102,706 100,730 Q118,744 116,770 "
               "Q120,788 118,800 Z", fill=SAGE_DARK, sw=3)
        for d in ("M34,752 Q60,748 72,766", "M100,730 Q80,736 72,766", "M70,724 Q72,744 72,766",
                  "M40,790 Q60,780 72,766"):
            s.path(d, stroke=INK, sw=2, opacity=0.6)
        # the hooped end of a keg at the tarpaulin's edge, the same on every picture
        s.ellipse(102, 784, 15, 17, fill=WOOD_LIGHT, sw=3)
        s.line(88, 776, 116, 776, stroke=BRASS, sw=3)
        s.line(88, 792, 116, 792, stroke=BRASS, sw=3)
    s.path("M0,640 Q70,628 150,668 Q120,650 60,646 Q20,644 0,650 Z", fill=SNOW, sw=2)

    with s.clue(None if barrels else 1):  # the tower, its door, its steps, the path to them, the trails
        # the lighthouse, its lamp dark
        s.poly([(440, 470), (452, 110), (508, 110), (520, 470)], fill=PAPER, sw=4)
        for y0, y1 in ((170, 230), (300, 360)):
            f0 = (y0 - 110) / 360; f1 = (y1 - 110) / 360
            s.poly([(452 - 12 * f0, y0), (508 + 12 * f0, y0), (508 + 12 * f1, y1), (452 - 12 * f1, y1)], fill=NIGHT, sw=3)
        s.rect(442, 96, 76, 16, fill=LEATHER, sw=3)
        s.rect(452, 56, 56, 42, fill=NIGHT_DARK, sw=3)
        s.line(470, 56, 470, 98, stroke=INK, sw=2)
        s.line(490, 56, 490, 98, stroke=INK, sw=2)
        s.path("M446,58 L480,26 L514,58 Z", fill=LEATHER, sw=3)
        s.rect(462, 400, 36, 64, fill=LEATHER, sw=3, rx=16)
        s.circle(490, 436, 3, fill=BRASS, sw=0)
        # the steps before its door under smooth, unbroken snow
        s.rect(452, 462, 56, 10, fill=STONE_LIGHT, sw=3)
        s.rect(444, 472, 72, 10, fill=STONE_LIGHT, sw=3)
        s.path("M440,470 Q480,458 520,470 L520,486 L440,486 Z", fill=SNOW, stroke=INK, sw=2)
        s.path("M436,484 Q480,474 526,484 Q520,496 480,498 Q440,496 436,484 Z", fill=SNOW, stroke=INK, sw=2)
        # the path from the cottage to the tower, marked by posts, its snow lying smooth between them
        s.path("M318,590 Q380,548 446,494 L460,520 Q400,570 336,616 Z", fill=SNOW, stroke=WALL, sw=3)
        for i, (x, y) in enumerate(((340, 560), (370, 540), (400, 522), (428, 506))):
            s.line(x, y, x, y - 30, stroke=WOOD, sw=5)
            s.line(x + 8, y + 36, x + 8, y + 6, stroke=WOOD, sw=5)
            s.circle(x, y - 32, 4, fill=SNOW, sw=0)
        # and the trails that leave the cottage door, going down to the cave and never up the path:
        # big boots and small shoes. They answer the first question too (his boots went elsewhere)
        big = [(256, 624), (240, 640), (222, 654), (204, 666), (186, 678), (168, 688), (150, 698), (132, 706),
               (116, 716), (104, 728)]
        small = [(272, 626), (258, 646), (242, 662), (226, 678), (208, 692), (190, 704), (172, 716), (154, 726),
                 (136, 736), (122, 746)]
        with s.clue(None if barrels else 3):
            for (x, y) in big[::2]:
                boot_print(s, x, y, 0.4, 146)
            shoe_prints(s, small)

    # the keeper's cottage
    s.shadow(240, 616, 120, 12)
    s.rect(150, 500, 180, 112, fill=STONE_LIGHT, sw=4)
    s.poly([(136, 506), (240, 436), (344, 506)], fill=LEATHER, sw=4)
    s.path("M136,506 L240,436 L344,506 L330,496 L240,450 L150,496 Z", fill=SNOW, sw=2)
    s.rect(284, 444, 22, 40, fill=STONE, sw=3)
    for k in range(3):
        s.circle(300 + k * 10, 430 - k * 16, 8 + k * 3, fill=SHADE, sw=0, opacity=0.6)
    # the keeper's lamp in his window glows as brightly as any light on the coast
    s.circle(192, 548, 46, fill=BRASS_LIGHT, sw=0, opacity=0.5)
    s.rect(172, 530, 40, 36, fill=BRASS_LIGHT, sw=3)
    s.line(192, 530, 192, 566, sw=2)
    s.line(172, 548, 212, 548, sw=2)
    s.rect(240, 536, 40, 76, fill=WOOD, sw=3)
    s.circle(272, 576, 3, fill=BRASS, sw=0)
    # and his lantern hung out by the door, lit like the one on the headland but high on the cliff
    s.circle(298, 528, 34, fill=BRASS_LIGHT, sw=0, opacity=0.35)
    s.line(284, 506, 298, 506, stroke=WOOD, sw=4)
    s.rect(289, 514, 18, 26, fill=BRASS_LIGHT, sw=3, rx=3)
    s.path("M287,514 L298,505 L309,514 Z", fill=INK, sw=2)
    # the keeper's firewood stacked open against the wall, no cover on it: sawn logs with their
    # bark and growth rings, the chopping block and its axe beside them, as big a heap as the one
    # in the cave and plainly no cask
    for row, (y, xs) in enumerate(((600, (76, 100, 124)), (580, (88, 112, 136)), (560, (100, 124)))):
        for x in xs:
            s.circle(x, y, 11, fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=3)
            s.circle(x, y, 6.5, fill="none", stroke=LEATHER_DARK, sw=1.5)
            s.circle(x, y, 2.5, fill=LEATHER_DARK, sw=0)
    for x, y in ((82, 590), (124, 570), (112, 549)):
        s.path(f"M{x - 9},{y} q9,-5 18,0", fill=SNOW, stroke=INK, sw=1.5)
    s.rect(138, 588, 24, 24, fill=WOOD, sw=3, rx=3)
    s.ellipse(150, 588, 12, 4, fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=2)
    s.line(150, 586, 168, 560, stroke=WOOD_LIGHT, sw=4)
    s.path("M144,584 L154,574 L160,586 Z", fill=STONE_LIGHT, stroke=INK, sw=2)
    # the keeper's own short trail from his door to the woodpile and back, fetching his firewood
    # after the snow stopped, on every picture, so a trail ends at each heap and neither is new
    # in his own small shoes: the sea boots are another man's
    shoe_prints(s, [(228, 626), (212, 624), (196, 622), (180, 620), (164, 618)])
    shoe_prints(s, [(150, 636), (166, 638), (182, 640), (198, 642), (214, 644)])
    return s, {"steps": (480, 478), "tower": (480, 300), "path": (388, 540), "lantern": (94, 350),
               "trails": (190, 690), "barrels": (70, 745), "staves": (214, 430)}


def bricks(s, x0, y0, x1, y1, h=16, w=36):
    row = 0
    y = y0 + h
    while y < y1:
        s.line(x0, y, x1, y, stroke=LEATHER_DARK, sw=1.5, opacity=0.45)
        x = x0 + (w / 2 if row % 2 else 0) + w
        while x < x1:
            s.line(x, y - h, x, y, stroke=LEATHER_DARK, sw=1.5, opacity=0.45)
            x += w
        y += h
        row += 1


def cart_ruts(s, *pts):
    """Two wheel ruts a cart's width apart along the two cubic curves through pts, dark mud in the
    snow with a ridge of thrown-up clods on each side; the gap widens towards the viewer."""
    import math

    def bez(p, q, r, w, t):
        u = 1 - t
        return (u ** 3 * p[0] + 3 * u * u * t * q[0] + 3 * u * t * t * r[0] + t ** 3 * w[0],
                u ** 3 * p[1] + 3 * u * u * t * q[1] + 3 * u * t * t * r[1] + t ** 3 * w[1])

    centre = []
    for k in range(0, len(pts) - 1, 3):
        centre += [bez(*pts[k:k + 4], n / 16) for n in range(0 if k == 0 else 1, 17)]
    for side in (-1, 1):
        line = []
        for i, (x, y) in enumerate(centre):
            (ax, ay), (bx, by) = centre[max(i - 1, 0)], centre[min(i + 1, len(centre) - 1)]
            d = math.hypot(bx - ax, by - ay)
            half = 11 + 9 * (y - 590) / 180
            line.append((x - (by - ay) / d * half * side, y + (bx - ax) / d * half * side))
        d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in line)
        s.path(d, stroke=WOOD, sw=15)
        s.path(d, stroke=LEATHER_DARK, sw=8)
        for i, (x, y) in enumerate(line[2:-2:2]):
            off = (7, -8, 9, -6)[i % 4]
            s.ellipse(x + off * 0.9, y + off * 0.4, 3 + i % 3, 2 + i % 2, fill=WOOD, sw=0)


def warehouse():
    """1.3 The tea warehouse on the quay, the night the chests went."""
    s = Svg()
    sky = s.linear("sky", [("0%", NIGHT_DEEP), ("100%", NIGHT)])
    lamp = s.radial("lamp", 92, 470, 150, [("0%", BRASS_LIGHT, 0.6), ("100%", BRASS_LIGHT, 0)])
    s.rect(0, 0, 600, 560, fill=sky, sw=0)
    s.circle(520, 70, 30, fill=PAPER, sw=0)
    s.circle(532, 62, 26, fill=NIGHT_DEEP, sw=0)
    flakes(s, 0, 0, 600, 140, n=18, r_=1.5)
    # cobbles
    s.rect(0, 560, 600, 240, fill=STONE, sw=0)
    s.line(0, 560, 600, 560, sw=4)
    r = 5
    for row, y in enumerate(range(572, 800, 22)):
        for x in range(-20 + (row % 2) * 18, 600, 36):
            r = (r * 7 + 3) % 11
            s.rect(x, y, 32, 18, fill=STONE_LIGHT if r % 3 else STONE, stroke=INK, sw=1.5, rx=6, opacity=0.8)
    # the snow since midnight lies thin on the quay too, the cobbles showing through it
    s.rect(0, 562, 600, 238, fill=SNOW, sw=0, opacity=0.72)
    # the warehouse wall
    s.rect(40, 150, 520, 410, fill=LEATHER, sw=4)
    bricks(s, 42, 152, 558, 558)
    s.poly([(28, 154), (300, 60), (572, 154)], fill=LEATHER_DARK, sw=4)
    s.path("M28,154 L300,60 L572,154 L556,154 L300,72 L44,154 Z", fill=SNOW, stroke=INK, sw=2)
    s.rect(250, 128, 100, 12, fill=INK, sw=0)
    # the loft door standing open, the crane beam over it and the rope still hanging from its
    # pulley to the ground: all one answer, the way the chests came down
    with s.clue(2):
        s.rect(286, 92, 28, 30, fill=LEATHER_DARK, sw=3)
        s.line(300, 110, 300, 70, stroke=WOOD, sw=8)
        s.line(300, 74, 404, 74, stroke=WOOD, sw=10, cap="butt")
        s.circle(392, 86, 12, fill=STONE_LIGHT, stroke=INK, sw=3)
        s.circle(392, 86, 4, fill=STONE, stroke=INK, sw=1.5)
        s.path("M392,98 Q384,300 400,560 Q404,580 420,586", stroke=WOOD_LIGHT, sw=4)
        s.path("M410,580 q12,-10 22,0 q-8,12 -22,0 Z", fill=STONE, sw=2)
        s.rect(270, 176, 70, 90, fill=NIGHT_DEEP, sw=4)
        s.poly([(340, 176), (372, 168), (372, 276), (340, 266)], fill=WOOD, sw=3)
        s.line(356, 174, 356, 270, stroke=LEATHER_DARK, sw=2)
        s.rect(262, 266, 86, 10, fill=WOOD, sw=3)
    # the other loft window, its shutters shut and barred across as every night
    s.rect(78, 190, 76, 76, fill=NIGHT_DEEP, sw=4)
    for x in (80, 117):
        s.rect(x, 192, 35, 72, fill=WOOD, sw=3)
        s.line(x + 6, 200, x + 29, 256, stroke=LEATHER_DARK, sw=2)
    s.rect(70, 222, 92, 10, fill=STONE, sw=3)
    s.rect(72, 266, 80, 8, fill=WOOD, sw=3)
    # and its own hoist, idle: the arm over it, the pulley, and the rope coiled up and tied off
    s.rect(44, 170, 112, 11, fill=WOOD, sw=3)
    s.circle(60, 190, 11, fill=STONE_LIGHT, stroke=INK, sw=3)
    s.circle(60, 190, 4, fill=STONE, stroke=INK, sw=1.5)
    s.line(60, 201, 60, 214, stroke=WOOD_LIGHT, sw=4)
    for y in (222, 230, 238):
        s.ellipse(60, y, 13, 6, fill="none", stroke=WOOD_LIGHT, sw=4)
    s.path("M60,244 q-4,8 -2,16 M60,244 q4,8 2,16", stroke=WOOD_LIGHT, sw=3)
    # windows: the left one broken from inside, its glass lying out on the cobbles
    def window(x):
        s.rect(x, 330, 80, 100, fill=NIGHT_DARK, sw=4)
        s.line(x + 40, 330, x + 40, 430, stroke=WOOD, sw=5)
        s.line(x, 380, x + 80, 380, stroke=WOOD, sw=5)
        s.rect(x - 6, 430, 92, 10, fill=STONE_LIGHT, sw=3)
        s.path(f"M{x - 6},431 Q{x + 40},422 {x + 86},431 Z", fill=SNOW, stroke=INK, sw=1.5)

    window(430)
    s.rect(434, 334, 32, 42, fill=SKY_PALE, sw=0, opacity=0.25)
    shards = [(96, 572, 0), (118, 590, 30), (140, 578, -20), (160, 596, 50), (128, 610, 10), (180, 580, -40),
              (104, 600, 70), (150, 616, -10)]
    with s.clue(1):  # the broken pane and its glass, both named by the answer
        window(90)
        s.poly([(92, 332), (128, 332), (112, 352), (124, 366), (104, 378), (92, 360)], fill=NIGHT_DEEP, stroke=SKY_PALE, sw=2)
        for x, y, a in shards:
            s.poly([(x, y), (x + 14, y + 4), (x + 4, y + 12)], fill=SKY_PALE, stroke=INK, sw=1.5,
                   transform=f"rotate({a} {x} {y})")
    # the drainpipe from the gutter to the cobbles: as long a line down the wall as the hoist's rope
    s.line(40, 158, 560, 158, stroke=STONE, sw=6)
    s.rect(181, 158, 12, 398, fill=STONE, sw=2)
    for y in (220, 320, 420, 520):
        s.rect(177, y, 20, 6, fill=STONE_LIGHT, sw=1.5)
    s.path("M181,552 L181,566 Q181,574 171,574 L160,574 L160,562 L172,562 L172,552 Z", fill=STONE, sw=2)
    # the big doors, chained
    s.rect(200, 400, 200, 160, fill=WOOD, sw=4)
    s.line(300, 400, 300, 560, sw=3)
    for x in (210, 310):
        s.path(f"M{x},410 L{x+80},550 M{x+80},410 L{x},550", stroke=LEATHER_DARK, sw=3)
    s.path("M282,470 q18,16 36,0", stroke=STONE_LIGHT, sw=5)
    s.rect(292, 478, 16, 18, fill=BRASS, sw=2, rx=3)

    # the watchman's hut at the right edge, a store taller than the warehouse doors and deep enough
    # for forty chests, its double doors standing open on the dark inside
    with s.clue(3):  # the deep ruts and the hut they end in
        s.rect(466, 520, 154, 210, fill=WOOD_LIGHT, sw=4)
        for y in (560, 600, 640, 680):
            s.line(466, y, 484, y, stroke=LEATHER_DARK, sw=2)
        s.poly([(458, 538), (560, 478), (620, 496), (620, 526), (466, 530)], fill=LEATHER_DARK, sw=4)
        s.rect(486, 578, 104, 12, fill=LEATHER_DARK, sw=3)
        s.rect(492, 590, 92, 140, fill=NIGHT_DEEP, sw=3)
        # its leaves swung wide, out of the cart's way
        s.poly([(492, 590), (470, 602), (470, 740), (492, 730)], fill=LEATHER, sw=3)
        s.poly([(584, 590), (604, 602), (604, 740), (584, 730)], fill=LEATHER, sw=3)
        # a cart's two wheels, from under the rope round to the hut's doorway where it went in loaded:
        # each cut a narrow rut through the thin snow into the mud beneath, clods thrown up along its
        # edges, a cart's width apart and closer where they run off into the distance. Nothing else
        # crosses the snow round them but the nailed boots of the man who walked beside it
        cart_ruts(s, (408, 592), (404, 690), (440, 766), (498, 768), (528, 769), (542, 748), (542, 712))
        for x, y, a in ((352, 630, 88), (368, 700, 66), (404, 764, 36)):
            boot_print(s, x, y, 0.55, a)
    # the hut's stove pipe, cold: the snow since midnight lies on its cap and on the roof, and
    # no smoke rises
    with s.clue(4):
        s.path("M462,534 L560,478 L620,494 L620,504 L560,490 L468,542 Z", fill=SNOW, stroke=INK, sw=2)
        s.rect(566, 398, 22, 90, fill=STONE, sw=3)
        s.rect(558, 390, 38, 10, fill=STONE, sw=3)
        s.path("M554,392 Q556,372 577,370 Q598,372 600,392 Z", fill=SNOW, stroke=INK, sw=2)

    # the quay lamp and the water at the left foot
    s.rect(0, 0, 600, 800, fill=lamp, sw=0)
    s.line(60, 660, 60, 450, stroke=INK, sw=8)
    s.rect(46, 424, 28, 32, fill=BRASS_LIGHT, sw=3)
    s.path("M42,424 L60,408 L78,424 Z", fill=INK, sw=2)
    s.path("M46,418 L60,406 L74,418 Q60,414 46,418 Z", fill=SNOW, stroke=INK, sw=1.5)
    s.path("M0,720 L230,720 L260,800 L0,800 Z", fill=NIGHT_DARK, sw=4)
    for y in (740, 762, 784):
        s.path(f"M10,{y} q20,-5 40,0 t40,0 t40,0 t40,0 t40,0", stroke=NIGHT_MID, sw=2)
    s.path("M40,770 Q110,800 190,770 L180,752 L50,752 Z", fill=WOOD, sw=3)
    # a sailor's bottle smashed by the quay's edge: its glass is green, and lies nowhere near a window
    s.rect(226, 668, 14, 26, fill=SAGE, stroke=INK, sw=2, rx=3, transform="rotate(-60 233 681)")
    for x, y, a in ((252, 690, 20), (266, 676, -30), (246, 704, 60), (276, 698, 0)):
        s.poly([(x, y), (x + 12, y + 4), (x + 4, y + 10)], fill=SAGE_LIGHT, stroke=INK, sw=1.5,
               transform=f"rotate({a} {x} {y})")
    return s, {"shards": (138, 594), "loft": (322, 222), "deep ruts": (446, 648), "hut door": (542, 640),
               "boat": (115, 770), "pipe": (577, 420)}


def cabin(later=False):
    """1.4 The captain's cabin: the strongbox emptied on a calm night at sea.

    The globe's top half sits a little crooked on every section's picture, a glint in its seam,
    and matters only once the gold is asked for. The last two questions' picture adds the captain's
    mug and his rolled charts on the bunk, innocent things. The kit tag on the boots that names their
    owner is on every picture, as ordinary as the boots, and matters only once the thief is asked for."""
    s = Svg()
    sea = s.linear("sea", [("0%", NIGHT), ("100%", NIGHT_DARK)])
    glow = s.radial("glow", 300, 200, 330, [("0%", BRASS_LIGHT, 0.45), ("100%", BRASS_LIGHT, 0)])
    # back wall of planks, the stern windows
    s.rect(0, 0, 600, 520, fill=WOOD, sw=0)
    for y in range(30, 520, 34):
        s.line(0, y, 600, y, stroke=LEATHER_DARK, sw=2, opacity=0.6)
    # beams
    s.rect(0, 0, 600, 40, fill=LEATHER_DARK, sw=0)
    s.line(0, 40, 600, 40, sw=4)
    for x in (20, 300, 580):
        s.rect(x - 14, 40, 28, 480, fill=LEATHER, sw=3)
    # floor
    planks(s, 0, 520, 600, 800, 10, fill=WOOD_LIGHT, vanish=(300, 300))
    s.line(0, 520, 600, 520, sw=4)
    s.rect(0, 0, 600, 800, fill=glow, sw=0)
    # the hanging lantern
    s.line(300, 40, 300, 70, sw=3)
    s.rect(288, 70, 24, 34, fill=BRASS_LIGHT, sw=3, rx=4)
    s.path("M284,70 L300,58 L316,70 Z", fill=BRASS, sw=2)

    # every way in from the sea, one answer: the stern windows, fixed lights of small panes, every
    # pane whole and none big enough for a man, and the porthole, the only window that opens, a
    # spider's web across it
    with s.clue(1):
        for x in (150, 250, 350):
            s.rect(x, 110, 90, 120, fill=sea, sw=4, rx=10)
            for k in (1, 2):
                s.line(x + 30 * k, 110, x + 30 * k, 230, stroke=WOOD_LIGHT, sw=9)
                s.line(x, 110 + 40 * k, x + 90, 110 + 40 * k, stroke=WOOD_LIGHT, sw=9)
            s.circle(x + 76, 130, 5, fill=PAPER, sw=0, opacity=0.8)
        s.rect(140, 230, 320, 16, fill=WOOD_LIGHT, sw=3)
        s.rect(286, 110, 28, 120, fill=LEATHER, sw=3)  # the middle beam stands in front of them
        s.circle(86, 300, 56, fill=BRASS, sw=4)
        s.circle(86, 300, 42, fill=sea, sw=3)
        for k in range(8):
            import math
            a = math.radians(k * 45 + 10)
            s.line(86, 300, 86 + math.cos(a) * 40, 300 + math.sin(a) * 40, stroke=SKY_PALE, sw=1.5)
        for rr in (12, 22, 32):
            pts = []
            for k in range(9):
                a = math.radians(k * 45 + 10)
                pts.append((86 + math.cos(a) * rr, 300 + math.sin(a) * rr))
            s.path("M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts), stroke=SKY_PALE, sw=1.5)
        s.circle(100, 318, 4, fill=INK, sw=0)
    for k in range(8):
        a = math.radians(k * 45)
        s.circle(86 + math.cos(a) * 50, 300 + math.sin(a) * 50, 3, fill=BRASS_LIGHT, stroke=INK, sw=1)

    # the bunk in the back right with a blanket
    s.rect(470, 300, 110, 70, fill=LEATHER, sw=4)
    s.rect(474, 290, 102, 26, fill=SAGE, sw=3, rx=6)
    s.rect(470, 370, 110, 150, fill=LEATHER_DARK, sw=3)
    if later:
        # the captain's charts, rolled and tied, left on the bunk: nothing a man wears, so
        # nothing a player takes for the mate's
        for y in (296, 316):
            s.rect(484, y, 86, 16, fill=PAPER, sw=3, rx=8)
            s.line(527, y, 527, y + 16, stroke=LEATHER, sw=3)
    # the chart table with the chart, dividers and a pipe still holding its ash
    s.shadow(430, 640, 150, 14)
    s.poly([(300, 440), (580, 440), (600, 480), (280, 480)], fill=WOOD, sw=4)
    s.rect(282, 480, 318, 16, fill=LEATHER, sw=3)
    s.rect(300, 496, 16, 140, fill=LEATHER, sw=3)
    s.rect(560, 496, 16, 140, fill=LEATHER, sw=3)
    s.poly([(330, 446), (470, 446), (480, 472), (320, 472)], fill=PAPER, sw=2)
    s.path("M340,462 Q380,450 420,464 T470,458", stroke=NIGHT, sw=2)
    s.path("M350,470 L370,452 L390,470", stroke=INK, sw=2)
    if later:
        # the captain's mug of tea on the chart
        s.rect(500, 432, 26, 30, fill=PAPER, sw=3, rx=4)
        s.path("M526,440 q12,0 12,8 q0,8 -12,8", stroke=INK, sw=3)
    # the globe on its stand, its top half sitting crooked and a gold coin in the seam
    s.shadow(130, 680, 70, 12)
    s.path("M100,676 L130,620 L160,676", stroke=LEATHER_DARK, sw=6)
    s.line(130, 620, 130, 600, stroke=LEATHER_DARK, sw=6)
    with s.clue(3 if later else None):
        s.circle(130, 560, 60, fill=NIGHT_MID, sw=4)
        s.path("M84,590 q20,-10 40,6 q16,8 40,-4", stroke=SAGE_LIGHT, sw=3)
        # the top half lifted and set back askew: a dark gap along the seam, gold in it
        s.path("M70,556 A60,60 0 0 1 190,556 Z", fill=NIGHT_MID, sw=4, transform="rotate(-7 130 556)")
        s.path("M92,528 q18,10 40,-4 q14,-8 34,4", stroke=SAGE_LIGHT, sw=3, transform="rotate(-7 130 556)")
        s.path("M72,562 Q130,566 188,548", stroke=NIGHT_DEEP, sw=5)
        s.ellipse(156, 556, 8, 4, fill=BRASS_LIGHT, stroke=INK, sw=1.5)
        s.path("M64,560 A66,66 0 0 1 196,560", stroke=BRASS, sw=4)
    # the strongbox, empty and open, a candle stuck in its own wax on the lid
    s.shadow(300, 720, 110, 14)
    s.rect(214, 620, 172, 100, fill=LEATHER, sw=4, rx=4)
    s.rect(214, 620, 172, 18, fill=BRASS, sw=3)
    s.rect(290, 650, 20, 26, fill=BRASS, sw=2, rx=2)
    s.poly([(214, 620), (386, 620), (372, 548), (228, 548)], fill=LEATHER, sw=4)
    s.rect(230, 552, 140, 60, fill=LEATHER_DARK, sw=0, opacity=0.5)
    # burnt down to a stub in a pool of drips: it burned for hours, unlike the new pair on the wall
    with s.clue(2):
        for x, y, rx, ry in ((270, 580, 20, 8), (298, 586, 14, 6), (320, 576, 12, 5), (252, 594, 10, 4),
                             (240, 576, 8, 4)):
            s.ellipse(x, y, rx, ry, fill=WALL, stroke=WALL_DARK, sw=1.5)
        s.rect(274, 566, 12, 14, fill=PAPER, sw=2)
        s.path("M280,553 q5,6 0,12 q-5,-6 0,-12 Z", fill=BRASS_LIGHT, stroke=BRASS, sw=1.5)
        s.path("M274,574 q-4,6 -6,10 M286,572 q4,6 4,10", stroke=PAPER, sw=3)
        # the sconce on the back wall with its two new candles, never lit, at full length
        s.rect(496, 240, 64, 12, fill=BRASS, sw=3, rx=4)
        s.path("M512,252 Q528,276 544,252", stroke=BRASS, sw=4)
        s.line(528, 264, 528, 282, stroke=BRASS, sw=4)
        for x in (508, 548):
            s.rect(x - 7, 160, 14, 80, fill=PAPER, sw=3, rx=2)
            s.line(x, 160, x, 152, sw=2)
    # a pair of sea boots by the door on a mat, their soles and toes
    # caked in the garden's brown clay, and the print of one of them on the mat: the horseshoe
    # iron on the heel, the nails in the sole, the print on the parlour sill
    with s.clue(4 if later else None):
        s.shadow(490, 752, 100, 14)
        s.poly([(400, 716), (586, 716), (600, 790), (390, 790)], fill=LEATHER_DARK, sw=3)
        for x in (444, 514):
            s.path(f"M{x-20},604 L{x+16},604 L{x+16},690 Q{x+50},694 {x+54},716 L{x-22},716 Z", fill=NIGHT_DARK, sw=3)
            s.rect(x - 24, 592, 44, 26, fill=LEATHER, sw=3, rx=4)
            s.path(f"M{x-24},716 L{x+56},716 L{x+54},730 L{x-24},730 Z", fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=2)
            s.path(f"M{x+10},694 Q{x+36},688 {x+52},708 L{x+54},716 L{x+4},716 Z", fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=2)
            s.circle(x - 10, 708, 6, fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=1.5)
        boot_print(s, 432, 764, 0.9, -3)
        # and the kit tag a seaman ties to his boots, marked with his initial: R, on every picture
        s.line(436, 606, 440, 600, stroke=LEATHER_DARK, sw=2)
        s.rect(426, 600, 28, 26, fill=PAPER, sw=2.5, rx=3)
        s.path("M433,620 L433,605 L441,605 Q447,605 447,609.5 Q447,614 441,614 L433,614 M440,614 L448,620",
               stroke=INK, sw=3)
    return s, {"porthole": (86, 300), "wax": (280, 574), "globe": (130, 560), "boots": (514, 660),
               "print on the mat": (470, 764), "mug": (512, 446)}


SCENES = {"Stage1_1": parlour, "Stage1_2": lighthouse, "Stage1_2d": lambda: lighthouse(barrels=True),
          "Stage1_3": warehouse, "Stage1_4": cabin, "Stage1_4c": lambda: cabin(later=True)}
