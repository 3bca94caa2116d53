"""The window, the quit question and the exit codes of the real game under Wine."""

import unittest

from harness import Game, CLIENT_EDGE, CLIENT_WIDTH, CLIENT_HEIGHT


class ShellTests(unittest.TestCase):
    def test_window_has_title_and_800_by_600_client_area_and_no_failure(self):
        with Game() as game:
            window = game.wait_for_first_frames()
            x, y, width, height = game.geometry(window)
            self.assertEqual((width - 2 * CLIENT_EDGE, height - 2 * CLIENT_EDGE), (CLIENT_WIDTH, CLIENT_HEIGHT))
            self.assertEqual(game.find_windows("Error"), [])
            game.stop()
            self.assertEqual(game.debug_lines(), [])

    def test_escape_answered_no_keeps_playing_then_yes_exits_with_1(self):
        with Game() as game:
            window = game.wait_for_first_frames()
            game.key(window, "Escape")
            game.answer_box("Exit Program?", "alt+n")
            game.wait_for_frames()  # frames go on being presented after No
            self.assertIsNone(game.process.poll(), "the game ended after No")
            self.assertEqual(game.find_windows("Exit Program?"), [])
            game.key(window, "Escape")
            game.answer_box("Exit Program?", "Return")
            self.assertEqual(game.wait_for_exit(), 1)

    def test_alt_f4_closes_with_0_and_no_question(self):
        with Game() as game:
            window = game.wait_for_first_frames()
            game.key(window, "alt+F4")
            self.assertEqual(game.wait_for_exit(), 0)
            self.assertEqual(game.find_windows("Exit Program?"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
