#!/usr/bin/env python3
"""Makes the 3D view's cat, CONTENT_ROOT/Models/Cat.gltf.

    make-model.py CONTENT_ROOT [--force]

A friendly low-poly cartoon cat, built here from simple convex shapes (squashed
spheres, frustums, pyramids), each face flat-shaded in one colour of a small
palette. It is glTF 2.0 text with its one buffer embedded as a base64 "data:"
address, and keeps to what the app's model reader takes: triangle lists with
POSITION and NORMAL (float) and unsigned short indices, materials with only a
base colour, nodes with translation, rotation and scale, and animations with
LINEAR or STEP keys on those three.

Y is up and the cat faces +Z, standing on y = 0 and about one unit tall. The
nodes: the root "Cat"; "Body" under it, holding the "Torso" mesh (which
breathes), the "Head" (with the ears, eyes and mouth), the "Tail" (two
segments) and the four legs, each leg pivoting at its hip. The animations
are named as the 3D view's animation states: "Cat" followed by " Idle",
" Idle 2", " Success", " Failure", " Fall", " Talk", " Sleep", " Damage",
" Walk In Place" and " Run In Place". Every one starts and ends in the rest
pose, so one state can follow another without a jump; the idle, walk and run
ones loop.

The output depends only on this script (no randomness, fixed float
rounding); a stamp with its hash skips the work when nothing changed. Before
the file is written it is read back and checked: every accessor inside its
buffer view and every view inside the buffer, alignment, vertex indices
inside their primitive, POSITION bounds, key times, unit rotations and a tree
of nodes.
"""

import argparse
import base64
import hashlib
import json
import math
import os
import struct
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import recipe  # noqa: E402  (tools/content/recipe.py)

TARGET = "Models/Cat.gltf"
NAME = "Cat"
# Key rate of the sampled animation curves, keys a second.
KEY_RATE = 24

FLOAT, UNSIGNED_SHORT = 5126, 5123
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


def f32(x):
    """x as the nearest 32-bit float, so bounds match the stored bytes."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def linear(hex_colour):
    """An sRGB colour "#RRGGBB" as the linear RGBA glTF wants."""
    out = []
    for i in (1, 3, 5):
        c = int(hex_colour[i:i + 2], 16) / 255
        out.append(round(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4, 4))
    return out + [1.0]


PALETTE = {
    "Fur": "#F59A3C",       # ginger
    "FurDark": "#D9702A",   # stripes and tail tip
    "Cream": "#FFE9C7",     # muzzle, chest, paws
    "Pink": "#F7A1B5",      # nose, inner ears, cheeks
    "Eye": "#2B2233",
    "Shine": "#FFFFFF",
    "Mouth": "#8E2F45",
}

# --- Vector helpers -----------------------------------------------------------


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def normalise(v):
    n = math.sqrt(dot(v, v))
    return tuple(x / n for x in v)


def rotate_z(p, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (c * p[0] - s * p[1], s * p[0] + c * p[1], p[2])


def quat(x=0.0, y=0.0, z=0.0):
    """The rotation by Euler angles in degrees, applied about Z, then X, then Y."""
    def axis(a, i):
        h = math.radians(a) / 2
        q = [0.0, 0.0, 0.0, math.cos(h)]
        q[i] = math.sin(h)
        return q

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return [aw * bx + ax * bw + ay * bz - az * by,
                aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw,
                aw * bw - ax * bx - ay * by - az * bz]
    return mul(mul(axis(y, 1), axis(x, 0)), axis(z, 2))


# --- Shapes -------------------------------------------------------------------
# Each shape is a convex solid given as triangles; `solid` turns every
# triangle outward (seen from the shape's centre), so winding is counter-
# clockwise from outside whatever order the faces were listed in.


def solid(centre, triangles, colour):
    out = []
    for a, b, c in triangles:
        n = cross(sub(b, a), sub(c, a))
        if dot(n, n) < 1e-14:
            continue
        mid = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
        if dot(n, sub(mid, centre)) < 0:
            b, c = c, b
        out.append((colour, (a, b, c)))
    return out


def ellipsoid(centre, radii, colour, segments=10, rings=6, roll=0.0):
    """A low-poly squashed sphere, rings of `segments` quads, optionally rolled about Z."""
    def point(ring, seg):
        phi = math.pi * ring / rings
        theta = 2 * math.pi * seg / segments
        local = (radii[0] * math.sin(phi) * math.sin(theta), radii[1] * math.cos(phi),
                 radii[2] * math.sin(phi) * math.cos(theta))
        return add(centre, rotate_z(local, roll))
    tris = []
    for r in range(rings):
        for s in range(segments):
            a, b = point(r, s), point(r, s + 1)
            c, d = point(r + 1, s), point(r + 1, s + 1)
            if r > 0:
                tris.append((a, b, c))
            if r < rings - 1:
                tris.append((b, d, c))
    return solid(centre, tris, colour)


def frustum(bottom, top, r_bottom, r_top, colour, sides=6, depth=1.0):
    """A prism tapering from radius `r_bottom` at `bottom` to `r_top` at `top`
    (both on the same vertical line), its Z extent scaled by `depth`. A zero
    top radius makes a pyramid."""
    def ring(centre, r):
        return [add(centre, (r * math.sin(2 * math.pi * (i + 0.5) / sides), 0,
                             depth * r * math.cos(2 * math.pi * (i + 0.5) / sides)))
                for i in range(sides)]
    lo, hi = ring(bottom, r_bottom), ring(top, r_top)
    tris = []
    for i in range(sides):
        j = (i + 1) % sides
        tris += [(lo[i], lo[j], hi[i]), (lo[j], hi[j], hi[i])]
        tris += [(bottom, lo[j], lo[i]), (top, hi[i], hi[j])]
    centre = tuple((bottom[k] + top[k]) / 2 for k in range(3))
    if r_top == 0:
        centre = tuple((3 * bottom[k] + top[k]) / 4 for k in range(3))
    return solid(centre, tris, colour)


# --- The cat ------------------------------------------------------------------
# Lengths in model units (the cat is about 1 tall). Positions of meshes are in
# their node's space.

BODY_Y = 0.40            # body centre above the ground
HIP_Y = -0.08            # hips and shoulders, relative to the body
LEG_LENGTH = 0.32        # hip to the sole of the paw
LEGS = {
    "LegFrontLeft": (0.11, 0.19), "LegFrontRight": (-0.11, 0.19),
    "LegBackLeft": (0.11, -0.19), "LegBackRight": (-0.11, -0.19),
}
EAR_TILT = 18.0          # each ear leans out by this, degrees about Z
TAIL_REST = -35.0        # the tail's tilt back from upright, degrees about X
TIP_REST = 45.0
HEAD_SIZE = 1.12         # the head's scale: a big head is a friendly one
MOUTH_CLOSED = 0.2       # the mouth's vertical scale at rest


def leg_mesh():
    return (frustum((0, -0.27, 0), (0, 0, 0), 0.06, 0.068, "Fur", sides=6)
            + ellipsoid((0, -LEG_LENGTH + 0.035, 0.02), (0.07, 0.035, 0.08), "Cream",
                        segments=8, rings=4))


def ear_mesh():
    return (frustum((0, 0, 0), (0, 0.15, 0), 0.078, 0, "Fur", sides=4, depth=0.55)
            + frustum((0, 0.005, 0.022), (0, 0.115, 0.018), 0.048, 0, "Pink", sides=4,
                      depth=0.45))


def eye_mesh():
    return (ellipsoid((0, 0, 0), (0.034, 0.046, 0.022), "Eye", segments=8, rings=5)
            + ellipsoid((0.011, 0.017, 0.016), (0.011, 0.012, 0.008), "Shine", segments=6,
                        rings=3))


# Node name: (parent, translation, rest rotation, rest scale, mesh triangles).
def cat_nodes():
    head_stripes = [ellipsoid((dx, 0.172, 0.03 - abs(dx)), (0.022, 0.02, 0.07), "FurDark",
                              segments=6, rings=3) for dx in (-0.055, 0.0, 0.055)]
    nodes = {
        NAME: (None, (0, 0, 0), None, None, None),
        "Body": (NAME, (0, BODY_Y, 0), None, None, None),
        "Torso": ("Body", (0, 0, 0), None, None,
                  ellipsoid((0, 0, 0), (0.19, 0.17, 0.32), "Fur", segments=10, rings=6)
                  + ellipsoid((0, -0.035, 0.13), (0.15, 0.125, 0.2), "Cream", segments=8,
                              rings=5)
                  + [t for dz in (-0.17, -0.06, 0.05)
                     for t in ellipsoid((0, 0.09, dz), (0.165, 0.088, 0.026), "FurDark",
                                        segments=10, rings=4)]),
        "Head": ("Body", (0, 0.25, 0.31), None, (HEAD_SIZE,) * 3,
                 ellipsoid((0, 0, 0), (0.21, 0.18, 0.18), "Fur", segments=10, rings=7)
                 + ellipsoid((0, -0.06, 0.135), (0.1, 0.068, 0.075), "Cream", segments=8,
                             rings=5)
                 + ellipsoid((0, -0.018, 0.205), (0.03, 0.02, 0.018), "Pink", segments=6,
                             rings=4)
                 + ellipsoid((0.125, -0.055, 0.115), (0.035, 0.022, 0.012), "Pink",
                             segments=6, rings=3)
                 + ellipsoid((-0.125, -0.055, 0.115), (0.035, 0.022, 0.012), "Pink",
                             segments=6, rings=3)
                 + [t for s in head_stripes for t in s]),
        "EarLeft": ("Head", (0.11, 0.12, -0.01), quat(z=-EAR_TILT), None, ear_mesh()),
        "EarRight": ("Head", (-0.11, 0.12, -0.01), quat(z=EAR_TILT), None, ear_mesh()),
        "EyeLeft": ("Head", (0.075, 0.035, 0.158), None, None, eye_mesh()),
        "EyeRight": ("Head", (-0.075, 0.035, 0.158), None, None, eye_mesh()),
        "Mouth": ("Head", (0, -0.1, 0.188), None, (1, MOUTH_CLOSED, 1),
                  ellipsoid((0, 0, 0), (0.038, 0.032, 0.02), "Mouth", segments=8, rings=4)),
        "Tail": ("Body", (0, 0.04, -0.29), quat(x=TAIL_REST), None,
                 frustum((0, 0, 0), (0, 0.23, 0), 0.052, 0.042, "Fur", sides=6)),
        "TailTip": ("Tail", (0, 0.23, 0), quat(x=TIP_REST), None,
                    frustum((0, 0, 0), (0, 0.15, 0), 0.042, 0.036, "Fur", sides=6)
                    + ellipsoid((0, 0.16, 0), (0.042, 0.055, 0.042), "FurDark", segments=6,
                                rings=4)),
    }
    for name, (x, z) in LEGS.items():
        nodes[name] = ("Body", (x, HIP_Y, z), None, None, leg_mesh())
    return nodes


# --- Animations -----------------------------------------------------------------
# A channel is (node, property, keys, interpolation); `sampled` makes the keys
# of a smooth curve, `eased` the curve through poses with ease-in-out between.


def smooth(u):
    return u * u * (3 - 2 * u)


def eased(poses):
    """The curve through [(time, value), ...], eased between neighbours and
    held before the first and after the last."""
    def at(t):
        if t <= poses[0][0]:
            return poses[0][1]
        for (t0, v0), (t1, v1) in zip(poses, poses[1:]):
            if t <= t1:
                u = smooth((t - t0) / (t1 - t0))
                if isinstance(v0, tuple):
                    return tuple(a + (b - a) * u for a, b in zip(v0, v1))
                return v0 + (v1 - v0) * u
        return poses[-1][1]
    return at


def sampled(length, curve):
    """Keys of `curve` (time -> value) every 1/KEY_RATE s from 0 to `length`."""
    count = max(2, round(length * KEY_RATE))
    return [(length * i / count, curve(length * i / count)) for i in range(count + 1)]


def wave(period, amplitude, phase=0.0):
    return lambda t: amplitude * math.sin(2 * math.pi * (t / period + phase))


def rotation(node, length, x=None, y=None, z=None, rest=(0.0, 0.0, 0.0)):
    """A rotation channel from curves of Euler degrees added to `rest`."""
    parts = [c or (lambda t: 0.0) for c in (x, y, z)]
    keys = sampled(length, lambda t: quat(*(r + c(t) for r, c in zip(rest, parts))))
    return (node, "rotation", keys, "LINEAR")


def translation(node, length, offset, rest):
    return (node, "translation", sampled(length, lambda t: add(rest, offset(t))), "LINEAR")


def scale(node, length, curve):
    return (node, "scale", sampled(length, curve), "LINEAR")


def steps(node, prop, keys):
    return (node, prop, keys, "STEP")


def ears(length, x=None, z=None):
    """Both ears turned by `x` about X and by `z` about Z, mirrored so that a
    positive `z` tips both outward."""
    return [rotation("EarLeft", length, x=x, z=z and (lambda t: -z(t)), rest=(0, 0, -EAR_TILT)),
            rotation("EarRight", length, x=x, z=z, rest=(0, 0, EAR_TILT))]


def eyes(keys):
    """Both eyes' scale jumping between the keys (STEP), to shut and open them."""
    return [steps(eye, "scale", keys) for eye in ("EyeLeft", "EyeRight")]


def blink(length, at):
    """Both eyes shut for a sixth of a second from `at`."""
    return eyes([(0.0, (1, 1, 1)), (at, (1, 0.12, 1)), (at + 0.16, (1, 1, 1)),
                 (length, (1, 1, 1))])


def rest_translation(nodes, name):
    return nodes[name][1]


def tail_sway(length, period, amplitude, lift=None):
    """The tail swinging side to side, its tip flicking at twice the rate
    (at rest at the start and end of each period, so a loop joins up)."""
    sway, flick = wave(period, amplitude), wave(period / 2, amplitude * 0.35)
    return [rotation("Tail", length, x=lift, z=sway, rest=(TAIL_REST, 0, 0)),
            rotation("TailTip", length, z=lambda t: 0.8 * sway(t) + flick(t),
                     rest=(TIP_REST, 0, 0))]


def idle(nodes):
    n = 2.0
    breathe = wave(n, 1.0)
    return [scale("Torso", n, lambda t: (1 + 0.02 * breathe(t), 1 + 0.035 * breathe(t), 1)),
            translation("Head", n, lambda t: (0, 0.008 * breathe(t), 0), rest_translation(nodes, "Head")),
            *tail_sway(n, n, 14), *blink(n, 1.5)]


def idle2(nodes):
    n = 3.0
    turn = eased([(0, 0), (0.5, 38), (1.1, 38), (1.7, -38), (2.3, -38), (2.8, 0)])
    tilt = eased([(0, 0), (0.5, -8), (1.1, -8), (1.7, 8), (2.3, 8), (2.8, 0)])
    twitch = eased([(0, 0), (1.2, 0), (1.3, -15), (1.4, 0), (2.35, 0), (2.45, 15), (2.55, 0)])
    return [rotation("Head", n, y=turn, z=tilt),
            *ears(n, z=lambda t: -twitch(t)),
            *tail_sway(n, 1.5, 12), *blink(n, 1.75)]


def success(nodes):
    n = 1.2
    lift = eased([(0, 0), (0.18, 0), (0.55, 0.36), (0.9, 0), (1.2, 0)])
    spin = eased([(0, 0), (0.25, 0), (0.85, 360), (1.2, 360)])
    squash = eased([(0, 1), (0.18, 0.88), (0.35, 1.06), (0.8, 1), (0.95, 0.9), (1.2, 1)])
    tuck = eased([(0, 0), (0.3, 0), (0.5, 35), (0.8, 35), (0.95, 0)])
    cheer = eased([(0, 0), (0.2, 0), (0.45, -30), (1.0, -30), (1.2, 0)])
    return [translation(NAME, n, lambda t: (0, lift(t), 0), (0, 0, 0)),
            rotation(NAME, n, y=spin),
            scale(NAME, n, lambda t: (2 - squash(t) ** 0.5, squash(t), 2 - squash(t) ** 0.5)),
            *[rotation(leg, n, x=(lambda t: -tuck(t)) if "Front" in leg else tuck)
              for leg in LEGS],
            rotation("Head", n, x=cheer),
            rotation("Tail", n, x=lambda t: -0.9 * cheer(t), rest=(TAIL_REST, 0, 0)),
            *ears(n, z=lambda t: -0.3 * cheer(t)),
            scale("Mouth", n, lambda t: (1, MOUTH_CLOSED - 0.027 * cheer(t), 1))]


def failure(nodes):
    n = 1.8
    droop = eased([(0, 0), (0.35, 1), (1.45, 1), (1.8, 0)])
    shake = eased([(0, 0), (0.4, 0), (0.65, 16), (0.9, -16), (1.15, 16), (1.4, 0)])
    return [rotation("Head", n, x=lambda t: 24 * droop(t), y=shake),
            translation("Head", n, lambda t: (0, -0.03 * droop(t), 0.01 * droop(t)),
                        rest_translation(nodes, "Head")),
            *ears(n, x=lambda t: -25 * droop(t), z=lambda t: 30 * droop(t)),
            rotation("Tail", n, x=lambda t: -85 * droop(t), rest=(TAIL_REST, 0, 0)),
            rotation("TailTip", n, x=lambda t: -20 * droop(t), rest=(TIP_REST, 0, 0)),
            scale("Torso", n, lambda t: (1, 1 - 0.04 * droop(t), 1))]


def fall(nodes):
    n = 2.4
    # Stumble, tip onto the right side (the root turns about Z with the cat's
    # feet at its centre, lifted so the side rests on the ground), bounce, lie
    # dazed with closed eyes, and get up again.
    roll = eased([(0, 0), (0.25, -10), (0.4, -6), (0.75, 92), (0.85, 87), (0.95, 90),
                  (1.75, 90), (2.25, 0)])
    side = eased([(0, (0, 0, 0)), (0.25, (-0.02, 0.022, 0)), (0.4, (0, 0.014, 0)),
                  (0.75, (0.31, 0.245, 0)), (0.95, (0.3, 0.23, 0)), (1.75, (0.3, 0.23, 0)),
                  (2.25, (0, 0, 0))])
    flail = eased([(0, 0), (0.4, 0), (0.6, 30), (0.75, -20), (0.95, 0)])
    daze = eased([(0, 0), (0.95, 0), (1.1, 1), (1.6, 1), (1.75, 0)])
    shut = [(0.0, (1, 1, 1)), (0.8, (1, 0.12, 1)), (1.7, (1, 1, 1)), (n, (1, 1, 1))]
    return [rotation(NAME, n, z=roll),
            translation(NAME, n, side, (0, 0, 0)),
            *[rotation(leg, n, x=flail if "Left" in leg else (lambda t: -flail(t)))
              for leg in LEGS],
            rotation("Head", n, y=lambda t: daze(t) * 12 * math.sin(2 * math.pi * 2 * t)),
            *eyes(shut),
            rotation("Tail", n, x=lambda t: -40 * daze(t), rest=(TAIL_REST, 0, 0))]


def talk(nodes):
    n = 1.6
    # Four syllables: mouth open, head nodding along.
    mouth = eased([(0, 0), (0.12, 1), (0.3, 0.1), (0.42, 0.8), (0.6, 0), (0.8, 0),
                   (0.92, 1), (1.1, 0.15), (1.22, 0.9), (1.45, 0), (1.6, 0)])
    return [scale("Mouth", n, lambda t: (1, MOUTH_CLOSED + (1 - MOUTH_CLOSED) * mouth(t), 1)),
            rotation("Head", n, x=lambda t: -6 * mouth(t),
                     z=eased([(0, 0), (0.4, 6), (0.8, 0), (1.2, -6), (1.6, 0)])),
            *ears(n, x=lambda t: 8 * mouth(t)),
            *tail_sway(n, 0.8, 10)]


def sleep(nodes):
    n = 4.0
    # Settle down over the folded legs, head low and eyes shut, tail along the
    # ground; slow breaths; then wake and stand.
    down = eased([(0, 0), (0.6, 1), (3.4, 1), (4.0, 0)])
    breath = wave(1.4, 1.0)

    def breathing(t):
        return down(t) * breath(max(0.0, t - 0.6))
    shut = [(0.0, (1, 1, 1)), (0.5, (1, 0.12, 1)), (3.5, (1, 1, 1)), (n, (1, 1, 1))]
    return [translation("Body", n, lambda t: (0, -0.15 * down(t), 0), rest_translation(nodes, "Body")),
            *[scale(leg, n, lambda t: (1, 1 - 0.5 * down(t), 1)) for leg in LEGS],
            scale("Torso", n, lambda t: (1 + 0.03 * breathing(t), 1 + 0.05 * breathing(t), 1)),
            rotation("Head", n, x=lambda t: 16 * down(t), z=lambda t: 8 * down(t)),
            translation("Head", n, lambda t: (0, -0.06 * down(t), 0.02 * down(t)),
                        rest_translation(nodes, "Head")),
            *eyes(shut),
            rotation("Tail", n, x=lambda t: -60 * down(t), y=lambda t: 35 * down(t),
                     rest=(TAIL_REST, 0, 0))]


def damage(nodes):
    n = 0.8
    # A startled hop back, leaning away, ears flat and eyes squeezed.
    hop = eased([(0, (0, 0, 0)), (0.2, (0, 0.13, -0.06)), (0.4, (0, 0, -0.1)),
                 (0.8, (0, 0, 0))])
    lean = eased([(0, 0), (0.15, -14), (0.4, 0)])
    flat = eased([(0, 0), (0.1, -45), (0.55, -45), (0.8, 0)])
    shake = eased([(0, 0), (0.3, 0), (0.4, 18), (0.5, -18), (0.6, 10), (0.7, 0)])
    shut = [(0.0, (1, 1, 1)), (0.04, (1, 0.3, 1)), (0.5, (1, 1, 1)), (n, (1, 1, 1))]
    return [translation(NAME, n, hop, (0, 0, 0)),
            rotation(NAME, n, x=lean),
            rotation("Head", n, y=shake),
            *ears(n, x=flat),
            *eyes(shut),
            rotation("Tail", n, x=lambda t: 0.8 * flat(t), rest=(TAIL_REST, 0, 0))]


def gait(nodes, n, swing, bob, phases, pitch, head, tail_lift):
    """Legs swinging in place one period of `n` s, each with its own phase;
    the tail lifts by `tail_lift` degrees at mid-stride."""
    return [*[rotation(leg, n, x=wave(n, swing, phases[leg])) for leg in LEGS],
            translation("Body", n, lambda t: (0, bob * abs(math.sin(2 * math.pi * t / n)), 0),
                        rest_translation(nodes, "Body")),
            rotation("Body", n, x=wave(n, pitch), z=wave(n, pitch * 0.5)),
            rotation("Head", n, x=wave(n, -head)),
            *tail_sway(n, n, 10, lambda t: tail_lift * (1 - math.cos(2 * math.pi * t / n)) / 2)]


def walk(nodes):
    # Diagonal pairs move together, like a cat's walk.
    return gait(nodes, 1.0, 24, 0.015,
                {"LegFrontLeft": 0, "LegBackRight": 0, "LegFrontRight": 0.5, "LegBackLeft": 0.5},
                2, 2, 0)


def run(nodes):
    # A bound: front legs together, back legs together half a stride later.
    return gait(nodes, 0.5, 40, 0.045,
                {"LegFrontLeft": 0, "LegFrontRight": 0, "LegBackLeft": 0.5, "LegBackRight": 0.5},
                7, 5, -45)


ANIMATIONS = [
    (" Idle", idle), (" Idle 2", idle2), (" Success", success), (" Failure", failure),
    (" Fall", fall), (" Talk", talk), (" Sleep", sleep), (" Damage", damage),
    (" Walk In Place", walk), (" Run In Place", run),
]

# --- Writing glTF -----------------------------------------------------------------


class Buffer:
    """The one binary buffer, one view per accessor, each 4-byte aligned."""

    def __init__(self, doc):
        self.doc = doc
        self.data = bytearray()
        self.shared = {}

    def accessor(self, kind, component, values, target=None, bounds=False):
        """An accessor over `values` (flat numbers); identical data is stored once."""
        fmt = "<%d%s" % (len(values), "f" if component == FLOAT else "H")
        raw = struct.pack(fmt, *values)
        key = (kind, component, target, bounds, raw)
        if key in self.shared:
            return self.shared[key]
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(raw)}
        if target:
            view["target"] = target
        self.data += raw
        self.doc["bufferViews"].append(view)
        width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[kind]
        acc = {"bufferView": len(self.doc["bufferViews"]) - 1, "componentType": component,
               "count": len(values) // width, "type": kind}
        if bounds:
            stored = struct.unpack(fmt, raw)
            acc["min"] = [min(stored[i::width]) for i in range(width)]
            acc["max"] = [max(stored[i::width]) for i in range(width)]
        self.doc["accessors"].append(acc)
        self.shared[key] = len(self.doc["accessors"]) - 1
        return self.shared[key]


def primitive(buf, triangles, material):
    """Flat-shaded triangles: a vertex for each corner of each face normal,
    corners shared within a face (and wherever position and normal agree)."""
    index_of, positions, normals, indices = {}, [], [], []
    for a, b, c in triangles:
        normal = tuple(f32(x) for x in normalise(cross(sub(b, a), sub(c, a))))
        for p in (a, b, c):
            p = tuple(f32(round(x, 6)) for x in p)
            key = (p, normal)
            if key not in index_of:
                index_of[key] = len(positions)
                positions.append(p)
                normals.append(normal)
            indices.append(index_of[key])
    if len(positions) > 65535:
        raise RuntimeError("a primitive has too many vertices for unsigned short indices")
    return {
        "attributes": {
            "POSITION": buf.accessor("VEC3", FLOAT, [x for p in positions for x in p],
                                     ARRAY_BUFFER, bounds=True),
            "NORMAL": buf.accessor("VEC3", FLOAT, [x for n in normals for x in n],
                                   ARRAY_BUFFER),
        },
        "indices": buf.accessor("SCALAR", UNSIGNED_SHORT, indices, ELEMENT_ARRAY_BUFFER),
        "material": material,
        "mode": 4,
    }


def tidy(values):
    return [round(v, 6) + 0.0 for v in values]


def build():
    doc = {"asset": {"version": "2.0", "generator": "Animals content tools: make-model.py"},
           "scene": 0, "scenes": [], "nodes": [], "meshes": [], "materials": [],
           "animations": [], "accessors": [], "bufferViews": [], "buffers": []}
    buf = Buffer(doc)
    materials = {name: i for i, name in enumerate(PALETTE)}
    doc["materials"] = [{"name": name, "pbrMetallicRoughness": {
        "baseColorFactor": linear(colour), "metallicFactor": 0.0, "roughnessFactor": 0.9}}
        for name, colour in PALETTE.items()]
    nodes = cat_nodes()
    order = list(nodes)
    for name in order:
        parent, translation_, rotation_, scale_, mesh = nodes[name]
        node = {"name": name}
        if any(translation_):
            node["translation"] = tidy(translation_)
        if rotation_:
            node["rotation"] = tidy(rotation_)
        if scale_:
            node["scale"] = tidy(scale_)
        if mesh:
            prims = [primitive(buf, [t for c, t in mesh if c == colour], materials[colour])
                     for colour in PALETTE if any(c == colour for c, _ in mesh)]
            doc["meshes"].append({"name": name, "primitives": prims})
            node["mesh"] = len(doc["meshes"]) - 1
        children = [order.index(child) for child in order if nodes[child][0] == name]
        if children:
            node["children"] = children
        doc["nodes"].append(node)
    doc["scenes"].append({"name": NAME, "nodes": [order.index(NAME)]})

    for suffix, make in ANIMATIONS:
        anim = {"name": NAME + suffix, "channels": [], "samplers": []}
        for node, prop, keys, interpolation in make(nodes):
            times = [t for t, _ in keys]
            values = [x for _, v in keys for x in v]
            kind = "VEC4" if prop == "rotation" else "VEC3"
            anim["samplers"].append({
                "input": buf.accessor("SCALAR", FLOAT, times, bounds=True),
                "output": buf.accessor(kind, FLOAT, values),
                "interpolation": interpolation})
            anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                     "target": {"node": order.index(node), "path": prop}})
        doc["animations"].append(anim)

    while len(buf.data) % 4:
        buf.data.append(0)
    doc["buffers"].append({
        "byteLength": len(buf.data),
        "uri": "data:application/octet-stream;base64," + base64.b64encode(buf.data).decode()})
    return doc


# --- Checking -------------------------------------------------------------------


def check(text):
    """Reads the written text back and raises AssertionError at the first fault."""
    doc = json.loads(text)
    assert doc["asset"]["version"] == "2.0"
    (buffer,) = doc["buffers"]
    prefix = "data:application/octet-stream;base64,"
    assert buffer["uri"].startswith(prefix)
    data = base64.b64decode(buffer["uri"][len(prefix):], validate=True)
    assert len(data) == buffer["byteLength"]
    for view in doc["bufferViews"]:
        assert view["buffer"] == 0 and view["byteOffset"] % 4 == 0
        assert view["byteOffset"] + view["byteLength"] <= len(data), view
        assert "byteStride" not in view

    sizes = {FLOAT: ("f", 4), UNSIGNED_SHORT: ("H", 2)}
    widths = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}

    def read(index):
        acc = doc["accessors"][index]
        view = doc["bufferViews"][acc["bufferView"]]
        code, size = sizes[acc["componentType"]]
        width = widths[acc["type"]]
        offset = acc.get("byteOffset", 0)
        assert offset % size == 0 and (view["byteOffset"] + offset) % size == 0
        length = acc["count"] * width * size
        assert acc["count"] > 0 and offset + length <= view["byteLength"], acc
        start = view["byteOffset"] + offset
        flat = struct.unpack("<%d%s" % (acc["count"] * width, code), data[start:start + length])
        return acc, view, [flat[i:i + width] for i in range(0, len(flat), width)]

    used_views = set()
    for index in range(len(doc["accessors"])):
        used_views.add(doc["accessors"][index]["bufferView"])
        read(index)
    assert used_views == set(range(len(doc["bufferViews"])))

    for mesh in doc["meshes"]:
        for prim in mesh["primitives"]:
            assert prim.get("mode", 4) == 4 and prim["material"] < len(doc["materials"])
            pos_acc, pos_view, positions = read(prim["attributes"]["POSITION"])
            nrm_acc, nrm_view, normals = read(prim["attributes"]["NORMAL"])
            idx_acc, idx_view, indices = read(prim["indices"])
            assert pos_acc["componentType"] == nrm_acc["componentType"] == FLOAT
            assert pos_acc["type"] == nrm_acc["type"] == "VEC3"
            assert pos_view["target"] == nrm_view["target"] == ARRAY_BUFFER
            assert idx_acc["componentType"] == UNSIGNED_SHORT and idx_acc["type"] == "SCALAR"
            assert idx_view["target"] == ELEMENT_ARRAY_BUFFER
            assert pos_acc["count"] == nrm_acc["count"]
            assert idx_acc["count"] % 3 == 0
            assert all(i < pos_acc["count"] for (i,) in indices), mesh["name"]
            for axis in range(3):
                assert pos_acc["min"][axis] == min(p[axis] for p in positions)
                assert pos_acc["max"][axis] == max(p[axis] for p in positions)
            assert all(abs(dot(n, n) - 1) < 1e-5 for n in normals)
            for k in range(0, len(indices), 3):
                a, b, c = (positions[i] for (i,) in indices[k:k + 3])
                face = cross(sub(b, a), sub(c, a))
                assert dot(face, normals[indices[k][0]]) > 0, "winding against the normal"

    for material in doc["materials"]:
        colour = material["pbrMetallicRoughness"]["baseColorFactor"]
        assert len(colour) == 4 and all(0 <= c <= 1 for c in colour)

    # One root; every other node the child of exactly one node, reached from it.
    parents = {}
    for i, node in enumerate(doc["nodes"]):
        for child in node.get("children", []):
            assert child not in parents and child != i
            parents[child] = i
        if "rotation" in node:
            assert abs(sum(q * q for q in node["rotation"]) - 1) < 1e-5
    roots = doc["scenes"][doc["scene"]]["nodes"]
    assert [i for i in range(len(doc["nodes"])) if i not in parents] == roots
    reached, stack = set(), list(roots)
    while stack:
        i = stack.pop()
        assert i not in reached
        reached.add(i)
        stack += doc["nodes"][i].get("children", [])
    assert reached == set(range(len(doc["nodes"])))

    # At rest the cat stands on the ground, about one unit tall.
    lowest, highest = world_bounds(doc, read, {})
    assert abs(lowest) < 1e-3 and 0.9 < highest < 1.1, (lowest, highest)

    names = [a["name"] for a in doc["animations"]]
    assert names == [NAME + suffix for suffix, _ in ANIMATIONS]
    for anim in doc["animations"]:
        targets = set()
        for channel in anim["channels"]:
            sampler = anim["samplers"][channel["sampler"]]
            assert sampler["interpolation"] in ("LINEAR", "STEP")
            in_acc, _, times = read(sampler["input"])
            out_acc, _, values = read(sampler["output"])
            assert in_acc["type"] == "SCALAR" and in_acc["componentType"] == FLOAT
            assert in_acc["min"] == [times[0][0]] and in_acc["max"] == [times[-1][0]]
            assert times[0][0] == 0 and all(a < b for (a,), (b,) in zip(times, times[1:]))
            assert out_acc["count"] == in_acc["count"]
            path = channel["target"]["path"]
            assert path in ("translation", "rotation", "scale")
            assert out_acc["type"] == ("VEC4" if path == "rotation" else "VEC3")
            if path == "rotation":
                assert all(abs(dot(q, q) - 1) < 1e-5 for q in values)
            target = (channel["target"]["node"], path)
            assert target not in targets and target[0] < len(doc["nodes"])
            targets.add(target)
            # Starts and ends at rest (a rotation may end a full turn round).
            node = doc["nodes"][target[0]]
            rest = node.get(path, {"translation": [0, 0, 0], "rotation": [0, 0, 0, 1],
                                   "scale": [1, 1, 1]}[path])
            for value in (values[0], values[-1]):
                if path == "rotation":
                    assert abs(abs(dot(value, rest)) - 1) < 1e-4, (anim["name"], node["name"])
                else:
                    assert all(abs(v - r) < 1e-4 for v, r in zip(value, rest)), \
                        (anim["name"], node["name"], path)
        # Nothing sinks into the ground while it plays.
        length = max(read(s["input"])[2][-1][0] for s in anim["samplers"])
        for i in range(int(length * KEY_RATE) + 1):
            lowest = world_bounds(doc, read, pose_at(anim, i / KEY_RATE, read))[0]
            assert lowest > -5e-3, (anim["name"], i / KEY_RATE, lowest)
    return doc


def pose_at(anim, t, read):
    """{(node, path): value} for the animated properties `t` s into `anim`
    (rotations blended linearly and renormalised, which is close enough here)."""
    pose = {}
    for channel in anim["channels"]:
        sampler = anim["samplers"][channel["sampler"]]
        times = [k for (k,) in read(sampler["input"])[2]]
        values = read(sampler["output"])[2]
        k = max(0, min(len(times) - 2, sum(1 for x in times if x <= t) - 1))
        u = min(1.0, max(0.0, (t - times[k]) / (times[k + 1] - times[k])))
        if sampler["interpolation"] == "STEP":
            u = 1.0 if t >= times[k + 1] else 0.0
        a, b = values[k], values[k + 1]
        if dot(a, b) < 0 and len(a) == 4:
            b = tuple(-x for x in b)
        value = [x + (y - x) * u for x, y in zip(a, b)]
        if len(value) == 4:
            value = list(normalise(value))
        pose[(channel["target"]["node"], channel["target"]["path"])] = value
    return pose


def world_bounds(doc, read, pose):
    """The lowest and highest y of any vertex, the nodes as in `pose` and
    otherwise at rest."""
    def matrix(i):
        node = doc["nodes"][i]

        def get(path, default):
            return pose.get((i, path), node.get(path, default))
        x, y, z, w = get("rotation", [0, 0, 0, 1])
        sx, sy, sz = get("scale", [1, 1, 1])
        r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
             [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
             [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
        t = get("translation", [0, 0, 0])
        return [[r[i][0] * sx, r[i][1] * sy, r[i][2] * sz, t[i]] for i in range(3)]

    def compose(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) + (a[i][3] if j == 3 else 0)
                 for j in range(4)] for i in range(3)]

    ys = []
    stack = [(i, [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0]])
             for i in doc["scenes"][doc["scene"]]["nodes"]]
    while stack:
        i, parent = stack.pop()
        node = doc["nodes"][i]
        m = compose(parent, matrix(i))
        if "mesh" in node:
            for prim in doc["meshes"][node["mesh"]]["primitives"]:
                for p in read(prim["attributes"]["POSITION"])[2]:
                    ys.append(sum(m[1][k] * p[k] for k in range(3)) + m[1][3])
        stack += [(c, m) for c in node.get("children", [])]
    return min(ys), max(ys)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", type=Path)
    parser.add_argument("--force", action="store_true")
    args = parser.parse_args()
    target = args.root / TARGET
    digest = hashlib.sha256(Path(__file__).read_bytes()).hexdigest()
    if not args.force and target.is_file() and recipe.is_current(target.parent, digest):
        print("model: up to date")
        return
    text = json.dumps(build(), separators=(",", ":")) + "\n"
    try:
        check(text)
    except AssertionError as e:
        sys.exit(f"make-model: the made model fails its check: {e!r}")
    target.parent.mkdir(parents=True, exist_ok=True)
    fd, temporary = tempfile.mkstemp(prefix=".Cat-", suffix=".gltf", dir=target.parent)
    with os.fdopen(fd, "w") as out:
        out.write(text)
    os.chmod(temporary, 0o644)
    os.replace(temporary, target)
    recipe.write_stamp(target.parent, digest)
    print(f"model: {target} ({len(text) / 1e3:.0f} kB, {len(ANIMATIONS)} animations)")


if __name__ == "__main__":
    main()
