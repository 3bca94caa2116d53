"""The first frames of the real game show the scene where the transforms put it."""

import os
import unittest

from harness import Game, build_dir
from scene_geometry import FIRST_TARGET, SECOND_TARGET, TARGET_RADIUS, project, radius_on_screen


def is_black(color):
    return max(color) < 12


def is_blue(r, g, b):
    return b > r + 30 and b > 60


class SceneTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with Game() as game:
            game.wait_for_first_frames()
            cls.first = game.screenshot(os.path.join(build_dir(), "screenshot.png"))
            game.wait_for_frames()
            cls.second = game.screenshot()

    def test_crosshair_is_green_and_centred(self):
        green = [(x, y) for y in range(260, 340) for x in range(360, 440)
                 if (lambda r, g, b: g > r + 60 and g > b + 60)(*self.first.pixel(x, y))]
        self.assertGreater(len(green), 150)
        self.assertAlmostEqual(sum(x for x, _ in green) / len(green), 399.5, delta=2)
        self.assertAlmostEqual(sum(y for _, y in green) / len(green), 299.5, delta=2)

    def test_first_target_is_a_blue_sphere_behind_the_crosshair(self):
        cx, cy = project(FIRST_TARGET)
        radius = radius_on_screen(FIRST_TARGET, TARGET_RADIUS)
        # The blue disc on screen lies where the transforms put the sphere, as wide and as high as
        # they make it (the crosshair covers only its middle).
        reach = 1.5 * radius
        blue = [(x, y) for y in range(int(cy - reach), int(cy + reach)) for x in range(int(cx - reach), int(cx + reach))
                if is_blue(*self.first.pixel(x, y))]
        self.assertGreater(len(blue), 1000)
        left, right = min(x for x, _ in blue), max(x for x, _ in blue) + 1
        top, bottom = min(y for _, y in blue), max(y for _, y in blue) + 1
        self.assertAlmostEqual((left + right) / 2, cx, delta=1.5)
        self.assertAlmostEqual((top + bottom) / 2, cy, delta=1.5)
        self.assertAlmostEqual((right - left) / 2, radius, delta=1.5)
        self.assertAlmostEqual((bottom - top) / 2, radius, delta=1.5)
        # Off the crosshair's ring and ticks, inside the sphere.
        r, g, b = self.first.mean(cx + 0.55 * radius, cy - 0.65 * radius, cx + 0.65 * radius, cy - 0.55 * radius)
        self.assertGreater(b, r + 30)
        self.assertTrue(is_black(self.first.mean(cx - 3 * radius, 40, cx + 3 * radius, 60)))

    def test_second_target_is_an_orange_sphere_on_the_left(self):
        cx, cy = project(SECOND_TARGET)
        radius = radius_on_screen(SECOND_TARGET, TARGET_RADIUS)
        r, g, b = self.first.mean(cx - 5, cy - 5, cx + 5, cy + 5)
        self.assertGreater(r, b + 50)
        # Just outside its rim, above the horizon: the black clear colour.
        self.assertTrue(is_black(self.first.pixel(cx, cy - radius - 6)))

    def test_floor_fills_the_lower_part_and_the_sky_is_black(self):
        horizon = project((0.0, -2.0, -30.0))[1]
        self.assertFalse(is_black(self.first.mean(20, 560, 120, 590)))
        self.assertFalse(is_black(self.first.mean(20, horizon + 30, 120, horizon + 60)))
        self.assertTrue(is_black(self.first.mean(20, 20, 780, 60)))

    def test_a_static_scene_renders_the_same_frame(self):
        self.assertEqual(self.first.differs(self.second, 0, 0, 800, 600, tolerance=8), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
