#!/usr/bin/env python3
"""Lays out shelf services beside each other, for the bench:

    hostile_shelf.py build/site/shelf OUT [--url URL] [--pictures FOLDER] [--apps N]
    autoplay --bench --shelf-url file://OUT/honest ...
    autoplay --bench --shelf-url file://OUT/hostile ...

`honest` has six apps with the pictures that the build bakes. In `hostile` every banner and icon of
the same six is a PNG of 8192 by 8192 pixels, which takes about 270 KB, as a careless export can.
The badge is the same in all.

With `--pictures`, a folder of files such as `make-hostile-pictures` writes, each file also gets a
shelf of its name where it is every banner and icon, and `photo.jpg` a shelf named `many` of N apps
(200 unless told). `slow-photo.jpg` is the badge too, and gets a second shelf of 60 apps,
`slow-photo-60`. With `--url`, the documents give addresses below URL, which serves OUT, instead
of `file://` ones: `python3 -m http.server --bind 127.0.0.1 --directory OUT PORT`, and then
`--shelf-url URL/honest`.
"""

import argparse
import json
import pathlib
import shutil
import struct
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


def lay_out(baked, out, picture, url=None, names=MORE_APPS, badge=False):
    """`picture` is every banner and icon, or None for the baked ones; with `badge`, the badge too."""
    content = json.loads((baked / "content.en.json").read_text())
    apps = content["apps"]
    for index, name in enumerate(names):
        model = apps[index % 4]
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
    if badge:
        (images / content["badge"]).write_bytes(picture)
    else:
        shutil.copy(baked / "images" / content["badge"], images / content["badge"])
    for index, app in enumerate(apps):
        for key in ("icon", "banner"):
            if picture:
                (images / app[key]).write_bytes(picture)
            else:
                # The more apps show the pictures of the first four.
                shutil.copy(baked / "images" / apps[index % 4][key], images / app[key])
    (out / "content.en.json").write_text(json.dumps(content, indent=2))
    where = f"{url}/{out.name}" if url else None
    metadata = {
        "data": f"{where}/content.en.json" if url else (out / "content.en.json").resolve().as_uri(),
        "md5": out.name,
        "root": f"{where}/images" if url else images.resolve().as_uri(),
    }
    for platform in PLATFORMS:
        folder = out / "shelf" / "v3" / platform
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "metadata.en.json").write_text(json.dumps(metadata, indent=2))


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("baked", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--url")
    parser.add_argument("--pictures", type=pathlib.Path)
    parser.add_argument("--apps", type=int, default=200)
    options = parser.parse_args()
    baked, out, url = options.baked, options.out, options.url
    lay_out(baked, out / "honest", None, url)
    lay_out(baked, out / "hostile", huge_png((120, 190, 90)), url)
    if options.pictures:
        for file in sorted(options.pictures.iterdir()):
            if file.name == "slow-photo.jpg":
                slow = file.read_bytes()
                lay_out(baked, out / file.stem, slow, url, badge=True)
                names = [f"app{i}" for i in range(60 - 4)]
                lay_out(baked, out / "slow-photo-60", slow, url, names, badge=True)
            elif file.name != "photo.jpg":
                lay_out(baked, out / file.stem, file.read_bytes(), url)
        photo = (options.pictures / "photo.jpg").read_bytes()
        names = [f"app{i}" for i in range(options.apps - 4)]
        lay_out(baked, out / "many", photo, url, names)


if __name__ == "__main__":
    main()
