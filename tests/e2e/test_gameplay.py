"""Movement and targeting in the real game under Wine, seen on screen."""

import time
import unittest

from harness import Game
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
