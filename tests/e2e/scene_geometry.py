"""Where the game's transforms put a world point on the 800 x 600 client area, computed the way the
game computes it (camera at (0, 0, 10) looking along -z, 60 degree vertical field, aspect 1.33)."""

import math

Y_SCALE = 1 / math.tan(0.5235988)
X_SCALE = Y_SCALE / 1.33
CAMERA = (0.0, 0.0, 10.0)

FIRST_TARGET = (0.0, 0.0, -3.5)
SECOND_TARGET = (-4.5, 0.0, 0.0)
TARGET_RADIUS = 1.0


def project(point, camera=CAMERA):
    vx, vy, vz = (point[i] - camera[i] for i in range(3))
    w = -vz
    return ((X_SCALE * vx / w + 1) / 2 * 800, (1 - Y_SCALE * vy / w) / 2 * 600)


def radius_on_screen(point, radius, camera=CAMERA):
    return Y_SCALE * radius / (camera[2] - point[2]) * 300
