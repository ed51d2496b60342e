"""File 3, the night train: the station platform at dawn, where the jewels leave the express."""
from draw import *


def _prints(s, pts, size=1.3, opacity=0.6):
    footprints(s, pts, size=size, fill=INK, opacity=opacity)


def _hat_box(s, cx, top, false_bottom=False):
    """A round hat box, 56 across, its lid at `top`, the twins of the van's shelf; with
    `false_bottom` it stands on the shallow drum pasted under it in the van."""
    if false_bottom:
        s.rect(cx - 28, top + 46, 56, 14, fill=STONE_LIGHT, sw=0)
        s.line(cx - 28, top + 46, cx - 28, top + 60, sw=3)
        s.line(cx + 28, top + 46, cx + 28, top + 60, sw=3)
        s.ellipse(cx, top + 60, 28, 7, fill=STONE_LIGHT, sw=3)
        s.rect(cx - 27, top + 46, 54, 14, fill=STONE_LIGHT, sw=0)
    s.rect(cx - 28, top + 6, 56, 40, fill=SHADE, sw=0)
    s.line(cx - 28, top + 6, cx - 28, top + 46, sw=3)
    s.line(cx + 28, top + 6, cx + 28, top + 46, sw=3)
    s.ellipse(cx, top + 46, 28, 8, fill=SHADE, sw=3)
    s.rect(cx - 27, top + 30, 54, 16, fill=SHADE, sw=0)
    s.ellipse(cx, top + 4, 30, 9, fill=BRASS, sw=3)
    s.path(f"M{cx-10},{top-4} Q{cx},{top-18} {cx+10},{top-4}", stroke=INK, sw=3)


def _chalk(s, cx, cy, k=12):
    """The station porter's chalk cross on what he has taken off the train."""
    for stroke, sw in ((INK, 7), (SNOW, 4)):
        s.line(cx - k, cy - k, cx + k, cy + k, stroke=stroke, sw=sw)
        s.line(cx + k, cy - k, cx - k, cy + k, stroke=stroke, sw=sw)


def _bucket(s, cx, top, snow_broken):
    """A fire bucket on its hook, 48 across, capped with the night's snow."""
    s.line(cx, top - 30, cx, top - 14, stroke=INK, sw=3)
    s.path(f"M{cx-22},{top} Q{cx},{top-28} {cx+22},{top}", stroke=INK, sw=3)
    s.poly([(cx - 24, top), (cx + 24, top), (cx + 18, top + 46), (cx - 18, top + 46)], fill=BRASS, sw=4)
    s.line(cx - 22, top + 14, cx + 22, top + 14, stroke=LEATHER_DARK, sw=2)
    s.line(cx - 20, top + 34, cx + 20, top + 34, stroke=LEATHER_DARK, sw=2)
    if snow_broken:
        # the cap dug open: a dark hollow, snow thrown on the rim
        s.path(f"M{cx-26},{top+2} Q{cx-24},{top-12} {cx-12},{top-8} L{cx-8},{top+2} Z", fill=SNOW, stroke=INK, sw=2)
        s.path(f"M{cx+26},{top+2} Q{cx+22},{top-10} {cx+12},{top-6} L{cx+8},{top+2} Z", fill=SNOW, stroke=INK, sw=2)
        s.ellipse(cx, top + 1, 19, 8, fill=NIGHT_DEEP, stroke=INK, sw=2)
        s.circle(cx - 30, top + 10, 3, fill=SNOW, sw=0)
        s.circle(cx + 30, top + 14, 3, fill=SNOW, sw=0)
    else:
        s.path(f"M{cx-26},{top+2} Q{cx-20},{top-18} {cx},{top-18} Q{cx+20},{top-18} {cx+26},{top+2} Z",
               fill=SNOW, stroke=INK, sw=2)


# along the platform's edge, clear of the trampled snow at the carriage steps, then down past the
# buckets' post to the cloaked figure
VAN_TRAIL = [(168, 466), (190, 466), (212, 466), (234, 466), (256, 466), (278, 466), (300, 466), (322, 466),
             (344, 468), (364, 474), (376, 490), (380, 512), (378, 538), (378, 562), (380, 586), (386, 610),
             (394, 634), (402, 658), (410, 682), (416, 706), (422, 730), (434, 752), (454, 768), (476, 778)]


def platform(upto=4):
    """3.4 The station platform at dawn: the passengers for this station leave the express. `upto`
    is the section it is shown for: a later section's clue is not drawn yet."""
    s = Svg()
    dawn = s.linear("dawn", [("0%", NIGHT_MID), ("70%", SKY_PALE), ("100%", SHADE)])
    snow = s.linear("snowfloor", [("0%", SHADE), ("100%", SNOW)])
    lit = s.radial("lit", 535, 315, 90, [("0%", BRASS_LIGHT), ("100%", BRASS)])
    # the dawn sky over the line, the far hills
    s.rect(0, 0, 600, 460, fill=dawn, sw=0)
    s.path("M0,200 Q90,170 180,190 Q280,160 380,186 Q470,170 600,192 L600,230 L0,230 Z", fill=STONE_LIGHT, sw=0)
    # the express along the platform: the luggage van, then the carriage
    s.rect(-10, 206, 212, 220, fill=LEATHER, sw=4, rx=6)
    s.rect(214, 206, 260, 220, fill=NIGHT, sw=4, rx=6)
    for x0, x1 in ((-10, 202), (214, 474)):
        s.path(f"M{x0},212 Q{x0},194 {x0+14},194 L{x1-14},194 Q{x1},194 {x1},212 Z", fill=SNOW, stroke=INK, sw=3)
        s.rect(x0, 410, x1 - x0, 14, fill=NIGHT_DARK, sw=2)
    s.rect(202, 250, 12, 120, fill=NIGHT_DARK, sw=2)
    for x in (20, 60, 170):
        s.line(x, 226, x, 404, stroke=LEATHER_DARK, sw=2)
    # the van's sliding door, pushed back a hand's width: a dark gap
    s.rect(86, 236, 64, 172, fill=WOOD, sw=4, rx=3)
    s.rect(150, 236, 18, 172, fill=NIGHT_DEEP, sw=3)
    s.rect(136, 310, 8, 26, fill=BRASS, sw=2, rx=2)
    s.line(80, 232, 176, 232, stroke=BRASS, sw=4)
    # the carriage: compartment windows, the blinds down, and its open door with steps
    # the blinds go up one by one as the passengers wake, and the clock moves on: each section's
    # picture changes more than its clue
    for k, x in enumerate((232, 384, 430)):
        s.rect(x, 236, 34 if x > 380 else 44, 70, fill=NIGHT_DARK, stroke=BRASS, sw=3, rx=5)
        s.rect(x + 3, 240, (34 if x > 380 else 44) - 6, 12 if upto >= k + 2 else 36, fill=WALL_DARK, sw=0)
    s.rect(296, 230, 64, 180, fill=NIGHT_DEEP, sw=4, rx=4)
    s.rect(300, 234, 56, 80, fill=BRASS_LIGHT, sw=0, fill_opacity=0.35)
    s.rect(360, 232, 12, 176, fill=NIGHT_MID, sw=3)
    for y in (414, 432):
        s.rect(300, y, 56, 10, fill=STONE, sw=2)
    # the wheels under them
    for x in (30, 160, 250, 440):
        s.circle(x, 436, 14, fill=NIGHT_DEEP, sw=3)
    # the platform, snowed over in the night and not swept
    s.rect(0, 446, 600, 354, fill=snow, sw=0)
    s.rect(0, 446, 600, 10, fill=STONE_LIGHT, sw=2)
    # the canopy over the platform and the station clock hanging from it
    s.rect(-4, 0, 608, 58, fill=WOOD, sw=4)
    s.rect(-4, 50, 608, 12, fill=BRASS, sw=3)
    for x in range(20, 600, 40):
        s.path(f"M{x-20},62 Q{x},80 {x+20},62", fill=WOOD, stroke=INK, sw=2)
    s.rect(292, 62, 16, 26, fill=NIGHT_DARK, sw=2)
    s.circle(300, 124, 40, fill=BRASS, sw=4)
    clock_face(s, 300, 124, 32, 6, 4 + 3 * upto)
    # the station building on the right: the lit waiting room, the booking office open above it
    s.rect(474, 62, 140, 620, fill=WALL, sw=4)
    for y in range(90, 680, 36):
        s.line(474, y, 600, y, stroke=WALL_DARK, sw=2, opacity=0.6)
    # the booking office window, its shutter up since the train came in: the booking clerk at his
    # counter in the railway's peaked cap, a railwayman, nothing for a passenger to fear
    # (as big and as lit as the waiting room's window below it, and he as plainly a man in uniform)
    s.rect(490, 104, 92, 114, fill=lit, sw=4, rx=4)
    s.line(494, 116, 578, 116, stroke=LEATHER_DARK, sw=2)
    s.path("M508,212 Q536,176 564,212 Z", fill=NIGHT_DARK, stroke=INK, sw=2)
    s.circle(536, 170, 13, fill=SHADE, stroke=INK, sw=2)
    s.rect(519, 142, 34, 14, fill=NIGHT_DARK, stroke=INK, sw=2, rx=3)
    s.path("M514,156 L558,156 L552,163 L520,163 Z", fill=INK, sw=0)
    s.circle(536, 149, 3.5, fill=BRASS_LIGHT, sw=0)
    # the bars of his ticket window and the counter in front of him: a window with a man at work
    # behind it, not a picture on a sign
    for x in (504, 518, 554, 568):
        s.line(x, 118, x, 210, stroke=STONE, sw=2)
    s.rect(486, 208, 100, 10, fill=WOOD_LIGHT, sw=3)
    # the waiting room's window: Holm between a constable and the guard
    with s.clue(3 if upto >= 3 else None):
        s.rect(490, 252, 92, 124, fill=WOOD_LIGHT, sw=4, rx=4)
        s.rect(498, 260, 76, 108, fill=lit, sw=2)
        # there from the train's arrival; it matters only to someone making for the door
        s.circle(512, 330, 12, fill=INK, sw=0)
        s.path("M498,368 Q512,336 526,368 Z", fill=INK, sw=0)
        s.circle(560, 334, 12, fill=INK, sw=0)
        s.path("M546,368 Q560,340 574,368 Z", fill=INK, sw=0)
        # the constable between them faces the window, lit: a tall domed helmet with its brass
        # badge over a pale face, a shape no one takes for a cap
        s.circle(536, 334, 12, fill=SHADE, stroke=INK, sw=2)
        s.path("M516,324 Q512,280 536,272 Q560,280 556,324 Z", fill=NIGHT_DARK, stroke=INK, sw=2)
        s.rect(510, 320, 52, 7, fill=NIGHT_DARK, stroke=INK, sw=2, rx=3)
        s.circle(536, 268, 5, fill=NIGHT_DARK, stroke=INK, sw=2)
        s.circle(536, 300, 8, fill=BRASS_LIGHT, stroke=INK, sw=2)
        s.path("M520,368 Q536,344 552,368 Z", fill=NIGHT_DARK, sw=0)
    s.rect(486, 374, 100, 10, fill=WOOD_LIGHT, sw=3)
    s.path("M488,374 Q510,362 536,370 Q560,362 584,374 Z", fill=SNOW, stroke=INK, sw=2)
    # the waiting room door
    s.rect(500, 440, 76, 190, fill=LEATHER, sw=4, rx=3)
    s.circle(566, 540, 5, fill=BRASS, sw=2)
    # trampled snow at the carriage steps, the passengers' prints leading away from them
    for cx, cy in ((304, 496), (330, 494), (352, 502), (318, 510), (286, 504), (342, 516), (300, 520)):
        s.ellipse(cx, cy, 7, 4, fill=STONE, sw=0, opacity=0.55)
    _prints(s, along((306, 514), (226, 622), 8), size=1.1, opacity=0.45)
    _prints(s, along((322, 518), (334, 590), 6), size=1.1, opacity=0.45)
    # the porter's way from the van: his prints between his trolley's wheel tracks
    s.path("M100,458 Q80,580 40,704", stroke=STONE, sw=4, opacity=0.8)
    s.path("M140,458 Q170,580 186,704", stroke=STONE, sw=4, opacity=0.8)
    _prints(s, along((122, 462), (104, 600), 7))
    # one line of big boot prints starting at the van's door: past the carriage steps, behind the
    # buckets' post, on to the cloaked figure; no trolley tracks beside it
    with s.clue(1):
        _prints(s, VAN_TRAIL, size=1.5, opacity=0.75)
    # the porter's trolley with what he brought out of the van, each piece chalked for this station
    s.shadow(110, 724, 110, 12)
    s.rect(18, 690, 190, 14, fill=WOOD, sw=3)
    for x in (40, 186):
        s.circle(x, 714, 14, fill=NIGHT_DARK, sw=3)
        s.circle(x, 714, 4, fill=BRASS, sw=0)
    s.line(18, 690, -4, 600, stroke=WOOD, sw=6)
    s.rect(30, 610, 120, 80, fill=LEATHER, sw=4, rx=6)
    s.line(30, 632, 150, 632, stroke=LEATHER_DARK, sw=3)
    for x in (44, 136):
        s.rect(x - 5, 610, 10, 80, fill=BRASS, sw=2)
    _chalk(s, 90, 660)
    s.rect(112, 558, 92, 52, fill=NIGHT_MID, sw=4, rx=6)
    s.rect(146, 548, 24, 10, fill="none", stroke=INK, sw=3, rx=4)
    _chalk(s, 158, 584, 10)
    # the porter, cap and brass buttons, behind his trolley; at daybreak he has gone to clear the
    # platform beside it
    porter_x = 40 if upto < 4 else 176
    person(s, porter_x, 790, 200, coat=NIGHT, hat=False)
    s.rect(porter_x - 16, 618, 32, 12, fill=NIGHT_DARK, sw=2, rx=3)
    s.rect(porter_x - 20, 628, 40, 4, fill=INK, sw=0)
    for y in (690, 716, 742):
        s.circle(porter_x, y, 3, fill=BRASS, sw=0)
    # a woman from the carriage in a blue-grey hooded cloak much like the van's, hood up against
    # the cold, a plain hat box of her own in her hand: her prints start at the carriage steps
    s.path("M199,534 Q197,488 222,481 Q247,488 245,534 Z", fill=NIGHT_MID, sw=4)
    s.path("M205,526 Q205,494 222,489 Q239,494 239,526 Z", fill=SKY_PALE, sw=2)
    person(s, 222, 640, 180, coat=NIGHT_MID, hat=False)
    s.line(250, 560, 266, 580, sw=4)
    _hat_box(s, 270, 584)
    # a gentleman with his bag
    person(s, 336, 600, 190, coat=LEATHER_DARK, hat=True)
    s.rect(284, 556, 44, 34, fill=LEATHER, sw=4, rx=6)
    s.path("M295,556 Q306,542 317,556", stroke=INK, sw=3)
    s.line(284, 568, 328, 568, stroke=LEATHER_DARK, sw=2)
    # the canopy's iron post with its two fire buckets
    s.rect(430, 58, 16, 704, fill=NIGHT_DARK, sw=3)
    s.rect(424, 748, 28, 16, fill=NIGHT_DARK, sw=3)
    s.line(404, 500, 472, 500, stroke=NIGHT_DARK, sw=5)
    _bucket(s, 410, 530, snow_broken=False)
    # dug open the moment the passenger stopped short: there from then on, so it is nothing new once
    # the search comes up empty
    with s.clue(4 if upto >= 4 else None):
        _bucket(s, 470, 530, snow_broken=upto >= 3)
    # the figure in the long grey hooded cloak, at its side the hat box from the van on its false bottom
    with s.clue(2):
        s.shadow(530, 782, 40, 8)
        s.path("M494,776 L504,632 Q530,600 556,632 L566,776 Z", fill=NIGHT_MID, sw=4)
        s.path("M508,626 Q506,586 530,580 Q554,586 552,626 Q530,640 508,626 Z", fill=NIGHT_MID, sw=4)
        s.path("M514,622 Q514,596 530,592 Q546,596 546,622 Z", fill=SKY_PALE, sw=2)
        s.circle(530, 612, 12, fill=SHADE, sw=3)
        s.line(530, 644, 530, 770, stroke=INK, sw=2, opacity=0.5)
        s.line(500, 690, 486, 700, sw=4)
        _hat_box(s, 470, 690, false_bottom=True)
    if upto >= 4:
        # daybreak: the station porter clearing the platform by his trolley, shovel in his hands,
        # throwing the snow onto a heap in full view, far from where the cloaked passenger stopped
        s.path("M212,792 Q216,770 238,762 Q252,744 274,748 Q292,738 308,752 Q330,760 336,792 Z", fill=SNOW,
               stroke=INK, sw=3)
        s.path("M238,774 q12,-8 24,-4 M288,762 q12,0 20,10 M252,786 q16,-6 30,0", stroke=STONE, sw=2)
        s.line(188, 680, 246, 746, stroke=WOOD, sw=6)
        s.poly([(236, 744), (262, 736), (268, 752), (244, 760)], fill=STONE, sw=3)
        for hx, hy in ((190, 684), (214, 710)):
            s.circle(hx, hy, 6, fill=SHADE, sw=2)
        # daybreak: a constable come out to search the cloaked passenger
        person(s, 376, 790, 200, coat=NIGHT, hat=False)
        s.path("M358,628 Q358,600 376,596 Q394,600 394,628 Z", fill=NIGHT_DARK, sw=3)
        s.rect(354, 626, 44, 6, fill=NIGHT_DARK, sw=2, rx=2)
        s.circle(376, 614, 4, fill=BRASS_LIGHT, sw=0)
        for y in (690, 716, 742):
            s.circle(376, y, 3, fill=BRASS_LIGHT, sw=0)
    spots = {"trail": (234, 466), "cloaked_figure": (470, 728), "window": (536, 314), "bucket": (470, 548)}
    return s, {k: v for k, v in list(spots.items())[:upto]}


# The chapter's picture shows everything; sections 1 to 3 are played on the variants "a" to "c".
SCENES = {"Stage3_4": platform, "Stage3_4a": lambda: platform(1), "Stage3_4b": lambda: platform(2),
          "Stage3_4c": lambda: platform(3)}
