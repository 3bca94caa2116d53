"""Runs the real game (the windows build) under Wine in its own Xvfb display and Wine prefix,
drives it with xdotool, reads its screen with ImageMagick, and stops exactly what it started."""

import atexit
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
# Wine's frame-rate trace (+fps): "... @ approx 161.52fps", every 1.5 s of presents.
FPS_LINE = re.compile(r"@ approx ([0-9.]+)fps")


def build_dir():
    return os.environ["GAME_BUILD_DIR"]


def game_dir():
    return os.path.join(build_dir(), "game")


def scene_content():
    """The files the game loads at start-up, as the content tool lists them: (kind, path) pairs,
    kind "mesh" or "material", the path relative to the game folder."""
    listing = subprocess.run([os.environ["GAME_CONTENT_TOOL"], "paths"], check=True, capture_output=True, text=True)
    return [tuple(line.split(" ", 1)) for line in listing.stdout.splitlines()]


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


class Platform:
    """One virtual display and one running Wine server in one prefix, started once and shared by
    every run of the game in a test program: a run then costs only the game's own start. Stopped by
    the process ids it started when the program ends, whether its tests passed or not."""

    _shared = None

    def __init__(self, prefix):
        self.prefix = prefix
        self.display = None
        self.xvfb = None
        self.server = None

    @classmethod
    def shared(cls):
        if cls._shared is None:
            # GAME_WINE_PREFIX lets a measurement run beside the tests without sharing their server.
            prefix = os.environ.get("GAME_WINE_PREFIX", os.path.join(build_dir(), "wineprefix"))
            cls._shared = Platform(prefix).start()
            atexit.register(cls._shared.stop)
        return cls._shared

    def env(self, wine_debug="-all"):
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "WINEPREFIX": self.prefix,
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "WINEDEBUG": wine_debug,
        })
        return env

    def start(self):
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
        if not os.path.exists(os.path.join(self.prefix, "system.reg")):
            subprocess.run(["wineboot", "-i"], env=self.env(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300, check=False)
            subprocess.run(["wineserver", "-w"], env=self.env(), timeout=120, check=False)
        # In the foreground (-f), so its process id is ours; persistent (-p), so it outlives each run.
        self.server = subprocess.Popen(["wineserver", "-f", "-p"], env=self.env(), stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        # Wine's own services start with the first program and stay with the server.
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=False)
        return self

    def stop(self):
        if self.server is not None:
            subprocess.run(["wineserver", "-k"], env=self.env(), timeout=60, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self.server.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait(timeout=30)
            self.server = None
        if self.xvfb is not None and self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=30)
        self.xvfb = None


class LauncherLost(AssertionError):
    """The launcher ended without writing down the game's exit code: Wine lost it, the game's own
    behaviour is not known."""


class Game:
    """One run of the game on the shared platform (or on `platform`). Use as a context manager:
    the run's processes are stopped by their ids at the end."""

    def __init__(self, data_dir=None, executable=None, wine_debug="-all,+debugstr", platform=None, work_dir=None):
        self.data_dir = data_dir  # a replacement data/ folder for broken-content runs
        self.executable = executable or os.path.join(game_dir(), "ORN5518.exe")
        # OutputDebugStringA texts, and Wine's frame-rate line: the sign that frames are presented.
        self.wine_debug = wine_debug if "+fps" in wine_debug else wine_debug + ",+fps"
        self.platform = platform
        self.prepared_dir = work_dir  # a folder that already holds the program and its data/
        self.process = None
        self.work_dir = None
        self.debug_output = ""
        self.recorded_code = None
        self.boxes_answered = 0  # by settle()

    # -- life cycle -------------------------------------------------------------------------
    def __enter__(self):
        if self.platform is None:
            self.platform = Platform.shared()
        self.display = self.platform.display
        self._start_game()
        return self

    def __exit__(self, *error):
        self.stop()
        return False

    def env(self):
        return self.platform.env(self.wine_debug)

    def _start_game(self):
        if self.prepared_dir:
            self.work_dir = tempfile.mkdtemp(prefix="orn5518-e2e-")
            run_dir = self.prepared_dir
        else:
            self.work_dir = run_dir = tempfile.mkdtemp(prefix="orn5518-e2e-")
            shutil.copy(self.executable, run_dir)
            shutil.copytree(self.data_dir or os.path.join(game_dir(), "data"), os.path.join(run_dir, "data"))
        shutil.copy(os.path.join(build_dir(), "tests", "e2e", "report_exit.exe"), self.work_dir)
        self.code_path = os.path.join(self.work_dir, "exit-code.txt")
        self.stderr_path = os.path.join(self.work_dir, "wine-stderr.txt")
        self.stderr_file = open(self.stderr_path, "wb")
        # The launcher is a Windows program: it takes the code file's path as Wine's Z: drive names it.
        command = ["wine", os.path.join(self.work_dir, "report_exit.exe"), os.path.basename(self.executable),
                   "Z:" + self.code_path.replace("/", "\\")]
        self.process = subprocess.Popen(command, cwd=run_dir, env=self.env(), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr_file, start_new_session=True)

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(timeout=30)
        if self.process:
            # The server tidies a killed program's windows away: the next run must not find them.
            self._wait_until(lambda: not self.find_windows(TITLE) and not self.find_windows("Error"), 20,
                             "the game's windows to go")
        if self.work_dir:
            self.stderr_file.close()
            self.debug_output = self.output()
            if os.path.exists(self.code_path):
                self._read_recorded_code()
            shutil.rmtree(self.work_dir, ignore_errors=True)
            self.work_dir = None

    def output(self):
        """What Wine has written for the run so far: debug texts and frame-rate lines."""
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("latin-1")

    def _wait_until(self, condition, timeout, what=None, interval=0.1):
        """True once `condition()` holds. At the deadline: an AssertionError naming `what`, or False
        when there is no `what` (the caller decides)."""
        deadline = time.time() + timeout
        while True:
            if condition():
                return True
            if time.time() > deadline:
                if what is None:
                    return False
                raise AssertionError("waited %s s for %s" % (timeout, what))
            time.sleep(interval)

    def _require_running(self, before):
        if self.process.poll() is not None:
            raise AssertionError("the game ended (code %s) before %s" % (self.exit_code(), before))

    # -- windows ----------------------------------------------------------------------------
    def run(self, *command, check=True):
        result = subprocess.run(list(command), env=self.env(), capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (command, result.stderr))
        return result.stdout

    def find_windows(self, title, visible_only=False):
        """Windows whose whole title is `title`, or matches it when it is a pattern (".*" in it)."""
        pattern = title if ".*" in title else "^%s$" % re.escape(title)
        visible = ["--onlyvisible"] if visible_only else []
        result = subprocess.run(["xdotool", "search"] + visible + ["--name", pattern],
                                env=self.env(), capture_output=True, text=True, timeout=30)
        return [int(w) for w in result.stdout.split()]

    def wait_for_window(self, title, timeout=60):
        found = []
        def appeared():
            found[:] = self.find_windows(title)
            if not found:
                self._require_running("a window titled %r appeared" % title)
            return bool(found)
        self._wait_until(appeared, timeout, "a window titled %r" % title, interval=0.2)
        return found[0]

    def geometry(self, window):
        info = self.run("xwininfo", "-id", str(window))
        value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def main_window(self):
        return self.wait_for_window(TITLE)

    def frame_reports(self):
        """How many times Wine has reported the frame rate so far: once in every 1.5 s of presents."""
        return len(FPS_LINE.findall(self.output()))

    def wait_for_frames(self, reports=1, timeout=60):
        """Waits until Wine has reported the frame rate `reports` more times: start-up is over (every
        failure box comes before the first Present) and frames are being presented."""
        wanted = self.frame_reports() + reports
        def presenting():
            self._require_running("presenting frames")
            return self.frame_reports() >= wanted
        self._wait_until(presenting, timeout, "frames to be presented")

    def wait_for_first_frames(self):
        window = self.main_window()
        self.wait_for_frames()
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
        # A key pressed before the box is mapped is lost: wait until it can be seen.
        self._wait_until(lambda: box in self.find_windows(title, visible_only=True), timeout, "the box to show")
        gone = lambda: box not in self.find_windows(title)
        # Wine takes the focus a moment after X gives it, and drops a key pressed before (measured:
        # 4 of 4 lost at once, 3 of 4 taken 0.3 s later). Press again until the box goes.
        for attempt in range(10):
            self.focus(box, check=False)
            time.sleep(0.3)
            self.run("xdotool", "key", key)
            if self._wait_until(gone, 1.5):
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
    def settle(self, box_title="Error", timeout=120):
        """Dismisses every box titled `box_title` as it comes, until the game has ended or presents
        frames (failure boxes come only during start-up). Returns "ended" or "running"."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                return "ended"
            if self.find_windows(".*Program Error.*"):
                raise AssertionError("Wine's crash dialog appeared")
            if self.find_windows(box_title):
                self.answer_box(box_title, "Return")
                self.boxes_answered += 1
            elif self.frame_reports() > 0:
                return "running"
            time.sleep(0.1)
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
            # What Wine said besides the game's own texts tells why the launcher gave up.
            said = [line for line in (self.output() if self.work_dir else self.debug_output).splitlines()
                    if "OutputDebugStringA" not in line and ":fps:" not in line]
            raise LauncherLost("no exit code recorded (the launcher ended with %s); Wine said: %s"
                               % (self.process.returncode, "\n".join(said[-20:]) or "nothing"))

    def _read_recorded_code(self):
        # Kept in memory: stop() removes the folder the file is in.
        with open(self.code_path) as f:
            self.recorded_code = f.read()

    def debug_lines(self):
        """The texts the game wrote with OutputDebugStringA, read after stop()."""
        return re.findall(r'OutputDebugStringA "((?:[^"\\]|\\.)*)"', self.debug_output)
