#!/usr/bin/env python3
"""Launches the game and a bare SDL window in turn, on a display of their own, and prints:
the first picture of each (median), and the memory of each once the game has stood in the menu,
with what holds the game's: its libraries, its own code, the heap and the rest.

    tools/launch_bench.py build/bin --screen 1280x720 --turns 5
    tools/launch_bench.py build/bin --game /tmp/before/lumo-pip --game build/bin/lumo-pip

Each launch starts a process and ends it. Builds given with --game are launched in turn with the
bare window, so that a busy machine weighs on each alike. Each build has a data folder of its own,
which a first launch, not counted, fills as a first start on a phone would.
"""

import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MB = 1 << 20


def read_status(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key):
                return int(line.split()[1]) * 1024
    return 0


# Libraries by the part of the game that brings them: the rest are the window's and its driver's.
KINDS = {
    "sound": r"openal|asound|pulse|jack|sndio|vorbis|ogg|FLAC|opus|mp3lame|mpg123|sndfile",
    "text": r"pango|cairo|harfbuzz|fontconfig|freetype|pixman|glib|gobject|gio|fribidi|thai|"
            r"datrie|graphite|brotli",
    "servers": r"curl|ssl|crypto|gnutls|nettle|hogweed|gmp|nghttp|ssh|krb|k5crypto|gssapi|ldap|"
               r"lber|idn|psl|rtmp|sasl|tasn|p11|unistring|keyutils|com_err",
}


def owners(pid, program):
    """Resident bytes of the process by what maps them."""
    sums = {"libraries": 0} | {f"  of which {kind}": 0 for kind in KINDS} | {
        "program": 0, "heap and anonymous": 0, "other": 0}
    libraries = set()
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            head = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                name = head[5] if len(head) > 5 else ""
                continue
            if head[0] != "Rss:":
                continue
            rss = int(head[1]) * 1024
            if ".so" in os.path.basename(name):
                sums["libraries"] += rss
                libraries.add(name)
                for kind, pattern in KINDS.items():
                    if re.search(pattern, os.path.basename(name)):
                        sums[f"  of which {kind}"] += rss
            elif name == program:
                sums["program"] += rss
            elif name in ("", "[heap]") or name.startswith("[anon"):
                sums["heap and anonymous"] += rss
            else:
                sums["other"] += rss
    return sums, len(libraries)


class Launch:
    def __init__(self, command, env, log=None):
        """With `log`, the program writes its log to that file, as `./play` has the game do."""
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True, bufsize=1)
        self.lines = []
        self.log = log
        # The log of the launches before is kept in the same file.
        self.read = os.path.getsize(log) if log and os.path.exists(log) else 0

    def new_lines(self):
        if not self.log:
            line = self.process.stderr.readline()
            return [line] if line else None
        time.sleep(0.0005)
        try:
            with open(self.log, encoding="utf-8", errors="replace") as file:
                file.seek(self.read)
                text = file.read()
        except FileNotFoundError:
            return []
        whole = text[:text.rfind("\n") + 1]
        self.read += len(whole.encode())
        return whole.splitlines(keepends=True)

    def wait_for(self, start, limit=60):
        """Seconds from the launch to the first line that begins with `start`."""
        deadline = time.monotonic() + limit
        while (lines := self.new_lines()) is not None:
            for line in lines:
                self.lines.append(line)
                if line.startswith(start):
                    return time.monotonic() - self.started
            if time.monotonic() > deadline:
                break
        raise RuntimeError(f"no line '{start}' came of {self.process.args}:\n" +
                           "".join(self.lines[-20:]))

    def drain_for(self, seconds):
        """Lets the process run, reading what it logs so that it never blocks on it."""
        os.set_blocking(self.process.stderr.fileno(), False)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                self.process.stderr.read()
            except (BlockingIOError, TypeError):
                pass
            time.sleep(0.05)

    def end(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bin", help="the folder of bare-window, and of lumo-pip unless --game")
    parser.add_argument("--game", action="append", default=[], help="a build of the game")
    parser.add_argument("--screen", default="1280x720")
    parser.add_argument("--turns", type=int, default=5)
    parser.add_argument("--settle", type=float, default=3,
                        help="seconds in the menu before its memory is read")
    parser.add_argument("--game-option", action="append", default=[],
                        help="one more option of each game's command line")
    parser.add_argument("--log-file", action="store_true",
                        help="the games log to a file in their data folders, as under ./play")
    arguments = parser.parse_args()
    games = [os.path.realpath(game) for game in arguments.game or
             [os.path.join(arguments.bin, "lumo-pip")]]

    display = f":{200 + os.getpid() % 500}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "2560x1600x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    env = dict(os.environ, DISPLAY=display)
    env.pop("LUMO_PIP_LOG", None)
    env.pop("WAYLAND_DISPLAY", None)
    bare = [os.path.realpath(os.path.join(arguments.bin, "bare-window")), arguments.screen]
    rows = {"bare": []} | {game: [] for game in games}
    folders = [tempfile.TemporaryDirectory() for _ in games]
    commands = {game: [game, "--screen", arguments.screen, "--data-dir", folder.name] +
                arguments.game_option for game, folder in zip(games, folders)}
    logs = {game: os.path.join(folder.name, "log.txt") if arguments.log_file else None
            for game, folder in zip(games, folders)}
    game_env = dict(env, LUMO_PIP_LOG="file") if arguments.log_file else env
    try:
        for game, command in commands.items():
            launch = Launch(command, game_env, logs[game])
            launch.wait_for("faded out")
            launch.drain_for(arguments.settle)
            launch.end()
        for turn in range(arguments.turns):
            launch = Launch(bare, env)
            shown = launch.wait_for("The first picture is shown")
            launch.drain_for(1)
            pid = launch.process.pid
            rows["bare"].append((shown, read_status(pid, "VmHWM:"), owners(pid, bare[0])))
            launch.end()
            said = [f"turn {turn + 1}: bare {1e3 * shown:.0f} ms {rows['bare'][-1][1] / MB:.1f} MB"]
            for game, command in commands.items():
                launch = Launch(command, game_env, logs[game])
                shown = launch.wait_for("The first picture is shown")
                launch.wait_for("faded out")
                launch.drain_for(arguments.settle)
                pid = launch.process.pid
                rows[game].append((shown, read_status(pid, "VmHWM:"), owners(pid, game)))
                launch.end()
                said.append(f"{1e3 * shown:.0f} ms {rows[game][-1][1] / MB:.1f} MB")
            print(", ".join(said), flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        for folder in folders:
            folder.cleanup()

    def median(kind, column):
        return statistics.median(row[column] for row in rows[kind])

    bare_shown, bare_peak = median("bare", 0), median("bare", 1)
    print(f"\nat {arguments.screen}, medians of {arguments.turns} launches each, in turn")
    print(f"bare window: first picture {1e3 * bare_shown:.0f} ms, peak {bare_peak / MB:.1f} MB")
    for game in ["bare"] + games:
        shown, peak = median(game, 0), median(game, 1)
        if game != "bare":
            print(f"{game}: first picture {1e3 * shown:.0f} ms, {shown / bare_shown:.2f} times; "
                  f"peak in the menu {peak / MB:.1f} MB, {(peak - bare_peak) / MB:.1f} MB more")
        count = statistics.median(row[2][1] for row in rows[game])
        for owner in rows[game][0][2][0]:
            value = statistics.median(row[2][0][owner] for row in rows[game])
            extra = f" in {count:.0f} files" if owner == "libraries" else ""
            print(f"  resident at the end, {owner}: {value / MB:.1f} MB{extra}")
    with open("/proc/loadavg") as load:
        print("load average at the end:", " ".join(load.read().split()[:3]))


if __name__ == "__main__":
    sys.exit(main())
