# Builds the gun in Blender and exports it as gun.obj beside this script.
# Re-run it to regenerate the model (from the repository's root):
#     blender -b --factory-startup -P content/meshes/gun-model.py
# Made with Blender 3.4. Only gun.obj is kept: the exporter's gun.mtl is removed, the game reads
# geometry alone and takes its look from the gun's material file.
#
# The parts are those of the procedural gun.shape, with the same sizes, so the two guns match.
# They are given below in game space, which is right-handed with y up and the camera looking along
# -z, as OBJ files are. Blender is right-handed with Z up; its exporter's default axes (forward -Z,
# up Y) write Blender (X, Y, Z) as OBJ (X, Z, -Y). So game x is Blender X, game y is Blender Z and
# game z is Blender -Y: the muzzle points along Blender +Y, away from Blender's front view, which
# sees the gun from behind as the player does. The model's origin is the barrel's centre, game
# point (0.9, 0.9, 5.6), so the gun turns about its own middle; the game places it there.
#
# A file coordinate maps back to game space as game = (x, y, z) + (0.9, 0.9, 5.6).

import math
import os
import sys

import bpy

ORIGIN = (0.9, 0.9, 5.6)  # the barrel's centre in game space: the model's origin
SMOOTH_ANGLE = math.radians(30)  # sides round, the 90-degree rims to the caps stay sharp

# Cylinders lie along game z: (centre, radius, length, segments).
CYLINDERS = [
    ("Barrel", (0.9, 0.9, 5.6), 0.07, 2.2, 20),
    ("MuzzleRing", (0.9, 0.9, 4.45), 0.095, 0.12, 20),
]
# Boxes: (centre, extents along game x, y, z).
BOXES = [
    ("Body", (0.9, 0.8, 7.15), (0.3, 0.36, 1.5)),
    ("Sight", (0.9, 1.01, 6.95), (0.06, 0.08, 0.2)),
    ("Grip", (0.9, 0.43, 7.65), (0.22, 0.62, 0.34)),
]


def to_blender(game):
    """A game-space point, relative to the model's origin, in Blender's axes."""
    x, y, z = (g - o for g, o in zip(game, ORIGIN))
    return (x, -z, y)


def output_directory():
    if "__file__" in globals() and __file__:
        return os.path.dirname(os.path.abspath(__file__))
    return os.path.dirname(os.path.abspath(sys.argv[sys.argv.index("-P") + 1]))


def apply_transforms(obj):
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)


def main():
    # Start from an empty scene: the factory scene's cube, camera and light are not part of the gun.
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.object.delete()

    material = bpy.data.materials.new("Gunmetal")
    parts = []

    for name, centre, radius, length, segments in CYLINDERS:
        # Blender's cylinder stands along Z; a quarter turn about X lays it along Y, the game's -z.
        bpy.ops.mesh.primitive_cylinder_add(
            vertices=segments, radius=radius, depth=length, end_fill_type="NGON", calc_uvs=True,
            location=to_blender(centre), rotation=(math.pi / 2, 0, 0))
        obj = bpy.context.active_object
        obj.name = name
        bpy.ops.object.shade_smooth()
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = SMOOTH_ANGLE
        apply_transforms(obj)
        parts.append(obj)

    for name, centre, size in BOXES:
        sx, sy, sz = size
        bpy.ops.mesh.primitive_cube_add(
            size=1, calc_uvs=True, location=to_blender(centre), scale=(sx, sz, sy))
        obj = bpy.context.active_object
        obj.name = name
        bpy.ops.object.shade_flat()
        apply_transforms(obj)
        parts.append(obj)

    for obj in parts:
        obj.data.materials.append(material)

    # One object: the barrel is active so the joined mesh keeps its auto smooth setting.
    bpy.ops.object.select_all(action="DESELECT")
    for obj in parts:
        obj.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    bpy.ops.object.join()
    gun = bpy.context.active_object
    gun.name = "Gun"
    gun.data.name = "Gun"
    apply_transforms(gun)

    path = os.path.join(output_directory(), "gun.obj")
    bpy.ops.wm.obj_export(
        filepath=path,
        export_selected_objects=False,
        export_uv=True,
        export_normals=True,
        export_materials=True,
        export_triangulated_mesh=False,
        forward_axis="NEGATIVE_Z",
        up_axis="Y",
        global_scale=1.0,
    )
    mtl = os.path.splitext(path)[0] + ".mtl"
    if os.path.exists(mtl):
        os.remove(mtl)
    print("wrote", path)


main()
