"""File 2, the winter manor: the illustrations of its three chapters."""
import math

from draw import *


def library():
    """2.1 The library, the night the old man's will went missing."""
    s = Svg()
    glow = s.radial("glow", 470, 520, 260, [("0%", BRASS_LIGHT, 0.55), ("100%", BRASS_LIGHT, 0)])
    fire = s.radial("fire", 300, 520, 120, [("0%", BRASS_LIGHT, 0.18), ("100%", BRASS_LIGHT, 0)])
    wallpaper(s, 0, 0, 600, 540, base=SAGE_DARK, stripe=SAGE, step=36)
    planks(s, 0, 540, 600, 800, 9, vanish=(300, 300))
    s.line(0, 540, 600, 540, sw=4)
    s.poly([(120, 600), (480, 600), (560, 780), (40, 780)], fill=NIGHT, sw=3)
    s.poly([(140, 614), (462, 614), (530, 766), (70, 766)], fill="none", stroke=BRASS, sw=2)
    colours = [LEATHER, NIGHT, SAGE, BRASS, WOOD_LIGHT, LEATHER_DARK, NIGHT_MID]
    # two bookcases; the left one has a gap where a book was taken out
    for x0 in (16, 404):
        s.rect(x0, 40, 180, 500, fill=WOOD, sw=4)
        for k, y in enumerate(range(60, 520, 92)):
            # where the will's book was, two books are gone and the next has slumped into the hole
            gaps = (4, 5, 6) if (x0 == 16 and k == 2) else ()
            # in the right-hand case three books lie flat in a stack, filling their place to the row's end
            flat = (3, 4) if (x0 == 404 and k == 3) else ()
            with s.clue(1 if gaps else None):  # the shelf's back, where it shows through the gap
                s.rect(x0 + 10, y, 160, 80, fill=LEATHER_DARK, sw=2)
                if gaps:
                    s.rect(121, y + 12, 17, 68, fill=colours[(k + 6) % len(colours)], stroke=INK, sw=2,
                           transform=f"rotate(-28 138 {y + 80})")
                    s.line(123, y + 20, 136, y + 20, stroke=BRASS_LIGHT, sw=1.5,
                           transform=f"rotate(-28 138 {y + 80})")
            for j, c in enumerate((NIGHT, BRASS, LEATHER) if flat else ()):
                s.rect(461 - j, y + 66 - j * 14, 34 + j * 2, 14, fill=c, stroke=INK, sw=2)
                s.line(466, y + 73 - j * 14, 470, y + 73 - j * 14, stroke=BRASS_LIGHT, sw=1.5)
            book_row(s, x0 + 12, y + 6, 156, 74, colours[k:] + colours[:k], gaps=gaps + flat)
            s.rect(x0 + 8, y + 80, 164, 8, fill=WOOD_LIGHT, sw=2)
    # the library ladder
    s.line(178, 60, 214, 540, stroke=WOOD_LIGHT, sw=6)
    s.line(204, 60, 240, 540, stroke=WOOD_LIGHT, sw=6)
    for k in range(1, 10):
        y = 60 + k * 48
        f = (y - 60) / 480
        s.line(178 + 36 * f, y, 204 + 36 * f, y, stroke=WOOD_LIGHT, sw=4)
    # fireplace: burnt-out logs and ash, and among them the will's charred corner with its seal
    s.rect(240, 330, 140, 210, fill=STONE_LIGHT, sw=4)
    s.rect(230, 320, 160, 16, fill=WOOD_LIGHT, sw=4)
    with s.clue(2):  # the fireplace and the burnt corner in its grate
        s.rect(264, 380, 92, 160, fill=NIGHT_DEEP, sw=3, rx=6)
        s.path("M280,536 q4,-16 12,-20 q0,10 6,12 q4,-10 10,-14 q2,12 -2,22 Z", fill=LEATHER, stroke=WOOD, sw=2)
        # two logs burnt through, a heap of ash, a charred twist of kindling
        s.rect(270, 512, 76, 14, fill=LEATHER_DARK, stroke=INK, sw=2, rx=7, transform="rotate(-8 308 519)")
        s.rect(278, 498, 64, 12, fill=INK, stroke=STONE, sw=1.5, rx=6, transform="rotate(10 310 504)")
        s.path("M282,520 l6,-3 M300,516 l8,-2 M322,512 l6,-3", stroke=WOOD_LIGHT, sw=2)
        s.path("M268,536 q20,-14 44,-10 q24,-4 42,10 Z", fill=STONE, sw=1.5)
        s.path("M338,486 q6,-10 14,-6 q-4,8 -14,6 Z", fill=NIGHT_MID, stroke=INK, sw=1.5)
        # the kindling's burnt twists of newspaper, grey ash-paper like the will's corner beside them
        for cx, cy, a in ((278, 490, -14), (344, 494, 12)):
            s.path(f"M{cx-14},{cy+6} q2,-14 12,-12 q6,-6 12,2 q6,6 -2,12 q-10,4 -22,-2 Z", fill=STONE,
                   stroke=INK, sw=2, transform=f"rotate({a} {cx} {cy})")
            s.path(f"M{cx-8},{cy+2} q6,-4 12,0 M{cx-4},{cy+6} q4,-2 8,0", stroke=STONE_LIGHT, sw=1.5,
                   transform=f"rotate({a} {cx} {cy})")
        # the will's corner, charred grey and curled, only its dark seal telling it from the kindling
        s.poly([(294, 468), (326, 462), (328, 486), (296, 490)], fill=STONE, stroke=INK, sw=2)
        s.path("M294,468 l6,5 l-4,5 l6,6 l-4,6", stroke=LEATHER_DARK, sw=4)
        for y in (472, 479):
            s.line(304, y, 322, y - 3, stroke=STONE_LIGHT, sw=1.5)
        s.circle(318, 482, 6, fill=LEATHER_DARK, stroke=INK, sw=2)
        s.rect(262, 528, 96, 10, fill=INK, sw=0)
    # a candle on the mantel, its wick white: it has never been lit
    s.ellipse(244, 318, 12, 3, fill=BRASS, sw=2)
    s.rect(238, 272, 12, 44, fill=PAPER, sw=2)
    s.line(244, 272, 244, 264, stroke=SNOW, sw=2.5)
    # the old man's own spectacles, folded in their open case on the mantel where the butler put them
    s.rect(332, 304, 48, 16, fill=LEATHER_DARK, sw=2, rx=7)
    s.path("M334,304 q22,-14 44,0", fill=LEATHER_DARK, stroke=INK, sw=2)
    for x in (345, 367):
        s.circle(x, 311, 8, fill=SKY_PALE, stroke=BRASS_LIGHT, sw=3, fill_opacity=0.7)
    s.line(353, 311, 359, 311, stroke=BRASS_LIGHT, sw=3)
    s.rect(0, 0, 600, 800, fill=fire, sw=0)
    # portrait of the old man above the mantel
    s.rect(254, 120, 112, 150, fill=BRASS, sw=4)
    s.rect(264, 130, 92, 130, fill=NIGHT, sw=2)
    s.circle(310, 180, 22, fill=SHADE, sw=2)
    s.path("M276,260 Q310,196 344,260 Z", fill=INK, sw=2)
    s.path("M296,190 q14,10 28,0", stroke=PAPER, sw=3)
    # he wears the same gold-rimmed spectacles that lie in their case on the mantel
    for x in (300, 320):
        s.circle(x, 178, 8, fill=SKY_PALE, stroke=BRASS_LIGHT, sw=3, fill_opacity=0.6)
    s.line(308, 178, 312, 178, stroke=BRASS_LIGHT, sw=3)
    # the armchair, a pair of spectacles on its seat
    s.shadow(120, 740, 104, 16)
    s.path("M30,730 L40,560 Q50,520 120,520 Q190,520 200,560 L210,730 Z", fill=LEATHER, sw=4)
    s.rect(20, 600, 40, 130, fill=LEATHER_DARK, sw=4, rx=14)
    s.rect(180, 600, 40, 130, fill=LEATHER_DARK, sw=4, rx=14)
    for x in (60, 120, 180):
        s.circle(x, 560, 3, fill=BRASS, sw=0)
    with s.clue(4):  # the spectacles and the seat they lie on
        s.rect(56, 640, 128, 40, fill=LEATHER, sw=3, rx=10)
        # heavy black rims, nothing like the old man's thin gold ones
        s.circle(104, 654, 12, fill=SKY_PALE, stroke=NIGHT_DEEP, sw=5, fill_opacity=0.6)
        s.circle(138, 654, 12, fill=SKY_PALE, stroke=NIGHT_DEEP, sw=5, fill_opacity=0.6)
        s.path("M116,652 q5,-6 10,0", stroke=NIGHT_DEEP, sw=4)
        s.path("M92,650 L72,640 M150,650 L168,642", stroke=NIGHT_DEEP, sw=3)
    # the wastepaper basket, emptied by the butler at ten: nothing in it but its own dark inside
    s.shadow(286, 776, 30, 6)
    s.poly([(258, 718), (314, 718), (306, 776), (266, 776)], fill=WOOD_LIGHT, sw=3)
    for x in (272, 286, 300):
        s.line(x, 724, x + (x - 286) * 0.1, 774, stroke=WOOD, sw=2)
    s.ellipse(286, 718, 28, 7, fill=NIGHT_DEEP, stroke=INK, sw=3)
    # the desk: an open inkwell, the pen, and fresh blots
    s.shadow(470, 780, 140, 14)
    s.poly([(340, 600), (590, 600), (600, 640), (330, 640)], fill=WOOD, sw=4)
    s.rect(332, 640, 268, 140, fill=LEATHER, sw=4)
    for x in (350, 480):
        s.rect(x, 660, 100, 40, fill=LEATHER_DARK, sw=2, rx=4)
        s.circle(x + 50, 680, 4, fill=BRASS, sw=0)
    with s.clue(3):  # the blotter, its blots, the open inkwell and the pen
        s.poly([(380, 604), (520, 604), (526, 628), (374, 628)], fill=SHADE, sw=2)
        # a sheet written over, and a wet blot spreading on the blotter beside it
        s.poly([(386, 602), (440, 602), (444, 630), (382, 630)], fill=PAPER, stroke=INK, sw=2)
        for y in (609, 616, 623):
            s.path(f"M390,{y} q6,-3 12,0 t12,0 t12,0 t8,0", stroke=INK, sw=1.5)
        s.path("M446,614 q8,-10 18,-4 q10,-2 10,8 q4,8 -8,10 q-10,6 -16,-2 q-10,-2 -4,-12 Z", fill=INK, sw=0)
        s.ellipse(458, 611, 4, 2, fill=SNOW, sw=0, opacity=0.8)  # the blot still wet: it shines
        s.circle(482, 622, 3, fill=INK, sw=0)
        s.circle(452, 626, 2.5, fill=INK, sw=0)
        s.rect(466, 578, 28, 30, fill=NIGHT_DARK, sw=3, rx=5)
        s.ellipse(480, 578, 14, 4, fill=INK, sw=2)
        s.rect(496, 594, 10, 4, fill=BRASS, sw=1.5)
        s.path("M478,578 L458,520 Q470,528 484,572", fill=PAPER, sw=2)
    # the desk lamp
    s.rect(0, 0, 600, 800, fill=glow, sw=0)
    s.line(556, 600, 556, 540, stroke=BRASS, sw=5)
    s.path("M526,544 L586,544 L570,510 L542,510 Z", fill=SAGE, sw=3)
    s.ellipse(556, 602, 20, 5, fill=BRASS, sw=2)
    # the window between the cases, snow falling outside
    return s, {"gap": (104, 290), "fireplace": (310, 478), "inkwell": (470, 596), "spectacles": (121, 654)}


def garden(noon=False):
    """2.2 The frozen garden, the morning the prize orchid left the greenhouse. At noon (the last
    puzzle's picture) the sun is out and the thaw opens the snowman; before it he stands whole."""
    s = Svg()
    if noon:
        sky = s.linear("sky", [("0%", BRASS_LIGHT), ("100%", PAPER)])
    else:
        sky = s.linear("sky", [("0%", SKY_PALE), ("100%", PAPER)])
    s.rect(0, 0, 600, 380, fill=sky, sw=0)
    if noon:
        s.circle(230, 70, 34, fill=PAPER, stroke=BRASS, sw=4)
        for k in range(12):
            a = math.radians(k * 30)
            s.line(230 + math.cos(a) * 44, 70 + math.sin(a) * 44, 230 + math.cos(a) * 58, 70 + math.sin(a) * 58,
                   stroke=BRASS, sw=3)
    # the manor far off, trees and the hedge
    s.rect(330, 150, 250, 170, fill=STONE_LIGHT, sw=3)
    s.poly([(318, 154), (455, 90), (592, 154)], fill=NIGHT_MID, sw=3)
    s.path("M318,154 L455,90 L592,154 L580,148 L455,100 L330,148 Z", fill=SNOW, sw=0)
    for x in range(350, 570, 44):
        for y in (180, 240):
            s.rect(x, y, 22, 34, fill=NIGHT, sw=2)
    for x, h in ((40, 150), (110, 190), (300, 140)):
        s.line(x, 380, x, 380 - h * 0.4, stroke=LEATHER_DARK, sw=8)
        s.poly([(x - 40, 380 - h * 0.35), (x, 380 - h), (x + 40, 380 - h * 0.35)], fill=SAGE_DARK, sw=3)
        s.path(f"M{x-26},{380-h*0.6} L{x},{380-h} L{x+26},{380-h*0.6} Q{x},{380-h*0.68} {x-26},{380-h*0.6} Z",
               fill=SNOW, sw=0)
    s.rect(0, 330, 600, 50, fill=SAGE_DARK, sw=3, rx=18)
    s.path("M0,336 Q150,322 300,336 T600,334 L600,346 L0,346 Z", fill=SNOW, sw=0)
    # snow
    s.path("M0,380 L600,380 L600,800 L0,800 Z", fill=SNOW, sw=0)
    s.line(0, 380, 600, 380, sw=3)
    for y in (450, 560, 700):
        s.path(f"M0,{y} Q200,{y-14} 400,{y} T800,{y}", stroke=SHADE, sw=3)
    # the greenhouse
    s.rect(30, 250, 220, 230, fill=SKY_PALE, sw=4, fill_opacity=0.7)
    s.poly([(20, 256), (140, 190), (260, 256)], fill=SKY_PALE, sw=4, fill_opacity=0.7)
    for x in range(30, 251, 44):
        s.line(x, 250, x, 480, stroke=PAPER, sw=5)
    for y in (330, 410):
        s.line(30, y, 250, y, stroke=PAPER, sw=5)
    s.line(140, 190, 140, 250, stroke=PAPER, sw=5)
    if noon:
        for x in (44, 96, 150, 206, 240):
            s.path(f"M{x-4},480 L{x},496 L{x+4},480 Z", fill=SKY_PALE, stroke=STONE, sw=1.5)
            s.circle(x, 506, 2.5, fill=SKY_PALE, sw=0)
    for x in (60, 100, 180, 220):
        s.path(f"M{x},470 q-12,-30 0,-54 q12,24 0,54 Z", fill=SAGE, sw=2)
    # the pane taken out of its frame (the gap) and leant neatly against the wall
    with s.clue(1):  # the empty frame and the pane taken out of it
        # no glass in it: the greenhouse's shadowy inside shows straight through, unpaled
        s.rect(166, 334, 36, 74, fill=NIGHT_DARK, sw=0)
        s.rect(166, 378, 36, 6, fill=WOOD, sw=0)  # the staging bench inside
        s.ellipse(184, 378, 10, 3, fill="none", stroke=STONE_LIGHT, sw=2)  # the ring where a pot stood
        s.path("M166,334 l4,6 l-4,6 M202,352 l-4,5 l4,5", stroke=SNOW, sw=2)  # putty scraped off the bars
        s.rect(166, 334, 36, 74, fill="none", stroke=INK, sw=2)
        s.poly([(262, 480), (270, 396), (310, 398), (306, 484)], fill=SKY_PALE, stroke=INK, sw=3, fill_opacity=0.85)
        s.line(276, 410, 290, 470, stroke=PAPER, sw=3)
    s.rect(110, 400, 44, 80, fill=WOOD, sw=3)
    s.circle(146, 440, 3, fill=BRASS, sw=0)
    # the garden's own rake against the glass, there since autumn: the night's snow lies on its head
    s.line(62, 484, 84, 352, stroke=WOOD, sw=5)
    s.line(66, 350, 104, 356, stroke=LEATHER_DARK, sw=5)
    for k in range(7):
        s.line(68 + k * 6, 351 + k * 0.9, 67 + k * 6, 367 + k * 0.9, stroke=LEATHER_DARK, sw=2.5)
    s.path("M66,348 q18,-5 38,5 Z", fill=SNOW, stroke=SHADE, sw=1.5)
    s.raw('<g transform="translate(-60 0)">')
    # the kennel; a bone as big as a boot in front of it, the dog asleep
    s.shadow(450, 500, 80, 10)
    s.rect(392, 420, 116, 78, fill=WOOD_LIGHT, sw=4)
    s.poly([(380, 424), (450, 376), (520, 424)], fill=LEATHER, sw=4)
    if not noon:
        s.path("M380,424 L450,376 L520,424 L508,418 L450,386 L392,418 Z", fill=SNOW, sw=0)
    else:  # the thaw has run the roof's snow off
        for x in (400, 450, 500):
            s.line(x, 426, x, 436, stroke=SKY_PALE, sw=3)
    # the dog's chain to its stake, and its water bowl, frozen solid in the night
    for k in range(7):
        s.ellipse(390 - k * 5, 474 + k * 6, 3, 2, fill="none", stroke=STONE, sw=2)
    s.line(356, 510, 356, 530, stroke=WOOD, sw=5)
    # the dog's own other bone by the stake, as big and as pale as the new one, but there before the
    # night's snow: snow lies along it
    for x, y in ((314, 548), (318, 559), (372, 541), (376, 552)):
        s.circle(x, y, 8, fill=PAPER, stroke=INK, sw=2)
    s.rect(316, 543, 58, 12, fill=PAPER, sw=0, transform="rotate(-8 345 550)")
    s.line(320, 546, 372, 539, stroke=INK, sw=2)
    s.line(322, 557, 374, 550, stroke=INK, sw=2)
    s.path("M338,546 l4,5 l-3,4", stroke=STONE, sw=1.5)  # gnawed
    if not noon:
        s.path("M306,552 Q312,532 344,534 Q376,528 384,546 Q360,542 344,548 Q322,544 306,552 Z", fill=SNOW,
               stroke=SHADE, sw=2)
    s.path("M368,580 L378,600 L426,600 L436,580 Z", fill=NIGHT_MID, sw=3)
    s.ellipse(402, 580, 34, 7, fill=SKY_PALE, stroke=INK, sw=3)
    s.path("M380,580 l10,-3 l8,4 l12,-3 M404,581 l6,4", stroke=PAPER, sw=2)
    s.path("M430,498 L430,460 Q450,440 470,460 L470,498 Z", fill=NIGHT_DEEP, sw=3)
    with s.clue(2):  # the dog asleep in its doorway, and the bone it was given
        s.ellipse(456, 486, 14, 10, fill=WOOD, sw=2)
        for x in (434, 446):
            s.ellipse(x, 496, 6, 3.5, fill=WOOD_LIGHT, stroke=INK, sw=1.5)
        s.ellipse(442, 486, 11, 8, fill=WOOD_LIGHT, stroke=INK, sw=2)
        s.path("M446,478 q10,-2 10,10 q-6,2 -10,-4 Z", fill=LEATHER_DARK, stroke=INK, sw=1.5)
        s.path("M436,484 q4,3 8,0", stroke=INK, sw=1.5)
        s.circle(432, 489, 2.5, fill=INK, sw=0)
        s.raw('<g transform="translate(20 0)">')
        s.path("M412,532 L478,520", stroke=PAPER, sw=12)
        s.path("M412,532 L478,520", stroke=INK, sw=2, opacity=0.0)
        for x, y in ((408, 526), (412, 538), (476, 514), (482, 526)):
            s.circle(x, y, 8, fill=PAPER, stroke=INK, sw=2)
        s.rect(414, 520, 62, 12, fill=PAPER, sw=0, transform="rotate(-10 445 526)")
        s.line(414, 524, 476, 513, stroke=INK, sw=2)
        s.line(417, 536, 479, 525, stroke=INK, sw=2)
        s.raw("</g>")
    s.raw("</g>")
    # the children's sled, left out yesterday: the night's snow lies heaped on its seat, smooth all round
    s.shadow(76, 652, 62, 7)
    s.path("M18,650 L126,650 Q146,650 144,626", stroke=STONE, sw=5)
    s.path("M24,642 L120,642 Q138,642 138,620", stroke=STONE, sw=5)
    for x in (36, 76, 114):
        s.line(x, 624, x, 646, stroke=STONE, sw=4)
    s.rect(22, 614, 112, 14, fill=LEATHER, sw=3, rx=4)
    s.path("M140,622 q16,-10 22,6", stroke=WOOD, sw=3)
    if noon:
        for x in (44, 100):
            s.line(x, 630, x, 640, stroke=SKY_PALE, sw=3)
    else:
        # a deep, smooth heap, as high as the sled's seat is wide, and the night's snow drifted
        # unbroken over its runners and its rope: nobody has pulled it since the snow began
        s.path("M16,620 Q12,594 34,590 Q44,572 66,576 Q82,564 100,574 Q124,572 128,592 Q144,600 140,620 "
               "Q108,612 78,616 Q48,612 16,620 Z", fill=SNOW, stroke=STONE, sw=3)
        s.path("M10,658 Q40,634 78,640 Q116,634 150,648 L152,658 Z", fill=SNOW, stroke=STONE, sw=2)
        s.path("M140,622 q10,-12 20,-2 q-10,-2 -20,2 Z", fill=SNOW, stroke=STONE, sw=1.5)
    # the single wheel track and the boots either side of it: from the greenhouse out to the snowman,
    # and back to where the barrow stands. By noon the thaw has run them into slush.
    out = "M150,490 Q220,560 300,620 Q360,666 430,680"
    back = "M430,680 Q380,700 320,694 Q250,688 206,720"
    if noon:
        for d in (out, back):
            s.path(d, stroke=SKY_PALE, sw=9, opacity=0.35)
    with s.clue(None if noon else 3):  # the track, the boots beside it and the barrow that made it
        if not noon:
            for d in (out, back):
                s.path(d, stroke=STONE, sw=7, opacity=0.8)
                s.path(d, stroke=SHADE, sw=2)
            left = [(130, 504), (168, 540), (206, 574), (244, 606), (282, 636), (320, 664), (360, 688), (398, 700),
                    (430, 700), (380, 712), (332, 710), (284, 704), (246, 714)]
            right = [(160, 486), (198, 522), (236, 556), (274, 590), (312, 620), (350, 648), (390, 670),
                     (424, 666), (370, 686), (320, 682), (272, 680), (232, 696)]
            footprints(s, left, size=1.2, fill=STONE, opacity=0.7)
            footprints(s, right, size=1.2, fill=STONE, opacity=0.7)
        # the wheelbarrow left in the snow
        s.shadow(120, 740, 90, 10)
        s.poly([(50, 690), (190, 690), (170, 730), (80, 730)], fill=NIGHT_MID, sw=4)
        s.circle(190, 736, 18, fill=WOOD, sw=4)
        s.line(50, 690, 20, 680, stroke=WOOD, sw=6)
        s.line(80, 730, 76, 760, stroke=WOOD, sw=5)
    # the spare pots stacked upside down since autumn: a hump of snow, bared by the noon thaw
    if noon:
        for k, (px, py) in enumerate(((262, 762), (318, 762), (290, 728))):
            s.path(f"M{px-22},{py+22} L{px-16},{py-8} L{px+16},{py-8} L{px+22},{py+22} Z", fill=BRASS, sw=3)
            s.rect(px - 24, py + 16, 48, 8, fill=WOOD_LIGHT, sw=2, rx=2)
        s.path("M270,720 q20,-16 42,0 q-20,6 -42,0 Z", fill=SNOW, stroke=STONE, sw=2)
        s.ellipse(290, 790, 66, 8, fill=SKY_PALE, stroke=STONE, sw=2, opacity=0.8)
    else:
        s.path("M228,788 Q232,716 290,706 Q348,716 352,788 Z", fill=SNOW, stroke=SHADE, sw=3)
    # the snowman, a flowerpot and its leaves showing through his middle
    s.shadow(500, 770, 80, 12)
    if noon:
        # meltwater round his foot
        s.ellipse(500, 772, 96, 14, fill=SKY_PALE, stroke=STONE, sw=2, opacity=0.8)
    s.circle(500, 700, 72, fill=SNOW, sw=4)
    s.circle(500, 580, 54, fill=SNOW, sw=4)
    s.circle(500, 486, 40, fill=SNOW, sw=4)
    if noon:
        with s.clue(4):  # the thaw has sunk a hollow in his middle, and a pot's rim shows at its foot
            s.path("M474,596 Q472,574 490,568 Q500,565 510,568 Q528,574 526,596 Q500,604 474,596 Z",
                   fill=SHADE, stroke=STONE, sw=3)
            # only the rim, as brown as the spare pots': what it holds is still under the slush
            s.path("M482,600 Q482,592 500,591 Q518,592 518,600 Q500,605 482,600 Z", fill=BRASS, stroke=INK, sw=2)
            s.path("M476,590 Q488,578 500,584 Q512,578 524,590 Q522,572 510,568 Q500,566 490,568 Q478,572 476,590 Z",
                   fill=SNOW, stroke=STONE, sw=2)  # the slush sagging over the hollow and what is in it
        for dx, dy in ((-40, 640), (36, 628), (-20, 760)):
            s.line(500 + dx, dy, 500 + dx, dy + 14, stroke=SKY_PALE, sw=3)
    s.circle(488, 478, 4, fill=INK, sw=0)
    s.circle(512, 478, 4, fill=INK, sw=0)
    s.path("M500,488 L524,494 L500,496 Z", fill=BRASS, sw=1.5)
    s.rect(470, 436, 60, 10, fill=INK, sw=0, rx=3)
    s.rect(480, 404, 40, 34, fill=INK, sw=0, rx=3)
    s.path("M458,524 Q500,540 542,524 L546,536 Q500,552 454,536 Z", fill=NIGHT, sw=2)
    s.line(446, 600, 414, 566, stroke=LEATHER_DARK, sw=4)
    s.line(554, 600, 596, 556, stroke=LEATHER_DARK, sw=4)
    s.circle(500, 680, 5, fill=INK, sw=0)
    s.circle(500, 710, 5, fill=INK, sw=0)
    # the garden's clipped box bush in its tub by the hedge: capped with the night's snow, bared at noon
    s.shadow(568, 470, 32, 5)
    s.path("M544,432 L550,468 L586,468 L592,432 Z", fill=WOOD, sw=3)
    for y in (442, 458):
        s.line(546, y, 590, y, stroke=LEATHER_DARK, sw=3)
    s.circle(568, 408, 26, fill=SAGE_DARK, sw=3)
    for dx, dy in ((-14, -6), (-4, -16), (10, -12), (16, 0), (-12, 8), (2, 2), (12, 12), (-2, -6)):
        s.circle(568 + dx, 408 + dy, 5, fill=SAGE, stroke=INK, sw=1.5)
    if noon:
        s.path("M546,430 q22,8 44,0 q-4,6 -22,6 q-18,0 -22,-6 Z", fill=SNOW, stroke=STONE, sw=1.5)
        # what is left of its cap: lumps of wet snow among the leaves, white on green like a bloom at a glance
        for x, y in ((554, 396), (572, 388), (586, 404), (564, 414)):
            s.path(f"M{x-8},{y+3} q1,-8 7,-8 q3,-4 7,0 q4,2 2,8 q-8,4 -16,0 Z", fill=SNOW, stroke=STONE, sw=1.5)
        s.line(586, 412, 586, 420, stroke=SKY_PALE, sw=2.5)
    else:
        s.path("M540,416 Q542,378 568,376 Q594,378 596,416 Q582,408 568,414 Q554,408 540,416 Z", fill=SNOW,
               stroke=SHADE, sw=3)
    spots = {"pane": (286, 440), "bone": (405, 526), "track": (300, 624), "barrow": (120, 716)}
    if noon:
        spots = {"pot": (500, 594)}
    return s, spots


def dinner(searched=False, glass_taken=False):
    """2.3 The dinner at which the old man's brother was taken ill. Three sat at the near side of
    the table: the brother on the left, the niece, the nephew. Once the house has been searched
    (the last two puzzles' pictures) the candles have burnt low, the brother's chair stands pushed
    back with his napkin dropped by it, and the palm's soil has been dug over; in the last one the
    brother's glass has gone to the doctor, so it cannot pass for a left-hander's place."""
    s = Svg()
    glow = s.radial("glow", 300, 150, 360, [("0%", BRASS_LIGHT, 0.5), ("100%", BRASS_LIGHT, 0)])
    wallpaper(s, 0, 0, 600, 420, base=LEATHER, stripe=LEATHER_DARK, step=44)
    s.rect(0, 300, 600, 120, fill=WOOD, sw=0)
    s.line(0, 300, 600, 300, sw=3)
    planks(s, 0, 420, 600, 800, 10, fill=LEATHER_DARK, vanish=(300, 200))
    s.line(0, 420, 600, 420, sw=4)
    # two tall windows with the snow outside
    for x in (190, 350):
        s.rect(x, 60, 70, 160, fill=NIGHT_DARK, sw=4, rx=30)
        s.line(x + 35, 62, x + 35, 220, stroke=WOOD, sw=4)
        flakes(s, x + 6, 70, x + 64, 214, n=8, seed=x, r_=2)
        s.path(f"M{x-10},60 q10,80 0,170 l-10,0 l0,-170 Z", fill=SAGE, sw=3)
        s.path(f"M{x+80},60 q-10,80 0,170 l10,0 l0,-170 Z", fill=SAGE, sw=3)
    # the sideboard: a decanter and the medicine bottle with its cork out
    s.rect(430, 250, 160, 120, fill=WOOD, sw=4)
    s.rect(424, 240, 172, 14, fill=WOOD_LIGHT, sw=3)
    for x in (440, 510):
        s.rect(x, 270, 64, 84, fill=LEATHER, sw=2, rx=4)
    if searched:  # the searchers left the sideboard's doors open on its plates and linen
        for x in (440, 510):
            s.rect(x + 4, 274, 56, 76, fill=NIGHT_DEEP, sw=0)
            s.rect(x + 8, 330, 48, 16, fill=SNOW, sw=1.5)
            s.ellipse(x + 32, 300, 22, 6, fill=SNOW, stroke=STONE, sw=1.5)
            s.ellipse(x + 32, 294, 22, 6, fill=SNOW, stroke=STONE, sw=1.5)
        s.poly([(440, 270), (424, 278), (424, 362), (440, 354)], fill=LEATHER, sw=2)
        s.poly([(574, 270), (590, 278), (590, 362), (574, 354)], fill=LEATHER, sw=2)
    s.path("M446,240 L446,206 Q446,190 458,186 L458,170 L470,170 L470,186 Q482,190 482,206 L482,240 Z",
           fill=SKY_PALE, stroke=INK, sw=3, fill_opacity=0.7)
    # the decanter's glass stopper, firmly in
    s.rect(458, 162, 12, 10, fill=SKY_PALE, stroke=INK, sw=2)
    s.circle(464, 154, 10, fill=SKY_PALE, stroke=INK, sw=3, fill_opacity=0.9)
    with s.clue(2):  # the medicine bottle standing open, its cork lying beside it
        s.rect(508, 176, 44, 64, fill=LEATHER, sw=4, rx=6)
        s.rect(520, 156, 20, 22, fill=LEATHER, sw=3)
        s.ellipse(530, 156, 11, 5, fill=NIGHT_DEEP, stroke=BRASS_LIGHT, sw=3)  # the open mouth
        s.rect(514, 194, 32, 28, fill=PAPER, sw=2)
        s.line(520, 204, 540, 204, stroke=INK, sw=2)
        s.line(520, 212, 536, 212, stroke=INK, sw=2)
        # the cork, lying on its side by the bottle's foot: no bigger than the neck it came out of
        s.path("M556,226 L578,223 L579,239 L557,240 Z", fill=WOOD_LIGHT, stroke=INK, sw=2.5)
        s.ellipse(578, 231, 4, 8, fill=BRASS_LIGHT, stroke=INK, sw=2)
        for cx, cy in ((562, 232), (570, 235), (567, 228)):
            s.circle(cx, cy, 1.5, fill=WOOD, sw=0)
    # a potted palm, a pair of white gloves pushed into its soil
    s.path("M40,420 L52,340 L128,340 L140,420 Z", fill=BRASS, sw=4)
    for a in (-60, -30, 0, 30, 60):
        x2 = 90 + math.sin(math.radians(a)) * 90
        y2 = 330 - math.cos(math.radians(a)) * 110
        s.path(f"M90,336 Q{(90+x2)/2 - 10},{(336+y2)/2 - 20} {x2:.0f},{y2:.0f}", stroke=SAGE_DARK, sw=8)
        s.path(f"M90,336 Q{(90+x2)/2 - 10},{(336+y2)/2 - 20} {x2:.0f},{y2:.0f}", stroke=SAGE, sw=3)
    s.ellipse(90, 340, 40, 8, fill=LEATHER_DARK, sw=3)
    if searched:
        with s.clue(3):  # the palm's soil, dug over and spilt, and a glove's fingertip showing in it
            s.path("M60,340 Q70,326 84,330 Q96,322 110,332 Q118,336 120,340 Z", fill=WOOD, stroke=INK, sw=2)
            # four slim fingers, rounded at the tips and stitched down the back: a glove, not a packet
            for fx, top, lean in ((78, 312, -3), (88, 306, -1), (98, 308, 1), (108, 316, 3)):
                s.path(f"M{fx-4},336 L{fx-4+lean},{top+4} Q{fx+lean},{top-3} {fx+4+lean},{top+4} L{fx+4},336 Z",
                       fill=PAPER, stroke=INK, sw=2)
                s.line(fx + lean * 0.5, top + 8, fx, 332, stroke=STONE, sw=1, stroke_dasharray="2 2")
            s.path("M134,432 q12,-12 34,-4 q4,6 -6,8 q-16,4 -28,-4 Z", fill=WOOD, stroke=INK, sw=1.5)
            for cx, cy in ((146, 422), (172, 428), (130, 426), (160, 438)):
                s.circle(cx, cy, 4, fill=WOOD, stroke=INK, sw=1.5)
    # a fern between the windows, its soil smooth and untouched
    s.rect(292, 270, 24, 30, fill=WOOD_LIGHT, sw=3)
    s.path("M284,240 L324,240 L318,270 L290,270 Z", fill=BRASS, sw=3)
    s.ellipse(304, 240, 20, 4, fill=LEATHER_DARK, sw=2)
    for a in (-50, -20, 10, 40):
        x2 = 304 + math.sin(math.radians(a)) * 44
        y2 = 238 - math.cos(math.radians(a)) * 40
        s.path(f"M304,238 Q{(304+x2)/2:.0f},{y2 - 6:.0f} {x2:.0f},{y2:.0f}", stroke=SAGE, sw=5)
    # the chandelier
    s.rect(0, 0, 600, 800, fill=glow, sw=0)
    s.line(300, 0, 300, 40, sw=3)
    s.path("M240,70 Q300,100 360,70", stroke=BRASS, sw=5)
    burnt = 10 if searched else 0  # the candles have burnt down by the time the house is searched
    for x in (240, 270, 300, 330, 360):
        s.rect(x - 3, 52 + burnt, 6, 18 - burnt, fill=PAPER, sw=1.5)
        s.circle(x, 46 + burnt, 4, fill=BRASS_LIGHT, sw=0)
    # the table in perspective, laid on the near side for three
    s.poly([(110, 440), (490, 440), (590, 720), (10, 720)], fill=PAPER, sw=4)
    s.rect(10, 720, 580, 30, fill=SHADE, sw=4)
    # candelabra
    s.rect(294, 520, 12, 60, fill=BRASS, sw=2)
    s.path("M264,540 Q300,566 336,540", stroke=BRASS, sw=4)
    for x in (264, 300, 336):
        top = (510 if x == 300 else 520) + burnt
        s.rect(x - 4, top, 8, 22 - burnt, fill=PAPER, sw=1.5)
        s.path(f"M{x},{top - 2} q-4,-6 0,-12 q4,6 0,12 Z", fill=BRASS_LIGHT, sw=1)
    s.ellipse(300, 584, 26, 7, fill=BRASS, sw=2)
    # the cruet stand: oil and vinegar, each with its glass stopper in
    s.ellipse(400, 586, 30, 7, fill=STONE_LIGHT, stroke=INK, sw=2)
    s.line(400, 584, 400, 528, stroke=STONE, sw=3)
    s.circle(400, 524, 5, fill=STONE_LIGHT, stroke=INK, sw=2)
    for bx, tint in ((386, BRASS_LIGHT), (414, SAGE_LIGHT)):
        s.path(f"M{bx-10},584 L{bx-10},558 Q{bx-10},548 {bx-4},546 L{bx-4},536 L{bx+4},536 L{bx+4},546 "
               f"Q{bx+10},548 {bx+10},558 L{bx+10},584 Z", fill=tint, stroke=INK, sw=2.5, fill_opacity=0.8)
        s.rect(bx - 4, 530, 8, 7, fill=SKY_PALE, stroke=INK, sw=2)
        s.circle(bx, 526, 5, fill=SKY_PALE, stroke=INK, sw=2)

    def place(cx, cy, swapped=False, glass_left=False, glass=True, setting_clue=None, glass_clue=None):
        with s.clue(setting_clue):
            s.ellipse(cx, cy, 46, 18, fill=SNOW, sw=3)
            s.ellipse(cx, cy, 30, 11, fill="none", stroke=SHADE, sw=2)
            left, right = cx - 60, cx + 60
            fork_x, knife_x = (right, left) if swapped else (left, right)
            s.line(fork_x, cy - 20, fork_x, cy + 28, stroke=STONE, sw=5)
            s.path(f"M{fork_x-8},{cy-42} L{fork_x-8},{cy-24} Q{fork_x},{cy-16} {fork_x+8},{cy-24} L{fork_x+8},{cy-42}",
                   stroke=STONE, sw=3)
            s.line(fork_x, cy - 22, fork_x, cy - 42, stroke=STONE, sw=3)
            s.path(f"M{knife_x-3},{cy+28} L{knife_x-3},{cy-40} Q{knife_x+9},{cy-30} {knife_x+6},{cy-2} L{knife_x-3},{cy-2}",
                   fill=STONE_LIGHT, stroke=STONE, sw=3)
        if not glass:
            return
        # the glass stands above the knife's tip, as the butler lays it
        gx, gy = (cx - 60 if glass_left else cx + 60), cy - 32
        with s.clue(glass_clue):
            s.path(f"M{gx-14},{gy-70} L{gx+14},{gy-70} L{gx+10},{gy-40} Q{gx},{gy-30} {gx-10},{gy-40} Z", fill=SKY_PALE,
                   stroke=INK, sw=3, fill_opacity=0.8)
            s.path(f"M{gx-11},{gy-60} L{gx+11},{gy-60} L{gx+9},{gy-42} Q{gx},{gy-34} {gx-9},{gy-42} Z", fill=LEATHER,
                   sw=0)
            s.line(gx, gy - 34, gx, gy - 16, sw=3)
            s.ellipse(gx, gy - 14, 10, 3, fill=SKY_PALE, sw=2)

    place(120, 670, glass_left=True, glass=not glass_taken, glass_clue=None if glass_taken else 1)  # the brother
    place(300, 670)                                                                            # the niece
    place(480, 670, swapped=True, setting_clue=4 if glass_taken else None)                     # the nephew
    for x in (120, 300, 480):
        if searched and x == 120:  # the brother's chair, pushed back as he was helped away, his napkin dropped
            s.rect(x - 64, 762, 100, 48, fill=WOOD, sw=4, rx=10, transform=f"rotate(-8 {x} 786)")
            # his napkin, a square of linen dropped on the floor: soft edges, a stitched hem, a corner flopped over
            s.path("M164,772 Q190,766 222,768 Q226,784 230,800 L160,800 Q164,786 164,772 Z", fill=SNOW, stroke=INK,
                   sw=2.5)
            s.path("M170,777 Q192,772 217,773 Q220,786 223,800", stroke=BRASS, sw=1.5, stroke_dasharray="4 3")
            s.path("M166,800 Q166,788 170,777", stroke=BRASS, sw=1.5, stroke_dasharray="4 3")
            s.path("M204,768 Q214,766 222,768 Q224,778 226,786 Q214,780 204,768 Z", fill=SHADE, stroke=INK, sw=2)
            s.path("M180,796 Q186,786 196,784", stroke=SHADE, sw=2)
        else:
            s.rect(x - 50, 752, 100, 48, fill=WOOD, sw=4, rx=10)
            if searched and x == 300:  # the niece's shawl, fetched and thrown over her chair
                s.path("M254,756 Q300,744 346,756 L340,800 L326,800 Q300,770 274,800 L260,800 Z", fill=SAGE,
                       stroke=INK, sw=2.5)
                for fx in (264, 278, 322, 336):
                    s.line(fx, 796, fx, 800, stroke=SAGE_DARK, sw=2)
    if glass_taken:
        return s, {"cutlery": (480, 660)}
    if searched:
        return s, {"glass": (60, 600), "gloves": (90, 322)}
    return s, {"glass": (60, 600), "bottle": (530, 200)}


SCENES = {"Stage2_1": library, "Stage2_2": garden, "Stage2_2b": lambda: garden(noon=True), "Stage2_3": dinner,
          "Stage2_3a": lambda: dinner(searched=True), "Stage2_3b": lambda: dinner(searched=True, glass_taken=True)}
