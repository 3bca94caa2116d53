"""Runs the real game (the windows build) under Wine in its own Xvfb display and Wine prefix,
drives it with xdotool, reads its screen with ImageMagick, and stops exactly what it started."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

TITLE = "Vostrel's ORN5518 Game"
CLIENT_WIDTH, CLIENT_HEIGHT = 800, 600
# Wine draws a 2-pixel client edge inside the X window it makes for the main window.
CLIENT_EDGE = 2


def build_dir():
    return os.environ["GAME_BUILD_DIR"]


def game_dir():
    return os.path.join(build_dir(), "game")


class Screen:
    """An 800 x 600 RGB picture of the client area."""

    def __init__(self, rgb):
        self.rgb = rgb

    def pixel(self, x, y):
        at = (int(y) * CLIENT_WIDTH + int(x)) * 3
        return tuple(self.rgb[at:at + 3])

    def mean(self, x0, y0, x1, y1):
        sums = [0, 0, 0]
        count = 0
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                for c, value in enumerate(self.pixel(x, y)):
                    sums[c] += value
                count += 1
        return tuple(s / count for s in sums)

    def differs(self, other, x0, y0, x1, y1, tolerance=24):
        """How many pixels of the box differ by more than `tolerance` in some channel."""
        changed = 0
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                a, b = self.pixel(x, y), other.pixel(x, y)
                if max(abs(p - q) for p, q in zip(a, b)) > tolerance:
                    changed += 1
        return changed


class Game:
    """One run of the game. Use as a context manager; everything it started is stopped at the end."""

    def __init__(self, data_dir=None, executable=None, wine_debug="-all,+debugstr"):
        self.data_dir = data_dir  # a replacement data/ folder for broken-content runs
        self.executable = executable or os.path.join(game_dir(), "ORN5518.exe")
        self.wine_debug = wine_debug  # OutputDebugStringA texts by default; measurements ask for more
        self.xvfb = None
        self.process = None
        self.work_dir = None
        self.display = None
        self.prefix = os.path.join(build_dir(), "wineprefix")
        self.debug_output = ""
        self.recorded_code = None
        self.boxes_answered = 0  # by settle()

    # -- life cycle -------------------------------------------------------------------------
    def __enter__(self):
        self._start_display()
        self._ensure_prefix()
        self._start_game()
        return self

    def __exit__(self, *error):
        self.stop()
        return False

    def env(self):
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "WINEPREFIX": self.prefix,
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "WINEDEBUG": self.wine_debug,
        })
        return env

    def _start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            number = reader.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def _ensure_prefix(self):
        if os.path.exists(os.path.join(self.prefix, "system.reg")):
            return
        subprocess.run(["wineboot", "-i"], env=self.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=False)
        subprocess.run(["wineserver", "-w"], env=self.env(), timeout=120, check=False)

    def _start_game(self):
        self.work_dir = tempfile.mkdtemp(prefix="orn5518-e2e-")
        shutil.copy(self.executable, self.work_dir)
        shutil.copy(os.path.join(build_dir(), "tests", "e2e", "report_exit.exe"), self.work_dir)
        self.code_path = os.path.join(self.work_dir, "exit-code.txt")
        shutil.copytree(self.data_dir or os.path.join(game_dir(), "data"), os.path.join(self.work_dir, "data"))
        self.stderr_path = os.path.join(self.work_dir, "wine-stderr.txt")
        self.stderr_file = open(self.stderr_path, "wb")
        command = ["wine", "report_exit.exe", os.path.basename(self.executable), "exit-code.txt"]
        self.process = subprocess.Popen(command, cwd=self.work_dir, env=self.env(), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr_file, start_new_session=True)

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(timeout=30)
        if self.display:
            # -k only asks: wait for the server to be gone, or the next run meets a dying one.
            for command in (["wineserver", "-k"], ["wineserver", "-w"]):
                subprocess.run(command, env=self.env(), timeout=60, check=False,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=30)
        if self.work_dir:
            self.stderr_file.close()
            with open(self.stderr_path, "rb") as f:
                self.debug_output = f.read().decode("latin-1")
            if os.path.exists(self.code_path):
                self._read_recorded_code()
            shutil.rmtree(self.work_dir, ignore_errors=True)
            self.work_dir = None

    # -- windows ----------------------------------------------------------------------------
    def run(self, *command, check=True):
        result = subprocess.run(list(command), env=self.env(), capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (command, result.stderr))
        return result.stdout

    def find_windows(self, title):
        """Windows whose whole title is `title`, or matches it when it is a pattern (".*" in it)."""
        pattern = title if ".*" in title else "^%s$" % re.escape(title)
        result = subprocess.run(["xdotool", "search", "--name", pattern],
                                env=self.env(), capture_output=True, text=True, timeout=30)
        return [int(w) for w in result.stdout.split()]

    def wait_for_window(self, title, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            windows = self.find_windows(title)
            if windows:
                return windows[0]
            if self.process.poll() is not None:
                raise AssertionError("the game ended (code %s) before a window titled %r appeared"
                                     % (self.exit_code(), title))
            time.sleep(0.2)
        raise AssertionError("no window titled %r within %s s" % (title, timeout))

    def geometry(self, window):
        info = self.run("xwininfo", "-id", str(window))
        value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def main_window(self):
        return self.wait_for_window(TITLE)

    def wait_for_first_frames(self, seconds=3):
        window = self.main_window()
        time.sleep(seconds)
        return window

    # -- input ------------------------------------------------------------------------------
    def focus(self, window, check=True):
        self.run("xdotool", "windowfocus", str(window), check=check)

    def key(self, window, name):
        self.focus(window)
        self.run("xdotool", "key", name)

    def hold(self, window, name, seconds):
        self.focus(window)
        self.run("xdotool", "keydown", name)
        time.sleep(seconds)
        self.run("xdotool", "keyup", name)

    def answer_box(self, title, key, timeout=30):
        """Presses `key` in the box titled `title`: Return for its default button, alt+n for No
        (Wine's box takes the underlined letter with Alt only)."""
        box = self.wait_for_window(title, timeout)
        # Under Wine the first key after the box appears can be lost: press until it goes.
        for attempt in range(6):
            time.sleep(0.5)
            if box not in self.find_windows(title):
                return
            self.focus(box, check=False)
            self.run("xdotool", "key", key)
            time.sleep(1.0)
            if box not in self.find_windows(title):
                return
        raise AssertionError("the box %r did not take %s" % (title, key))

    # -- screen -----------------------------------------------------------------------------
    def screenshot(self, path=None):
        x, y, width, height = self.geometry(self.main_window())
        crop = "%dx%d+%d+%d" % (CLIENT_WIDTH, CLIENT_HEIGHT, x + CLIENT_EDGE, y + CLIENT_EDGE)
        rgb = subprocess.run(["import", "-display", self.display, "-window", "root", "-crop", crop, "-depth", "8", "rgb:-"],
                             capture_output=True, timeout=60, check=True).stdout
        if path:
            subprocess.run(["import", "-display", self.display, "-window", "root", "-crop", crop, path],
                           timeout=60, check=True)
        if len(rgb) != CLIENT_WIDTH * CLIENT_HEIGHT * 3:
            raise AssertionError("screenshot has %d bytes" % len(rgb))
        return Screen(rgb)

    # -- the end ----------------------------------------------------------------------------
    def settle(self, box_title="Error", quiet_seconds=3.0, timeout=120):
        """Dismisses every box titled `box_title` as it comes, until the game has ended or has run
        `quiet_seconds` with none open. Returns "ended" or "running"."""
        deadline = time.time() + timeout
        quiet_since = time.time()
        while time.time() < deadline:
            if self.process.poll() is not None:
                return "ended"
            crashed = [w for w in self.find_windows(".*Program Error.*")]
            if crashed:
                raise AssertionError("Wine's crash dialog appeared")
            boxes = self.find_windows(box_title)
            if boxes:
                self.answer_box(box_title, "Return")
                self.boxes_answered += 1
                quiet_since = time.time()
            elif not self.find_windows(TITLE):
                quiet_since = time.time()  # the quiet that counts starts with the window
            elif time.time() - quiet_since > quiet_seconds:
                return "running"
            time.sleep(0.3)
        raise AssertionError("the game neither ended nor settled within %s s" % timeout)

    def wait_for_exit(self, timeout=60):
        try:
            self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end within %s s" % timeout)
        return self.exit_code()

    def exit_code(self):
        """The exit code Windows recorded for the program (report_exit.exe wrote it down)."""
        try:
            if self.recorded_code is None:
                self._read_recorded_code()
            return int(self.recorded_code)
        except (OSError, ValueError):
            raise AssertionError("no exit code recorded (the launcher ended with %s)" % self.process.returncode)

    def _read_recorded_code(self):
        # Kept in memory: stop() removes the folder the file is in.
        with open(self.code_path) as f:
            self.recorded_code = f.read()

    def debug_lines(self):
        """The texts the game wrote with OutputDebugStringA, read after stop()."""
        return re.findall(r'OutputDebugStringA "((?:[^"\\]|\\.)*)"', self.debug_output)
