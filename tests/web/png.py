"""Reads the 8-bit RGB/RGBA PNG pictures Chromium's screenshots are, for region checks."""

import struct
import zlib


class Picture:
    def __init__(self, width, height, channels, rows):
        self.width = width
        self.height = height
        self.channels = channels
        self.rows = rows  # one bytes object per row, `channels` bytes a pixel

    def mean(self, x0, y0, x1, y1):
        """Mean (r, g, b) over the box [x0, x1) x [y0, y1) in picture pixels (every 2nd pixel)."""
        x0, x1 = max(0, int(x0)), min(self.width, int(x1))
        y0, y1 = max(0, int(y0)), min(self.height, int(y1))
        total = [0, 0, 0]
        count = 0
        c = self.channels
        for y in range(y0, y1, 2):
            row = self.rows[y]
            for x in range(x0, x1, 2):
                i = x * c
                total[0] += row[i]
                total[1] += row[i + 1]
                total[2] += row[i + 2]
                count += 1
        if count == 0:
            return (0.0, 0.0, 0.0)
        return tuple(t / count for t in total)

    def spread(self, x0, y0, x1, y1):
        """How far the box's pixels are from its mean, on average (0: one flat colour)."""
        m = self.mean(x0, y0, x1, y1)
        c = self.channels
        total = 0.0
        count = 0
        for y in range(max(0, int(y0)), min(self.height, int(y1)), 4):
            row = self.rows[y]
            for x in range(max(0, int(x0)), min(self.width, int(x1)), 4):
                i = x * c
                total += abs(row[i] - m[0]) + abs(row[i + 1] - m[1]) + abs(row[i + 2] - m[2])
                count += 1
        return total / count if count else 0.0


def difference(a, b, box):
    """Mean absolute colour difference of two same-sized pictures over a box."""
    x0, y0, x1, y1 = [int(v) for v in box]
    total = 0
    count = 0
    c = a.channels
    for y in range(max(0, y0), min(a.height, y1), 3):
        ra, rb = a.rows[y], b.rows[y]
        for x in range(max(0, x0), min(a.width, x1), 3):
            i = x * c
            total += abs(ra[i] - rb[i]) + abs(ra[i + 1] - rb[i + 1]) + abs(ra[i + 2] - rb[i + 2])
            count += 1
    return total / count if count else 0.0


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG picture")
    pos = 8
    idat = []
    width = height = channels = 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB/RGBA pictures without interlacing are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1 : pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            line = bytearray((x + y) & 0xFF for x, y in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up_left = previous[i - channels] if i >= channels else 0
                line[i] = (line[i] + _paeth(left, previous[i], up_left)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return Picture(width, height, channels, rows)
