"""The real game under Wine with its content missing, cut short and corrupted. Every case ends in
one of two ways only: the game runs (degraded as its content allows) and closes normally, or it
shows its failure boxes and exits with -1. Never a crash, a hang or Wine's crash dialog."""

import os
import shutil
import struct
import sys
import tempfile
import unittest

import crafted_shaders as crafted
from harness import Game, LauncherLost, game_dir, scene_content

DATA = os.path.join(game_dir(), "data")


def read(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


def missing(name):
    return lambda folder: os.remove(os.path.join(folder, name))


def rewrite(name, change):
    def apply(folder):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = bytearray(f.read())
        with open(path, "wb") as f:
            f.write(change(data))
    return apply


def cut(name, size):
    return rewrite(name, lambda data: data[:size] if size >= 0 else data[:len(data) + size])


def put(name, offset, value):
    def change(data):
        at = offset if offset >= 0 else len(data) + offset
        data[at:at + len(value)] = value
        return data
    return rewrite(name, change)


U32 = lambda value: struct.pack("<I", value)
# Paths inside data/, as the damage takes them.
SCENE = [(kind, os.path.relpath(path, "data")) for kind, path in scene_content()]
MESHES = [name for kind, name in SCENE if kind == "mesh"]
MATERIALS = [name for kind, name in SCENE if kind == "material"]
OTHERS = ["effects/opaque.effect", "effects/faded.effect", "effects/overlay.effect", "shaders/transform.vso",
          "shaders/textured.pso", "shaders/faded.pso", "textures/metal.dds", "textures/wood.dds",
          "textures/gunmetal.dds", "textures/crosshair.dds"]

NOT_WHOLE_VS = "is not a whole vs_3_0 shader"
UNSAFE_TABLE = "has a constant table that D3DX cannot read safely"

# (name, damage, outcome, a text that must be among the failure texts or None). "clean": the game
# runs and closes normally without a single failure text.
CASES = (
    [("missing " + m, missing(m), "fails", "Failed to open the mesh file data/" + m) for m in MESHES]
    + [("missing " + m, missing(m), "runs", "Failed to open the material file data/" + m) for m in MATERIALS]
    + [("missing " + o, missing(o), "runs", None if o.startswith("textures") else "Failed to open the")
       for o in OTHERS]
    + [
        ("floor.mesh cut in its count", cut("floor.mesh", 2), "fails", "ends before its vertex count"),
        ("floor.mesh cut in its vertices", cut("floor.mesh", 60), "fails", "ends inside its vertices"),
        ("sphere.mesh cut in its triangles", cut("sphere.mesh", -5), "fails", "ends inside its triangles"),
        ("gun.mesh with a huge vertex count", put("gun.mesh", 0, U32(0xFFFFFFF0)), "fails", "ends inside its vertices"),
        ("gun.mesh with a huge triangle count",
         lambda folder: put("gun.mesh", 4 + 24 * struct.unpack("<I", read("gun.mesh")[:4])[0], U32(0x7FFFFFFF))(folder),
         "fails", "ends inside its triangles"),
        ("planeUP.mesh with an index past its vertices", put("planeUP.mesh", -4, U32(1000)), "fails",
         "not below its vertex count"),
        # The device makes no empty buffer: a mesh without triangles cannot be loaded.
        ("planeUP.mesh with no triangles",
         lambda folder: put("planeUP.mesh", 4 + 24 * struct.unpack("<I", read("planeUP.mesh")[:4])[0], U32(0))(folder),
         "fails", "Direct3D failed to create an index buffer"),
        ("metal.material cut in its path", cut("metal.material", 10), "runs", "ends inside its effect path"),
        ("metal.material cut in its records", cut("metal.material", 40), "runs", "ends inside its uniform records"),
        ("metal.material cut in its texture path", cut("metal.material", -3), "runs", "ends inside its texture path"),
        ("crosshair.material with 1000 uniforms", put("crosshair.material", 28, U32(1000)), "runs",
         "declares more than 255 uniforms"),
        # "data/effects/opaque.effect", NUL, the count, then the first record's value count at 28.
        ("gun.material with a value count of 200", put("gun.material", 27 + 4 + 28, bytes([200])), "runs",
         "more than 4 values"),
        ("wood.material with its path's NUL gone", put("wood.material", 26, b"X"), "runs", None),
        ("metalTransparent.material with one uniform", put("metalTransparent.material", 26, U32(1)), "runs", None),
        ("opaque.effect cut before its flags", cut("effects/opaque.effect", -1), "runs", "ends before its two shader"),
        ("faded.effect with unknown flag bits", put("effects/faded.effect", -1, bytes([0xFF])), "runs", None),
        ("transform.vso cut short", cut("shaders/transform.vso", 100), "runs", "is not a whole vs_3_0 shader"),
        ("textured.pso of the wrong kind", put("shaders/textured.pso", 2, b"\xfe\xff"), "runs",
         "is not a whole ps_3_0 shader"),
        ("faded.pso with a constant name far outside", put("shaders/faded.pso", 12 + 28, U32(0x7FFF0000)), "runs",
         UNSAFE_TABLE),
        # The last instruction token, "mov o2.xy, v2.xy", is the fourth word from the end.
        ("transform.vso with a wrong instruction length", put("shaders/transform.vso", -16, U32(0x0F000001)), "runs",
         "is not a whole vs_3_0 shader"),
        ("transform.vso with an unknown opcode", put("shaders/transform.vso", -16, U32(0x0200007E)), "runs",
         "failed to create the vertex shader"),
        # Crafted against each rule by which the platform reads shader bytes.
        ("transform.vso of version 2.0", rewrite("shaders/transform.vso", crafted.version(0xFFFE0200)), "runs",
         NOT_WHOLE_VS),
        ("transform.vso of version 1.1", rewrite("shaders/transform.vso", crafted.version(0xFFFE0101)), "runs",
         NOT_WHOLE_VS),
        ("transform.vso with an m4x4 one token short", rewrite("shaders/transform.vso", crafted.first_length_short(0x14)),
         "runs", NOT_WHOLE_VS),
        ("transform.vso with a relative address its length does not count",
         rewrite("shaders/transform.vso", crafted.last_source_relative_uncounted), "runs", NOT_WHOLE_VS),
        ("faded.pso with a table of length 0 in a def's values",
         rewrite("shaders/faded.pso", crafted.zero_length_table_in_def_values), "runs", UNSAFE_TABLE),
        ("faded.pso with structure members outside", rewrite("shaders/faded.pso", crafted.struct_members_outside),
         "runs", UNSAFE_TABLE),
        ("faded.pso with a structure that contains itself", rewrite("shaders/faded.pso", crafted.struct_contains_itself),
         "runs", UNSAFE_TABLE),
        ("textured.pso with member fields on a matrix", rewrite("shaders/textured.pso", crafted.matrix_with_member_fields),
         "clean", None),
        ("transform.vso with its table after the instructions",
         rewrite("shaders/transform.vso", crafted.table_after_instructions), "clean", None),
        ("wood.dds cut short", cut("textures/wood.dds", 5000), "runs", None),
        ("metal.dds with another pixel format", put("textures/metal.dds", 80, U32(0x4)), "runs", None),
        ("crosshair.dds with a huge size", put("textures/crosshair.dds", 12, U32(0x7FFFFFFF)), "runs", None),
    ]
)


class BrokenContentTests(unittest.TestCase):
    def test_the_sweep_goes_missing_through_every_file_of_data(self):
        files = {os.path.relpath(os.path.join(folder, name), DATA).replace(os.sep, "/")
                 for folder, _, names in os.walk(DATA) for name in names}
        self.assertEqual(len(MESHES), 5)
        self.assertEqual(len(MATERIALS), 6)
        self.assertEqual(sorted(MESHES + MATERIALS + OTHERS), sorted(files))

    def test_every_damage_ends_in_a_run_or_in_failure_boxes(self):
        for name, damage, outcome, text in CASES:
            with self.subTest(name):
                try:
                    self.run_case(damage, outcome, text)
                except LauncherLost as lost:
                    # Wine lost the launcher before it wrote the exit code down (seen once in
                    # about 400 runs): nothing is known of the game's run, so the case runs again,
                    # and a second loss fails it.
                    print("%s: run again: %s" % (name, lost), file=sys.stderr)
                    self.run_case(damage, outcome, text)

    def run_case(self, damage, outcome, text):
        folder = tempfile.mkdtemp(prefix="orn5518-broken-")
        try:
            data = os.path.join(folder, "data")
            shutil.copytree(DATA, data)
            damage(data)
            with Game(data_dir=data) as game:
                state = game.settle()
                if state == "running":
                    window = game.main_window()
                    game.key(window, "alt+F4")
                    game.settle(timeout=60)
                code = game.wait_for_exit()
                game.stop()
                texts = game.debug_lines()
            self.assertEqual(code, -1 if outcome == "fails" else 0, "%s: %r" % (outcome, texts))
            if outcome == "clean":
                self.assertEqual(texts, [], "no failure text")
            self.assertEqual(game.boxes_answered, len(texts), "each failure text comes with its box")
            if text is not None:
                self.assertTrue(any(text in t for t in texts), "%r not among %r" % (text, texts))
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
