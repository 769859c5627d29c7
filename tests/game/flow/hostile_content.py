#!/usr/bin/env python3
"""Content servers that a careless or hostile publisher could run, for the bench:

    hostile_content.py lay-out build/site/content OUT [KIND...]
    hostile_content.py serve OUT PORT
    autoplay --bench --content-url http://127.0.0.1:PORT/large/ ...

Each folder of OUT holds the build's own tree of bundles, with every bundle replaced:

- `honest`: the bundle that the build bakes.
- `large`: that bundle with 440 MB of entries added, still within every limit.
- `crowded`: 200,000 entries, more than a bundle may hold.
- `data/<kind>`: the honest bundle with one file changed, or a few added, so that a value or a
  structure of its data is built against the readers: a sound zip whose content is not. Some
  change a text of every language, or a sound, rather than a scene's data.

`serve` publishes OUT on 127.0.0.1 alone. Under `endless/` it answers every request with a body of
no told length that never ends; the server stops by itself after an hour.
"""

import fnmatch
import http.server
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import threading
import zipfile

PADDING_MB = 440
CROWD = 200_000
SERVING_SECONDS = 3600


def bundles(site):
    return sorted(site.rglob("*.bundle"))


def large(real, target):
    shutil.copy(real, target)
    block = os.urandom(1 << 20)
    with zipfile.ZipFile(target, "a", zipfile.ZIP_STORED) as bundle:
        for index in range(PADDING_MB):
            # Each megabyte differs, so that no two entries have one checksum.
            bundle.writestr(f"padding/{index:04}.bin", index.to_bytes(4, "big") + block[4:])


def crowded(target):
    with zipfile.ZipFile(target, "w", zipfile.ZIP_STORED) as bundle:
        bundle.writestr("scenes/Crowd.yaml", "children: []\n")
        for index in range(CROWD):
            bundle.writestr(f"crowd/{index:06}.txt", b"")


def _nested(levels, fan):
    """An alias list that grows `fan`-fold a level: a few hundred bytes for fan ** levels."""
    lines = ["bomb:"]
    lines.append(f"  - &a0 [{', '.join(['x'] * fan)}]")
    for level in range(1, levels):
        lines.append(f"  - &a{level} [{', '.join([f'*a{level - 1}'] * fan)}]")
    return "\n".join(lines) + "\n"


def _templates(levels, fan):
    files = {}
    for level in range(levels):
        inner = f"{{extends: hostile/t{level + 1}}}" if level + 1 < levels else "{name: Leaf}"
        files[f"hostile/t{level}.yaml"] = f"children: [{', '.join([inner] * fan)}]\n"
    return files


def _parameters(levels):
    files = {}
    for level in range(levels):
        following = f"hostile/d{level + 1}"
        grown = "$p" * 10
        files[f"hostile/d{level}.yaml"] = (
            f"extends: {following}\nwith: {{p: '{grown}'}}\n" if level + 1 < levels else "name: $p\n")
    return files


def _every_text(words, key="[a-z-]+"):
    """Each language's file with every one of its texts, or the one of `key`, in these words."""
    value = json.dumps(words, ensure_ascii=False)
    return [("texts/*.yaml", re.compile(f"^({key}): .*$", re.M), lambda found: f"{found[1]}: {value}")]


def _chained(links):
    """A sound of so many links one after another, each a short sound of its own made by SoX."""
    def chain(_):
        link = subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-t", "ogg", "-", "synth", "0.05",
                               "sine", "440"], check=True, capture_output=True).stdout
        return link * links
    return chain


SKELETON = "packs/pirate/skeleton.yaml"
SHEET = "packs/pirate/character.sheet"
MENU = "scenes/MainMenu.yaml"


def _mutations():
    """Each kind: a list of (file, old text, new text); old text None puts a new file."""
    idle = ("  idle:\n    from: idle\n", "  idle:\n    from: idle\n    length: {}\n")
    child = "  - name: Carousel\n"
    return {
        "tiny-length": [(SKELETON, idle[0], idle[1].format("1e-10"))],
        "endless-length": [(SKELETON, idle[0], idle[1].format("inf"))],
        "long-length": [(SKELETON, idle[0], idle[1].format("1e9"))],
        "fast": [(SKELETON, "art: ~/character\n", "art: ~/character\nspeed: 1e38\n")],
        "nan-joint": [(SKELETON, "parrot: {follow: 14}", "parrot: {follow: 14, joint: [nan, nan]}")],
        "negative-page": [(SHEET, '"page":0', '"page":-1')],
        "huge-page-index": [(SHEET, '"page":0', '"page":1e300')],
        "empty-page": [(SHEET, '"size":[1541,287]', '"size":[0,0]')],
        "page-of-1e30": [(SHEET, '"size":[1541,287]', '"size":[1e30,1e30]')],
        "bounds-of-1e38": [(SHEET, '"bounds":[-165,-26,165,22]', '"bounds":[-1e38,-1e38,1e38,1e38]')],
        "many-sprites": [(SHEET, None, None)],
        "endless-transition": [("scenes/dress-up.yaml", "transitionDuration: 0.6", "transitionDuration: inf")],
        "closet-never-fills": [("shared/pack/closet.yaml", "timeBetweenFillings: 700", "timeBetweenFillings: 2147483647")],
        "empty-menu": [(MENU, "", "")],
        "unreachable": [(MENU, child, child + "    scale: nan\n")],
        "endless-sparks": [(MENU, child, "  - {name: Sparks, components: {Particles: {rate: inf, playOnEnable: true}}}\n" + child)],
        "many-sparks": [(MENU, child, "  - {name: Sparks, components: {Particles: {count: 2000000000, playOnEnable: true}}}\n" + child)],
        "alias-list": [(MENU, "children:\n", _nested(9, 10) + "children:\n")],
        "long-flow-list": [(MENU, "children:\n", "many: [" + "0," * 10_000_000 + "0]\nchildren:\n")],
        "many-keys": [(MENU, "children:\n", "many: {" + ", ".join(f"k{i}: 0" for i in range(200_000)) + "}\nchildren:\n")],
        "templates": [(MENU, child, "  - {extends: hostile/t0}\n" + child)]
        + [(name, None, text) for name, text in _templates(15, 4).items()],
        "parameters": [(MENU, child, "  - {extends: hostile/d0, with: {p: xxxxxxxxxx}}\n" + child)]
        + [(name, None, text) for name, text in _parameters(10).items()],
        "long-word": _every_text("a" * 1_000_000, "about"),
        "stacked-marks": _every_text("a" + "\u0301" * 10_000),
        "emoji": _every_text("\U0001F600" * 100_000),
        "direction-overrides": _every_text("\u202Ex" * 2_000),
        "many-words": _every_text("word " * 200_000, "about"),
        "many-lines": _every_text("line\n" * 20_000),
        # The most of each kind that a text may hold.
        "bounded-word": _every_text("a" * 1_000),
        "bounded-marks": _every_text(("a" + "\u0301" * 4) * 110),
        "bounded-emoji": _every_text("\U0001F600" * 250),
        "bounded-directions": _every_text("\u202Ex" * 8 + "word " * 190),
        "bounded-lines": _every_text("line\n" * 11 + "word " * 180),
        "bounded-scripts": _every_text("a\u0627\u0e01\u4e00\u0915\u05d0" * 70),
        "huge-heading": [("scenes/parents/heading.yaml", "fontSize: 56", "fontSize: 1000000")],
        "chained-sound": [("shared/sounds/right.ogg", None, _chained(10_000))],
        "chained-wear": [("shared/sounds/wear.ogg", None, _chained(10_000))],
        "least-int": [(MENU, "Delay: 850", "Delay: -2147483648")],
        "long-wait": [(MENU, "Delay: 850", "Delay: 1000000")],
        "long-key": [(MENU, "children:\n", "? " + "k" * 15_000_000 + "\n: 0\nchildren:\n")],
        "flow-list-of-16-mb": [(MENU, "children:\n", "many: [" + "0," * 8_000_000 + "0]\nchildren:\n")],
    }


def _many_sprites(sheet_text):
    sheet = json.loads(sheet_text)
    first = sheet["sprites"][0]
    sheet["sprites"] += [dict(first, id=f"crowd-{i}") for i in range(200_000)]
    return json.dumps(sheet)


def mutated(real, target, changes):
    with zipfile.ZipFile(real) as honest, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as bundle:
        names = honest.namelist()
        for name in names:
            data = honest.read(name)
            for file, old, new in changes:
                if not fnmatch.fnmatch(name, file):
                    continue
                if callable(new) and old is None:
                    data = new(data)
                    continue
                text = data.decode()
                if isinstance(old, re.Pattern):
                    if not old.search(text):
                        sys.exit(f"{name} no longer holds {old.pattern!r}")
                    text = old.sub(new, text)
                elif old is None and file == SHEET:
                    text = _many_sprites(text)
                elif old == "":
                    text = new
                else:
                    if old not in text:
                        sys.exit(f"{file} no longer holds {old!r}")
                    text = text.replace(old, new, 1)
                data = text.encode()
            bundle.writestr(name, data)
        for file, old, new in changes:
            if old is None and file not in names:
                bundle.writestr(file, new)


def lay_out(site, out, only=()):
    for kind, changes in _mutations().items():
        if only and kind not in only:
            continue
        for real in bundles(site):
            target = out / "data" / kind / real.relative_to(site)
            target.parent.mkdir(parents=True, exist_ok=True)
            mutated(real, target, changes)
    for real in bundles(site):
        place = real.relative_to(site)
        for kind in ("honest", "large", "crowded"):
            if only and kind not in only:
                continue
            target = out / kind / place
            target.parent.mkdir(parents=True, exist_ok=True)
            if kind == "honest":
                shutil.copy(real, target)
            elif kind == "large":
                large(real, target)
            else:
                crowded(target)


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *_):
        pass

    def do_GET(self):
        if not self.path.startswith("/endless/"):
            return super().do_GET()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        piece = bytes(1 << 16)
        try:
            while True:
                self.wfile.write(piece)
        except (BrokenPipeError, ConnectionResetError):
            pass


def serve(out, port):
    handler = lambda *args: Handler(*args, directory=str(out))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    threading.Timer(SERVING_SECONDS, server.shutdown).start()
    server.serve_forever()


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "lay-out":
        lay_out(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]), sys.argv[4:])
    elif len(sys.argv) == 4 and sys.argv[1] == "serve":
        serve(pathlib.Path(sys.argv[2]), int(sys.argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
