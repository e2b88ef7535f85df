#!/usr/bin/env python3
"""Writes the skinned characters under assets/characters/ as binary glTF (.glb):

- Humanoid.glb: a humanoid of 25 bones named the usual way (Armature/Hips/Spine/Spine1/Spine2/Neck/Head,
  Left/Right Shoulder, Arm, ForeArm, Hand, HandIndex1, UpLeg, Leg, Foot, ToeBase), a body of tapered
  tubes skinned to them (two bones blend near every joint), and the clips "Idle", "Walk" and "Wave".
- Vest.glb: a striped vest skinned to its own copy of the same skeleton, to be re-bound onto a character.
- scenes/Rig.json: the humanoid played by its Animator on an invisible copy, a visible copy with a rigid
  body on its hips that follows it through QAnimator with a distance-based weight and is knocked out of
  reach every few seconds, and the vest re-bound onto the visible copy with SkinnedMeshAddon. The bone
  pairs and the re-bound bones are what QAnimator.Init and Editor_InitWithoutRootBoneChange work out.

Only the standard library is used (struct for the binary layout, zlib for the vest's PNG texture). The
files it writes are committed; this script is their source. Run: python3 scripts/content/make_rig_content.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.environ.get("ASSETS", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))

# name, parent, offset from the parent (glTF axes: +Y up, the character faces +Z, its left is +X)
BONES = [
    ("Hips", None, (0, 1.0, 0)),
    ("Spine", "Hips", (0, 0.1, 0)),
    ("Spine1", "Spine", (0, 0.15, 0)),
    ("Spine2", "Spine1", (0, 0.15, 0)),
    ("Neck", "Spine2", (0, 0.15, 0)),
    ("Head", "Neck", (0, 0.1, 0)),
    ("HeadTop_End", "Head", (0, 0.22, 0)),
]
for side, sx in (("Left", 1), ("Right", -1)):
    BONES += [
        (side + "Shoulder", "Spine2", (0.05 * sx, 0.1, 0)),
        (side + "Arm", side + "Shoulder", (0.14 * sx, 0, 0)),
        (side + "ForeArm", side + "Arm", (0, -0.28, 0)),
        (side + "Hand", side + "ForeArm", (0, -0.25, 0)),
        (side + "HandIndex1", side + "Hand", (0, -0.09, 0)),
        (side + "UpLeg", "Hips", (0.1 * sx, -0.05, 0)),
        (side + "Leg", side + "UpLeg", (0, -0.43, 0)),
        (side + "Foot", side + "Leg", (0, -0.42, 0)),
        (side + "ToeBase", side + "Foot", (0, -0.08, 0.12)),
    ]

# tubes of the body: from a bone to its child, with start and end radius
BODY = [("Hips", "Spine", 0.15, 0.13), ("Spine", "Spine1", 0.13, 0.13), ("Spine1", "Spine2", 0.13, 0.15),
        ("Spine2", "Neck", 0.16, 0.1), ("Neck", "Head", 0.05, 0.05), ("Head", "HeadTop_End", 0.09, 0.07)]
for side in ("Left", "Right"):
    BODY += [(side + "Shoulder", side + "Arm", 0.05, 0.05), (side + "Arm", side + "ForeArm", 0.05, 0.045),
             (side + "ForeArm", side + "Hand", 0.045, 0.035), (side + "Hand", side + "HandIndex1", 0.035, 0.025),
             (side + "UpLeg", side + "Leg", 0.08, 0.06), (side + "Leg", side + "Foot", 0.06, 0.045),
             (side + "Foot", side + "ToeBase", 0.045, 0.04)]
VEST = [("Spine", "Spine1", 0.145, 0.145), ("Spine1", "Spine2", 0.145, 0.165), ("Spine2", "Neck", 0.175, 0.11)]
for side in ("Left", "Right"):
    VEST += [(side + "Shoulder", side + "Arm", 0.062, 0.062), (side + "Arm", side + "ForeArm", 0.062, 0.058)]

NAMES = [b[0] for b in BONES]
INDEX = {n: i for i, n in enumerate(NAMES)}
PARENT = {b[0]: b[1] for b in BONES}


def world(name):
    x = y = z = 0.0
    while name:
        o = BONES[INDEX[name]][2]
        x, y, z = x + o[0], y + o[1], z + o[2]
        name = PARENT[name]
    return (x, y, z)


def sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


def norm(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def tubes(parts, sides=10, rings=5):
    """Positions, normals, uvs, joints, weights and indices of capped tubes, one per part."""
    pos, nrm, uv, jnt, wgt, idx = [], [], [], [], [], []
    for bone, child, r0, r1 in parts:
        a, b = world(bone), world(child)
        axis = norm(sub(b, a))
        side = norm(cross(axis, (0, 0, 1) if abs(axis[2]) < 0.9 else (1, 0, 0)))
        up = cross(side, axis)
        parent = PARENT[bone]
        base = len(pos)
        for ring in range(rings):
            f = ring / (rings - 1)
            r = r0 + (r1 - r0) * f
            centre = tuple(p + (q - p) * f for p, q in zip(a, b))
            # near its start a tube bends half with the parent bone, so joints fold smoothly
            wp = max(0.0, 0.5 - f) if parent else 0.0
            for s in range(sides):
                t = 2 * math.pi * s / sides
                d = tuple(math.cos(t) * side[k] + math.sin(t) * up[k] for k in range(3))
                pos.append(tuple(centre[k] + d[k] * r for k in range(3)))
                nrm.append(d)
                uv.append((s / sides, f))
                jnt.append((INDEX[bone], INDEX[parent] if parent else 0, 0, 0))
                wgt.append((1 - wp, wp, 0, 0))
        for ring in range(rings - 1):
            for s in range(sides):
                i0 = base + ring * sides + s
                i1 = base + ring * sides + (s + 1) % sides
                j0, j1 = i0 + sides, i1 + sides
                idx += [i0, j0, i1, i1, j0, j1]
        for end, centre, direction in ((0, a, tuple(-c for c in axis)), (rings - 1, b, axis)):
            c = len(pos)
            pos.append(centre)
            nrm.append(direction)
            uv.append((0.5, end / (rings - 1)))
            jnt.append((INDEX[bone], 0, 0, 0))
            wgt.append((1, 0, 0, 0))
            for s in range(sides):
                i0 = base + end * sides + s
                i1 = base + end * sides + (s + 1) % sides
                idx += [c, i0, i1] if end == 0 else [c, i1, i0]
    return pos, nrm, uv, jnt, wgt, idx


def quat(axis, degrees):
    h = math.radians(degrees) / 2
    ax = norm(axis)
    return (ax[0] * math.sin(h), ax[1] * math.sin(h), ax[2] * math.sin(h), math.cos(h))


def cycle(length, keys, fn):
    """Key times over one cycle and the value of fn(phase 0..1) at each."""
    times = [length * k / keys for k in range(keys + 1)]
    return times, [fn(k / keys) for k in range(keys + 1)]


def wave_sin(p, degrees, shift=0.0):
    return degrees * math.sin(2 * math.pi * (p + shift))


CLIPS = {
    "Idle": (2.0, 8, {
        "Spine1": lambda p: quat((1, 0, 0), wave_sin(p, 3)),
        "Neck": lambda p: quat((1, 0, 0), wave_sin(p, -2)),
        "LeftArm": lambda p: quat((0, 0, 1), 6 + wave_sin(p, 2)),
        "RightArm": lambda p: quat((0, 0, 1), -6 - wave_sin(p, 2)),
    }),
    "Walk": (1.0, 8, {
        "LeftUpLeg": lambda p: quat((1, 0, 0), wave_sin(p, 25)),
        "RightUpLeg": lambda p: quat((1, 0, 0), wave_sin(p, -25)),
        "LeftLeg": lambda p: quat((1, 0, 0), max(0.0, wave_sin(p, 30, 0.25))),
        "RightLeg": lambda p: quat((1, 0, 0), max(0.0, wave_sin(p, -30, 0.25))),
        "LeftArm": lambda p: quat((1, 0, 0), wave_sin(p, -20)),
        "RightArm": lambda p: quat((1, 0, 0), wave_sin(p, 20)),
        "LeftForeArm": lambda p: quat((1, 0, 0), -10),
        "RightForeArm": lambda p: quat((1, 0, 0), -10),
    }),
    "Wave": (2.0, 8, {
        "RightArm": lambda p: quat((0, 0, 1), -150),
        "RightForeArm": lambda p: quat((0, 0, 1), wave_sin(p * 2, 25)),
        "LeftArm": lambda p: quat((0, 0, 1), 6),
    }),
}
# the hips bob twice per step cycle
HIPS_WALK = lambda p: (0, 1.0 + 0.03 * math.cos(4 * math.pi * p), 0)


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


class Glb:
    """Gathers buffer views and accessors in one binary buffer."""

    def __init__(self):
        self.bin = bytearray()
        self.views, self.accessors = [], []

    def view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        v = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            v["target"] = target
        self.bin += data
        self.views.append(v)
        return len(self.views) - 1

    def accessor(self, values, kind, fmt, component, target=None, bounds=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        flat = [c for v in values for c in (v if isinstance(v, (tuple, list)) else (v,))]
        a = {"bufferView": self.view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target),
             "componentType": component, "count": len(values), "type": kind}
        if bounds:
            a["min"] = [min(flat[i::width]) for i in range(width)]
            a["max"] = [max(flat[i::width]) for i in range(width)]
        self.accessors.append(a)
        return len(self.accessors) - 1

    def write(self, rel, doc):
        doc["asset"] = {"version": "2.0", "generator": "edgecart make_rig_content.py"}
        doc["buffers"] = [{"byteLength": len(self.bin)}]
        doc["bufferViews"], doc["accessors"] = self.views, self.accessors
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        data = bytes(self.bin) + b"\0" * (-len(self.bin) % 4)
        out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(data))
        out += struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(data), 0x004E4942) + data
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(out)
        return len(out)


def character(rel, mesh_name, parts, material, clips, texture=None):
    g = Glb()
    nodes = [{"name": "Armature", "children": [1]}]
    for name, parent, offset in BONES:
        node = {"name": name, "translation": list(offset)}
        kids = [INDEX[n] + 1 for n, p, _ in BONES if p == name]
        if kids:
            node["children"] = kids
        nodes.append(node)
    mesh_node = len(nodes)
    nodes.append({"name": mesh_name, "mesh": 0, "skin": 0})
    pos, nrm, uv, jnt, wgt, idx = tubes(parts)
    attributes = {"POSITION": g.accessor(pos, "VEC3", "f", 5126, 34962, bounds=True),
                  "NORMAL": g.accessor(nrm, "VEC3", "f", 5126, 34962),
                  "TEXCOORD_0": g.accessor(uv, "VEC2", "f", 5126, 34962),
                  "JOINTS_0": g.accessor(jnt, "VEC4", "H", 5123, 34962),
                  "WEIGHTS_0": g.accessor(wgt, "VEC4", "f", 5126, 34962)}
    indices = g.accessor(idx, "SCALAR", "H", 5123, 34963)
    # rest pose without rotations: each inverse bind matrix undoes the joint's world translation
    ibms = []
    for name in NAMES:
        x, y, z = world(name)
        ibms.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
    skin = {"name": "Skeleton", "joints": [i + 1 for i in range(len(NAMES))],
            "inverseBindMatrices": g.accessor(ibms, "MAT4", "f", 5126), "skeleton": 1}
    doc = {"scene": 0, "scenes": [{"nodes": [0, mesh_node]}], "nodes": nodes, "skins": [skin],
           "meshes": [{"name": mesh_name, "primitives": [{"attributes": attributes, "indices": indices,
                                                           "material": 0}]}],
           "materials": [material]}
    if texture:
        doc["images"] = [{"name": texture[0], "mimeType": "image/png", "bufferView": g.view(texture[1])}]
        doc["textures"] = [{"source": 0}]
        material["pbrMetallicRoughness"]["baseColorTexture"] = {"index": 0}
    animations = []
    for clip, (length, keys, channels) in clips.items():
        samplers, targets = [], []
        tracks = [(bone, "rotation", fn) for bone, fn in channels.items()]
        if clip == "Walk":
            tracks.append(("Hips", "translation", HIPS_WALK))
        for bone, path, fn in tracks:
            times, values = cycle(length, keys, fn)
            kind = "VEC4" if path == "rotation" else "VEC3"
            samplers.append({"input": g.accessor(times, "SCALAR", "f", 5126, bounds=True),
                             "output": g.accessor(values, kind, "f", 5126), "interpolation": "LINEAR"})
            targets.append({"sampler": len(samplers) - 1, "target": {"node": INDEX[bone] + 1, "path": path}})
        animations.append({"name": clip, "samplers": samplers, "channels": targets})
    if animations:
        doc["animations"] = animations
    size = g.write(rel, doc)
    print("%s: %d bones, %d vertices, %d triangles, %d bytes" % (rel, len(NAMES), len(pos), len(idx) // 3, size))


def bone_path(name):
    """The bone's object path below a character's root ("Armature/Hips/Spine")."""
    parts = []
    while name:
        parts.insert(0, name)
        name = PARENT[name]
    return "/".join(["Armature"] + parts)


def walk_order():
    """The bones depth first, children in order, as the engine walks them."""
    out = []

    def visit(name):
        out.append(name)
        for n, p, _ in BONES:
            if p == name:
                visit(n)

    visit("Hips")
    return out


def look_rotation(eye, target):
    d = sub(target, eye)
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.asin(d[1] / math.sqrt(sum(c * c for c in d))))
    return [round(pitch, 2), round(yaw, 2), 0]


def rig_scene():
    clip = lambda name: "characters/Humanoid.glb#" + name
    controller = {
        "states": [{"name": "Walk", "clip": clip("Walk")}, {"name": "Wave", "clip": clip("Wave")},
                   {"name": "Idle", "clip": clip("Idle")}],
        "transitions": [{"from": "Walk", "to": "Wave", "exitTime": 4, "duration": 0.3},
                        {"from": "Wave", "to": "Idle", "exitTime": 1, "duration": 0.3},
                        {"from": "Idle", "to": "Walk", "exitTime": 1, "duration": 0.3}]}
    # The hips follow in place and turn; the other bones only turn, so limbs keep their lengths while the
    # hips are out of reach.
    pairs = [{"tr": "Character/" + bone_path(b), "animationBone": "Animated/" + bone_path(b),
              "syncTypes": 15 if b == "Hips" else 2} for b in walk_order()]
    names = ["root/" + bone_path(b)[len("Armature/Hips/"):] if b != "Hips" else "root" for b in NAMES]
    eye = (3.0, 2.1, 5.0)
    return {"objects": [
        {"name": "CoroutineActions", "components": [{"component": "CoroutineActions"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": list(eye), "rotation": look_rotation(eye, (0, 1.5, 0)),
         "components": [{"component": "Camera", "fieldOfView": 50, "backgroundColor": "#DDE6F0"}]},
        {"name": "Sun", "rotation": [45, -35, 0],
         "components": [{"component": "Light", "type": "Directional", "color": "#FFF4E0", "intensity": 1.1}]},
        {"name": "Ambient", "components": [{"component": "RenderSettings", "ambientLight": "#8FA3BF"}]},
        {"name": "Floor", "scale": [0.4, 1, 0.4],
         "components": [{"component": "MeshFilter", "mesh": {"builtin": "Plane"}},
                        {"component": "MeshRenderer", "material": "materials/Track.json"}]},
        {"template": "characters/Humanoid.glb", "name": "Animated",
         "components": [{"component": "Animator", "controller": controller}],
         "overrides": {"Body": {"components": {"SkinnedMeshRenderer": {"enabled": False}}}}},
        {"template": "characters/Humanoid.glb", "name": "Character",
         "overrides": {"Armature/Hips": {"addComponents": [
             {"component": "Rigidbody", "mass": 20, "drag": 6, "angularDrag": 5},
             {"component": "SphereCollider", "radius": 0.15},
             {"component": "PeriodicPush", "body": "Character/Armature/Hips", "firstDelay": 3, "interval": 5,
              "velocityChange": [1, 16, 0]}]}}},
        {"template": "characters/Vest.glb", "name": "Vest",
         "overrides": {"Vest": {"addComponents": [
             {"component": "SkinnedMeshAddon", "currentMeshRenderer": "Vest/Vest",
              "donorMeshRenderer": "Character/Body",
              "currentBones": ["Character/" + bone_path(b) for b in NAMES],
              "donorBones": ["Character/" + bone_path(b) for b in NAMES],
              "donorNames": names, "currentNames": names}]}}},
        {"name": "Follower", "components": [
            {"component": "QAnimator", "isInited": True, "isUseWeight": True, "isUseWeightDistanceBased": True,
             "weightCurve": {"keys": [[0, 1, 0, 0], [0.1, 1, 0, 0], [0.25, 0.02, 0, 0], [1, 0, 0, 0]]},
             "invisibleRoot": "Animated/Armature", "visibleRoot": "Character/Armature",
             "controllableBones": pairs}]},
    ]}


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print(rel)


def main():
    skin = {"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [0.96, 0.79, 0.63, 1]}}
    character("characters/Humanoid.glb", "Body", BODY, skin, CLIPS)
    stripes = png(16, 16, lambda x, y: (40, 90, 200) if (y // 4) % 2 else (235, 235, 240))
    cloth = {"name": "Cloth", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]}}
    character("characters/Vest.glb", "Vest", VEST, cloth, {}, texture=("Stripes", stripes))
    write_json("scenes/Rig.json", rig_scene())


if __name__ == "__main__":
    main()
