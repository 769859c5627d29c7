#!/usr/bin/env python3
"""Content servers that a careless or hostile publisher could run, for the bench:

    hostile_content.py lay-out build/site/content OUT
    hostile_content.py serve OUT PORT
    autoplay --bench --content-url http://127.0.0.1:PORT/large/ ...

Each folder of OUT holds the build's own tree of bundles, with every bundle replaced:

- `honest`: the bundle that the build bakes.
- `large`: that bundle with 440 MB of entries added, still within every limit.
- `crowded`: 200,000 entries, more than a bundle may hold.

`serve` publishes OUT on 127.0.0.1 alone. Under `endless/` it answers every request with a body of
no told length that never ends; the server stops by itself after an hour.
"""

import http.server
import os
import pathlib
import shutil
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


def lay_out(site, out):
    for real in bundles(site):
        place = real.relative_to(site)
        for kind in ("honest", "large", "crowded"):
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
    if len(sys.argv) == 4 and sys.argv[1] == "lay-out":
        lay_out(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "serve":
        serve(pathlib.Path(sys.argv[2]), int(sys.argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
