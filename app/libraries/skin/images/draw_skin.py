#!/usr/bin/python3
"""Draws the skin's artwork into this folder: the caption-button glyphs, the
text-button faces and the pieces of the dialog's bars. Run by hand when the
look changes; the pictures are kept in the repository as resources."""

from pathlib import Path

from PIL import Image, ImageDraw

HERE = Path(__file__).resolve().parent

BAR_TOP = (58, 110, 165)
BAR_BOTTOM = (32, 72, 120)
EDGE = (20, 48, 84)

# Glyph faces per state: background, frame, mark.
GLYPH_STATES = {
    "": ((74, 126, 182), (210, 225, 240), (255, 255, 255)),
    "Move": ((110, 160, 215), (255, 255, 255), (255, 255, 255)),
    "Down": ((30, 62, 104), (170, 190, 215), (220, 230, 240)),
}
CLOSE_STATES = {
    "": ((190, 70, 60), (240, 210, 205), (255, 255, 255)),
    "Move": ((225, 95, 80), (255, 255, 255), (255, 255, 255)),
    "Down": ((130, 40, 32), (210, 170, 165), (235, 220, 220)),
}


def gradient(size, top, bottom):
    width, height = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(0, y), (width - 1, y)], fill=colour)
    return image


def glyph(name, mark):
    states = CLOSE_STATES if name == "Close" else GLYPH_STATES
    for state, (face, frame, ink) in states.items():
        image = Image.new("RGB", (13, 13), face)
        draw = ImageDraw.Draw(image)
        draw.rectangle([0, 0, 12, 12], outline=frame)
        mark(draw, ink)
        image.save(HERE / f"fb{name}{state}.png")


def mark_min(draw, ink):
    draw.rectangle([3, 8, 9, 9], fill=ink)


def mark_max(draw, ink):
    draw.rectangle([3, 3, 9, 9], outline=ink)
    draw.line([(3, 4), (9, 4)], fill=ink)


def mark_normal(draw, ink):
    draw.rectangle([5, 2, 10, 7], outline=ink)
    draw.rectangle([2, 5, 7, 10], outline=ink)
    draw.line([(2, 6), (7, 6)], fill=ink)


def mark_close(draw, ink):
    draw.line([(3, 3), (9, 9)], fill=ink, width=2)
    draw.line([(3, 9), (9, 3)], fill=ink, width=2)


def mark_help(draw, ink):
    draw.arc([4, 2, 8, 6], 180, 90, fill=ink)
    draw.line([(6, 6), (6, 8)], fill=ink)
    draw.point([(6, 10)], fill=ink)


def button_faces():
    faces = {
        "btnUp": ((250, 250, 250), (205, 212, 222), (120, 132, 150)),
        "btnMove": ((255, 255, 255), (200, 222, 245), (70, 120, 180)),
        "btnDown": ((190, 205, 222), (222, 230, 240), (50, 90, 140)),
    }
    for name, (top, bottom, frame) in faces.items():
        image = gradient((265, 34), top, bottom)
        draw = ImageDraw.Draw(image)
        draw.rounded_rectangle([0, 0, 264, 33], radius=5, outline=frame)
        # The left edge is kept unstretched: a darker accent marks it.
        draw.line([(3, 5), (3, 28)], fill=frame)
        image.save(HERE / f"{name}.png")


def bar_pieces():
    top = gradient((64, 35), BAR_TOP, BAR_BOTTOM)
    top.save(HERE / "barTopC.png")
    left = gradient((9, 35), BAR_TOP, BAR_BOTTOM)
    ImageDraw.Draw(left).line([(0, 0), (0, 34)], fill=EDGE)
    left.save(HERE / "barTopL.png")
    right = gradient((52, 35), BAR_TOP, BAR_BOTTOM)
    ImageDraw.Draw(right).line([(51, 0), (51, 34)], fill=EDGE)
    right.save(HERE / "barTopR.png")
    bottom = gradient((64, 22), BAR_BOTTOM, BAR_TOP)
    ImageDraw.Draw(bottom).line([(0, 21), (63, 21)], fill=EDGE)
    bottom.save(HERE / "barBottomC.png")
    for name, x in (("barBottomL.png", 0), ("barBottomR.png", 8)):
        piece = gradient((9, 22), BAR_BOTTOM, BAR_TOP)
        draw = ImageDraw.Draw(piece)
        draw.line([(x, 0), (x, 21)], fill=EDGE)
        draw.line([(0, 21), (8, 21)], fill=EDGE)
        piece.save(HERE / name)
    for name, x in (("barSideL.png", 0), ("barSideR.png", 5)):
        side = Image.new("RGB", (6, 16), BAR_BOTTOM)
        ImageDraw.Draw(side).line([(x, 0), (x, 15)], fill=EDGE)
        side.save(HERE / name)


glyph("Min", mark_min)
glyph("Max", mark_max)
glyph("Normal", mark_normal)
glyph("Close", mark_close)
glyph("Help", mark_help)
button_faces()
bar_pieces()
