#!/usr/bin/env python3
"""Reads an X window dump (xwd) on standard input.

  xwd.py light X Y ...    succeeds when every pixel (X, Y) is light (each
                          channel 200 or more), a white text box or list
  xwd.py dark X Y ...     succeeds when no pixel (X, Y) is light
  xwd.py painted          succeeds when some pixel is not black (a window that
                          has drawn itself)

The dumps of a 24- or 32-bit TrueColor screen, as Xvfb's, are all it reads.
"""
import struct
import sys


def read_dump(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit("xwd.py: %d bits per pixel are not read" % bits_per_pixel)
    start = header_size + 12 * ncolors
    pixels = data[start:start + height * bytes_per_line]
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [(mask, shift(mask)) for mask in (red_mask, green_mask, blue_mask)]

    def pixel(x, y):
        offset = y * bytes_per_line + x * step
        value = int.from_bytes(pixels[offset:offset + step], order)
        return tuple((value & mask) >> at for mask, at in shifts)

    return width, height, pixel


def main():
    width, height, pixel = read_dump(sys.stdin.buffer.read())
    command = sys.argv[1]
    if command == "painted":
        step = max(1, min(width, height) // 50)
        return 0 if any(any(pixel(x, y)) for y in range(0, height, step) for x in range(0, width, step)) else 1
    points = [int(v) for v in sys.argv[2:]]
    lights = []
    for x, y in zip(points[0::2], points[1::2]):
        inside = 0 <= x < width and 0 <= y < height
        lights.append(inside and min(pixel(x, y)) >= 200)
    if command == "light":
        return 0 if all(lights) else 1
    if command == "dark":
        return 0 if not any(lights) else 1
    sys.exit("xwd.py: unknown command " + command)


if __name__ == "__main__":
    sys.exit(main())
