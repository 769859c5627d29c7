#!/usr/bin/env python3
"""Lays out two shelf services of the same six apps beside each other, for the bench:

    hostile_shelf.py build/site/shelf OUT
    autoplay --bench --shelf-url file://OUT/honest ...
    autoplay --bench --shelf-url file://OUT/hostile ...

`honest` has the pictures that the build bakes. In `hostile` every banner and icon is a PNG of 8192
by 8192 pixels, which takes about 270 KB, as a careless export can. The badge is the same in both.
"""

import json
import pathlib
import shutil
import struct
import sys
import zlib

SIDE = 8192
PLATFORMS = ("android", "ios", "amazon")
MORE_APPS = ("kites", "boats")


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def huge_png(colour):
    """Bands of two colours, wholly opaque: rows that repeat compress a thousandfold."""
    header = struct.pack(">IIBBBBB", SIDE, SIDE, 8, 6, 0, 0, 0)
    packer = zlib.compressobj(9)
    pieces = []
    shade = bytes(max(0, c - 40) for c in colour) + b"\xff"
    for band in range(16):
        row = b"\0" + (bytes(colour) + b"\xff" if band % 2 else shade) * SIDE
        for _ in range(SIDE // 16):
            pieces.append(packer.compress(row))
    pieces.append(packer.flush())
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(pieces)) +
            chunk(b"IEND", b""))


def lay_out(baked, out, hostile):
    content = json.loads((baked / "content.en.json").read_text())
    apps = content["apps"]
    for name, model in zip(MORE_APPS, apps):
        twin = json.loads(json.dumps(model))
        old = model["bundleId"]
        twin["bundleId"] = "com.velmora.lumo." + name
        twin["title"] = "Lumo " + name.capitalize()
        for key in ("icon", "banner"):
            twin[key] = model[key].replace(old, twin["bundleId"])
        twin["url"] = model["url"].replace(old, twin["bundleId"])
        apps.append(twin)
    images = out / "images"
    images.mkdir(parents=True, exist_ok=True)
    shutil.copy(baked / "images" / content["badge"], images / content["badge"])
    picture = huge_png((120, 190, 90)) if hostile else None
    for index, app in enumerate(apps):
        for key in ("icon", "banner"):
            if hostile:
                (images / app[key]).write_bytes(picture)
            else:
                # The two more apps show the pictures of the first two.
                shutil.copy(baked / "images" / apps[index % 4][key], images / app[key])
    (out / "content.en.json").write_text(json.dumps(content, indent=2))
    metadata = {
        "data": (out / "content.en.json").resolve().as_uri(),
        "md5": "hostile" if hostile else "honest",
        "root": images.resolve().as_uri(),
    }
    for platform in PLATFORMS:
        folder = out / "shelf" / "v3" / platform
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "metadata.en.json").write_text(json.dumps(metadata, indent=2))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    baked, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    lay_out(baked, out / "honest", False)
    lay_out(baked, out / "hostile", True)


if __name__ == "__main__":
    main()
