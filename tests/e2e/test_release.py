"""The release archive as a player gets it: unpacked into a fresh folder whose path holds spaces and
run from there in a fresh Wine prefix, it shows the scene and quits with 1 after Escape and Yes."""

import glob
import os
import re
import shutil
import tempfile
import unittest
import zipfile

from harness import Game, Platform, build_dir
from scene_geometry import FIRST_TARGET, TARGET_RADIUS, project, radius_on_screen


def version():
    with open(os.path.join(build_dir(), "CMakeCache.txt")) as f:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", f.read(), re.M).group(1)


class ReleaseTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.archive = os.path.join(build_dir(), "release", "ORN5518-%s-win64.zip" % version())
        cls.folder = tempfile.mkdtemp(prefix="orn5518 release ")
        cls.addClassCleanup(shutil.rmtree, cls.folder, True)

    def test_the_archive_holds_the_game_its_data_and_what_a_player_reads(self):
        with zipfile.ZipFile(self.archive) as archive:
            names = archive.namelist()
            top = "ORN5518-%s-win64/" % version()
            files = sorted(n[len(top):] for n in names if not n.endswith("/"))
            readme = archive.read(top + "README.txt").decode("ascii")
        self.assertTrue(all(n.startswith(top) for n in names), names)
        for wanted in ("ORN5518.exe", "README.txt", "LICENSE", "data/sphere.mesh", "data/metal.material",
                       "data/effects/opaque.effect", "data/shaders/transform.vso", "data/textures/wood.dds"):
            self.assertIn(wanted, files)
        self.assertEqual([n for n in files if n.lower().endswith(".dll")], [], "no DLL beside the game")
        self.assertIn("d3dx9_43.dll", readme)
        self.assertIn("DirectX End-User Runtime", readme)
        self.assertIn(version(), readme)

    def test_unpacked_into_a_path_with_spaces_it_plays_and_quits_with_1(self):
        with zipfile.ZipFile(self.archive) as archive:
            archive.extractall(self.folder)
        game_folder = glob.glob(os.path.join(self.folder, "ORN5518-*-win64"))[0]
        platform = Platform(os.path.join(self.folder, "wine prefix")).start()
        try:
            with Game(platform=platform, work_dir=game_folder,
                      executable=os.path.join(game_folder, "ORN5518.exe")) as game:
                window = game.wait_for_first_frames()
                screen = game.screenshot()
                green = sum(1 for y in range(260, 340) for x in range(360, 440)
                            if (lambda r, g, b: g > r + 60 and g > b + 60)(*screen.pixel(x, y)))
                cx, cy = project(FIRST_TARGET)
                r = radius_on_screen(FIRST_TARGET, TARGET_RADIUS)
                blue = sum(1 for y in range(int(cy - r), int(cy + r)) for x in range(int(cx - r), int(cx + r))
                           if (lambda r, g, b: b > r + 30 and b > 60)(*screen.pixel(x, y)))
                self.assertGreater(green, 150, "the crosshair")
                self.assertGreater(blue, r * r, "the first target")
                game.key(window, "Escape")
                game.answer_box("Exit Program?", "Return")
                self.assertEqual(game.wait_for_exit(), 1)
                game.stop()
                self.assertEqual(game.debug_lines(), [])
        finally:
            platform.stop()


if __name__ == "__main__":
    unittest.main(verbosity=2)
