"""Measures the real game under Wine beside two floors on the same window and device: a program that
only clears and presents, and one that draws the game's own scene with everything prepared before its
loop. Frames per second from Wine's own frame-rate trace and processor time per frame by thread, and
the time from the start of the game's process to its first Present, with the share spent loading.

    GAME_BUILD_DIR=build/windows python3 tests/perf/measure_wine.py [--seconds N] [--runs N]
"""

import argparse
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Game, build_dir  # noqa: E402

# Wine prints one of these every 1.5 s of presents: "... @ approx 161.52fps".
FPS_LINE = re.compile(r"@ approx ([0-9.]+)fps")
# With +timestamp,+pid every trace line starts "SECONDS.MILLIS:PID:TID:CLASS:CHANNEL:FUNCTION ".
TRACE_LINE = re.compile(r"^\s*(\d+\.\d+):([0-9a-f]+):[0-9a-f]+:(\w+):(\w+):(\w+) (.*)$")


def find_process(executable, prefix):
    """The process id of the running program in the Wine prefix `prefix` (not of report_exit.exe,
    which started it, nor of a program of the same name that another prefix runs)."""
    name = os.path.basename(executable)
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                command = f.read().decode("latin-1")
            with open("/proc/%s/environ" % entry, "rb") as f:
                environment = f.read().decode("latin-1").split("\0")
        except (OSError, ValueError):
            continue
        if name in command and "report_exit" not in command and "WINEPREFIX=" + prefix in environment:
            return entry
    raise AssertionError("no process of %s" % name)


def thread_times(pid):
    """Processor seconds used so far by each thread of the process, grouped: the program's own
    thread, Wine's Direct3D command thread, the software rasterizer's threads, the rest."""
    groups = {"main": 0.0, "wined3d_cs": 0.0, "llvmpipe": 0.0, "other": 0.0}
    for tid in os.listdir("/proc/%s/task" % pid):
        try:
            with open("/proc/%s/task/%s/stat" % (pid, tid)) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        seconds = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        group = ("main" if tid == pid else "wined3d_cs" if name == "wined3d_cs"
                 else "llvmpipe" if name.startswith("llvmpipe") else "other")
        groups[group] += seconds
    return groups


def frames_per_second(executable, seconds):
    """The frame rate Wine reports over `seconds` of running, the first report (start-up) dropped,
    and the processor milliseconds per frame that each group of the program's threads used."""
    with Game(executable=executable, wine_debug="-all,+fps") as game:
        window = game.wait_for_first_frames()
        pid = find_process(executable, game.platform.prefix)
        before = thread_times(pid)
        time.sleep(seconds)
        after = thread_times(pid)
        game.key(window, "alt+F4")
        game.wait_for_exit()
        game.stop()
        rates = [float(r) for r in FPS_LINE.findall(game.debug_output)][1:]
    if not rates:
        raise AssertionError("Wine reported no frame rate for %s" % executable)
    fps = statistics.median(rates)
    per_frame = {group: 1000 * (after[group] - before[group]) / (fps * seconds) for group in after}
    return fps, len(rates), per_frame


def start_up(executable):
    """Seconds from the process's first trace line to device creation, to the first data/ file
    opened and to the first Present, all on Wine's clock."""
    with Game(executable=executable, wine_debug="-all,+timestamp,+pid,+file,+d3d9") as game:
        game.wait_for_first_frames()
        game.stop()
        lines = [TRACE_LINE.match(line) for line in game.debug_output.splitlines()]
    lines = [m for m in lines if m]
    d3d = [m for m in lines if m.group(4) == "d3d9"]
    if not d3d:
        raise AssertionError("no Direct3D trace from the game")
    pid = d3d[0].group(2)
    own = [m for m in lines if m.group(2) == pid]
    at = lambda m: float(m.group(1))

    def first(test, what):
        for m in own:
            if test(m):
                return at(m)
        raise AssertionError("no trace line of %s" % what)

    begin = at(own[0])
    device = first(lambda m: m.group(5) == "d3d9_CreateDevice", "CreateDevice")
    content = first(lambda m: m.group(5) == "CreateFileW" and m.group(6).startswith('L"data/'), "a data/ file")
    present = first(lambda m: m.group(5) == "d3d9_device_Present", "Present")
    return {"device": device - begin, "content": content - begin, "present": present - begin}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=12, help="how long each program runs for its frame rate")
    parser.add_argument("--runs", type=int, default=3, help="start-up runs, the median reported")
    parser.add_argument("--rounds", type=int, default=3, help="rounds of the three programs' frame rates")
    arguments = parser.parse_args()
    os.environ.setdefault("GAME_BUILD_DIR", os.path.join(os.getcwd(), "build", "windows"))
    game = os.path.join(build_dir(), "game", "ORN5518.exe")
    floor = os.path.join(build_dir(), "perf", "clear_present_floor.exe")
    bare = os.path.join(build_dir(), "perf", "bare_scene_floor.exe")

    # Interleaved, so a machine that drifts between a fast and a slow state drifts for all three.
    measured = {name: [] for name in ("floor", "bare", "game")}
    for _ in range(arguments.rounds):
        for name, executable in (("floor", floor), ("bare", bare), ("game", game)):
            measured[name].append(frames_per_second(executable, arguments.seconds))
    fps = {name: statistics.median(m[0] for m in runs) for name, runs in measured.items()}
    threads = {name: {group: statistics.median(m[2][group] for m in runs) for group in runs[0][2]}
               for name, runs in measured.items()}
    print("frames per second (median of %d rounds)   clear-and-present floor %.1f   bare scene %.1f   game %.1f"
          % (arguments.rounds, fps["floor"], fps["bare"], fps["game"]))
    print("game / bare scene %.3f   game / clear-and-present floor %.3f   bare scene / clear-and-present %.3f"
          % (fps["game"] / fps["bare"], fps["game"] / fps["floor"], fps["bare"] / fps["floor"]))
    print("frame time          floor %.3f ms   bare scene %.3f ms   game %.3f ms"
          % (1000 / fps["floor"], 1000 / fps["bare"], 1000 / fps["game"]))
    for group in ("main", "wined3d_cs", "llvmpipe", "other"):
        print("processor per frame %-10s  floor %.3f ms   bare scene %.3f ms   game %.3f ms"
              % (group, threads["floor"][group], threads["bare"][group], threads["game"][group]))

    runs = [start_up(game) for _ in range(arguments.runs)]
    median = lambda key: statistics.median(r[key] for r in runs)
    present = median("present")
    loading = statistics.median(r["present"] - r["content"] for r in runs)
    print("start-up (median of %d, traced)   process start to CreateDevice %.3f s, to the first data/ file %.3f s,"
          " to the first Present %.3f s" % (len(runs), median("device"), median("content"), present))
    print("content loading     first data/ file to first Present %.3f s = %.1f %% of start-up"
          % (loading, 100 * loading / present))


if __name__ == "__main__":
    main()
