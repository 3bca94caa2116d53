"""The built executable carries what Windows reads from it before the game runs: a 64-bit GUI
program with icon groups 107 and 108 holding one picture, and a manifest asking for "asInvoker"
without UI access. Read from the file's own headers and resource section, as the loader reads them."""

import os
import struct
import unittest
import xml.etree.ElementTree as ElementTree

import pe_resources
from harness import game_dir
from pe_resources import RT_GROUP_ICON, RT_ICON, RT_MANIFEST

# The class's large icon and its small icon.
ICON_GROUPS = (107, 108)
# One picture in 16, 32, 48 and 256 pixel squares at 8 and 32 bits per pixel, and 64 at 32 bits.
ICON_SIZES = sorted([(16, 8), (16, 32), (32, 8), (32, 32), (48, 8), (48, 32), (256, 8), (256, 32), (64, 32)])
# The manifest Windows takes from an executable is resource 1 of its type.
MANIFEST_ID = 1


def local_name(tag):
    return tag.rsplit("}", 1)[-1]


def image_size(icon):
    """Width, height and bits per pixel that an icon image states itself."""
    if icon[:8] == b"\x89PNG\r\n\x1a\n":
        width, height = struct.unpack(">II", icon[16:24])
        bit_depth, colour_type = icon[24], icon[25]
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
        return width, height, bit_depth * channels
    header_size, width, height, _, bits = struct.unpack("<IiiHH", icon[:16])
    if header_size != 40:
        raise AssertionError("an icon image that is neither PNG nor a 40-byte bitmap header")
    return width, height // 2, bits  # the height counts the colour rows and the mask rows


class ResourceTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pe_resources.read(os.path.join(game_dir(), "ORN5518.exe"))
        cls.resources = cls.pe.resources()

    def test_a_64_bit_windows_gui_program(self):
        self.assertEqual(self.pe.machine, pe_resources.IMAGE_FILE_MACHINE_AMD64)
        self.assertEqual(self.pe.subsystem, pe_resources.IMAGE_SUBSYSTEM_WINDOWS_GUI)

    def test_icon_groups_107_and_108_hold_every_size_of_one_picture(self):
        pictures = {}
        for group_id in ICON_GROUPS:
            group = pe_resources.resource(self.resources, RT_GROUP_ICON, group_id)
            self.assertIsNotNone(group, "no icon group %d" % group_id)
            entries = pe_resources.icon_group_entries(group)
            self.assertEqual(sorted((width, bits) for width, _, bits, _, _ in entries), ICON_SIZES,
                             "icon group %d" % group_id)
            images = {}
            for width, height, bits, size, icon_id in entries:
                icon = pe_resources.resource(self.resources, RT_ICON, icon_id)
                self.assertIsNotNone(icon, "group %d names icon %d, which is missing" % (group_id, icon_id))
                self.assertEqual(len(icon), size, "icon %d of group %d" % (icon_id, group_id))
                self.assertEqual(image_size(icon), (width, height, bits), "icon %d of group %d" % (icon_id, group_id))
                images[(width, bits)] = icon
            pictures[group_id] = images
        for size in ICON_SIZES:
            self.assertTrue(pictures[107][size] == pictures[108][size],
                            "the two groups hold different pictures at %d pixels, %d bits" % size)

    def test_the_manifest_asks_to_run_as_the_invoker_without_ui_access(self):
        manifest = pe_resources.resource(self.resources, RT_MANIFEST, MANIFEST_ID)
        self.assertIsNotNone(manifest, "no manifest resource %d" % MANIFEST_ID)
        root = ElementTree.fromstring(manifest)
        self.assertEqual(local_name(root.tag), "assembly")
        levels = [element for element in root.iter() if local_name(element.tag) == "requestedExecutionLevel"]
        self.assertEqual(len(levels), 1)
        self.assertEqual(levels[0].get("level"), "asInvoker")
        self.assertEqual(levels[0].get("uiAccess"), "false")
        path = [local_name(element.tag) for element in root.iter()
                if local_name(element.tag) in ("trustInfo", "security", "requestedPrivileges")]
        self.assertEqual(path, ["trustInfo", "security", "requestedPrivileges"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
