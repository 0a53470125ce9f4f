#!/usr/bin/python3
"""Draws Korvanix's stored pictures and writes them beside this file.

  imagelist/0.bmp .. 4.bmp   the button pictures (32 x 32, 24-bit, white key)
  glyphs/clear.bmp           the "Clear All" glyph (32 x 32, 24-bit, white key)
  imagelist/N@2x.bmp, glyphs/clear@2x.bmp
                             the same drawn at 64 x 64, for screens of twice
                             the usual density
  icon/korvanix-N.png        the window icon at 128, 64, 48, 32, 24, 16 pixels,
                             and at 256 and 96 for screens of twice the density
  icon/korvanix.svg          the same icon as SVG, drawn as the 256 pixel one
  about/about.jpg            the About picture (245 x 184 baseline JPEG, Exif)

Everything is drawn procedurally: shapes are rendered at several times the
final size and reduced with an area filter (anti-aliasing), gloss and shading
come from gradients. The output is deterministic: the same Pillow, libjpeg and
fonts give the same bytes on every run.

Run:  /usr/bin/python3 assets/generate.py   (needs python3-pil; numpy is not used)
The lettering uses DejaVu Serif Bold Italic (fonts-dejavu-extra) when present;
with only fonts-dejavu-core it slants DejaVu Serif Bold, and without DejaVu
it enlarges and slants Pillow's built-in font.
"""

import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = (255, 255, 255)
# Channel ceiling for every pixel that belongs to a figure in a white-keyed
# bitmap: pure white is the transparent key and must only be background.
FIGURE_MAX = 0xFE


# --------------------------------------------------------------------------
# Colour helpers

def mix(a, b, t):
    """Linear blend of two RGB colours, t = 0 gives a, t = 1 gives b."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade(c, f):
    """Darkens (f < 1) or lightens towards white (f > 1) an RGB colour."""
    if f <= 1:
        return tuple(int(round(x * f)) for x in c)
    return mix(c, WHITE, f - 1)


def ramp_luts(stops):
    """Three 256-entry lookup tables for a colour ramp of (pos, rgb) stops."""
    luts = ([], [], [])
    for v in range(256):
        t = v / 255
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if t <= p1 or p1 == stops[-1][0]:
                u = 0 if p1 == p0 else min(1, max(0, (t - p0) / (p1 - p0)))
                c = mix(c0, c1, u)
                break
        for ch in range(3):
            luts[ch].append(c[ch])
    return luts


def colour_ramp(grey, stops):
    """Maps an L image through a colour ramp to an RGB image."""
    luts = ramp_luts(stops)
    return Image.merge("RGB", [grey.point(lut) for lut in luts])


# --------------------------------------------------------------------------
# Gradient images (L mode, 0..255)

def vertical_gradient(size, y0, y1):
    """0 at row y0, 255 at row y1 (pixel units of the image), clamped."""
    w, h = size
    col = bytes(
        int(round(255 * min(1, max(0, (y + 0.5 - y0) / (y1 - y0)))))
        for y in range(h))
    return Image.frombytes("L", (1, h), col).resize(size, Image.NEAREST)


def horizontal_gradient(size, x0, x1):
    """0 at column x0, 255 at column x1, clamped."""
    w, h = size
    return vertical_gradient((h, w), x0, x1).transpose(Image.TRANSPOSE)


_RADIAL = None


def _radial_table():
    """512 x 512 L image: distance from the centre, 255 at radius 256."""
    global _RADIAL
    if _RADIAL is None:
        n = 512
        rows = []
        for y in range(n):
            dy = (y + 0.5 - n / 2) / (n / 2)
            rows.append(bytes(
                min(255, int(round(255 * math.hypot((x + 0.5 - n / 2) / (n / 2), dy))))
                for x in range(n)))
        _RADIAL = Image.frombytes("L", (n, n), b"".join(rows))
    return _RADIAL


def radial_gradient(size, cx, cy, rx, ry):
    """0 at (cx, cy), 255 on and beyond the ellipse of radii rx, ry."""
    a = 256 / rx
    e = 256 / ry
    return _radial_table().transform(
        size, Image.AFFINE, (a, 0, 256 - cx * a, 0, e, 256 - cy * e),
        resample=Image.BILINEAR, fillcolor=255)


def scaled(grey, lo, hi):
    """Maps 0..255 linearly onto lo..hi (both 0..255)."""
    return grey.point([int(round(lo + (hi - lo) * v / 255)) for v in range(256)])


def eased(grey, gamma):
    """Applies a power curve to an L image."""
    return grey.point([int(round(255 * (v / 255) ** gamma)) for v in range(256)])


# --------------------------------------------------------------------------
# Geometry

def inset_polygon(points, d):
    """The polygon whose edges lie d inside the edges of a simple polygon."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] -
               points[(i + 1) % n][0] * points[i][1] for i in range(n))
    sign = 1 if area > 0 else -1
    lines = []
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        length = math.hypot(x1 - x0, y1 - y0)
        dx, dy = (x1 - x0) / length, (y1 - y0) / length
        nx, ny = -dy * sign, dx * sign
        lines.append(((x0 + nx * d, y0 + ny * d), (dx, dy)))
    out = []
    for i in range(n):
        (p, r), (q, s) = lines[i - 1], lines[i]
        cross = r[0] * s[1] - r[1] * s[0]
        if abs(cross) < 1e-9:
            out.append(q)
            continue
        t = ((q[0] - p[0]) * s[1] - (q[1] - p[1]) * s[0]) / cross
        out.append((p[0] + r[0] * t, p[1] + r[1] * t))
    return out


# --------------------------------------------------------------------------
# Supersampled canvas

class Canvas:
    """An RGBA picture drawn at `ss` times its final size.

    Coordinates given to the shape methods are in final pixels (floats);
    pixel (i, j) covers the square [i, i+1) x [j, j+1).
    """

    def __init__(self, width, height, ss):
        self.width, self.height, self.ss = width, height, ss
        self.size = (width * ss, height * ss)
        self.img = Image.new("RGBA", self.size, (0, 0, 0, 0))

    # shape masks -----------------------------------------------------------
    def _blank(self):
        return Image.new("L", self.size, 0)

    def _box(self, box):
        s = self.ss
        x0, y0, x1, y1 = box
        return [round(x0 * s), round(y0 * s), round(x1 * s) - 1, round(y1 * s) - 1]

    def ellipse(self, box):
        m = self._blank()
        ImageDraw.Draw(m).ellipse(self._box(box), fill=255)
        return m

    def circle(self, cx, cy, r):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r))

    def rect(self, box, radius=0):
        m = self._blank()
        b = self._box(box)
        if radius > 0:
            ImageDraw.Draw(m).rounded_rectangle(b, radius=round(radius * self.ss), fill=255)
        else:
            ImageDraw.Draw(m).rectangle(b, fill=255)
        return m

    def polygon(self, points):
        m = self._blank()
        s = self.ss
        ImageDraw.Draw(m).polygon([(x * s - 0.5, y * s - 0.5) for x, y in points], fill=255)
        return m

    # gradients in final-pixel units ------------------------------------------
    def vgrad(self, y0, y1):
        return vertical_gradient(self.size, y0 * self.ss, y1 * self.ss)

    def hgrad(self, x0, x1):
        return horizontal_gradient(self.size, x0 * self.ss, x1 * self.ss)

    def rgrad(self, cx, cy, rx, ry=None):
        s = self.ss
        return radial_gradient(self.size, cx * s, cy * s, rx * s, (ry or rx) * s)

    # painting ---------------------------------------------------------------
    def paint(self, mask, fill, opacity=None):
        """Lays `fill` (an RGB colour or image) over the picture through `mask`.

        `opacity` is an extra L image or a number 0..1 multiplied into the mask.
        """
        if isinstance(fill, tuple):
            layer = Image.new("RGBA", self.size, fill[:3] + (255,))
        else:
            layer = fill.convert("RGBA")
        alpha = mask
        if isinstance(opacity, Image.Image):
            alpha = ImageChops.multiply(alpha, opacity)
        elif opacity is not None:
            alpha = alpha.point([int(round(v * opacity)) for v in range(256)])
        layer.putalpha(alpha)
        self.img = Image.alpha_composite(self.img, layer)

    def gradient_fill(self, grey, stops):
        return colour_ramp(grey, stops)

    # output -------------------------------------------------------------------
    def reduced(self, scale=1):
        """The picture at its final size (times `scale` for high-density
        screens), by area averaging (premultiplied)."""
        small = self.img.convert("RGBa").resize((self.width * scale, self.height * scale), Image.BOX)
        return small.convert("RGBA")


def white_keyed(rgba, threshold=128):
    """A 24-bit picture on pure white: a pixel is figure when its coverage is at
    least `threshold`, and then keeps its own (unblended) colour, capped below
    pure white; every other pixel is the white key. This keeps the figure's
    outline crisp: no half-white fringe is left once white turns transparent."""
    out = Image.new("RGB", rgba.size, WHITE)
    src = rgba.load()
    dst = out.load()
    for y in range(rgba.height):
        for x in range(rgba.width):
            r, g, b, a = src[x, y]
            if a >= threshold:
                dst[x, y] = (min(r, FIGURE_MAX), min(g, FIGURE_MAX), min(b, FIGURE_MAX))
    return out


# --------------------------------------------------------------------------
# Image list: play buttons

PLAY_BUTTONS = {
    # body (mid tone), shadow edge, glow, rim
    "dark-green": dict(body=(28, 122, 40), edge=(10, 70, 20), glow=(86, 176, 80),
                       rim=(8, 52, 16), sign=(246, 252, 244)),
    "light-green": dict(body=(82, 186, 78), edge=(40, 132, 44), glow=(168, 232, 150),
                        rim=(30, 104, 34), sign=(250, 254, 248)),
    "grey": dict(body=(134, 134, 134), edge=(92, 92, 92), glow=(196, 196, 196),
                 rim=(68, 68, 68), sign=(244, 244, 244)),
}


def draw_play_button(colours, ss=16, scale=1):
    c = Canvas(32, 32, ss)
    cx, cy, r = 16, 16, 15
    # dark rim, then the body inside it
    c.paint(c.circle(cx, cy, r), colours["rim"])
    body = c.circle(cx, cy, r - 1.15)
    # body: deep at the top and rim, a glow rising from the bottom
    shade_map = ImageChops.lighter(
        eased(c.rgrad(cx, cy + 9, 17, 14), 1.2),      # glow centred low
        scaled(c.vgrad(31, 2), 0, 120))               # darker towards the top
    c.paint(body, c.gradient_fill(shade_map, [
        (0.0, colours["glow"]), (0.55, colours["body"]), (1.0, colours["edge"])]))
    # glossy highlight over the upper half
    gloss = c.ellipse((cx - 10.5, 2.5, cx + 10.5, 16.5))
    c.paint(gloss, WHITE, eased(scaled(c.vgrad(15.5, 2.5), 0, 175), 1.3))
    # play sign: upright bar and a triangle pointing right, with a soft shadow
    bar = (9, 9, 12, 23)
    tri = [(14, 9), (24, 16), (14, 23)]
    sign = ImageChops.lighter(c.rect(bar, radius=0.5), c.polygon(tri))
    shadow = ImageChops.offset(sign, round(0.3 * ss), round(1.0 * ss))
    shadow = shadow.filter(ImageFilter.GaussianBlur(0.5 * ss))
    c.paint(ImageChops.multiply(shadow, body), (0, 0, 0), 0.4)
    c.paint(sign, colours["sign"])
    c.paint(sign, shade(colours["body"], 0.9), scaled(c.vgrad(14, 23), 0, 28))
    return c.reduced(scale)


# --------------------------------------------------------------------------
# Image list: floppy disks

FLOPPIES = {
    "muted": dict(body=(112, 130, 152), dark=(78, 94, 116), rim=(52, 62, 80),
                  light=(150, 166, 186), line=(150, 166, 186)),
    "bright": dict(body=(34, 112, 226), dark=(18, 74, 170), rim=(10, 44, 118),
                   light=(92, 160, 250), line=(120, 168, 236)),
}


def draw_floppy(colours, ss=16, scale=1):
    c = Canvas(32, 32, ss)
    x0, y0, x1, y1, cut = 3, 3, 29, 29, 3.5
    outline = [(x0, y0), (x1 - cut, y0), (x1, y0 + cut), (x1, y1), (x0, y1)]
    c.paint(c.polygon(outline), colours["rim"])
    inner = inset_polygon(outline, 1)
    c.paint(c.polygon(inner), c.gradient_fill(c.vgrad(4, 28), [
        (0.0, colours["light"]), (0.45, colours["body"]), (1.0, colours["dark"])]))
    # metal shutter at the top with the slot showing the disk
    shutter = (9, 4, 22, 13)
    c.paint(c.rect(shutter), (96, 100, 108))
    c.paint(c.rect((9, 4, 21, 12)), c.gradient_fill(c.vgrad(4, 12), [
        (0.0, (236, 238, 242)), (0.5, (206, 210, 218)), (1.0, (168, 174, 184))]))
    c.paint(c.rect((16, 5.5, 19, 10.5)), (58, 62, 70))
    c.paint(c.rect((16, 5.5, 19, 6.5)), (34, 36, 42))
    # paper label at the bottom with ruled lines
    label = (7, 16, 25, 28)
    c.paint(c.rect((6, 15, 26, 28)), shade(colours["dark"], 0.85))
    c.paint(c.rect(label), c.gradient_fill(c.vgrad(16, 28), [
        (0.0, (252, 252, 250)), (1.0, (228, 230, 232))]))
    c.paint(c.rect((7, 16, 25, 18)), colours["line"])
    for y in (21, 24):
        c.paint(c.rect((9, y, 23, y + 1)), (176, 184, 196))
    # gloss: a soft band over the upper left of the case
    band = c.polygon([(4, 4), (14, 4), (4, 14)])
    c.paint(band, WHITE, scaled(c.rgrad(4, 4, 11), 90, 0))
    return c.reduced(scale)


# --------------------------------------------------------------------------
# Glyph of the Clear All button: a blank sheet with a folded corner

def draw_blank_sheet(ss=16, scale=1):
    c = Canvas(32, 32, ss)
    x0, y0, x1, y1, fold = 6, 2, 26, 30, 7
    outline = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    # a thin soft shadow to the right and below
    shadow = [(p[0] + 1, p[1] + 1) for p in outline]
    c.paint(c.polygon(shadow), (188, 196, 212))
    blue = (36, 86, 196)
    c.paint(c.polygon(outline), blue)
    c.paint(c.polygon(inset_polygon(outline, 1)), c.gradient_fill(c.vgrad(3, 29), [
        (0.0, (253, 253, 253)), (1.0, (244, 247, 252))]))
    flap = [(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]
    c.paint(c.polygon(flap), blue)
    c.paint(c.polygon(inset_polygon(flap, 1)), c.gradient_fill(c.vgrad(y0, y0 + fold), [
        (0.0, (236, 242, 252)), (1.0, (196, 212, 238))]))
    return c.reduced(scale)


# --------------------------------------------------------------------------
# Window icon: two sheets and a green two-headed arrow

def icon_geometry(n):
    """Pixel geometry for the icon at n pixels, snapped to whole pixels."""
    def px(u):
        return round(u * n)

    small = n <= 24
    g = {}
    g["outline"] = max(1.0, n / 64)
    g["fold"] = max(3, px(0.16))
    g["back"] = (px(0.06), px(0.04), px(0.64), px(0.74))
    g["front"] = (px(0.36), px(0.24), px(0.94), px(0.96))
    if n == 16:
        g["back"], g["front"], g["fold"] = (1, 0, 10, 12), (6, 3, 15, 16), 3
    elif n == 24:
        g["back"], g["front"], g["fold"] = (1, 1, 15, 18), (9, 5, 23, 23), 4
    # arrow: centre line, shaft half-thickness, head half-height and length,
    # chosen so the shaft's edges fall on pixel boundaries
    if small:
        yc, t, hh = {16: (9.5, 1.5, 4.5), 24: (13, 2, 6)}[n]
        xl, xr = 0, n
    else:
        yc, t, hh = px(0.56), round(0.075 * n), round(0.19 * n)
        xl, xr = px(0.02), px(0.98)
    hl = hh
    g["arrow"] = (xl, xr, yc, t, hh, hl)
    g["small"] = small
    return g


def sheet_polygons(box, fold):
    x0, y0, x1, y1 = box
    body = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    flap = [(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]
    return body, flap


def draw_sheet(c, box, fold, g):
    n, ss = c.width, c.ss
    body, flap = sheet_polygons(box, fold)
    # soft drop shadow
    m = c.polygon([(x + n * 0.025, y + n * 0.035) for x, y in body])
    blur = max(0.5, n * 0.025) * ss
    c.paint(m.filter(ImageFilter.GaussianBlur(blur)), (0, 0, 0), 0.30 if n > 24 else 0.22)
    grey = (128, 128, 128) if n <= 32 else (150, 150, 150)
    c.paint(c.polygon(body), grey)
    c.paint(c.polygon(inset_polygon(body, g["outline"])), c.gradient_fill(
        c.vgrad(box[1], box[3]), [(0.0, (255, 255, 255)), (1.0, (238, 240, 243))]))
    c.paint(c.polygon(flap), grey)
    c.paint(c.polygon(inset_polygon(flap, g["outline"])), c.gradient_fill(
        c.vgrad(box[1], box[1] + fold), [(0.0, (246, 246, 246)), (1.0, (206, 208, 212))]))
    if not g["small"]:
        # faint text lines suggesting a document
        x0, y0, x1, y1 = box
        step = max(2, round(n / 16))
        y = y0 + fold + step
        while y + 1 < y1 - step:
            right = x1 - step * 1.5
            c.paint(c.rect((x0 + step * 1.2, y, right, y + max(1, n / 64))), (214, 218, 226))
            y += step


def arrow_polygon(xl, xr, yc, t, hh, hl):
    return [(xl, yc), (xl + hl, yc - hh), (xl + hl, yc - t), (xr - hl, yc - t),
            (xr - hl, yc - hh), (xr, yc), (xr - hl, yc + hh), (xr - hl, yc + t),
            (xl + hl, yc + t), (xl + hl, yc + hh)]


def draw_arrow(c, g):
    n, ss = c.width, c.ss
    xl, xr, yc, t, hh, hl = g["arrow"]
    poly = arrow_polygon(xl, xr, yc, t, hh, hl)
    # shadow under the arrow
    if n > 24:
        m = c.polygon([(x + n * 0.015, y + n * 0.025) for x, y in poly])
        c.paint(m.filter(ImageFilter.GaussianBlur(n * 0.02 * ss)), (0, 0, 0), 0.35)
    rim = (18, 96, 28)
    c.paint(c.polygon(poly), rim)
    inner = c.polygon(inset_polygon(poly, max(1, round(n / 48))))
    fill = c.gradient_fill(c.vgrad(yc - hh, yc + hh), [
        (0.0, (120, 214, 100)), (0.5, (52, 168, 58)), (1.0, (28, 128, 38))])
    c.paint(inner, fill)
    if n > 24:
        # gloss on the upper half of the shaft and heads
        gloss = ImageChops.multiply(inner, c.rect((0, yc - hh, n, yc)))
        c.paint(gloss, WHITE, scaled(c.vgrad(yc, yc - hh), 0, 110))


def draw_icon(n):
    ss = 8 if n >= 128 else 16
    c = Canvas(n, n, ss)
    g = icon_geometry(n)
    draw_sheet(c, g["back"], g["fold"], g)
    draw_sheet(c, g["front"], g["fold"], g)
    draw_arrow(c, g)
    return c.reduced()


def svg_number(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def svg_points(points):
    return " ".join("%s,%s" % (svg_number(x), svg_number(y)) for x, y in points)


def svg_colour(c):
    return "#%02x%02x%02x" % c


def svg_gradient(ident, y0, y1, stops, opacities=None):
    """A vertical gradient in picture units from y0 to y1."""
    out = ['<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="0" y1="%s" x2="0" y2="%s">'
           % (ident, svg_number(y0), svg_number(y1))]
    for i, (pos, colour) in enumerate(stops):
        opacity = "" if opacities is None else ' stop-opacity="%s"' % svg_number(opacities[i])
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (svg_number(pos), svg_colour(colour), opacity))
    out.append("</linearGradient>")
    return "".join(out)


def draw_icon_svg(n=256):
    """The window icon as SVG: the same shapes, colours and gradients as the
    PNG of n pixels, for the icon theme's scalable size."""
    g = icon_geometry(n)
    defs, body = [], []
    defs.append('<filter id="sheet-shadow" x="-10%%" y="-10%%" width="130%%" height="130%%">'
                '<feGaussianBlur stdDeviation="%s"/></filter>' % svg_number(max(0.5, n * 0.025)))
    for k, box in enumerate((g["back"], g["front"])):
        fold = g["fold"]
        sheet, flap = sheet_polygons(box, fold)
        shadow = [(x + n * 0.025, y + n * 0.035) for x, y in sheet]
        body.append('<polygon points="%s" fill="#000000" fill-opacity="0.3" filter="url(#sheet-shadow)"/>'
                    % svg_points(shadow))
        grey = svg_colour((128, 128, 128) if n <= 32 else (150, 150, 150))
        defs.append(svg_gradient("paper%d" % k, box[1], box[3], [(0.0, (255, 255, 255)), (1.0, (238, 240, 243))]))
        defs.append(svg_gradient("fold%d" % k, box[1], box[1] + fold,
                                 [(0.0, (246, 246, 246)), (1.0, (206, 208, 212))]))
        body.append('<polygon points="%s" fill="%s"/>' % (svg_points(sheet), grey))
        body.append('<polygon points="%s" fill="url(#paper%d)"/>'
                    % (svg_points(inset_polygon(sheet, g["outline"])), k))
        body.append('<polygon points="%s" fill="%s"/>' % (svg_points(flap), grey))
        body.append('<polygon points="%s" fill="url(#fold%d)"/>' % (svg_points(inset_polygon(flap, g["outline"])), k))
        x0, y0, x1, y1 = box
        step = max(2, round(n / 16))
        y = y0 + fold + step
        while y + 1 < y1 - step:
            body.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#d6dae2"/>'
                        % (svg_number(x0 + step * 1.2), svg_number(y), svg_number(x1 - step * 1.5 - x0 - step * 1.2),
                           svg_number(max(1, n / 64))))
            y += step
    xl, xr, yc, t, hh, hl = g["arrow"]
    arrow = arrow_polygon(xl, xr, yc, t, hh, hl)
    inner = inset_polygon(arrow, max(1, round(n / 48)))
    defs.append('<filter id="arrow-shadow" x="-10%%" y="-30%%" width="130%%" height="160%%">'
                '<feGaussianBlur stdDeviation="%s"/></filter>' % svg_number(n * 0.02))
    defs.append(svg_gradient("arrow", yc - hh, yc + hh,
                             [(0.0, (120, 214, 100)), (0.5, (52, 168, 58)), (1.0, (28, 128, 38))]))
    defs.append(svg_gradient("gloss", yc, yc - hh, [(0.0, WHITE), (1.0, WHITE)], [0.0, 110 / 255]))
    defs.append('<clipPath id="upper-half"><rect x="0" y="%s" width="%d" height="%s"/></clipPath>'
                % (svg_number(yc - hh), n, svg_number(hh)))
    body.append('<polygon points="%s" fill="#000000" fill-opacity="0.35" filter="url(#arrow-shadow)"/>'
                % svg_points([(x + n * 0.015, y + n * 0.025) for x, y in arrow]))
    body.append('<polygon points="%s" fill="%s"/>' % (svg_points(arrow), svg_colour((18, 96, 28))))
    body.append('<polygon points="%s" fill="url(#arrow)"/>' % svg_points(inner))
    body.append('<polygon points="%s" fill="url(#gloss)" clip-path="url(#upper-half)"/>' % svg_points(inner))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<title>Korvanix</title>\n<defs>\n%s\n</defs>\n%s\n</svg>\n'
            % (n, n, n, n, "\n".join(defs), "\n".join(body)))


# --------------------------------------------------------------------------
# About picture: a sepia portrait in a dark oval with the maker's name

ABOUT_SIZE = (245, 184)
MAKER = "Korvanix Works"
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def italic_font(size):
    """A DejaVu italic face if installed; otherwise an upright DejaVu face or
    Pillow's own font, which the caller slants itself. Returns (font, slanted)."""
    for name in ("DejaVuSerif-BoldItalic.ttf", "DejaVuSerif-Italic.ttf",
                 "DejaVuSans-BoldOblique.ttf", "DejaVuSans-Oblique.ttf"):
        path = os.path.join(FONT_DIR, name)
        if os.path.exists(path):
            return ImageFont.truetype(path, size), True
    for name in ("DejaVuSerif-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSans.ttf"):
        path = os.path.join(FONT_DIR, name)
        if os.path.exists(path):
            return ImageFont.truetype(path, size), False
    return ImageFont.load_default(), False


def text_mask(size, text, font_size, baseline_y):
    """L mask of `text` in italics, centred horizontally, on `baseline_y`."""
    font, italic = italic_font(font_size)
    w, h = size
    m = Image.new("L", size, 0)
    if isinstance(font, ImageFont.FreeTypeFont):
        probe = ImageDraw.Draw(Image.new("L", (1, 1)))
        left, _, right, _ = probe.textbbox((0, 0), text, font=font, anchor="ls")
        x = (w - (right - left)) / 2 - left
        ImageDraw.Draw(m).text((x, baseline_y), text, font=font, fill=255, anchor="ls")
    else:
        # Pillow's built-in bitmap font is small: draw it, then enlarge it
        small = Image.new("L", (len(text) * 12 + 8, 24), 0)
        ImageDraw.Draw(small).text((4, 4), text, font=font, fill=255)
        small = small.crop(small.getbbox())
        height = round(font_size * 0.72)
        big = small.resize((round(small.width * height / small.height), height), Image.BICUBIC)
        m.paste(big, ((w - big.width) // 2, baseline_y - height))
    if not italic:
        slant = 0.22
        m = m.transform(size, Image.AFFINE, (1, slant, -slant * baseline_y, 0, 1, 0),
                        resample=Image.BICUBIC)
    return m


def portrait_luminance(w, h, s):
    """The portrait in grey levels; s is the supersampling factor."""
    c = Canvas(w // s, h // s, s)  # shapes in final-pixel units
    W, H = c.width, c.height
    cx = W * 0.5
    key = c.rgrad(cx - 40, H * 0.20, 130, 120)      # key light from the upper left

    def lit(lo, hi, *extra):
        g = scaled(key, hi, lo)
        for e in extra:
            g = ImageChops.multiply(g, e)
        return g

    def soft(mask, radius):
        return mask.filter(ImageFilter.GaussianBlur(radius * s))

    def weaken(mask, level):
        return mask.point([v * level // 255 for v in range(256)])

    # studio backdrop: a pool of light beside the head, falling off outwards
    lum = scaled(eased(c.rgrad(W * 0.36, H * 0.30, W * 0.60, H * 0.85), 0.8), 150, 52)
    # figure shapes
    shoulders = c.ellipse((cx - 98, H * 0.66, cx + 98, H * 1.60))
    neck = c.rect((cx - 13, H * 0.44, cx + 13, H * 0.80), radius=5)
    skull = c.ellipse((cx - 28, H * 0.15, cx + 28, H * 0.56))
    jaw = c.ellipse((cx - 22, H * 0.30, cx + 22, H * 0.64))
    head = ImageChops.lighter(skull, jaw)
    ears = ImageChops.lighter(c.ellipse((cx - 32, H * 0.36, cx - 24, H * 0.48)),
                              c.ellipse((cx + 24, H * 0.36, cx + 32, H * 0.48)))
    hair_cap = c.ellipse((cx - 31.5, H * 0.125, cx + 30.5, H * 0.47))
    hair = ImageChops.subtract(hair_cap, c.ellipse((cx - 26, H * 0.255, cx + 31, H * 0.76)))
    shirt = c.polygon([(cx - 17, H * 0.72), (cx + 17, H * 0.72), (cx, H * 1.02)])
    tie = c.polygon([(cx - 4, H * 0.80), (cx + 4, H * 0.80), (cx + 6.5, H * 1.02),
                     (cx - 6.5, H * 1.02)])
    knot = c.polygon([(cx - 5, H * 0.745), (cx + 5, H * 0.745), (cx + 3.2, H * 0.81),
                      (cx - 3.2, H * 0.81)])
    lapel_l = c.polygon([(cx - 19, H * 0.71), (cx - 2, H * 1.02), (cx - 15, H * 1.02),
                         (cx - 32, H * 0.77)])
    lapel_r = c.polygon([(cx + 19, H * 0.71), (cx + 2, H * 1.02), (cx + 15, H * 1.02),
                         (cx + 32, H * 0.77)])
    # the figure lets the light fall off to its right
    side = scaled(c.hgrad(cx - 30, cx + 34), 255, 175)
    fall = scaled(c.vgrad(H * 0.66, H * 1.0), 255, 180)
    lum = Image.composite(lit(30, 96, side, fall), lum, shoulders)
    lum = Image.composite(lit(40, 112, side), lum, lapel_l)
    lum = Image.composite(lit(26, 74, side), lum, lapel_r)
    lum = Image.composite(lit(150, 230, side), lum, shirt)
    lum = Image.composite(lit(36, 84), lum, tie)
    lum = Image.composite(lit(44, 96), lum, knot)
    chin_shadow = scaled(c.vgrad(H * 0.58, H * 0.72), 90, 255)
    lum = Image.composite(lit(90, 196, side, chin_shadow), lum, neck)
    lum = Image.composite(lit(96, 200, side), lum, ears)
    # the face: lit from the upper left, rounded off towards its edge
    form = scaled(eased(c.rgrad(cx - 7, H * 0.36, 33, 50), 2.0), 255, 140)
    face_side = scaled(c.hgrad(cx - 14, cx + 26), 255, 150)
    face = lit(150, 248, form, face_side)
    features = [
        (soft(c.ellipse((cx - 18, H * 0.345, cx - 5, H * 0.415)), 1.8), 38),   # eye sockets
        (soft(c.ellipse((cx + 5, H * 0.345, cx + 18, H * 0.415)), 1.8), 46),
        (soft(c.rect((cx - 17, H * 0.315, cx - 6, H * 0.335)), 1.0), 34),       # brows
        (soft(c.rect((cx + 6, H * 0.315, cx + 17, H * 0.335)), 1.0), 34),
        (soft(c.polygon([(cx + 1, H * 0.40), (cx + 5.5, H * 0.50),
                         (cx - 1, H * 0.515)]), 1.4), 40),                       # nose
        (soft(c.ellipse((cx - 7, H * 0.550, cx + 7, H * 0.568)), 1.0), 40),     # mouth
    ]
    for mask, level in features:
        face = ImageChops.subtract(face, weaken(mask, level))
    face = ImageChops.add(face, weaken(soft(c.ellipse(
        (cx - 14, H * 0.24, cx - 2, H * 0.31)), 2.5), 24))                      # brow light
    lum = Image.composite(face, lum, head)
    # hair, with a soft sheen where the light strikes it
    hair_tone = ImageChops.add(lit(22, 58), weaken(soft(c.ellipse(
        (cx - 22, H * 0.13, cx + 4, H * 0.21)), 3), 50))
    lum = Image.composite(hair_tone, lum, soft(hair, 0.4))
    return lum


def film_grain(size, seed, strength):
    """Deterministic soft grain centred on 128, `strength` in levels."""
    rng = random.Random(seed)
    w, h = size
    raw = bytes(rng.getrandbits(8) for _ in range(w * h))
    noise = Image.frombytes("L", size, raw).filter(ImageFilter.GaussianBlur(0.7))
    # the blur narrows the spread; stretch it back around 128
    return noise.point([max(0, min(255, int(round(128 + (v - 128) * strength / 18))))
                        for v in range(256)])


def draw_about():
    s = 2
    W, H = ABOUT_SIZE[0] * s, ABOUT_SIZE[1] * s
    lum = portrait_luminance(W, H, s)
    lum = lum.filter(ImageFilter.GaussianBlur(1.1 * s))  # soft focus
    grain = film_grain((W, H), 1907, 3.5)
    lum = ImageChops.add(lum, grain, 1.0, -128)
    # dark oval vignette
    oval = Image.new("L", (W, H), 0)
    ImageDraw.Draw(oval).ellipse((W * 0.09, H * 0.03, W * 0.91, H * 0.86), fill=255)
    oval = oval.filter(ImageFilter.GaussianBlur(14 * s))
    lum = ImageChops.multiply(lum, scaled(oval, 22, 255))
    sepia = colour_ramp(lum, [
        (0.0, (14, 9, 5)), (0.25, (66, 42, 22)), (0.55, (146, 106, 64)),
        (0.8, (206, 170, 120)), (1.0, (246, 230, 196))])
    # the maker's name in gold italics along the bottom
    text = text_mask((W, H), MAKER, 21 * s, H - 9 * s)
    out = sepia.convert("RGBA")

    def lay(mask, fill, opacity=1.0):
        layer = (Image.new("RGBA", (W, H), fill + (255,)) if isinstance(fill, tuple)
                 else fill.convert("RGBA"))
        layer.putalpha(mask.point([int(round(v * opacity)) for v in range(256)]))
        return Image.alpha_composite(out, layer)

    shadow = ImageChops.offset(text, s, s).filter(ImageFilter.GaussianBlur(1.2 * s))
    out = lay(shadow, (0, 0, 0), 0.85)
    out = lay(text.filter(ImageFilter.MaxFilter(3)), (60, 38, 8), 0.9)
    top = H - 9 * s - 16 * s
    gold = colour_ramp(vertical_gradient((W, H), top, H - 7 * s), [
        (0.0, (255, 238, 160)), (0.35, (232, 190, 84)), (0.6, (196, 146, 48)),
        (0.75, (238, 200, 104)), (1.0, (150, 100, 28))])
    out = lay(text, gold)
    return out.convert("RGB").resize(ABOUT_SIZE, Image.LANCZOS)


def about_exif():
    exif = Image.Exif()
    exif[0x010E] = "Korvanix About picture: sepia portrait with the maker's name"
    exif[0x0131] = "Korvanix asset generator"
    exif[0x013B] = MAKER
    return exif.tobytes()


# --------------------------------------------------------------------------
# Output

def out_path(*parts):
    path = os.path.join(HERE, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_bmp(img, *parts):
    assert img.mode == "RGB" and img.size in ((32, 32), (64, 64))
    assert img.getpixel((0, img.height - 1)) == WHITE
    img.save(out_path(*parts), format="BMP")


def main():
    for scale, suffix in ((1, ""), (2, "@2x")):
        images = [
            draw_play_button(PLAY_BUTTONS["dark-green"], scale=scale),
            draw_play_button(PLAY_BUTTONS["light-green"], scale=scale),
            draw_play_button(PLAY_BUTTONS["grey"], scale=scale),
            draw_floppy(FLOPPIES["muted"], scale=scale),
            draw_floppy(FLOPPIES["bright"], scale=scale),
        ]
        for index, img in enumerate(images):
            save_bmp(white_keyed(img), "imagelist", "%d%s.bmp" % (index, suffix))
        save_bmp(white_keyed(draw_blank_sheet(scale=scale)), "glyphs", "clear%s.bmp" % suffix)
    for n in (256, 128, 96, 64, 48, 32, 24, 16):
        draw_icon(n).save(out_path("icon", "korvanix-%d.png" % n), format="PNG")
    with open(out_path("icon", "korvanix.svg"), "w", encoding="utf-8", newline="\n") as svg:
        svg.write(draw_icon_svg())
    draw_about().save(out_path("about", "about.jpg"), format="JPEG", quality=92,
                      subsampling=0, progressive=False, optimize=False,
                      exif=about_exif())
    return 0


if __name__ == "__main__":
    sys.exit(main())
