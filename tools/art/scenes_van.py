"""File 3, the night train: the luggage van behind the dining car, searched before the next station."""
from draw import *


def hat_box(s, cx, top, w, h, fill):
    """A round hat box seen a little from above: top ellipse, drum and bottom rim."""
    s.rect(cx - w / 2, top, w, h, fill=fill, sw=0)
    s.line(cx - w / 2, top, cx - w / 2, top + h, sw=3)
    s.line(cx + w / 2, top, cx + w / 2, top + h, sw=3)
    s.path(f"M{fmt(cx - w / 2)},{fmt(top + h)} A{fmt(w / 2)},12 0 0 0 {fmt(cx + w / 2)},{fmt(top + h)}", sw=3)
    s.ellipse(cx, top, w / 2 + 2, 12, fill=BRASS, sw=3)
    s.path(f"M{fmt(cx - w / 2 + 4)},{fmt(top + 8)} A{fmt(w / 2)},12 0 0 0 {fmt(cx + w / 2 - 4)},{fmt(top + 8)}",
           stroke=LEATHER_DARK, sw=2)
    # the string handle over the lid
    s.path(f"M{fmt(cx - 18)},{fmt(top)} Q{fmt(cx)},{fmt(top - 26)} {fmt(cx + 18)},{fmt(top)}", stroke=INK, sw=3)


def _threads(s, cx, cy, colour):
    """The tuft of loose thread left where a coat's button was torn off: long and thick enough
    that its colour reads at a glance, each strand edged in ink. The strands hang out to either
    side of the button below, not over it, so no button half shows under them."""
    d = f"M{cx-4},{cy-2} q-12,4 -16,18 M{cx+4},{cy-2} q12,4 16,18 M{cx-2},{cy-4} q-8,2 -12,10"
    s.path(d, stroke=INK, sw=10)
    s.path(d, stroke=colour, sw=6)


def luggage_van(upto=4):
    """3.3 The luggage van at night: Brandt the porter by his stove, Miss Wren with her birdcage.
    `upto` is the section it is shown for: a later section's clue is not drawn yet."""
    s = Svg()
    glow = s.radial("glow", 300, 120, 380, [("0%", BRASS_LIGHT, 0.5), ("100%", BRASS_LIGHT, 0)])
    fire = s.radial("fire", 80, 560, 120, [("0%", BRASS_LIGHT, 0.55), ("100%", BRASS_LIGHT, 0)])
    # the van: a curved roof with ribs, plank walls, a plank floor
    s.rect(0, 0, 600, 800, fill=LEATHER_DARK, sw=0)
    s.rect(0, 70, 600, 500, fill=WOOD, sw=0)
    for x in range(0, 600, 44):
        s.line(x, 70, x, 570, stroke=LEATHER_DARK, sw=2, opacity=0.55)
    s.path("M0,70 Q300,20 600,70", stroke=INK, sw=4)
    for x in (100, 300, 500):
        s.line(x, 44 if x == 300 else 58, x, 74, stroke=WOOD_LIGHT, sw=6)
    planks(s, 0, 570, 600, 800, 8, fill=WOOD_LIGHT, vanish=(300, 200))
    s.line(0, 570, 600, 570, sw=4)
    # the sliding side door, barred, snow outside
    s.line(316, 140, 476, 140, stroke=STONE, sw=6)
    s.rect(330, 146, 130, 424, fill=WOOD_LIGHT, sw=4)
    s.rect(352, 176, 86, 80, fill=NIGHT_DARK if upto < 4 else NIGHT_MID, sw=3)
    if upto >= 4:
        s.rect(354, 226, 82, 28, fill=SKY_PALE, sw=0, opacity=0.7)
    flakes(s, 356, 180, 434, 252, n=14 if upto < 3 else 6, seed=5)
    for x in (374, 396, 418):
        s.line(x, 176, x, 256, stroke=STONE_LIGHT, sw=4)
    s.rect(342, 300, 106, 12, fill=STONE, sw=2)
    s.rect(440, 340, 12, 60, fill=STONE, sw=2, rx=4)
    # the shelf on the back wall and its two hat boxes
    s.rect(16, 258, 288, 14, fill=WOOD_LIGHT, sw=3)
    for x in (40, 280):
        s.path(f"M{x},272 L{x},300 L{x + 12},272", fill=WOOD_LIGHT, sw=3)
    hat_box(s, 88, 184, 104, 64, SHADE)
    if upto >= 3:
        # the other box stands on a second, shallower drum: a false bottom, its pasted seam still wet;
        # nothing of the jewels shows, so only the twins' heights and tonight's paste tell
        with s.clue(3):
            s.rect(182, 224, 104, 24, fill=STONE_LIGHT, sw=0)
            s.line(182, 224, 182, 248, sw=3)
            s.line(286, 224, 286, 248, sw=3)
            s.path("M182,248 A52,10 0 0 0 286,248", fill=STONE_LIGHT, sw=3)
            hat_box(s, 228, 160, 104, 64, SHADE)
            s.path("M180,226 A52,12 0 0 0 284,226", stroke=SNOW, sw=5)
            s.path("M180,226 A52,12 0 0 0 284,226", stroke=INK, sw=1.5, opacity=0.6)
            # strips of paper pasted across the join, white and wet like the crate's new label, one
            # run of paste dripping from its foot: the drum is stuck on, not a dish the box stands on
            for x, y in ((194, 220), (220, 226), (246, 226), (272, 220)):
                s.rect(x - 6, y - 12, 12, 26, fill=SNOW, sw=2, rx=1)
                s.line(x - 2, y - 8, x - 2, y + 8, stroke=SKY_PALE, sw=1.5)
            s.path("M246,240 q2,8 0,14 q-3,4 -5,-2 Z", fill=SNOW, sw=1.5)
    else:
        hat_box(s, 228, 184, 104, 64, SHADE)
    # the luggage under the shelf: a trunk, a suitcase on it, mail sacks
    s.shadow(110, 572, 100, 10)
    s.rect(20, 430, 190, 140, fill=LEATHER, sw=4, rx=6)
    for x in (20, 196):
        s.rect(x, 430, 14, 140, fill=BRASS, sw=2)
    s.line(20, 470, 210, 470, stroke=LEATHER_DARK, sw=3)
    s.rect(40, 380, 140, 50, fill=NIGHT_MID, sw=3, rx=6)
    s.rect(96, 370, 28, 10, fill="none", stroke=INK, sw=3, rx=4)
    # the trunk's old label, yellowed and torn, there for many journeys
    # (brown with age, one corner torn away, its ink faded: nothing like tonight's white paper)
    s.poly([(156, 498), (200, 494), (204, 528), (186, 532), (180, 522), (170, 532), (158, 528)], fill=WALL_DARK, sw=3)
    s.line(164, 506, 194, 504, stroke=STONE, sw=2, opacity=0.6)
    s.line(164, 514, 186, 513, stroke=STONE, sw=2, opacity=0.6)
    s.circle(192, 518, 5, fill=WOOD_LIGHT, sw=0, opacity=0.6)
    s.path("M220,570 Q210,500 236,470 Q252,440 276,452 Q300,440 312,478 Q328,520 318,570 Z", fill=SHADE, sw=3)
    s.path("M246,470 q20,-12 44,0", stroke=STONE, sw=2)
    # crates stacked at the far end behind the lady
    s.rect(470, 330, 120, 110, fill=WOOD_LIGHT, sw=3)
    s.rect(470, 440, 120, 130, fill=WOOD_LIGHT, sw=3)
    for y in (360, 410, 480, 530):
        s.line(470, y, 590, y, stroke=WOOD, sw=3)
    s.line(470, 440, 590, 330, stroke=WOOD, sw=4)
    s.rect(0, 0, 600, 800, fill=glow, sw=0)
    # the lantern on its chain
    s.line(300, 44, 300, 84, stroke=STONE, sw=3)
    s.path("M284,84 L316,84 L312,130 L288,130 Z", fill=BRASS_LIGHT, sw=3)
    s.rect(280, 128, 40, 8, fill=BRASS, sw=2)
    s.path("M286,84 L300,72 L314,84", fill=BRASS, sw=2)
    # the iron stove, its pipe up through the roof
    s.rect(70, 60, 20, 420, fill=INK, sw=2, stroke=NIGHT_DARK)
    s.shadow(86, 690, 76, 10)
    s.rect(20, 480, 132, 14, fill=NIGHT_DARK, sw=3, rx=3)
    s.path("M30,494 L142,494 Q152,580 132,660 L40,660 Q20,580 30,494 Z", fill=NIGHT_DARK, sw=4)
    s.rect(56, 560, 60, 44, fill=BRASS_LIGHT, sw=3, rx=4)
    for x in (70, 86, 102):
        s.line(x, 562, x, 602, stroke=INK, sw=2)
    for x in (42, 124):
        s.line(x, 660, x - 6, 690, stroke=INK, sw=5)
    s.rect(0, 0, 600, 800, fill=fire, sw=0)
    # the kettle on the stove
    s.path("M26,480 Q28,444 52,440 Q76,444 78,480 Z", fill=STONE_LIGHT, sw=3)
    s.path("M36,444 Q52,420 68,444", stroke=INK, sw=3)
    s.path("M76,462 L92,446", stroke=INK, sw=4)
    s.path("M90,440 q-6,-12 2,-22 q6,-10 0,-20", stroke=SNOW, sw=2, opacity=0.7)
    # a paste pot keeping warm on the stove all night, the paste still white on its brush
    with s.clue(2 if upto >= 2 else None):
        s.path("M102,480 L106,446 L142,446 L146,480 Z", fill=STONE, sw=3)
        s.path("M104,448 Q112,436 124,440 Q136,436 144,448 Z", fill=SNOW, sw=2)
        s.line(118, 446, 140, 404, stroke=WOOD, sw=5)
        s.path("M136,412 L146,398 L152,402 L142,416 Z", fill=SNOW, sw=2)
        # fresh paste running down its side, and the warmth rising off it
        for sw_, col in ((9, INK), (6, SNOW)):
            s.path("M108,448 q-3,10 0,18 q1,6 -1,10", stroke=col, sw=sw_)
        s.path("M112,434 q-6,-10 2,-18 M126,432 q-6,-10 2,-18", stroke=SNOW, sw=2.5, opacity=0.75)
    # the van's own label-paste pot, down on the floor away from the fire: its paste dried to a
    # cracked crust round a brush stuck fast in it, not opened for days
    s.shadow(92, 786, 34, 6)
    # (the stove pot's twin in shape, so it reads as a paste pot, not a coal scuttle)
    s.path("M70,784 L74,750 L110,750 L114,784 Z", fill=STONE, sw=3)
    # the old paste, yellowed and dry, heaped over the rim in a cracked crust
    s.path("M72,752 Q80,738 92,742 Q104,738 112,752 Z", fill=SHADE, sw=2)
    s.path("M80,748 l6,-4 l5,4 l5,-4 M98,744 l6,4", stroke=INK, sw=2)
    # a dried run of it down the side, set hard long ago
    for sw_, col in ((8, INK), (5, SHADE)):
        s.path("M76,752 q-3,8 0,14 q1,4 -1,8", stroke=col, sw=sw_)
    # dry flakes of old paste fallen round its foot
    for x, y in ((58, 786), (126, 784), (132, 778)):
        s.poly([(x - 4, y), (x, y - 4), (x + 5, y - 1), (x + 2, y + 3)], fill=SHADE, sw=1.5)
    s.line(96, 744, 100, 700, stroke=WOOD, sw=5)
    s.rect(94, 690, 12, 12, fill=SHADE, sw=2)
    # the crate by the porter's stool
    s.rect(262, 652, 72, 78, fill=WOOD, sw=3)
    s.line(262, 678, 334, 678, stroke=LEATHER_DARK, sw=2)
    s.line(262, 704, 334, 704, stroke=LEATHER_DARK, sw=2)
    if upto >= 3:
        # a new label pasted on the crate tonight, white and still wet: it hides nothing
        # (as big and as bright with wet paste as the hat box's new seam)
        s.rect(268, 674, 60, 44, fill=SNOW, sw=3, rx=2)
        for y in (686, 696, 706):
            s.line(278, y, 318, y, stroke=STONE, sw=2)
        s.path("M270,714 q28,6 56,0", stroke=SKY_PALE, sw=3)
        s.path("M326,690 q4,8 0,16", stroke=SNOW, sw=3)
    # his tin mug of tea on the crate, still steaming, there all night: no news when work is asked about
    s.path("M284,652 L286,622 L310,622 L312,652 Z", fill=STONE_LIGHT, sw=3)
    s.path("M311,630 q12,2 10,12 q-2,6 -10,4", stroke=INK, sw=3)
    s.path("M296,614 q-4,-8 2,-14", stroke=SNOW, sw=2, opacity=0.7)
    s.raw('<g id="clue-1">')
    # the porter on his stool, arms folded
    s.shadow(210, 748, 50, 8)
    s.rect(176, 684, 68, 10, fill=WOOD, sw=3)
    for x in (182, 238):
        s.line(x, 694, x, 744, stroke=WOOD, sw=5)
    s.path("M180,688 L176,744 L198,744 L202,688 Z", fill=NIGHT, sw=3)
    s.path("M218,688 L222,744 L244,744 L240,688 Z", fill=NIGHT, sw=3)
    s.rect(170, 740, 32, 14, fill=INK, sw=0, rx=5)
    s.rect(218, 740, 32, 14, fill=INK, sw=0, rx=5)
    s.path("M176,690 L182,594 Q210,578 238,594 L244,690 Z", fill=NIGHT, sw=4)
    # his arms down at his sides
    for x in (190, 230):
        s.line(x, 600, x, 676, stroke=NIGHT_DARK, sw=3)
    # a row of brass buttons down his coat, the middle one torn off: a tuft of thread in its place
    for y in (602, 621, 659, 678):
        s.circle(210, y, 8, fill=BRASS, stroke=INK, sw=2)
    s.circle(210, 640, 10, fill=NIGHT_DEEP, stroke=INK, sw=2)
    _threads(s, 210, 640, SKY_PALE)
    s.circle(210, 562, 20, fill=SHADE, sw=3)
    s.path("M200,566 q4,3 8,0 M212,566 q4,3 8,0", stroke=INK, sw=2)
    s.path("M204,576 q6,3 12,0", stroke=INK, sw=2)
    s.rect(188, 532, 44, 14, fill=NIGHT, sw=3, rx=3)
    s.path("M186,546 L234,546 L240,552 L180,552 Z", fill=INK, sw=0)
    s.rect(204, 535, 12, 8, fill=BRASS, sw=0)
    s.raw('</g>')
    # his peg on the door he will step down by, his kit bag below it: all night a lady's long
    # blue-grey hooded cloak hangs there full length, its pale lining showing at the hood
    s.rect(383, 262, 24, 12, fill=WOOD_LIGHT, sw=3)
    s.line(395, 274, 395, 288, stroke=INK, sw=4)
    with s.clue(4 if upto >= 4 else None):
        s.shadow(386, 720, 58, 8)
        s.path("M334,716 Q328,668 352,654 L420,654 Q444,668 438,716 Z", fill=LEATHER, sw=4)
        s.line(334, 684, 438, 684, stroke=LEATHER_DARK, sw=3)
        s.path("M356,654 Q386,628 416,654", stroke=INK, sw=4)
        s.rect(378, 676, 16, 16, fill=BRASS, sw=2)
        s.path("M377,308 Q375,278 395,274 Q415,278 413,308 L425,412 Q431,492 437,542 Q395,556 353,542 "
               "Q359,492 365,412 Z", fill=NIGHT_MID, sw=4)
        s.path("M381,308 Q383,286 395,284 Q407,286 409,308 Q395,318 381,308 Z", fill=SKY_PALE, sw=2)
        s.path("M377,308 Q395,326 413,308", stroke=INK, sw=3)
        s.path("M381,352 Q379,442 371,536 M409,352 Q413,442 419,536 M395,326 L395,542", stroke=NIGHT_DARK, sw=2)
        s.circle(395, 324, 5, fill=BRASS_LIGHT, stroke=INK, sw=2)
    # the relief porter's spare coat on the end wall: it has lost a button too, long ago, and
    # its loose threads are white, not the blue-grey of the button found in the compartment
    s.rect(522, 96, 24, 12, fill=WOOD_LIGHT, sw=3)
    s.line(534, 108, 534, 122, stroke=INK, sw=4)
    s.path("M520,132 Q534,118 548,132 L574,150 L582,410 L486,410 L494,150 Z", fill=NIGHT, sw=4)
    s.path("M520,132 L534,172 L548,132", fill=NIGHT_DARK, sw=3)
    s.line(534, 172, 534, 410, stroke=NIGHT_DARK, sw=2)
    for y in (196, 226, 286, 316):
        s.circle(534, y, 8, fill=BRASS, stroke=INK, sw=2)
    s.circle(534, 256, 10, fill=NIGHT_DEEP, stroke=INK, sw=2)
    _threads(s, 534, 256, SNOW)
    # the quiet lady on her trunk, her birdcage at her feet
    s.shadow(524, 712, 74, 10)
    s.rect(456, 610, 136, 96, fill=LEATHER_DARK, sw=4, rx=6)
    s.rect(456, 630, 136, 10, fill=BRASS, sw=2)
    s.path("M486,612 Q482,580 496,548 L552,548 Q566,580 562,612 Z", fill=SAGE_DARK, sw=4)
    s.path("M474,612 L574,612 Q584,660 566,706 L482,706 Q464,660 474,612 Z", fill=SAGE_DARK, sw=4)
    s.rect(500, 590, 48, 14, fill=SHADE, sw=2, rx=6)
    s.circle(524, 520, 19, fill=SHADE, sw=3)
    if upto >= 3:  # awake by now, the night wearing on
        s.circle(516, 521, 2.5, fill=INK, sw=0)
        s.circle(532, 521, 2.5, fill=INK, sw=0)
    else:
        s.path("M512,522 q4,-3 8,0 M528,522 q4,-3 8,0", stroke=INK, sw=2)
    s.ellipse(524, 500, 36, 8, fill=INK, sw=0)
    s.path("M506,500 Q510,476 524,476 Q538,476 542,500 Z", fill=INK, sw=0)
    s.path("M506,500 L504,534 M542,500 L544,534", stroke=NIGHT_MID, sw=2, opacity=0.8)
    s.circle(536, 482, 6, fill=SAGE, sw=0)
    s.shadow(486, 782, 40, 6)
    s.ellipse(486, 776, 34, 8, fill=BRASS, sw=3)
    s.path("M456,776 L456,730 Q456,694 486,690 Q516,694 516,730 L516,776", fill="none", stroke=BRASS, sw=3)
    for x in (466, 476, 486, 496, 506):
        s.line(x, 700 if x in (476, 486, 496) else 712, x, 776, stroke=BRASS, sw=2)
    s.line(458, 750, 514, 750, stroke=BRASS, sw=2)
    if upto < 3:
        s.path("M452,730 Q456,688 486,684 Q512,688 512,716 L486,724 Z", fill=NIGHT_MID, sw=2, opacity=0.95)
    else:
        # awake, she has taken the cover off the cage: open wire, nothing in it but the bird
        s.path("M528,790 Q530,770 552,768 Q580,768 586,790 Z", fill=NIGHT_MID, sw=3)
        s.path("M540,780 q16,-6 36,0", stroke=NIGHT_DARK, sw=2)
    s.ellipse(490, 760, 8, 6, fill=BRASS_LIGHT, sw=2)
    s.circle(496, 754, 4, fill=BRASS_LIGHT, sw=2)
    s.line(486, 680, 486, 690, stroke=BRASS, sw=3)
    spots = {"missing_button": (210, 640), "paste_pot": (126, 446), "false_bottom": (234, 236), "cloak": (395, 412)}
    return s, {k: v for k, v in list(spots.items())[:upto]}


# The chapter's picture shows everything; sections 1 to 3 are played on the variants "a" to "c".
SCENES = {"Stage3_3": luggage_van, "Stage3_3a": lambda: luggage_van(1), "Stage3_3b": lambda: luggage_van(2),
          "Stage3_3c": lambda: luggage_van(3)}
