#!/usr/bin/env python3
"""Draws the calculator's icon (ixtarolo.ico), its About picture (ixtarolo.jpg) and the
installer's pictures: installer-header.bmp, the 150x57 corner of its pages, and
installer-welcome.bmp, the 164x314 side of its welcome and finish pages.

The icon holds 32x32 in 16 colours, 32x32 in 256 colours and 48x48 in 256 colours, written
as Windows icon bitmaps by hand; the picture is drawn with ImageMagick's convert.
Run it from anywhere; it writes beside itself. The results are kept in the repository.
"""
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours of the standard Windows palette, in their usual order.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]

CARD = (250, 250, 240)
EDGE = (40, 40, 90)
BAND = (0, 70, 160)
GREEN = (0, 130, 60)
RED = (200, 20, 40)
INK = (60, 60, 60)
FACE = (200, 150, 100)


def card_colour(x, y, size):
    """An identity card: blue band, a portrait, text lines and the green-white-red strip."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    if not (0.06 <= u <= 0.94 and 0.16 <= v <= 0.84):
        return None
    if u < 0.10 or u > 0.90 or v < 0.20 or v > 0.80:
        return EDGE
    if v < 0.34:
        return BAND
    if v > 0.70:
        return GREEN if u < 0.37 else (CARD if u < 0.63 else RED)
    if (u - 0.28) ** 2 + (v - 0.45) ** 2 < 0.006:
        return FACE
    if 0.18 <= u <= 0.38 and 0.52 <= v <= 0.66:
        return BAND
    for line in (0.42, 0.52, 0.62):
        if 0.46 <= u <= 0.84 and line <= v <= line + 0.05:
            return INK
    return CARD


# The 16-colour image keeps each part's hue rather than the numerically nearest colour.
VGA_CHOICE = {CARD: 15, EDGE: 4, BAND: 12, GREEN: 2, RED: 9, INK: 8, FACE: 3}


def nearest(colour, palette):
    return min(range(len(palette)),
               key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, palette[i])))


def icon_image(size, bits):
    pixels = [[card_colour(x, y, size) for x in range(size)] for y in range(size)]
    if bits == 4:
        palette = VGA
    else:
        used = sorted({p for row in pixels for p in row if p is not None})
        palette = [(0, 0, 0)] + used
        palette += [(0, 0, 0)] * (256 - len(palette))
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0, 0, 0, 0,
                         len(palette), 0)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    xor_rows = []
    and_rows = []
    for y in reversed(range(size)):  # bottom row first
        if bits == 4:
            indices = [0 if p is None else VGA_CHOICE[p] for p in pixels[y]]
        else:
            indices = [0 if p is None else nearest(p, palette) for p in pixels[y]]
        if bits == 4:
            row = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
        else:
            row = bytes(indices)
        xor_rows.append(row + b'\0' * (-len(row) % 4))
        mask = 0
        for p in pixels[y]:
            mask = (mask << 1) | (1 if p is None else 0)
        row = mask.to_bytes(size // 8, 'big')
        and_rows.append(row + b'\0' * (-len(row) % 4))
    return header + table + b''.join(xor_rows) + b''.join(and_rows), len(palette)


def write_icon(path):
    images = [(32, 4), (32, 8), (48, 8)]
    encoded = [icon_image(size, bits) for size, bits in images]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (size, bits), (image, colours) in zip(images, encoded):
        data += struct.pack('<BBBBHHII', size, size, 16 if bits == 4 else 0, 0, 1, bits,
                            len(image), offset)
        offset += len(image)
    data += b''.join(image for image, _ in encoded)
    with open(path, 'wb') as out:
        out.write(data)


def write_picture(path):
    subprocess.run([
        'convert', '-size', '200x190', 'gradient:#f4f0e0-#d8e4f0',
        '-fill', '#fafaf0', '-stroke', '#28285a', '-strokewidth', '2',
        '-draw', 'roundrectangle 18,26 182,136 8,8',
        '-stroke', 'none', '-fill', '#0046a0', '-draw', 'rectangle 19,27 181,50',
        '-fill', '#00823c', '-draw', 'rectangle 19,118 73,135',
        '-fill', '#fafaf0', '-draw', 'rectangle 74,118 127,135',
        '-fill', '#c81428', '-draw', 'rectangle 128,118 181,135',
        '-fill', '#c89664', '-draw', 'circle 52,74 52,62',
        '-fill', '#0046a0', '-draw', 'roundrectangle 34,86 70,112 6,6',
        '-fill', '#3c3c3c', '-draw', 'rectangle 86,64 166,69',
        '-draw', 'rectangle 86,80 156,85', '-draw', 'rectangle 86,96 146,101',
        '-font', 'DejaVu-Sans-Bold', '-pointsize', '15', '-fill', 'white',
        '-draw', 'text 28,44 "RFC  CURP"',
        '-pointsize', '20', '-fill', '#28285a', '-draw', 'text 52,170 "Ixtarolo"',
        '-strip', '-quality', '90', path], check=True)


def write_installer_header(path):
    """The identity card of the About picture, small, beside the name: 24-bit BMP as NSIS takes it."""
    subprocess.run([
        'convert', '-size', '150x57', 'gradient:#fafaf0-#d8e4f0',
        '-fill', '#fafaf0', '-stroke', '#28285a', '-strokewidth', '1',
        '-draw', 'roundrectangle 6,8 58,44 4,4',
        '-stroke', 'none', '-fill', '#0046a0', '-draw', 'rectangle 7,9 57,16',
        '-fill', '#00823c', '-draw', 'rectangle 7,38 23,43',
        '-fill', '#c81428', '-draw', 'rectangle 41,38 57,43',
        '-fill', '#c89664', '-draw', 'circle 18,24 18,20',
        '-fill', '#3c3c3c', '-draw', 'rectangle 28,21 52,22', '-draw', 'rectangle 28,27 48,28',
        '-font', 'DejaVu-Sans-Bold', '-pointsize', '15', '-fill', '#28285a',
        '-draw', 'text 66,35 "Ixtarolo"',
        '-strip', '-type', 'TrueColor', 'BMP3:' + path], check=True)


def write_installer_welcome(path):
    """The About picture's card, large, over the name and the fireworks' colours."""
    subprocess.run([
        'convert', '-size', '164x314', 'gradient:#0046a0-#28285a',
        '-fill', '#fafaf0', '-stroke', '#f4f0e0', '-strokewidth', '2',
        '-draw', 'roundrectangle 14,60 150,152 8,8',
        '-stroke', 'none', '-fill', '#0046a0', '-draw', 'rectangle 15,61 149,80',
        '-fill', '#00823c', '-draw', 'rectangle 15,138 59,151',
        '-fill', '#fafaf0', '-draw', 'rectangle 60,138 104,151',
        '-fill', '#c81428', '-draw', 'rectangle 105,138 149,151',
        '-fill', '#c89664', '-draw', 'circle 42,102 42,92',
        '-fill', '#3c3c3c', '-draw', 'rectangle 66,96 138,100', '-draw', 'rectangle 66,110 128,114',
        '-fill', '#e0a0ff', '-draw', 'circle 40,230 40,226', '-fill', '#f08030',
        '-draw', 'circle 82,212 82,207', '-fill', '#e6c080', '-draw', 'circle 124,238 124,234',
        '-fill', '#40b070', '-draw', 'circle 60,270 60,267', '-fill', '#aad580',
        '-draw', 'circle 108,282 108,279',
        '-font', 'DejaVu-Sans-Bold', '-pointsize', '13', '-fill', 'white',
        '-draw', 'text 24,76 "RFC  CURP"',
        '-pointsize', '22', '-draw', 'text 28,190 "Ixtarolo"',
        '-strip', '-type', 'TrueColor', 'BMP3:' + path], check=True)


if __name__ == '__main__':
    write_icon(os.path.join(HERE, 'ixtarolo.ico'))
    write_picture(os.path.join(HERE, 'ixtarolo.jpg'))
    write_installer_header(os.path.join(HERE, 'installer-header.bmp'))
    write_installer_welcome(os.path.join(HERE, 'installer-welcome.bmp'))
