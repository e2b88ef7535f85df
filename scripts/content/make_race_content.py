#!/usr/bin/env python3
"""Writes the race's scene data under assets/: the materials (materials/race), the animation clips and
controllers of carts, racers and passengers (animation/race), the characters and carts (carts), the level
catalogue (levels) and the managers' template (scenes/race_managers.json).

The files are plain JSON and may be edited by hand; this script is how they were made and the quickest
way to change them together (the LEVELS table holds every level's tuning). Run: python3 scripts/content/make_race_content.py
"""
import json
import math
import os

ROOT = os.environ.get("ASSETS", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(data) + "\n")


def dumps(data, indent=0):
    """Compact-but-readable JSON: short lists and objects on one line."""
    one = json.dumps(data, separators=(", ", ": "))
    if len(one) + indent <= 108:
        return one
    pad = " " * (indent + 2)
    if isinstance(data, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, indent + 2) for k, v in data.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if isinstance(data, list):
        items = [pad + dumps(v, indent + 2) for v in data]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    return one


def r(v, n=3):
    return round(v, n)


# ---- materials ------------------------------------------------------------------------------------------

MATERIALS = {}


def material(name, color, shader="Edgecart/Lit", **props):
    rel = "materials/race/%s.json" % name
    p = {"_Color": color}
    p.update(props)
    MATERIALS[rel] = {"shader": shader, "properties": p}
    return rel


M = {
    "wheel": material("Wheel", "#2B2B33", _Glossiness=0.3),
    "hub": material("WheelHub", "#C9CED6", _Glossiness=0.6),
    "deck": material("CartDeck", "#7A5230"),
    "bodyPlayer": material("CartBodyPlayer", "#2F7DE1", _Glossiness=0.5, _RimStrength=0.3),
    "bodyBot": material("CartBodyRival", "#E0452B", _Glossiness=0.5, _RimStrength=0.3),
    "trimPlayer": material("CartTrimPlayer", "#F2F5FA", _Glossiness=0.4),
    "trimBot": material("CartTrimRival", "#FFD23F", _Glossiness=0.4),
    "skin": material("Skin", "#F1C27D"),
    "skinDark": material("SkinDark", "#A86B45"),
    "shirtPlayer": material("ShirtPlayer", "#3AAFA9"),
    "shirtBot": material("ShirtRival", "#8E44AD"),
    "pants": material("Pants", "#34495E"),
    "shoes": material("Shoes", "#1E1E1E"),
    "helmetPlayer": material("HelmetPlayer", "#FFFFFF", _Glossiness=0.7),
    "helmetBot": material("HelmetRival", "#222222", _Glossiness=0.7),
    "passengerShirt": material("PassengerShirt", "#F39C12"),
    "passengerShirtBot": material("PassengerShirtRival", "#27AE60"),
    "hair": material("Hair", "#4A2F1B"),
    "green": material("MarkerGreen", "#2ECC71", _EmissionColor="#1E8449"),
    "red": material("MarkerRed", "#E74C3C", _EmissionColor="#922B21"),
    "white": material("MarkerWhite", "#F4F6F7", _EmissionColor="#555555"),
    "edge": material("EdgeStripe", "#F1C40F", _EmissionColor="#7D6608"),
    "dust": material("BrakingDust", "#C8B593", shader="Edgecart/Particles"),
    "sparks": material("Sparks", "#FFC93C", shader="Edgecart/ParticlesAdditive"),
    "trail": material("WheelTrail", "#1B1B1B", shader="Edgecart/Trail"),
    "kick": material("KickDust", "#D9CBB0", shader="Edgecart/Particles"),
}

THEMES = {
    # track, shoulder, scenery 1, scenery 2, sky top (unlit), sky low, drop floor
    "Meadow": ["#B9A27A", "#6DBE45", "#3E8E41", "#8D6E63", "#7EC8F2", "#D6F0FF", "#2E6B34"],
    "Dunes": ["#A8794E", "#EBCB8B", "#C98B4B", "#A0522D", "#F6B26B", "#FFE5B4", "#B07A46"],
    "Harbor": ["#9AA5AD", "#5D6D7E", "#D35400", "#1F618D", "#5DADE2", "#D4E6F1", "#1B4F72"],
    "Forest": ["#8B6B4A", "#2E7D32", "#1B5E20", "#5D4037", "#A3D9A5", "#E8F5E9", "#1B3A1E"],
    "Glacier": ["#DDE9F0", "#F4F9FC", "#A9CCE3", "#5499C7", "#AED6F1", "#F2F9FF", "#85C1E9"],
    "Quarry": ["#A89F91", "#8C8273", "#6E6658", "#C0392B", "#E5B88A", "#FDEBD0", "#5D5348"],
    "Volcano": ["#4D4D4D", "#2C2C2C", "#E74C3C", "#F39C12", "#C0392B", "#F5B041", "#7B241C"],
    "Summit": ["#A0A7AD", "#ECF0F1", "#7F8C8D", "#34495E", "#5B7DB1", "#C9D6EA", "#4A5A73"],
}


def theme_materials(theme):
    c = THEMES[theme]
    return {
        "track": material("Track%s" % theme, c[0]),
        "shoulder": material("Shoulder%s" % theme, c[1]),
        "prop1": material("Prop%sA" % theme, c[2]),
        "prop2": material("Prop%sB" % theme, c[3]),
    }


# ---- objects --------------------------------------------------------------------------------------------


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, layer=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = [r(v) for v in pos]
    if rot is not None:
        o["rotation"] = [r(v, 2) for v in rot]
    if scale is not None:
        o["scale"] = [r(v) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(kind, mat):
    return [{"component": "MeshFilter", "mesh": {"builtin": kind}},
            {"component": "MeshRenderer", "material": mat}]


def prim(name, kind, mat, pos, scale, rot=None, extra=None, children=None):
    return obj(name, pos, rot, scale, mesh(kind, mat) + (extra or []), children)


def look_rotation(frm, to):
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [r(pitch, 1), r(yaw, 1), 0]


# ---- animation ------------------------------------------------------------------------------------------


def clip(name, length, keys, loop=False, events=None, linear=False):
    """keys: {(path, property): [(t, v), ...]}"""
    curves = []
    for (path, prop), ks in keys.items():
        if linear and len(ks) >= 2:
            out = []
            for i, (t, v) in enumerate(ks):
                j0, j1 = max(i - 1, 0), min(i + 1, len(ks) - 1)
                slope = (ks[j1][1] - ks[j0][1]) / (ks[j1][0] - ks[j0][0])
                out.append([r(t), r(v), r(slope), r(slope)])
            curves.append({"path": path, "property": prop, "keys": out})
        else:
            curves.append({"path": path, "property": prop, "keys": [[r(t), r(v)] for t, v in ks]})
    c = {"name": name, "length": length}
    c["wrapMode"] = "Loop" if loop else "ClampForever"
    c["curves"] = curves
    if events:
        c["events"] = [{"time": t, "function": f} for t, f in events]
    rel = "animation/race/%s.json" % name
    write(rel, c)
    return rel


def pose_clip(name, length, poses, loop=False, events=None, feet=None):
    """poses: [(t, {path: {prop: value}})]; every key appears at every pose time (missing keys hold)."""
    tracks = {}
    allkeys = []
    for _, pose in poses:
        for path, props in pose.items():
            for prop in props:
                if (path, prop) not in allkeys:
                    allkeys.append((path, prop))
    last = {}
    for t, pose in poses:
        for k in allkeys:
            path, prop = k
            if path in pose and prop in pose[path]:
                last[k] = pose[path][prop]
            v = last.get(k, 0.0)
            tracks.setdefault(k, []).append((t, v))
    if feet:
        feet(tracks, [t for t, _ in poses])
    return clip(name, length, tracks, loop, events)


def controller(name, parameters, states, transitions, any_state=None, default=None):
    c = {"parameters": [{"name": n, "type": t} for n, t in parameters], "states": states,
         "defaultState": default or states[0]["name"], "transitions": transitions}
    if any_state:
        c["anyStateTransitions"] = any_state
    rel = "animation/race/%s.json" % name
    write(rel, c)
    return rel


def cond(parameter, mode=None, threshold=None):
    c = {"parameter": parameter}
    if mode:
        c["mode"] = mode
    if threshold is not None:
        c["threshold"] = threshold
    return c


# ---- the cart body's animation ----------------------------------------------------------------------------

WHEELS = ["Body/WheelFL", "Body/WheelFR", "Body/WheelRL", "Body/WheelRR"]


def wheel_spin(keys, length, turns):
    for w in WHEELS:
        keys[(w, "rotation.x")] = [(0, 0), (length, 360 * turns)]


def cart_clip(name, body, length=0.5, loop=True, turns=1):
    keys = {}
    wheel_spin(keys, length, turns)
    for prop, v in body.items():
        keys[("Body", prop)] = [(0, v), (length, v)]
    return clip(name, length, keys, loop, linear=True)


def cart_fall_clip(name, side):
    keys = {("Body", "rotation.z"): [(0, 0), (0.35, side * 75), (0.6, side * 88)],
            ("Body", "position.y"): [(0, 0), (0.35, 0.35), (0.6, 0.25)]}
    return clip(name, 0.6, keys, False)


def cart_controller():
    drive = cart_clip("CartDrive", {"rotation.x": 0, "rotation.y": 0, "rotation.z": 0})
    brake = cart_clip("CartBrake", {"rotation.x": 3, "rotation.y": 0, "rotation.z": 0})
    left = cart_clip("CartDriftLeft", {"rotation.x": 3, "rotation.y": -16, "rotation.z": -5})
    right = cart_clip("CartDriftRight", {"rotation.x": 3, "rotation.y": 16, "rotation.z": 5})
    fall_l = cart_fall_clip("CartFallLeft", 1)
    fall_r = cart_fall_clip("CartFallRight", -1)
    states = [
        {"name": "Drive", "clip": drive, "speed": 5, "speedParameter": "Speed"},
        {"name": "Brake", "clip": brake, "speed": 5, "speedParameter": "Speed"},
        {"name": "DriftLeft", "clip": left, "speed": 5, "speedParameter": "Speed"},
        {"name": "DriftRight", "clip": right, "speed": 5, "speedParameter": "Speed"},
        {"name": "FallLeft", "clip": fall_l},
        {"name": "FallRight", "clip": fall_r},
    ]
    t = [
        {"from": "Drive", "to": "Brake", "conditions": [cond("IsBraking", "If")], "duration": 0.15},
        {"from": "Brake", "to": "Drive", "conditions": [cond("IsBraking", "IfNot")], "duration": 0.2},
    ]
    for src in ("Drive", "Brake"):
        t.append({"from": src, "to": "DriftLeft", "conditions": [cond("Horizontal", "Less", -0.3)],
                  "duration": 0.25})
        t.append({"from": src, "to": "DriftRight", "conditions": [cond("Horizontal", "Greater", 0.3)],
                  "duration": 0.25})
    t.append({"from": "DriftLeft", "to": "Brake", "conditions": [cond("Horizontal", "Greater", -0.2)],
              "duration": 0.25})
    t.append({"from": "DriftRight", "to": "Brake", "conditions": [cond("Horizontal", "Less", 0.2)],
              "duration": 0.25})
    anys = [{"to": "FallLeft", "conditions": [cond("LeftFall")], "duration": 0.05},
            {"to": "FallRight", "conditions": [cond("RightFall")], "duration": 0.05}]
    return controller("CartController", [("IsBraking", "Bool"), ("Horizontal", "Float"), ("Speed", "Float"),
                                         ("LeftFall", "Trigger"), ("RightFall", "Trigger")], states, t, anys)


# ---- characters -----------------------------------------------------------------------------------------
# A character's root carries the Animator, its animation controller and the RagdollController. Limbs with a
# body: Hips, Hips/Chest, Hips/Chest/Head, Hips/Chest/LeftArm, Hips/Chest/RightArm, Hips/LeftLeg,
# Hips/RightLeg; each has one collider. The feet are separate (the clips move them with the legs) and
# are put under the legs when the character goes limp.

LEG = 0.78  # hip joint to sole


def foot_tracks(hip_y, hip_side, foot_z=0.05):
    """Adds foot position/rotation tracks that follow the legs' rotation.x (and the hips' position.y)."""
    def add(tracks, times):
        hips_y = dict(tracks.get(("Hips", "position.y"), []))
        hips_x = dict(tracks.get(("Hips", "rotation.x"), []))
        for side, name in ((-1, "Left"), (1, "Right")):
            leg = dict(tracks.get(("Hips/%sLeg" % name, "rotation.x"), []))
            ys, zs, rs = [], [], []
            for t in times:
                hx = math.radians(hips_x.get(t, 0.0))
                a = math.radians(leg.get(t, 0.0)) + hx
                hy = hips_y.get(t, hip_y)
                y = hy - 0.05 - LEG * math.cos(a)
                z = -LEG * math.sin(a) + foot_z
                ys.append((t, y))
                zs.append((t, z))
                rs.append((t, math.degrees(a)))
            tracks[("%sFoot" % name, "position.y")] = ys
            tracks[("%sFoot" % name, "position.z")] = zs
            tracks[("%sFoot" % name, "rotation.x")] = rs
    return add


def limb(name, pos, kind, mat, size, body_mass, collider, joint_to=None, children=None, mesh_pos=None,
         mesh_scale=None, swing=40):
    comps = [{"component": "Rigidbody", "mass": body_mass, "isKinematic": True, "drag": 0.1, "angularDrag": 0.5},
             collider]
    if joint_to:
        comps.append({"component": "CharacterJoint", "connectedBody": joint_to, "axis": [1, 0, 0],
                      "swingAxis": [0, 0, 1], "lowTwistLimit": {"limit": -30}, "highTwistLimit": {"limit": 30},
                      "swing1Limit": {"limit": swing}, "swing2Limit": {"limit": swing}})
    visual = prim("Mesh", kind, mat, mesh_pos or [0, 0, 0], mesh_scale or size)
    return obj(name, pos, None, None, comps, [visual] + (children or []))


def character(name, scale, shirt, helmet, skin, controller_rel, behaviour, head_force, hips_y, extra=None,
              passenger=False):
    s = scale
    arm_len = 0.5 * s
    leg_len = LEG * s
    head = limb("Head", [0, 0.36 * s, 0], "Sphere", skin, [0.28 * s] * 3, 3,
                {"component": "SphereCollider", "radius": 0.14 * s}, "Hips/Chest",
                children=[prim("Helmet", "Sphere", helmet, [0, 0.05 * s, 0], [0.31 * s, 0.22 * s, 0.31 * s]),
                          prim("Eyes", "Cube", M["shoes"], [0, 0.02 * s, 0.13 * s], [0.16 * s, 0.04 * s, 0.02 * s])])
    arms = []
    for side, nm in ((-1, "LeftArm"), (1, "RightArm")):
        arms.append(limb(nm, [side * 0.25 * s, 0.14 * s, 0], "Capsule", shirt, [0.12 * s, arm_len / 2, 0.12 * s], 2,
                         {"component": "CapsuleCollider", "center": [0, -arm_len / 2, 0], "radius": 0.06 * s,
                          "height": arm_len, "direction": 1},
                         "Hips/Chest", mesh_pos=[0, -arm_len / 2, 0], swing=70,
                         children=[prim("Hand", "Sphere", skin, [0, -arm_len, 0], [0.11 * s] * 3)]))
    chest = limb("Chest", [0, 0.28 * s, 0], "Cube", shirt, [0.38 * s, 0.4 * s, 0.22 * s], 8,
                 {"component": "BoxCollider", "size": [0.38 * s, 0.4 * s, 0.22 * s], "center": [0, 0.1 * s, 0]},
                 "Hips", mesh_pos=[0, 0.1 * s, 0], children=[head] + arms)
    legs = []
    for side, nm in ((-1, "LeftLeg"), (1, "RightLeg")):
        legs.append(limb(nm, [side * 0.1 * s, -0.05 * s, 0], "Capsule", M["pants"], [0.15 * s, leg_len / 2, 0.15 * s], 4,
                         {"component": "CapsuleCollider", "center": [0, -leg_len / 2, 0], "radius": 0.075 * s,
                          "height": leg_len, "direction": 1},
                         "Hips", mesh_pos=[0, -leg_len / 2, 0], swing=60))
    hips = limb("Hips", [0, hips_y * s, 0], "Cube", M["pants"], [0.36 * s, 0.2 * s, 0.22 * s], 8,
                {"component": "BoxCollider", "size": [0.36 * s, 0.2 * s, 0.22 * s]}, None, children=[chest] + legs)
    feet = [prim("%sFoot" % nm, "Cube", M["shoes"], [side * 0.1 * s, (hips_y - 0.05 - LEG) * s + 0.04, 0.05 * s],
                 [0.12 * s, 0.08 * s, 0.24 * s]) for side, nm in ((-1, "Left"), (1, "Right"))]
    comps = [{"component": "Animator", "controller": controller_rel}, behaviour,
             {"component": "RagdollController", "_head": "Hips/Chest/Head", "_leftFoot": "LeftFoot",
              "_leftLeg": "Hips/LeftLeg", "_rightFoot": "RightFoot", "_rightLeg": "Hips/RightLeg",
              "_headForce": head_force, "_headForceDirection": [0, 1, 0], "_rigidbodiesForceDirection": [1, 1.2, 0]}]
    return obj(name, None, None, None, comps, [hips] + feet + (extra or []))


# The push of a tap: the clip calls Accelerate and then frees the racer for the next tap, so taps count up to
# about 1 / (0.33 x KICK_SCALE) a second; a shorter clip lets a faster tapper push more often.
KICK_SCALE = 0.4


def kick_clip(name, poses, push_at, feet):
    """poses: [(time, pose)] over a clip of 0.36 s pushing at push_at, all stretched by KICK_SCALE."""
    at = lambda t: t if KICK_SCALE == 1 else r(t * KICK_SCALE)
    return pose_clip(name, at(0.36), [(at(t), pose) for t, pose in poses], False,
                     [(at(push_at), "Accelerate"), (at(push_at), "PlayAccelerateDustEffect"),
                      (at(0.33), "StopAcceleratingAnimation")], feet=feet)


def racer_clips(kind):
    """kind: 'Ride' (stands on the deck, kicks the ground) or 'Push' (runs behind and shoves the cart)."""
    hy = 0.95
    P = lambda **kw: kw
    feet = foot_tracks(hy, 0)
    if kind == "Ride":
        stand = {"Hips": P(**{"position.y": hy, "rotation.x": 0}), "Hips/Chest": P(**{"rotation.x": 10}),
                 "Hips/LeftLeg": P(**{"rotation.x": 0}), "Hips/RightLeg": P(**{"rotation.x": 0}),
                 "Hips/Chest/LeftArm": P(**{"rotation.x": -20, "rotation.z": -10}),
                 "Hips/Chest/RightArm": P(**{"rotation.x": -20, "rotation.z": 10}), "Hips/Chest/Head": P(**{"rotation.x": 0})}
        crouch = {"Hips": P(**{"position.y": hy - 0.18}), "Hips/Chest": P(**{"rotation.x": 30}),
                  "Hips/LeftLeg": P(**{"rotation.x": -25}), "Hips/RightLeg": P(**{"rotation.x": -30}),
                  "Hips/Chest/LeftArm": P(**{"rotation.x": -50}), "Hips/Chest/RightArm": P(**{"rotation.x": -50})}
        kick = {"Hips": P(**{"position.y": hy - 0.1}), "Hips/Chest": P(**{"rotation.x": 22}),
                "Hips/LeftLeg": P(**{"rotation.x": -15}), "Hips/RightLeg": P(**{"rotation.x": 55}),
                "Hips/Chest/LeftArm": P(**{"rotation.x": -60}), "Hips/Chest/RightArm": P(**{"rotation.x": 20})}
        idle = pose_clip("RacerRideIdle", 1.2, [(0, stand), (0.6, {"Hips/Chest": P(**{"rotation.x": 13})}), (1.2, {"Hips/Chest": P(**{"rotation.x": 10})})], True, feet=feet)
        start = pose_clip("RacerRideStart", 0.6, [(0, stand), (0.25, crouch), (0.38, kick), (0.6, stand)], False,
                          [(0.36, "Accelerate"), (0.36, "PlayAccelerateDustEffect"), (0.56, "StopAcceleratingAnimation")], feet=feet)
        ride = pose_clip("RacerRide", 0.8, [(0, stand), (0.4, {"Hips": P(**{"position.y": hy - 0.03})}), (0.8, {"Hips": P(**{"position.y": hy})})], True, feet=feet)
        kickc = kick_clip("RacerRideKick", [(0, stand), (0.1, crouch), (0.16, kick), (0.36, stand)], 0.13, feet)
        lean = {"Hips": P(**{"position.y": hy - 0.12, "rotation.x": -12}), "Hips/Chest": P(**{"rotation.x": -15}),
                "Hips/LeftLeg": P(**{"rotation.x": -20}), "Hips/RightLeg": P(**{"rotation.x": 10}),
                "Hips/Chest/LeftArm": P(**{"rotation.x": -80}), "Hips/Chest/RightArm": P(**{"rotation.x": -80})}
        brake = pose_clip("RacerRideBrake", 0.25, [(0, stand), (0.25, lean)], False, feet=feet)
        letgo = pose_clip("RacerRideLetGo", 0.3, [(0, stand), (0.3, stand)], False, feet=feet)
    else:
        run_a = {"Hips": P(**{"position.y": hy - 0.05, "rotation.x": 15}), "Hips/Chest": P(**{"rotation.x": 30}),
                 "Hips/LeftLeg": P(**{"rotation.x": -45}), "Hips/RightLeg": P(**{"rotation.x": 35}),
                 "Hips/Chest/LeftArm": P(**{"rotation.x": -85, "rotation.z": 0}), "Hips/Chest/RightArm": P(**{"rotation.x": -85, "rotation.z": 0}),
                 "Hips/Chest/Head": P(**{"rotation.x": -20})}
        run_b = {"Hips": P(**{"position.y": hy}), "Hips/LeftLeg": P(**{"rotation.x": 35}), "Hips/RightLeg": P(**{"rotation.x": -45})}
        shove = {"Hips": P(**{"position.y": hy - 0.12, "rotation.x": 25}), "Hips/Chest": P(**{"rotation.x": 35}),
                 "Hips/LeftLeg": P(**{"rotation.x": -50}), "Hips/RightLeg": P(**{"rotation.x": 50}),
                 "Hips/Chest/LeftArm": P(**{"rotation.x": -95}), "Hips/Chest/RightArm": P(**{"rotation.x": -95})}
        stand = {"Hips": P(**{"position.y": hy, "rotation.x": 0}), "Hips/Chest": P(**{"rotation.x": 5}),
                 "Hips/LeftLeg": P(**{"rotation.x": 0}), "Hips/RightLeg": P(**{"rotation.x": 0}),
                 "Hips/Chest/LeftArm": P(**{"rotation.x": -10, "rotation.z": -10}), "Hips/Chest/RightArm": P(**{"rotation.x": -10, "rotation.z": 10}),
                 "Hips/Chest/Head": P(**{"rotation.x": 0})}
        idle = pose_clip("RacerPushIdle", 1.0, [(0, run_a), (0.5, {"Hips/Chest": P(**{"rotation.x": 33})}), (1.0, {"Hips/Chest": P(**{"rotation.x": 30})})], True, feet=feet)
        start = pose_clip("RacerPushStart", 0.6, [(0, run_a), (0.25, run_b), (0.4, shove), (0.6, run_a)], False,
                          [(0.38, "Accelerate"), (0.38, "PlayAccelerateDustEffect"), (0.56, "StopAcceleratingAnimation")], feet=feet)
        ride = pose_clip("RacerPushRun", 0.5, [(0, run_a), (0.25, run_b), (0.5, run_a)], True, feet=feet)
        kickc = kick_clip("RacerPushShove", [(0, run_a), (0.15, shove), (0.36, run_a)], 0.14, feet)
        brake = pose_clip("RacerPushBrake", 0.25, [(0, run_a), (0.25, run_a)], False, feet=feet)
        letgo = pose_clip("RacerPushLetGo", 0.8, [(0, shove), (0.3, run_a), (0.8, stand)], False, [(0.05, "PushCart")], feet=feet)
    cheer = {"Hips": P(**{"position.y": hy + 0.08, "rotation.x": 0}), "Hips/Chest": P(**{"rotation.x": -5}),
             "Hips/LeftLeg": P(**{"rotation.x": 0}), "Hips/RightLeg": P(**{"rotation.x": 0}),
             "Hips/Chest/LeftArm": P(**{"rotation.x": -170, "rotation.z": -25}), "Hips/Chest/RightArm": P(**{"rotation.x": -170, "rotation.z": 25}),
             "Hips/Chest/Head": P(**{"rotation.x": -15})}
    cheer2 = {"Hips": P(**{"position.y": hy - 0.02}), "Hips/Chest/LeftArm": P(**{"rotation.z": -45}), "Hips/Chest/RightArm": P(**{"rotation.z": 45})}
    slump = {"Hips": P(**{"position.y": hy - 0.08, "rotation.x": 0}), "Hips/Chest": P(**{"rotation.x": 35}),
             "Hips/LeftLeg": P(**{"rotation.x": -10}), "Hips/RightLeg": P(**{"rotation.x": -10}),
             "Hips/Chest/LeftArm": P(**{"rotation.x": 5, "rotation.z": -5}), "Hips/Chest/RightArm": P(**{"rotation.x": 5, "rotation.z": 5}),
             "Hips/Chest/Head": P(**{"rotation.x": 35})}
    won = pose_clip("Racer%sWon" % kind, 0.8, [(0, cheer), (0.4, cheer2), (0.8, cheer)], True, feet=feet)
    lost = pose_clip("Racer%sLost" % kind, 0.6, [(0, slump), (0.6, slump)], False, feet=feet)
    return dict(idle=idle, start=start, ride=ride, kick=kickc, brake=brake, letgo=letgo, won=won, lost=lost)


def racer_controller(kind):
    c = racer_clips(kind)
    params = [("StartRun", "Bool"), ("Accelerate", "Trigger"), ("StartBraking", "Trigger"), ("IsBraking", "Bool"),
              ("Won", "Trigger"), ("Lost", "Trigger"), ("Push", "Trigger")]
    states = [{"name": "Idle", "clip": c["idle"]}, {"name": "Start", "clip": c["start"]},
              {"name": "Ride", "clip": c["ride"]}, {"name": "Kick", "clip": c["kick"]},
              {"name": "Brake", "clip": c["brake"]}, {"name": "LetGo", "clip": c["letgo"]},
              {"name": "Won", "clip": c["won"]}, {"name": "Lost", "clip": c["lost"]}]
    t = [{"from": "Idle", "to": "Start", "conditions": [cond("StartRun", "If")], "duration": 0.1},
         {"from": "Start", "to": "Ride", "exitTime": 1, "duration": 0.1},
         {"from": "Kick", "to": "Ride", "exitTime": 1, "duration": 0.08},
         {"from": "Brake", "to": "Ride", "conditions": [cond("IsBraking", "IfNot")], "duration": 0.2}]
    anys = [{"to": "Won", "conditions": [cond("Won")], "duration": 0.2},
            {"to": "Lost", "conditions": [cond("Lost")], "duration": 0.2},
            {"to": "LetGo", "conditions": [cond("Push")], "duration": 0.1},
            {"to": "Brake", "conditions": [cond("StartBraking")], "duration": 0.15},
            {"to": "Kick", "conditions": [cond("Accelerate")], "duration": 0.05}]
    return controller("Racer%sController" % kind, params, states, t, anys)


def passenger_controller():
    hy = 0.5
    P = lambda **kw: kw
    sit = {"Hips": P(**{"position.y": hy, "rotation.x": 0, "rotation.z": 0}), "Hips/Chest": P(**{"rotation.x": 0, "rotation.z": 0}),
           "Hips/LeftLeg": P(**{"rotation.x": -85}), "Hips/RightLeg": P(**{"rotation.x": -85}),
           "Hips/Chest/LeftArm": P(**{"rotation.x": -40, "rotation.z": -15}), "Hips/Chest/RightArm": P(**{"rotation.x": -40, "rotation.z": 15}),
           "Hips/Chest/Head": P(**{"rotation.x": 0})}
    feet = foot_tracks(hy, 0)
    bob = pose_clip("PassengerSit", 1.4, [(0, sit), (0.7, {"Hips/Chest/Head": P(**{"rotation.x": 6})}), (1.4, {"Hips/Chest/Head": P(**{"rotation.x": 0})})], True, feet=feet)
    arms_up = {"Hips/Chest/LeftArm": P(**{"rotation.x": -165, "rotation.z": -20}), "Hips/Chest/RightArm": P(**{"rotation.x": -165, "rotation.z": 20}),
               "Hips/Chest": P(**{"rotation.x": -8})}
    cheer = pose_clip("PassengerStartRace", 0.8, [(0, sit), (0.3, arms_up), (0.55, arms_up), (0.8, sit)], False, feet=feet)
    brace_pose = {"Hips/Chest": P(**{"rotation.x": -20}), "Hips/Chest/Head": P(**{"rotation.x": -10}),
                  "Hips/Chest/LeftArm": P(**{"rotation.x": -70, "rotation.z": -35}), "Hips/Chest/RightArm": P(**{"rotation.x": -70, "rotation.z": 35})}
    brace = pose_clip("PassengerBrace", 0.3, [(0, sit), (0.3, brace_pose)], False, feet=feet)
    lean_l = pose_clip("PassengerLeanLeft", 0.3, [(0, dict(sit, **brace_pose)), (0.3, {"Hips/Chest": P(**{"rotation.z": 25, "rotation.x": -20})})], False, feet=feet)
    lean_r = pose_clip("PassengerLeanRight", 0.3, [(0, dict(sit, **brace_pose)), (0.3, {"Hips/Chest": P(**{"rotation.z": -25, "rotation.x": -20})})], False, feet=feet)
    won = pose_clip("PassengerWon", 0.6, [(0, dict(sit, **arms_up)), (0.3, {"Hips/Chest/LeftArm": P(**{"rotation.z": -45}), "Hips/Chest/RightArm": P(**{"rotation.z": 45})}), (0.6, {"Hips/Chest/LeftArm": P(**{"rotation.z": -20}), "Hips/Chest/RightArm": P(**{"rotation.z": 20})})], True, feet=feet)
    lost = pose_clip("PassengerLost", 0.5, [(0, sit), (0.5, {"Hips/Chest": P(**{"rotation.x": 30}), "Hips/Chest/Head": P(**{"rotation.x": 30}),
                                                         "Hips/Chest/LeftArm": P(**{"rotation.x": -10}), "Hips/Chest/RightArm": P(**{"rotation.x": -10})})], False, feet=feet)
    wave = pose_clip("PassengerWave", 0.6, [(0, sit), (0.3, {"Hips/Chest/RightArm": P(**{"rotation.x": -160, "rotation.z": 40})}), (0.6, sit)], True, feet=feet)
    states = [{"name": "Sit", "clip": bob}, {"name": "Cheer", "clip": cheer}, {"name": "Brace", "clip": brace},
              {"name": "LeanLeft", "clip": lean_l}, {"name": "LeanRight", "clip": lean_r},
              {"name": "Won", "clip": won}, {"name": "Lost", "clip": lost}, {"name": "Wave", "clip": wave}]
    t = [{"from": "Sit", "to": "Wave", "conditions": [cond("Random", "Equals", 2)], "duration": 0.2},
         {"from": "Wave", "to": "Sit", "conditions": [cond("Random", "NotEqual", 2)], "duration": 0.2},
         {"from": "Cheer", "to": "Sit", "exitTime": 1, "duration": 0.15},
         {"from": "Brace", "to": "LeanLeft", "conditions": [cond("Drift", "Less", -0.3)], "duration": 0.2},
         {"from": "Brace", "to": "LeanRight", "conditions": [cond("Drift", "Greater", 0.3)], "duration": 0.2},
         {"from": "LeanLeft", "to": "Brace", "conditions": [cond("Drift", "Greater", -0.2)], "duration": 0.2},
         {"from": "LeanRight", "to": "Brace", "conditions": [cond("Drift", "Less", 0.2)], "duration": 0.2}]
    anys = [{"to": "Won", "conditions": [cond("Won")], "duration": 0.2},
            {"to": "Lost", "conditions": [cond("Lost")], "duration": 0.2},
            {"to": "Cheer", "conditions": [cond("StartRace")], "duration": 0.1},
            {"to": "Brace", "conditions": [cond("StartBraking")], "duration": 0.1}]
    return controller("PassengerController", [("Random", "Int"), ("StartRace", "Trigger"), ("Won", "Trigger"),
                                              ("Lost", "Trigger"), ("StartBraking", "Trigger"), ("Drift", "Float")],
                      states, t, anys)


# ---- particles and trails ---------------------------------------------------------------------------------


def particles(name, pos, mat, rate, life, speed, size, color, loop=True, burst=0, gravity=0.0, shape=None,
              rot=None, duration=1.0, max_particles=200):
    ps = {"component": "ParticleSystem", "material": mat,
          "main": {"duration": duration, "loop": loop, "startLifetime": life, "startSpeed": speed, "startSize": size,
                   "startColor": color, "gravityModifier": gravity, "playOnAwake": False, "simulationSpace": "World",
                   "maxParticles": max_particles},
          "emission": {"rateOverTime": rate, "bursts": ([{"time": 0, "count": burst}] if burst else [])},
          "shape": shape or {"shapeType": "Cone", "angle": 30, "radius": 0.1},
          "colorOverLifetime": {"enabled": True, "start": color if isinstance(color, str) else color[0],
                                "end": "#FFFFFF00"},
          "sizeOverLifetime": {"enabled": True, "size": [[0, 0.6], [1, 1.4]]}}
    return obj(name, pos, rot, None, [ps])


def trail(name, pos):
    return obj(name, pos, None, None, [{"component": "TrailRenderer", "material": M["trail"], "time": 1.4,
                                        "startWidth": 0.16, "endWidth": 0.04, "startColor": "#1B1B1BB0",
                                        "endColor": "#1B1B1B00", "minVertexDistance": 0.2, "emitting": False}])


# ---- carts ----------------------------------------------------------------------------------------------


def cart(player, push):
    side = "Player" if player else "Rival"
    body_mat = M["bodyPlayer"] if player else M["bodyBot"]
    trim = M["trimPlayer"] if player else M["trimBot"]
    wheels = []
    for nm, x, z in (("WheelFL", -0.62, 0.62), ("WheelFR", 0.62, 0.62), ("WheelRL", -0.62, -0.62), ("WheelRR", 0.62, -0.62)):
        wheels.append(obj(nm, [x, 0.22, z], None, None, None, [
            prim("Tyre", "Cylinder", M["wheel"], [0, 0, 0], [0.44, 0.07, 0.44], [0, 0, 90]),
            prim("Hub", "Cylinder", M["hub"], [math.copysign(0.05, x), 0, 0], [0.2, 0.04, 0.2], [0, 0, 90])]))
    body_children = [
        prim("Deck", "Cube", M["deck"], [0, 0.34, -0.1], [1.1, 0.08, 1.9]),
        prim("Shell", "Cube", body_mat, [0, 0.55, 0.35], [1.0, 0.36, 1.0]),
        prim("Nose", "Cube", body_mat, [0, 0.48, 0.9], [0.9, 0.22, 0.2], [-20, 0, 0]),
        prim("Stripe", "Cube", trim, [0, 0.74, 0.35], [0.3, 0.02, 1.02]),
        prim("Bumper", "Cube", trim, [0, 0.36, -1.05], [1.0, 0.12, 0.08]),
        prim("HandleL", "Cylinder", M["hub"], [-0.4, 0.75, -0.95], [0.05, 0.4, 0.05], [-20, 0, 0]),
        prim("HandleR", "Cylinder", M["hub"], [0.4, 0.75, -0.95], [0.05, 0.4, 0.05], [-20, 0, 0]),
        prim("Bar", "Cylinder", M["hub"], [0, 1.1, -1.08], [0.05, 0.42, 0.05], [0, 0, 90]),
    ] + wheels
    racer_kind = "Push" if push else "Ride"
    racer_behaviour = {"component": "RacerAnimatorController", "accelerateDust": "KickDust"}
    racer = character("Racer", 1.0, M["shirtPlayer"] if player else M["shirtBot"],
                      M["helmetPlayer"] if player else M["helmetBot"], M["skin"] if player else M["skinDark"],
                      "animation/race/Racer%sController.json" % racer_kind, racer_behaviour, 260, 0.95,
                      extra=[particles("KickDust", [0, 0.05, -0.3], M["kick"], 0, 0.5, [0.5, 1.5], [0.2, 0.4],
                                       "#D9CBB0", loop=False, burst=10, gravity=-0.05, duration=0.3,
                                       shape={"shapeType": "Hemisphere", "radius": 0.2})])
    racer_rel = "carts/characters/Racer%s%s.json" % (racer_kind, side)
    write(racer_rel, racer)
    racer = {"template": racer_rel, "name": "Racer", "position": [0, 0.0, -2.0] if push else [0, 0.38, -0.55]}
    passenger = character("Passenger", 0.72, M["passengerShirt"] if player else M["passengerShirtBot"],
                          M["hair"], M["skin"], "animation/race/PassengerController.json",
                          {"component": "PassengerAnimatorController"}, 120, 0.5, passenger=True)
    passenger_rel = "carts/characters/Passenger%s.json" % side
    write(passenger_rel, passenger)
    passenger = {"template": passenger_rel, "name": "Passenger", "position": [0, 0.36, 0.3]}
    effects = [
        trail("TrailL", [-0.62, 0.02, -0.62]), trail("TrailR", [0.62, 0.02, -0.62]),
        particles("BrakeDust", [0, 0.1, -0.9], M["dust"], 45, [0.5, 0.9], [0.6, 1.6], [0.35, 0.7], "#C8B593B0",
                  gravity=-0.04, rot=[-160, 0, 0], shape={"shapeType": "Box", "boxSize": [1.2, 0.1, 0.2]}),
        particles("SparksL", [-0.62, 0.05, -0.75], M["sparks"], 70, [0.15, 0.3], [2.5, 4.5], [0.05, 0.1],
                  ["#FFE08A", "#FF8C1A"], gravity=0.6, rot=[-150, 0, 0], shape={"shapeType": "Cone", "angle": 25, "radius": 0.05}),
        particles("SparksR", [0.62, 0.05, -0.75], M["sparks"], 70, [0.15, 0.3], [2.5, 4.5], [0.05, 0.1],
                  ["#FFE08A", "#FF8C1A"], gravity=0.6, rot=[-150, 0, 0], shape={"shapeType": "Cone", "angle": 25, "radius": 0.05}),
    ]
    if player:
        ctrl = [{"component": "PlayerCartController", "cartAnimator": "", "racerAnimatorController": "Racer",
                 "passengerAnimatorController": "Passenger"},
                {"component": "PlayerCartAccelerationController", "enabled": False},
                {"component": "PlayerCartBrakingController", "enabled": False, "brakingTraces": "",
                 "sparks": ["SparksL", "SparksR"]}]
    else:
        ctrl = [{"component": "BotCartController", "cartAnimator": "", "racerAnimatorController": "Racer",
                 "passengerAnimatorController": "Passenger", "botDifficulty": "EASY"},
                {"component": "BotCartAccelerationController", "enabled": False},
                {"component": "BotCartBrakingController", "enabled": False, "brakingTraces": "",
                 "sparks": ["SparksL", "SparksR"]}]
    comps = ctrl + [
        {"component": "BrakingTraces", "trails": ["TrailL", "TrailR"], "dustParticle": "BrakeDust"},
        {"component": "Rigidbody", "mass": 60, "isKinematic": True, "useGravity": False, "angularDrag": 0.3},
        {"component": "BoxCollider", "center": [0, 0.5, 0], "size": [1.2, 0.55, 2.2]},
        {"component": "Animator", "controller": "animation/race/CartController.json"},
        {"component": "CartAnimationController"},
    ]
    children = [obj("Body", None, None, None, None, body_children), racer, passenger] + effects
    if player:
        children.append(obj("CameraAnchor", [-1.0, 3.4, -6.8], [14, 0, 0]))
    root = obj("%sCart" % ("Player" if player else "Rival") + ("Push" if push else ""), None, None, None, comps, children)
    rel = "carts/%s%sCart.json" % (side, "Push" if push else "")
    write(rel, root)
    return rel


# ---- levels ---------------------------------------------------------------------------------------------

LEVELS = [
    # name, theme, push, drift, top speed, push, glide, braking, green x, zone length, edge gap, rival,
    # acceleration curve, braking curve.
    # The glide is long (a push keeps its speed) and a push short, so each tap adds speed and a faster
    # tapper enters the braking zone faster; the zone is long enough to stop from top speed. Later levels
    # are faster (a press off by the same time misses by more), put the red marker nearer the edge and
    # face harder rivals; `scripts/balance` measures the outcome.
    ("Level01_Meadow", "Meadow", False, False, 18, 1.0, 24.0, 2.0, 30, 24, 5.0, "EASY",
     [[0, 1, 0, -0.4], [0.6, 0.6, -1.2, -1.2], [1, 0, -2.2, 0]], [[0, 1, 0, -0.6], [0.5, 0.55, -1.2, -1.2], [1, 0, -1, 0]]),
    ("Level02_Dunes", "Dunes", True, False, 20, 1.08, 24.0, 1.8, 36, 26, 1.0, "NORMAL",
     [[0, 1, 0, -0.6], [0.5, 0.65, -1, -1], [1, 0, -2, 0]], [[0, 1, 0, -1], [0.6, 0.4, -1, -1], [1, 0, -0.6, 0]]),
    ("Level03_Harbor", "Harbor", False, True, 22, 1.17, 24.0, 1.6, 37, 32, 2.0, "HARD",
     [[0, 1, 0, -0.3], [0.7, 0.55, -1.4, -1.4], [1, 0, -2.5, 0]], [[0, 1, 0, -0.5], [0.5, 0.6, -1.2, -1.2], [1, 0, -1.2, 0]]),
    ("Level04_Forest", "Forest", False, False, 23, 1.25, 24.0, 2.0, 41, 27, 1.5, "HARD",
     [[0, 1, 0, -0.5], [0.5, 0.7, -0.8, -0.8], [1, 0, -2.4, 0]], [[0, 1, 0, -1.4], [0.4, 0.45, -1, -1], [1, 0, -0.4, 0]]),
    ("Level05_Glacier", "Glacier", True, False, 25, 1.34, 24.0, 1.8, 44, 38, 0.7, "HARD",
     [[0, 1, 0, -0.2], [0.6, 0.7, -1, -1], [1, 0, -2.6, 0]], [[0, 1, 0, -0.4], [0.6, 0.6, -1.4, -1.4], [1, 0, -1.4, 0]]),
    ("Level06_Quarry", "Quarry", False, True, 28, 1.43, 24.0, 1.5, 52, 36, 0.7, "HARD",
     [[0, 1, 0, -0.4], [0.55, 0.62, -1.1, -1.1], [1, 0, -2.2, 0]], [[0, 1, 0, -0.8], [0.5, 0.5, -1, -1], [1, 0, -1, 0]]),
    ("Level07_Volcano", "Volcano", False, True, 30, 1.51, 24.0, 1.5, 55, 37, 0.6, "HARD",
     [[0, 1, 0, -0.3], [0.65, 0.6, -1.3, -1.3], [1, 0, -2.4, 0]], [[0, 1, 0, -1.1], [0.45, 0.5, -1, -1], [1, 0, -0.8, 0]]),
    ("Level08_Summit", "Summit", False, False, 32, 1.6, 24.0, 1.3, 61, 33, 0.8, "HARD",
     [[0, 1, 0, -0.5], [0.5, 0.72, -0.9, -0.9], [1, 0, -2.6, 0]], [[0, 1, 0, -0.7], [0.5, 0.52, -1.1, -1.1], [1, 0, -0.9, 0]]),
]

LANE = 1.4


def scenery(theme, tm, length, edge):
    props = []
    import random
    rnd = random.Random(sum(ord(ch) for ch in theme))
    for i in range(int(length / 7)):
        x = -8 + i * 7 + rnd.uniform(-2, 2)
        if x > edge - 4:
            break
        for side in (-1, 1):
            z = side * rnd.uniform(6, 14)
            if theme in ("Meadow", "Forest"):
                h = rnd.uniform(2.0, 4.0)
                props.append(obj("Tree", [x, 0, z], None, None, None, [
                    prim("Trunk", "Cylinder", tm["prop2"], [0, h * 0.25, 0], [0.3, h * 0.25, 0.3]),
                    prim("Crown", "Sphere", tm["prop1"], [0, h * 0.65, 0], [h * 0.55, h * 0.6, h * 0.55])]))
            elif theme in ("Dunes", "Quarry", "Volcano"):
                s = rnd.uniform(1.0, 3.0)
                props.append(prim("Rock", "Sphere", tm["prop1"] if rnd.random() < 0.6 else tm["prop2"], [x, s * 0.25, z],
                                  [s * 1.3, s * 0.7, s], [0, rnd.uniform(0, 180), 0]))
            elif theme in ("Glacier", "Summit"):
                s = rnd.uniform(1.5, 3.5)
                props.append(prim("Ice", "Cube", tm["prop1"] if rnd.random() < 0.6 else tm["prop2"], [x, s * 0.4, z],
                                  [s, s * 0.9, s * 0.8], [rnd.uniform(-10, 10), rnd.uniform(0, 90), rnd.uniform(-10, 10)]))
            else:  # Harbor
                s = rnd.uniform(1.2, 2.2)
                props.append(prim("Crate", "Cube", tm["prop1"] if rnd.random() < 0.5 else tm["prop2"], [x, s / 2, z],
                                  [s, s, s], [0, rnd.uniform(0, 45), 0]))
    # Far hills on both sides and beyond the drop.
    for i in range(7):
        x = -20 + i * (edge + 10) / 6
        for side in (-1, 1):
            s = rnd.uniform(18, 30)
            props.append(prim("Hill", "Sphere", tm["shoulder"] if theme != "Volcano" else tm["prop2"],
                              [x, -s * 0.3, side * rnd.uniform(70, 95)], [s * 1.6, s, s * 1.2]))
    return props


def level(row, carts):
    (name, theme, push, drift, top, mult, glide, brake, green, zone, gap, rival, acc_curve, brk_curve) = row
    tm = theme_materials(theme)
    red = green + zone
    edge = red + gap
    track_len = edge + 12
    cx = (edge - 12) / 2
    anchors = obj("Cameras", None, None, None, None, [
        obj("Start", [-7.5, 3.6, -0.8], look_rotation([-7.5, 3.6, -0.8], [4, 0.6, 0])),
        obj("BrakeStart", [green - 8, 3.6, -2.2], look_rotation([green - 8, 3.6, -2.2], [green + 6, 0.4, -0.6])),
        obj("BrakeEnd", [edge - 10, 5.5, -8.5], look_rotation([edge - 10, 5.5, -8.5], [edge - 1.5, 0, 0])),
        # Above the red markers, beside the edge, looking back at the lane where the cart came to rest.
        obj("PlayerFinish", [edge + 1, 6.5, -9.0], look_rotation([edge + 1, 6.5, -9.0], [edge - 11, 0.4, -LANE])),
        obj("BotFinish", [edge + 1, 6.5, 9.0], look_rotation([edge + 1, 6.5, 9.0], [edge - 11, 0.4, LANE])),
    ])
    marker = lambda nm, x, mat: obj(nm, [x, 0, 0], None, None, None, [
        prim("Line", "Cube", mat, [0, 0.01, 0], [0.35, 0.02, 5.6]),
        prim("PostL", "Cylinder", mat, [0, 1.0, -3.0], [0.22, 1.0, 0.22]),
        prim("PostR", "Cylinder", mat, [0, 1.0, 3.0], [0.22, 1.0, 0.22]),
        prim("Flag", "Cube", mat, [0, 2.0, 3.0], [0.05, 0.5, 0.9])])
    zone_obj = obj("Zone", None, None, None, None, [marker("Green", green, M["green"]), marker("Red", red, M["red"])])
    stripes = [prim("Stripe", "Cube", M["white"], [x, 0.005, 0], [1.4, 0.01, 0.12]) for x in range(0, int(green), 6)]
    track = obj("Track", None, None, None, [
        {"component": "BoxCollider", "center": [cx, -0.5, 0], "size": [track_len, 1, 6.4]}], [
        prim("Surface", "Cube", tm["track"], [cx, -0.5, 0], [track_len, 1, 6.4]),
        prim("ShoulderL", "Cube", tm["shoulder"], [cx, -0.52, -9.2], [track_len, 1, 12]),
        prim("ShoulderR", "Cube", tm["shoulder"], [cx, -0.52, 9.2], [track_len, 1, 12]),
        prim("EdgeStripe", "Cube", M["edge"], [edge - 0.25, 0.005, 0], [0.5, 0.02, 6.4]),
        prim("Cliff", "Cube", tm["prop2"], [edge - 1, -8, 0], [2, 15, 30]),
    ] + stripes)
    trig = lambda nm, x, comp: obj(nm, [x, 1.0, 0], None, None, [
        {"component": "BoxCollider", "isTrigger": True, "size": [1.0, 2.0, 6.4]}, {"component": comp}],
        layer="Ignore Raycast")
    ragdoll_parent = {"components": {"RagdollController": {"_ragdollParent": ""}}}
    player_cart = {"template": carts[("Player", push)], "name": "PlayerCart", "position": [0, 0.1, -LANE],
                   "rotation": [0, 90, 0],
                   "overrides": {"": {"components": {"PlayerCartController": {
                       "camera_1": "Cameras/BrakeStart", "camera_2": "Cameras/BrakeEnd"}}},
                       "Racer": ragdoll_parent, "Passenger": ragdoll_parent}}
    bot_cart = {"template": carts[("Rival", push)], "name": "RivalCart", "position": [0, 0.1, LANE],
                "rotation": [0, 90, 0],
                "overrides": {"": {"components": {"BotCartController": {"botDifficulty": rival}}},
                              "Racer": ragdoll_parent, "Passenger": ragdoll_parent}}
    lvl = {"component": "Level", "isPushCart": push, "isDriftingMinigame": drift,
           "cameraOnStart": "Cameras/Start", "playerCameraOnFinish": "Cameras/PlayerFinish",
           "botCameraOnFinish": "Cameras/BotFinish", "cameraInGameTransform": "PlayerCart/CameraAnchor",
           "greenTriggerTransform": "Zone/Green", "redTriggerTransform": "Zone/Red",
           "playerCartController": "PlayerCart", "botCartController": "RivalCart", "fallTransform": "Fall",
           "accelerationCurve": {"keys": acc_curve}, "brakingCurve": {"keys": brk_curve},
           "maxMovementSpeed": top, "speedAccelerationMultiplier": mult, "maxAccelerationDuration": glide,
           "maxBrakingDuration": brake}
    root = obj(name, None, None, None, [lvl], [
        player_cart, bot_cart, anchors, zone_obj,
        trig("NextStage", green + 0.5, "NextStageTrigger"),
        trig("OutZone", edge - 0.5, "OutZoneTrigger"),
        obj("Fall", [edge, 0, 0]),
        track, obj("Scenery", None, None, None, None, scenery(theme, tm, edge + 10, edge))])
    rel = "levels/%s.json" % name
    write(rel, root)
    # The sky is the gradient background of the game scene (BackgroundScript), one material per level.
    return rel, "effects/backgrounds/%s.json" % name


def main():
    cart_controller()
    racer_controller("Ride")
    racer_controller("Push")
    passenger_controller()
    carts = {}
    for side in ("Player", "Rival"):
        for push in (False, True):
            carts[(side, push)] = cart(side == "Player", push)
    catalogue, skies = [], []
    for row in LEVELS:
        rel, sky = level(row, carts)
        catalogue.append({"asset": rel})
        skies.append(sky)
    for rel, data in MATERIALS.items():
        write(rel, data)
    managers = obj("RaceManagers", None, None, None, None, [
        obj("GameManager", None, None, None, [{"component": "GameManager"}]),
        obj("LevelManager", None, None, None, [{"component": "LevelManager"},
                                               {"component": "RoundSystem", "roundsInMatch": 3}]),
        obj("LevelDatabase", None, None, None, [{"component": "EditorDatabase", "levelDatas": catalogue,
                                                 "backgroundColors": skies}]),
        obj("Sun", None, [50, -30, 0], None, [{"component": "Light", "type": "Directional", "color": "#FFF4E0",
                                                "intensity": 1.1}]),
        obj("Ambient", None, None, None, [{"component": "RenderSettings", "ambientLight": "#8FA3BF",
                                           "ambientIntensity": 1.0}]),
    ])
    write("scenes/race_managers.json", managers)


if __name__ == "__main__":
    main()
