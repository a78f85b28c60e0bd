#!/usr/bin/env python3
"""Writes zarerodi.ico: one 32x32 image, 24 bits per pixel, a burst of sparks on a night sky.

Run from this folder after changing the picture: python3 make_icon.py
"""
import math
import struct

SIZE = 32
COLORS = [(0xE0, 0xA0, 0xFF), (0xF0, 0x80, 0x30), (0xE6, 0xC0, 0x80), (0x40, 0xB0, 0x70),
          (0xAA, 0xD5, 0x80)]


def pixel(x, y):
    cx, cy = 15.5, 13.5
    dx, dy = x - cx, y - cy
    d = math.hypot(dx, dy)
    sky = (10, 10, 40 + y)  # red, green, blue
    if d < 2.0:
        return (255, 255, 230)
    angle = math.atan2(dy, dx)
    ray = int(round((angle + math.pi) / (2 * math.pi) * 12)) % 12
    along = abs(math.sin(angle * 6))
    if d < 13 and along < 0.18:
        fade = 1.0 - d / 14
        r, g, b = COLORS[ray % len(COLORS)]
        return (int(r * fade + sky[0] * (1 - fade)), int(g * fade + sky[1] * (1 - fade)),
                int(b * fade + sky[2] * (1 - fade)))
    if y > 28:
        return (20, 30, 20)  # the ground
    return sky


def main():
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up rows
        row = b"".join(struct.pack("BBB", b, g, r) for r, g, b in (pixel(x, y) for x in range(SIZE)))
        rows.append(row)
    xor = b"".join(rows)
    mask = b"\x00" * (4 * SIZE)  # 32 bits per mask row, all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 24, len(image), 6 + 16)
    with open("zarerodi.ico", "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    main()
