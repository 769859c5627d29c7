#!/usr/bin/env python3
"""A content server whose pages are hostile, for the bench:

    hostile_pages.py build/site/content OUT [--pack pirate]
    autoplay --bench --content-url file://OUT/ ...

OUT holds the build's own tree of bundles, each a copy in which every page of the pack is a lossless
WebP of the page's own size whose entropy image names 65,536 Huffman groups, each of five codes of
one symbol. Such a file takes 0.3 MB; a decoder that builds every group's tables takes hundreds of
megabytes, and then makes all of the page's pixels from no bits at all.
"""

import argparse
import pathlib
import struct
import zipfile

GROUPS = 1 << 16
PREFIX_BITS = 2


class Bits:
    """The lossless format's bits, the first in the lowest bit of each byte."""

    def __init__(self):
        self.bits = bytearray()

    def put(self, value, count):
        self.bits.extend((value >> i) & 1 for i in range(count))

    def code(self, value, length):
        """A Huffman code, its first bit first."""
        self.bits.extend((value >> i) & 1 for i in range(length - 1, -1, -1))

    def simple(self):
        """A code of one symbol, 0, which takes no bits."""
        self.put(0b0001, 4)

    def eight_bit(self, shorter):
        """The first 256 symbols, each 8 bits long: the code-length code has the one length 8."""
        self.put(0, 1)
        self.put(12 - 4, 4)
        for i in range(12):
            self.put(1 if i == 11 else 0, 3)
        self.put(1 if shorter else 0, 1)
        if shorter:
            self.put(3, 3)
            self.put(254, 8)

    def packed(self):
        out = bytearray((len(self.bits) + 7) // 8)
        for at, bit in enumerate(self.bits):
            if bit:
                out[at >> 3] |= 1 << (at & 7)
        return bytes(out)


def many_groups(width, height):
    tiles_x = (width + (1 << PREFIX_BITS) - 1) >> PREFIX_BITS
    tiles_y = (height + (1 << PREFIX_BITS) - 1) >> PREFIX_BITS
    groups = min(GROUPS, tiles_x * tiles_y)
    bits = Bits()
    bits.put(0x2F, 8)
    bits.put(width - 1, 14)
    bits.put(height - 1, 14)
    bits.put(1, 1)  # alpha, as a page has
    bits.put(0, 3)
    bits.put(0, 1)  # no transform
    bits.put(0, 1)  # no colour cache
    bits.put(1, 1)  # an entropy image
    bits.put(PREFIX_BITS - 2, 3)
    bits.put(0, 1)
    bits.eight_bit(True)  # green
    bits.eight_bit(False)  # red
    for _ in range(3):
        bits.simple()
    for tile in range(tiles_x * tiles_y):
        group = tile % groups
        bits.code(group & 0xFF, 8)
        bits.code(group >> 8, 8)
    for _ in range(groups * 5):
        bits.simple()
    data = bits.packed()
    chunk = b"VP8L" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def size_of(webp):
    kind = webp[12:16]
    if kind == b"VP8X":
        return (int.from_bytes(webp[24:27], "little") + 1, int.from_bytes(webp[27:30], "little") + 1)
    if kind == b"VP8L":
        bits = int.from_bytes(webp[21:25], "little")
        return (bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1
    return (int.from_bytes(webp[26:28], "little") & 0x3FFF,
            int.from_bytes(webp[28:30], "little") & 0x3FFF)


def rewrite(real, target, pack):
    made = {}
    with zipfile.ZipFile(real) as source, zipfile.ZipFile(target, "w") as copy:
        for entry in source.infolist():
            data = source.read(entry)
            if entry.filename.startswith(f"packs/{pack}/") and entry.filename.endswith(".webp"):
                size = size_of(data)
                if size not in made:
                    made[size] = many_groups(*size)
                data = made[size]
            copy.writestr(entry, data)
    return len(made)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--pack", default="pirate")
    arguments = parser.parse_args()
    for real in sorted(arguments.site.rglob("*.bundle")):
        target = arguments.out / real.relative_to(arguments.site)
        target.parent.mkdir(parents=True, exist_ok=True)
        sizes = rewrite(real, target, arguments.pack)
        print(f"{target}: the pages of {arguments.pack}, in {sizes} sizes")


if __name__ == "__main__":
    main()
