"""The pixels of a PNG file, for the tests that compare pictures: a
non-interlaced PNG of 8 bits a channel (grey, RGB, with alpha) or with a
palette of 1 to 8 bits, as rows of (red, green, blue)."""

import struct
import zlib
from typing import List, Tuple

Pixel = Tuple[int, int, int]


def _unfilter(raw: bytes, height: int, stride: int, bpp: int) -> List[bytearray]:
    rows: List[bytearray] = []
    prev = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        prev = line
    return rows


def read_png(path: str) -> List[List[Pixel]]:
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG file")
    pos, idat, palette, header = 8, b"", [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if interlace or (colour != 3 and depth != 8):
        raise ValueError(f"{path}: an interlaced or 16-bit PNG is not read here")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = (width * channels * depth + 7) // 8
    lines = _unfilter(zlib.decompress(idat), height, stride, max(1, channels * depth // 8))
    pixels: List[List[Pixel]] = []
    for line in lines:
        if colour == 3:
            per = 8 // depth
            mask = (1 << depth) - 1
            pixels.append([palette[(line[x // per] >> (8 - depth * (x % per + 1))) & mask] for x in range(width)])
        elif channels <= 2:
            pixels.append([(line[x * channels],) * 3 for x in range(width)])
        else:
            pixels.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
    return pixels
