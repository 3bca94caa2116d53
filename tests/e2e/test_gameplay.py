"""Movement and targeting in the real game under Wine, seen on screen."""

import os
import shutil
import struct
import tempfile
import time
import unittest

from harness import Game, game_dir
from scene_geometry import FIRST_TARGET, SECOND_TARGET, project, radius_on_screen


def centroid(screen, box, wanted):
    x0, y0, x1, y1 = (int(v) for v in box)
    found = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if wanted(*screen.pixel(x, y))]
    if not found:
        return None, 0
    return (sum(x for x, _ in found) / len(found), sum(y for _, y in found) / len(found)), len(found)


def orange(r, g, b):
    return r > 120 and r > b + 60


def green(r, g, b):
    return g > r + 60 and g > b + 60


def blue(r, g, b):
    return b > r + 30 and b > 60


def wood(r, g, b):
    return r > b + 40 and r > 60


def deck_grey(r, g, b):
    return max(r, g, b) - min(r, g, b) < 40 and min(r, g, b) > 50


def disc(cx, cy, radius):
    """The pixels whose centres lie inside the circle."""
    return [(x, y) for y in range(int(cy - radius), int(cy + radius) + 1)
            for x in range(int(cx - radius), int(cx + radius) + 1)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 < radius ** 2]


def count(screen, pixels, wanted):
    return sum(1 for x, y in pixels if wanted(*screen.pixel(x, y)))


def differing(screen, other, pixels, tolerance=24):
    return sum(1 for x, y in pixels
               if max(abs(p - q) for p, q in zip(screen.pixel(x, y), other.pixel(x, y))) > tolerance)


def first_frame_without_the_spheres():
    """The first frame of a run whose sphere mesh is one triangle of no area: both targets are gone,
    everything else is drawn as the game draws it."""
    folder = tempfile.mkdtemp(prefix="orn5518-no-spheres-")
    try:
        data = os.path.join(folder, "data")
        shutil.copytree(os.path.join(game_dir(), "data"), data)
        vertex = struct.pack("<fffIff", 0, 0, 0, 0xFFFFFFFF, 0, 0)  # position, colour, texture coordinates
        with open(os.path.join(data, "sphere.mesh"), "wb") as f:
            f.write(struct.pack("<I", 3) + vertex * 3 + struct.pack("<IIII", 1, 0, 0, 0))
        with Game(data_dir=data) as game:
            game.wait_for_first_frames()
            return game.screenshot()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


WHOLE = (0, 0, 800, 600)
CROSSHAIR_BOX = (360, 260, 440, 340)


class GameplayTests(unittest.TestCase):
    def test_d_slides_the_world_left_while_crosshair_and_gun_keep_their_place(self):
        with Game() as game:
            window = game.wait_for_first_frames()
            before = game.screenshot()
            game.hold(window, "d", 1.0)
            time.sleep(0.5)
            after = game.screenshot()
        (sphere_x, _), _ = centroid(before, WHOLE, orange)
        (moved_x, _), _ = centroid(after, WHOLE, orange)
        # Two units per second, seen ten units away: about 104 pixels per second held.
        self.assertLess(moved_x, sphere_x - 60)
        (cross_x, cross_y), _ = centroid(after, CROSSHAIR_BOX, green)
        self.assertAlmostEqual(cross_x, 399.5, delta=2)
        self.assertAlmostEqual(cross_y, 299.5, delta=2)
        # The gun, bottom right, is drawn where it was.
        gun = (470, 420, 680, 600)
        dark = lambda r, g, b: max(r, g, b) < 70
        _, gun_before = centroid(before, gun, dark)
        self.assertGreater(gun_before, 2000)
        self.assertLess(before.differs(after, 520, 480, 600, 560), 200)

    def test_an_arrow_moves_the_floor_alone(self):
        with Game() as game:
            window = game.wait_for_first_frames()
            before = game.screenshot()
            game.hold(window, "Right", 0.7)
            time.sleep(0.5)
            after = game.screenshot()
        self.assertGreater(before.differs(after, 0, 400, 460, 600), 2000)  # the deck plates slid
        cx, cy = project(SECOND_TARGET)
        r = radius_on_screen(SECOND_TARGET, 1.0)
        self.assertEqual(before.differs(after, cx - r / 2, cy - r / 2, cx + r / 2, cy - 2), 0)
        # The crosshair and the first target, above the horizon the floor slides under.
        self.assertEqual(before.differs(after, 360, 260, 440, 318), 0)

    def test_space_fades_the_first_target_and_not_the_second(self):
        with Game() as game:
            window = game.wait_for_first_frames()
            cx, cy = project(FIRST_TARGET)
            r = radius_on_screen(FIRST_TARGET, 1.0)
            target = (cx - 0.8 * r, cy - 0.8 * r, cx + 0.8 * r, cy + 0.8 * r)
            before = game.screenshot()
            _, blue_before = centroid(before, target, blue)
            self.assertGreater(blue_before, 500)
            game.hold(window, "space", 1.0)
            after = game.screenshot()
            _, blue_after = centroid(after, target, blue)
            self.assertLess(blue_after, blue_before / 10)
            sx, sy = project(SECOND_TARGET)
            self.assertEqual(before.differs(after, sx - 20, sy - 20, sx + 20, sy + 20), 0)
            # Released: what is on screen stays as it is.
            time.sleep(1.0)
            later = game.screenshot()
            self.assertEqual(after.differs(later, *target), 0)
        # Faded away, the sphere shows what stands behind it, the stand's ring and the deck, as a
        # frame drawn without the spheres shows them; a sphere gone black would hide them.
        behind = first_frame_without_the_spheres()
        inside = disc(cx, cy, 0.9 * r)  # clear of the rim's partly covered pixels
        self.assertGreater(count(behind, inside, wood), 300)
        self.assertGreater(count(behind, inside, deck_grey), 100)
        self.assertGreater(differing(before, behind, inside), len(inside) / 2)  # the sphere hid them
        self.assertLessEqual(differing(after, behind, inside), len(inside) // 100)

    def test_escape_and_its_question_work_while_a_key_is_held(self):
        with Game() as game:
            window = game.wait_for_first_frames()
            game.focus(window)
            game.run("xdotool", "keydown", "a")
            try:
                game.key(window, "Escape")
                game.answer_box("Exit Program?", "Return")
                self.assertEqual(game.wait_for_exit(), 1)
            finally:
                game.run("xdotool", "keyup", "a", check=False)


if __name__ == "__main__":
    unittest.main(verbosity=2)
