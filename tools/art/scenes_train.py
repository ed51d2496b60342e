"""File 3, the night train: the illustrations of its two chapters."""
from draw import *


def _slipper(s, cx, cy):
    """Holm's felt slipper, pale-lined, seen from above: 64 long."""
    s.ellipse(cx, cy, 32, 14, fill=NIGHT_MID, sw=3)
    s.path(f"M{cx-4},{cy-10} Q{cx+22},{cy-10} {cx+22},{cy} Q{cx+22},{cy+10} {cx-4},{cy+10} Z", fill=SHADE, sw=2)


def compartment(upto=4):
    """3.1 The sleeping compartment, the night the jewel case went missing. `upto` is the section
    it is shown for: a later section's clue is not drawn yet, so no answer lies in view early."""
    s = Svg()
    night = s.linear("night", [("0%", NIGHT_DEEP), ("100%", NIGHT)])
    lamp = s.radial("lamp", 300, 420, 320, [("0%", BRASS_LIGHT, 0.45), ("100%", BRASS_LIGHT, 0)])
    s.rect(0, 0, 600, 600, fill=WOOD, sw=0)
    for x in range(0, 600, 50):
        s.line(x, 0, x, 600, stroke=LEATHER_DARK, sw=2, opacity=0.5)
    s.rect(0, 600, 600, 200, fill=LEATHER_DARK, sw=0)
    s.line(0, 600, 600, 600, sw=4)
    s.poly([(150, 610), (450, 610), (520, 800), (80, 800)], fill=SAGE_DARK, sw=3)
    # the window: shut when the theft is found; from the search on, its top pane let down a crack and
    # snow blown in onto the inside sill
    with s.clue(2 if upto >= 2 else None):  # the window, snow blown in onto its sill, and the cord
        s.rect(130, 150, 340, 200, fill=BRASS, sw=4, rx=14)
        s.rect(146, 166, 308, 168, fill=night, sw=3, rx=8)
        flakes(s, 150, 170, 450, 330, n=40, seed=11)
        for x, h in ((170, 60), (230, 90), (300, 70), (380, 100), (430, 60)):
            s.poly([(x - 30, 334), (x, 334 - h), (x + 30, 334)], fill=NIGHT_DARK, sw=0)
        if upto >= 2:
            s.rect(146, 166, 308, 18, fill=NIGHT_DEEP, sw=2)
        s.line(146, 186, 454, 186, stroke=BRASS, sw=5)
        s.rect(120, 344, 360, 18, fill=WOOD_LIGHT, sw=4)
        s.rect(206, 184, 28, 16, fill=BRASS_LIGHT, sw=3, rx=4)
        if upto >= 2:
            s.path("M352,344 Q362,322 384,328 Q404,316 424,328 Q446,322 458,344 Z", fill=SNOW, stroke=INK, sw=2)
            for x, y in ((340, 352), (466, 354), (408, 356)):
                s.circle(x, y, 4, fill=SNOW, sw=0)
            # a cord knotted round the window's handle, running up and out through the gap
            # (a plain hemp grey, no brighter than the pale cords that hang inside)
            s.path("M210,200 q10,14 22,0 q-10,-12 -22,0 Z", fill="none", stroke=STONE_LIGHT, sw=6)
            s.path("M228,192 Q248,176 268,172 L338,166", stroke=INK, sw=9)
            s.path("M228,192 Q248,176 268,172 L338,166", stroke=STONE_LIGHT, sw=5)
            s.path("M226,204 l-4,18 M232,204 l4,16", stroke=STONE_LIGHT, sw=4)
    # the wash cabinet on the wall by the window: shut when the theft is found; from the search on its
    # door stands wide, the guard's search too, and nothing in it but a towel and the water carafe
    s.rect(490, 176, 88, 132, fill=WOOD_LIGHT, sw=4, rx=4)
    if upto >= 2:
        s.rect(498, 184, 72, 116, fill=NIGHT_DARK, sw=2)
        s.line(498, 244, 570, 244, stroke=WOOD_LIGHT, sw=4)
        s.rect(506, 216, 40, 26, fill=SNOW, sw=2, rx=3)
        s.line(506, 228, 546, 228, stroke=SHADE, sw=2)
        s.path("M544,298 L546,270 Q540,262 548,252 L556,252 Q564,262 558,270 L560,298 Z", fill=SKY_PALE, sw=2)
        s.poly([(578, 176), (598, 168), (598, 316), (578, 308)], fill=WOOD_LIGHT, sw=3)
    else:
        s.rect(498, 184, 72, 116, fill=WOOD, sw=2, rx=2)
        s.circle(506, 244, 4, fill=BRASS, sw=1.5)
    # the attendant's bell-pull by the window, a pale tasselled cord that hangs inside all night
    s.rect(100, 124, 20, 10, fill=BRASS, sw=2)
    s.path("M110,134 Q106,220 112,300", stroke=INK, sw=9)
    s.path("M110,134 Q106,220 112,300", stroke=SNOW, sw=5)
    s.path("M102,300 L122,300 L126,330 L98,330 Z", fill=SNOW, sw=3)
    # the luggage rack; the lady's case on it upside down, the handle underneath
    s.line(20, 110, 580, 110, stroke=BRASS, sw=6)
    s.line(20, 90, 580, 90, stroke=BRASS, sw=3)
    for x in range(40, 580, 60):
        s.line(x, 90, x, 110, stroke=BRASS, sw=2)
    s.rect(60, 40, 120, 50, fill=SAGE, sw=3, rx=6)
    s.rect(104, 26, 32, 14, fill="none", stroke=INK, sw=5, rx=5)
    for x in (100, 134):
        s.rect(x, 36, 6, 6, fill=BRASS, sw=1.5)
    # its clasps by the handle, at the top, as a case standing the right way up has them
    for x in (76, 158):
        s.rect(x, 42, 10, 8, fill=BRASS_LIGHT, sw=2)
    if upto >= 2:  # the guard's search: the green case's lid thrown up
        s.poly([(60, 40), (180, 40), (194, 4), (74, 4)], fill=SAGE_LIGHT, sw=3)
        # its strap, unbuckled for the search, hangs down over the rack: a flat band of the case's own
        # green leather with its buckle, plainly part of the case and nothing like a cord
        s.path("M76,40 L92,40 L94,150 L78,150 Z", fill=SAGE_DARK, sw=3)
        s.rect(74, 140, 22, 18, fill="none", stroke=BRASS, sw=4, rx=2)
        for y in (70, 100, 126):
            s.circle(86, y, 2.5, fill=INK, sw=0)
    with s.clue(1):
        s.rect(380, 34, 150, 56, fill=LEATHER, sw=4, rx=6)
        # the same carrying handle as the green case's, with its brass mounts, hanging under it, and
        # its clasps down at the bottom edge beside it: the whole case stood on its head
        s.rect(439, 90, 32, 14, fill="none", stroke=INK, sw=5, rx=5)
        for x in (435, 469):
            s.rect(x, 84, 6, 6, fill=BRASS, sw=1.5)
        for x in (408, 492):
            s.rect(x, 78, 10, 8, fill=BRASS_LIGHT, sw=2)
        for x in (396, 514):
            s.rect(x - 6, 34, 12, 56, fill=BRASS, sw=2)
        s.line(380, 48, 530, 48, stroke=LEATHER_DARK, sw=2)
    # the lower bunk with the man who slept all night
    s.rect(10, 400, 250, 140, fill=LEATHER, sw=4, rx=8)
    s.path("M20,420 Q80,380 150,400 Q220,390 250,420 L250,500 L20,500 Z", fill=NIGHT_MID, sw=3)
    s.ellipse(56, 404, 36, 16, fill=PAPER, sw=3)
    s.circle(64, 394, 16, fill=SHADE, sw=3)
    s.path("M48,386 q16,-12 32,0", stroke=INK, sw=3)
    s.path("M60,394 q4,3 8,0", stroke=INK, sw=2)
    s.rect(10, 540, 250, 60, fill=LEATHER_DARK, sw=4)
    # his boots below the bunk, snow still on their toes
    s.shadow(172, 688, 62, 10)
    # (there from the first picture: they only matter once the time the snow began is asked)
    with s.clue(4 if upto >= 4 else None):
        # the melt: a dark wet patch soaking into the carpet under the toes
        s.ellipse(174, 690, 56, 9, fill=NIGHT_DARK, sw=0, opacity=0.55)
        # stood close together, so a tap on either boot's snow lands on the answer
        for x in (150, 196):
            s.path(f"M{x},600 L{x+24},600 L{x+24},664 Q{x+50},668 {x+50},684 L{x-4},684 L{x-4},664 Z", fill=INK, sw=3,
                   stroke=LEATHER_DARK)
            # lumpy clumps of snow clinging over the toe, not a smooth shine
            s.path(f"M{x},666 q2,-10 10,-8 q4,-8 12,-4 q8,-6 14,2 q8,0 10,10 q6,4 2,10 "
                   f"q-4,-4 -8,0 q-4,-5 -9,-1 q-5,-4 -10,0 q-5,-4 -10,0 q-6,-3 -11,-9 Z", fill=SNOW, sw=2)
            s.circle(x + 10, 604, 6, fill=SNOW, sw=0)
            # meltwater dripping off the snow onto the wet patch
            for dx, dy in ((40, 696), (22, 700)):
                s.path(f"M{x+dx},{dy-7} q5,6 3,9 q-3,3 -6,0 q-2,-3 3,-9 Z", fill=SKY_PALE, sw=1.5)
    # what the search leaves on the floor beside the button: the Countess's other glove, Holm's
    # slipper kicked out from under his bunk (its twin still there), all as large as the button
    if upto >= 2:
        s.path("M452,660 q10,-10 30,-4 l16,-6 q8,4 0,10 l10,4 q-2,8 -12,4 l-6,8 q-24,6 -38,-4 q-8,-6 0,-12 Z",
               fill=SAGE_LIGHT, sw=3)
        _slipper(s, 290, 652)
    _slipper(s, 104, 676)
    # Holm's brass cuff link, as round and as bright as the button, dropped when he undressed: its
    # twin lies on his blanket, so it is an occupant's, not a stranger's
    if upto >= 2:
        for cx, cy, r in ((250, 752, 16), (214, 446, 11)):
            s.line(cx + r - 2, cy, cx + r + 10, cy + 4, stroke=BRASS, sw=4)
            s.ellipse(cx + r + 12, cy + 5, 5, 3, fill=BRASS, sw=2)
            s.ellipse(cx, cy, r, r * 0.8, fill=BRASS, sw=3)
            s.ellipse(cx, cy, r * 0.5, r * 0.4, fill=BRASS_LIGHT, sw=0)
    # a brass button torn from a railwayman's coat, a tuft of thread still in its eye
    if upto >= 2:
        with s.clue(3):
            s.shadow(384, 734, 24, 6)
            s.circle(380, 722, 20, fill=BRASS, sw=4)
            s.circle(380, 722, 12, fill="none", stroke=BRASS_LIGHT, sw=3)
            s.circle(375, 718, 3, fill=INK, sw=0)
            s.circle(385, 726, 3, fill=INK, sw=0)
            # a tuft of pale blue-grey thread still in its eye, big enough to tell its colour
            s.path("M385,726 q14,8 10,24 M385,726 q20,2 24,16 M375,718 q18,-6 28,8", stroke=INK, sw=10)
            s.path("M385,726 q14,8 10,24 M385,726 q20,2 24,16 M375,718 q18,-6 28,8", stroke=SKY_PALE, sw=6)
    # the opposite seat, the lady's hat box and her gloves
    s.rect(340, 430, 250, 110, fill=SAGE, sw=4, rx=8)
    s.rect(340, 540, 250, 60, fill=SAGE_DARK, sw=4)
    s.ellipse(480, 470, 46, 14, fill=BRASS_LIGHT, sw=3)
    s.rect(434, 470, 92, 50, fill=BRASS_LIGHT, sw=0)
    s.line(434, 470, 434, 520, sw=3)
    s.line(526, 470, 526, 520, sw=3)
    s.ellipse(480, 520, 46, 14, fill=BRASS_LIGHT, sw=3)
    if upto >= 2:  # the guard's search: the hat box's lid off, set on the seat beside it
        s.ellipse(480, 470, 46, 14, fill=LEATHER_DARK, sw=3)
        s.ellipse(560, 516, 30, 22, fill=BRASS, sw=3)
        s.ellipse(560, 516, 20, 14, fill="none", stroke=BRASS_LIGHT, sw=3)
    else:
        s.ellipse(480, 466, 48, 14, fill=BRASS, sw=3)
    # the Countess's green gloves on her seat by her hat box, there from the start: a lady's, not a porter's
    # (from the search on, one of the pair lies on the floor, knocked down when she got up)
    for gx, gy in ((352, 494), (364, 512)) if upto < 2 else ((358, 504),):
        s.path(f"M{gx},{gy} q10,-10 30,-4 l16,-6 q8,4 0,10 l10,4 q-2,8 -12,4 l-6,8 q-24,6 -38,-4 q-8,-6 0,-12 Z",
               fill=SAGE_LIGHT, sw=3)
    # the table under the window with a lamp
    s.rect(200, 380, 200, 16, fill=WOOD_LIGHT, sw=3)
    s.rect(0, 0, 600, 800, fill=lamp, sw=0)
    s.rect(288, 364, 24, 16, fill=BRASS, sw=2)
    s.path("M276,364 L324,364 L314,336 L286,336 Z", fill=PAPER, sw=3)
    # what the night's search leaves about, besides each section's clue: the guard's lantern set down,
    # a cup of tea brought to the Countess, Holm's watch and spectacles put out on the table
    if upto >= 2:
        s.rect(228, 350, 26, 30, fill=BRASS_LIGHT, sw=3, rx=3)
        s.path("M232,350 Q241,336 250,350", stroke=INK, sw=3)
    if upto >= 3:
        s.path("M342,380 L344,362 L366,362 L368,380 Z", fill=SNOW, sw=2)
        s.path("M350,356 q-4,-8 2,-14", stroke=SNOW, sw=2, opacity=0.8)
    if upto >= 4:
        s.circle(384, 371, 9, fill=BRASS, sw=2)
        s.path("M384,362 q-6,-8 -14,-6", stroke=BRASS, sw=2)
        s.path("M262,374 a8,6 0 1 0 16,0 a8,6 0 1 0 -16,0 M278,374 l4,0 M282,374 a8,6 0 1 0 16,0 a8,6 0 1 0 -16,0",
               fill="none", stroke=INK, sw=2)
    spots = {"case": (455, 70)}
    if upto >= 2:
        spots.update(sill=(406, 336), cord=(300, 169))
    if upto >= 3:
        spots["button"] = (380, 722)
    if upto >= 4:
        spots["boots"] = (190, 664)
    return s, spots


def dining_car(upto=4):
    """3.2 The dining car after midnight, the morning's clues as they come to light: `upto` is the
    section it is shown for, and a later section's clue is not drawn yet."""
    s = Svg()
    glow = s.radial("glow", 300, 300, 340, [("0%", BRASS_LIGHT, 0.45), ("100%", BRASS_LIGHT, 0)])
    # ceiling, walls converging on the far door
    s.rect(0, 0, 600, 800, fill=LEATHER_DARK, sw=0)
    s.poly([(0, 0), (600, 0), (380, 200), (220, 200)], fill=WOOD, sw=3)
    s.poly([(0, 0), (220, 200), (220, 420), (0, 640)], fill=WOOD_LIGHT, sw=3)
    s.poly([(600, 0), (380, 200), (380, 420), (600, 640)], fill=WOOD_LIGHT, sw=3)
    s.poly([(0, 640), (220, 420), (380, 420), (600, 640), (600, 800), (0, 800)], fill=LEATHER, sw=3)
    s.poly([(250, 420), (350, 420), (430, 800), (170, 800)], fill=SAGE_DARK, sw=0)
    for t in (0.3, 0.55):
        y = 200 * t
        s.line(220 * t, y, 600 - 220 * t, y, stroke=BRASS, sw=3)
    # the far door, its key ring left hanging in the lock
    s.rect(220, 200, 160, 220, fill=WOOD, sw=4)
    with s.clue(1):  # the door and its keys: a tap on either is the answer
        s.rect(256, 220, 88, 190, fill=LEATHER, sw=3, rx=4)
        # through its window, the luggage van: its lantern and the crates stacked in it
        s.rect(272, 236, 56, 60, fill=NIGHT_DARK, sw=3)
        s.circle(300, 252, 16, fill=BRASS_LIGHT, sw=0, opacity=0.35)
        s.path("M294,246 L306,246 L304,260 L296,260 Z", fill=BRASS_LIGHT, sw=1.5)
        s.rect(276, 272, 24, 22, fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=2)
        s.rect(302, 266, 22, 28, fill=WOOD_LIGHT, stroke=LEATHER_DARK, sw=2)
        s.line(276, 272, 300, 294, stroke=LEATHER_DARK, sw=1.5)
        # the guard's big ring of keys, turned in the lock
        s.rect(324, 318, 12, 22, fill=BRASS, stroke=INK, sw=2, rx=2)
        s.circle(330, 330, 4, fill=INK, sw=0)
        s.circle(322, 356, 16, fill="none", stroke=BRASS_LIGHT, sw=4)
        s.line(330, 334, 326, 342, stroke=BRASS_LIGHT, sw=3)
        for d in ("M310,362 l-10,20 l6,2 l-2,6", "M318,370 l-4,24 l6,0", "M328,371 l4,24 l6,-2",
                  "M336,364 l10,20 l5,-3"):
            s.path(d, stroke=BRASS_LIGHT, sw=4)
    # windows on both sides
    for k, (x0, x1) in enumerate(((20, 110), (130, 190))):
        y0 = 60 + x0 * 0.9
        s.poly([(x0, y0), (x1, y0 + (x1 - x0) * 0.9), (x1, 360), (x0, 400 - x0 * 0.2)], fill=NIGHT, sw=3)
        s.poly([(600 - x0, y0), (600 - x1, y0 + (x1 - x0) * 0.9), (600 - x1, 360), (600 - x0, 400 - x0 * 0.2)],
               fill=NIGHT, sw=3)
    s.rect(0, 0, 600, 800, fill=glow, sw=0)
    # lamps
    for x in (180, 420):
        s.circle(x, 60, 14, fill=BRASS_LIGHT, sw=3)
    # the steward's peaked cap on its hook: a railwayman's, but it changes no face
    s.line(152, 356, 152, 368, stroke=BRASS, sw=4)
    s.rect(136, 374, 32, 16, fill=NIGHT, sw=3)
    s.ellipse(152, 372, 28, 9, fill=NIGHT, sw=3)
    s.rect(147, 378, 10, 8, fill=BRASS, sw=1.5)
    s.path("M134,390 Q152,404 170,390 Z", fill=INK, sw=2)
    # the steward's pantry hatch in the wall, a small square cupboard over a serving ledge, no door
    # anyone walks through; its one little key left in its own lock, which opens nothing but the
    # pantry. By morning the steward has it open, his cups and plates on its shelf.
    s.poly([(176, 278), (214, 306), (214, 344), (176, 318)], fill=WOOD, sw=4)
    if upto >= 4:
        s.poly([(180, 286), (210, 308), (210, 340), (180, 318)], fill=NIGHT_DARK, sw=2)
        s.line(180, 304, 210, 326, stroke=WOOD_LIGHT, sw=3)
        for cx, cy in ((188, 302), (202, 312)):
            s.path(f"M{cx-5},{cy} L{cx-4},{cy-9} L{cx+4},{cy-9} L{cx+5},{cy} Z", fill=SNOW, sw=1.5)
        s.ellipse(195, 326, 10, 4, fill=SNOW, sw=1.5)
        s.poly([(176, 278), (160, 284), (160, 326), (176, 318)], fill=WOOD_LIGHT, sw=3)
    else:
        s.line(195, 292, 195, 331, stroke=LEATHER_DARK, sw=2)
        s.circle(191, 312, 2.5, fill=BRASS, sw=0)
        # the little key turned in the hatch's own lock, its ring hanging just below
        s.rect(200, 310, 8, 12, fill=BRASS, stroke=INK, sw=1.5, rx=1)
        s.line(204, 322, 204, 330, stroke=BRASS_LIGHT, sw=3)
        s.circle(204, 337, 7, fill="none", stroke=BRASS_LIGHT, sw=3)
        # a brass cup painted on its door, as on any pantry: a cupboard for crockery, not a key box
        s.path("M181,294 L182,302 Q186,306 190,305 L191,297 Z", fill=BRASS_LIGHT, stroke=INK, sw=1.5)
        s.path("M191,298 q4,1 2,5 l-3,0", stroke=BRASS_LIGHT, sw=1.5)
    s.poly([(172, 318), (218, 350), (218, 356), (172, 324)], fill=WOOD_LIGHT, sw=2)
    if upto < 4:
        # a cup left out on the serving ledge under the shut hatch
        s.ellipse(182, 326, 8, 3, fill=SNOW, sw=1.5)
        s.path("M177,325 L178,316 L186,316 L187,325 Z", fill=SNOW, sw=1.5)
    # left table with its bench; a false moustache on the carpet under it
    s.poly([(10, 470), (170, 440), (190, 470), (30, 510)], fill=PAPER, sw=3)
    s.line(100, 490, 100, 620, stroke=BRASS, sw=6)
    s.ellipse(100, 624, 30, 8, fill=BRASS, sw=2)
    s.rect(120, 300, 14, 30, fill=SKY_PALE, sw=2, fill_opacity=0.7)
    s.ellipse(60, 470, 20, 7, fill=SNOW, sw=2)
    s.path("M50,470 L52,454 L68,454 L70,470 Z", fill=SNOW, sw=2)
    # the left table was laid for two: a second coffee cup, and the two diners' newspaper open on
    # it with a cutting taken out low on the page, one square hole no one could look through
    s.ellipse(112, 452, 16, 5, fill=SNOW, sw=2)
    s.path("M104,452 L105,438 L119,438 L120,452 Z", fill=SNOW, sw=2)
    s.poly([(40, 486), (128, 470), (144, 500), (56, 518)], fill=PAPER, sw=3)
    for k in range(3):
        s.line(52 + k * 3, 490 + k * 7, 90 + k * 3, 483 + k * 7, stroke=STONE, sw=2)
    s.poly([(100, 486), (122, 482), (128, 494), (106, 498)], fill=NIGHT_DARK, stroke=INK, sw=2)
    with s.clue(2 if upto >= 2 else None):
        # a bushy false moustache, its two waxed ends curled up, big enough to read as one
        s.path("M212,690 Q196,672 178,680 Q166,686 168,676 Q156,690 172,698 Q192,708 212,698 "
               "Q232,708 252,698 Q268,690 256,676 Q258,686 246,680 Q228,672 212,690 Z", fill=INK,
               sw=2, stroke=LEATHER_DARK)
        s.path("M184,688 q12,-6 22,2 M218,690 q12,-8 22,-2 M190,696 q10,-2 18,0 M216,696 q10,-2 18,0",
               stroke=STONE, sw=1.5)
    # a diner's black kid glove dropped under the left table, as dark as the moustache: its twin
    # lies on the table above, so it is only a diner's
    s.path("M104,474 l20,-6 l6,4 l-2,6 l-20,6 Z", fill=INK, sw=2, stroke=LEATHER_DARK)
    s.path("M210,772 Q202,752 214,746 L216,728 Q220,722 224,728 L224,742 L228,724 Q232,718 236,724 L234,744 "
           "L240,730 Q245,725 248,732 L242,754 Q254,748 256,756 Q242,772 234,786 Q220,792 210,772 Z",
           fill=INK, sw=2, stroke=LEATHER_DARK)
    s.path("M218,774 q12,4 22,-6", stroke=STONE, sw=1.5)
    if upto >= 2:
        # a napkin dropped in the aisle after dinner: soft folded linen
        s.path("M294,622 Q300,606 312,610 Q320,596 334,602 Q346,596 350,610 Q362,620 352,630 Q350,644 334,640 "
               "Q322,650 312,640 Q296,642 294,622 Z", fill=SNOW, sw=3)
        s.path("M306,620 Q318,618 326,628 M330,608 Q332,620 344,626 M316,634 Q326,632 334,640", stroke=SHADE, sw=2)
        # and a diner's black bow tie, pulled off after dinner: as big and as dark as the moustache,
        # but it changes no face
        s.path("M360,730 L322,710 Q312,730 322,750 Z M360,730 L398,710 Q408,730 398,750 Z", fill=INK, sw=2,
               stroke=LEATHER_DARK)
        s.rect(352, 721, 16, 18, fill=INK, sw=2, stroke=LEATHER_DARK, rx=3)
        s.path("M328,720 q10,6 20,8 M328,740 q10,-6 20,-8 M392,720 q-10,6 -20,8 M392,740 q-10,-6 -20,-8", stroke=STONE,
               sw=1.5)
    # the cello case standing against the left wall, a cut end of grey cord caught in its lid
    s.shadow(60, 760, 50, 10)
    with s.clue(4 if upto >= 4 else None):
        s.path("M40,760 Q20,700 38,660 Q30,620 44,590 L48,520 Q60,500 72,520 L76,590 Q92,620 84,660 Q102,700 82,760 Z",
               fill=NIGHT_MID, sw=4)
        s.line(60, 530, 60, 750, stroke=INK, sw=2)
        if upto >= 4:
            # the lid not quite shut on a cut end of the hemp-grey cord the case hung on outside
            # the window, its frayed end hanging out down the case's side; nothing else shows
            s.line(60, 610, 60, 690, stroke=NIGHT_DEEP, sw=4)
            s.path("M60,640 Q74,646 76,664 Q78,680 72,694", stroke=INK, sw=9)
            s.path("M60,640 Q74,646 76,664 Q78,680 72,694", stroke=STONE_LIGHT, sw=5)
            s.path("M72,694 l-5,10 M72,694 l1,11 M72,694 l6,9", stroke=STONE_LIGHT, sw=3)
        for y in (600, 700):
            s.rect(52, y, 16, 8, fill=BRASS, sw=2)
    # right table, a newspaper on the seat with two eye holes cut in it
    s.poly([(590, 470), (430, 440), (410, 470), (570, 510)], fill=PAPER, sw=3)
    s.line(500, 490, 500, 620, stroke=BRASS, sw=6)
    s.ellipse(500, 624, 30, 8, fill=BRASS, sw=2)
    s.rect(440, 540, 160, 50, fill=NIGHT, sw=4, rx=8)
    s.rect(440, 590, 160, 80, fill=NIGHT_DARK, sw=4)
    with s.clue(3 if upto >= 3 else None):
        s.poly([(456, 508), (546, 496), (556, 560), (466, 572)], fill=PAPER, sw=3)
        s.line(501, 502, 511, 566, stroke=SHADE, sw=2)
        for y in (516, 528, 548):
            s.line(470, y + 6, 496, y + 2, stroke=STONE, sw=2)
            s.line(516, y, 540, y - 4, stroke=STONE, sw=2)
        s.ellipse(482, 536, 7, 6, fill=NIGHT_DARK, stroke=INK, sw=2)
        s.ellipse(526, 530, 7, 6, fill=NIGHT_DARK, stroke=INK, sw=2)
    # a coffee cup on the right table
    s.ellipse(540, 470, 22, 7, fill=SNOW, sw=2)
    s.path("M528,470 L530,452 L550,452 L552,470 Z", fill=SNOW, sw=2)
    # the car as the morning goes on, besides each section's clue: the steward clears and lays the tables
    if upto >= 2:
        s.ellipse(150, 484, 16, 5, fill=SNOW, sw=2)
    if upto >= 3:
        s.path("M36,470 L40,420 L48,410 L48,398 L56,398 L56,410 L64,420 L68,470 Z", fill=SAGE_DARK, sw=3)
        s.ellipse(460, 462, 18, 5, fill=SNOW, sw=2)
    spots = {"keys": (324, 352), "moustache": (212, 690), "newspaper": (505, 534), "cello": (72, 648)}
    return s, {k: v for k, v in list(spots.items())[:upto]}


# Each chapter's picture shows everything; sections 1 to 3 are played on the variants "a" to "c".
SCENES = {"Stage3_1": compartment, "Stage3_2": dining_car}
for _name, _make in list(SCENES.items()):
    for _upto, _letter in ((1, "a"), (2, "b"), (3, "c")):
        SCENES[_name + _letter] = (lambda m, u: lambda: m(u))(_make, _upto)
