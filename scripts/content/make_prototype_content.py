#!/usr/bin/env python3
"""Writes the scene data of the prototype modules under assets/: their templates, clips and controllers
(prototypes/<module>, animation/prototypes) and one scene each (scenes/<Module>.json).

The files are plain JSON and may be edited by hand; this script is how they were made.
Run: python3 scripts/content/make_prototype_content.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_race_content import write  # noqa: E402


def lit(color, gloss=0.3):
    return {"shader": "Edgecart/Lit", "properties": {"_Color": color, "_Glossiness": gloss}}


def mesh(name, builtin, pos, scale, material, rot=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"component": "MeshFilter", "mesh": {"builtin": builtin}},
                        {"component": "MeshRenderer", "material": material}]}
    if rot:
        o["rotation"] = rot
    return o


def node(name, pos, children, rot=None):
    o = {"name": name, "position": pos, "children": children}
    if rot:
        o["rotation"] = rot
    return o


def clip(name, length, curves, loop=False):
    c = {"name": name, "length": length, "curves": [
        {"path": path, "property": prop, "keys": keys} for path, prop, keys in curves]}
    if loop:
        c["loop"] = True
    return c


def controller(states):
    return {"states": [{"name": s, "clip": f"animation/prototypes/{s}.json"} for s in states],
            "defaultState": states[0]}


LIGHTS = [
    {"name": "Sun", "rotation": [50, -30, 0],
     "components": [{"component": "Light", "type": "Directional", "color": "#FFF4E0", "intensity": 1.1}]},
    {"name": "Ambient", "components": [{"component": "RenderSettings", "ambientLight": "#8FA3BF",
                                        "ambientIntensity": 1.0}]},
]
COROUTINES = {"name": "CoroutineActions", "components": [{"component": "CoroutineActions"}]}


def status_canvas(name="StatusCanvas"):
    return {"name": name, "components": [
        {"component": "RectTransform"}, {"component": "Canvas"},
        {"component": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0}],
        "children": [{"name": "Status", "components": [
            {"component": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -40], "sizeDelta": [-80, 90]},
            {"component": "Text", "text": "", "font": "ui/fonts/Bold.json", "fontSize": 56,
             "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False}]}]}


# ---- road traffic -----------------------------------------------------------------------------------------

def traffic():
    colors = ["#E0483E", "#3E7BE0", "#F2C230", "#4CB860"]
    cabins = [([1.6, 0.6, 1.5], -0.1), ([1.6, 0.9, 2.4], -0.3), ([1.5, 0.55, 1.4], 0.0), ([1.6, 0.6, 1.2], 0.5)]
    for i, (color, (cabin, cabin_z)) in enumerate(zip(colors, cabins)):
        write(f"prototypes/traffic/Car_{i + 1}.json", {
            "name": f"Car_{i + 1}",
            "components": [{"component": "Car", "carType": f"Car_{i + 1}"}],
            "children": [mesh("Body", "Cube", [0, 0.45, 0], [1.8, 0.6, 3.6], lit(color, 0.6)),
                         mesh("Cabin", "Cube", [0, 0.75 + cabin[1] / 2, cabin_z], cabin, lit("#2B3440", 0.8))]})

    def road(name, start, yaw, end):
        return {"name": name, "components": [{"component": "TrafficRoad", "startPoint": f"Roads/{name}/Start",
                                              "endPoint": f"Roads/{name}/End"}],
                "children": [{"name": "Start", "position": start, "rotation": [0, yaw, 0]},
                             {"name": "End", "position": end}]}
    roads = [road("EastBound", [-24, 0, -2], 90, [24, 0, -2]), road("WestBound", [24, 0, 2], 270, [-24, 0, 2]),
             road("NorthBound", [2, 0, -24], 0, [2, 0, 24]), road("SouthBound", [-2, 0, 24], 180, [-2, 0, -24])]
    write("scenes/Traffic.json", {"objects": [
        COROUTINES,
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 30, -26], "rotation": [50, 0, 0],
         "components": [{"component": "Camera", "fieldOfView": 50, "backgroundColor": "#CFE8FF",
                         "farClipPlane": 200}]},
        *LIGHTS,
        mesh("Ground", "Cube", [0, -0.6, 0], [60, 1, 60], lit("#7CCB5B", 0.05)),
        mesh("RoadEastWest", "Cube", [0, -0.09, 0], [52, 0.2, 8], lit("#4A4E57", 0.1)),
        mesh("RoadNorthSouth", "Cube", [0, -0.08, 0], [8, 0.2, 52], lit("#4A4E57", 0.1)),
        {"name": "Roads", "children": roads},
        {"name": "Cars"},
        {"name": "Traffic", "components": [{
            "component": "TrafficController", "carsContainer": "Cars", "movementSpeed": 8, "timeBetweenSpawn": 2.5,
            "carPrefabs": [{"asset": f"prototypes/traffic/Car_{i}.json"} for i in range(1, 5)],
            "trafficRoads": [f"Roads/{r['name']}" for r in roads]}]},
    ]})


# ---- first-person arena -----------------------------------------------------------------------------------

def limb(name, pos, length, width, material):
    return node(name, pos, [mesh("Limb", "Cube", [0, -length / 2, 0], [width, length, width], material)])


def arena():
    skin = lit("#E8B58F", 0.2)
    for kind, shirt in (("Brute", "#B5523B"), ("Runner", "#5B6FB5")):
        write(f"prototypes/arena/{kind}.json", {"name": kind, "children": [
            mesh("Body", "Cube", [0, 1.05, 0], [0.7, 0.9, 0.4], lit(shirt)),
            mesh("Head", "Sphere", [0, 1.75, 0], [0.45, 0.45, 0.45], skin),
            mesh("Eyes", "Cube", [0, 1.8, 0.2], [0.3, 0.06, 0.06], lit("#202020")),
            limb("ArmL", [-0.47, 1.42, 0], 0.7, 0.18, skin), limb("ArmR", [0.47, 1.42, 0], 0.7, 0.18, skin),
            limb("LegL", [-0.18, 0.6, 0], 0.6, 0.22, lit("#3A3A48")),
            limb("LegR", [0.18, 0.6, 0], 0.6, 0.22, lit("#3A3A48"))]})

    def swing(t, legs, arms):
        return [("LegL", "rotation.x", [[0, legs], [t / 2, -legs], [t, legs]]),
                ("LegR", "rotation.x", [[0, -legs], [t / 2, legs], [t, -legs]]),
                ("ArmL", "rotation.x", [[0, -arms], [t / 2, arms], [t, -arms]]),
                ("ArmR", "rotation.x", [[0, arms], [t / 2, -arms], [t, arms]])]
    clips = [
        clip("EnemyIdle", 1.2, [("Body", "position.y", [[0, 1.05], [0.6, 1.08], [1.2, 1.05]]),
                                ("ArmL", "rotation.z", [[0, -4], [0.6, -8], [1.2, -4]]),
                                ("ArmR", "rotation.z", [[0, 4], [0.6, 8], [1.2, 4]])], loop=True),
        clip("EnemyWalk", 0.8, swing(0.8, 25, 20), loop=True),
        clip("EnemyRun", 0.5, swing(0.5, 45, 45) + [("Body", "rotation.x", [[0, 8], [0.5, 8]])], loop=True),
        clip("EnemyPunch", 0.8, [("ArmR", "rotation.x", [[0, 0], [0.3, -100], [0.5, -90], [0.8, 0]]),
                                 ("Body", "rotation.y", [[0, 0], [0.3, -20], [0.8, 0]])]),
        clip("EnemySmash", 1.0, [("ArmL", "rotation.x", [[0, 0], [0.4, -170], [0.55, -70], [1.0, 0]]),
                                 ("ArmR", "rotation.x", [[0, 0], [0.4, -170], [0.55, -70], [1.0, 0]])]),
        clip("EnemyDeath", 1.0, [("", "rotation.x", [[0, 0], [0.6, -90], [1.0, -90]]),
                                 ("", "position.y", [[0, 0], [0.6, 0.2], [1.0, 0.2]])]),
        clip("PlayerIdle", 1.6, [("", "position.y", [[0, 0], [0.8, -0.02], [1.6, 0]])], loop=True),
        clip("PlayerWalk", 0.6, [("", "position.y", [[0, 0], [0.3, -0.05], [0.6, 0]])], loop=True),
        clip("PlayerPunch", 0.45, [("ArmR", "position.z", [[0, 0], [0.12, 0.45], [0.45, 0]]),
                                   ("ArmR", "position.x", [[0, 0.2], [0.12, 0.06], [0.45, 0.2]])]),
        clip("PlayerDeath", 1.0, [("", "position.y", [[0, 0], [1.0, -0.8]])]),
    ]
    for c in clips:
        write(f"animation/prototypes/{c['name']}.json", c)
    write("animation/prototypes/EnemyController.json",
          controller(["EnemyIdle", "EnemyWalk", "EnemyRun", "EnemyPunch", "EnemySmash", "EnemyDeath"]))
    write("animation/prototypes/FirstPersonArmsController.json",
          controller(["PlayerIdle", "PlayerWalk", "PlayerPunch", "PlayerDeath"]))

    def arm(name, x):
        return node(name, [x, 0, 0], [mesh("Sleeve", "Cube", [0, 0, 0.2], [0.09, 0.09, 0.4], lit("#3F6F4A")),
                                       mesh("Fist", "Cube", [0, 0, 0.44], [0.12, 0.12, 0.12], skin)])
    write("prototypes/arena/FirstPersonArms.json", {"name": "FirstPersonArms",
                                                    "children": [arm("ArmL", -0.2), arm("ArmR", 0.2)]})

    def clips_of(prefix):
        return {"deathClip": f"animation/prototypes/{prefix}Death.json",
                "walkClip": f"animation/prototypes/{prefix}Walk.json",
                "runClip": f"animation/prototypes/{prefix}{'Run' if prefix == 'Enemy' else 'Walk'}.json",
                "idleClip": f"animation/prototypes/{prefix}Idle.json"}

    def enemy(name, kind, pos, yaw, data):
        return {"name": name, "position": pos, "rotation": [0, yaw, 0], "components": [dict(
            {"component": "EnemyCreator", "nameOfObject": name, "modelToAttach": {"asset": f"prototypes/arena/{kind}.json"},
             "animatorOnModel": "animation/prototypes/EnemyController.json",
             "animations": ["animation/prototypes/EnemyPunch.json", "animation/prototypes/EnemySmash.json"],
             "enemyData": data}, **clips_of("Enemy"))]}
    brute = {"damage": 20, "attackDelay": 0.45, "maxHp": 120, "currentHp": 120, "runSpeed": 2.6, "walkSpeed": 1.2}
    runner = {"damage": 6, "attackDelay": 0.3, "maxHp": 60, "currentHp": 60, "runSpeed": 4.0, "walkSpeed": 1.8}
    write("scenes/Arena.json", {"objects": [
        COROUTINES,
        {"name": "MainData", "components": [{"component": "MainData"}]},
        {"name": "GameManager", "components": [{"component": "GameManager"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -20], "rotation": [25, 0, 0],
         "components": [{"component": "Camera", "fieldOfView": 70, "nearClipPlane": 0.05, "farClipPlane": 100,
                         "backgroundColor": "#1E2230"}]},
        *LIGHTS,
        status_canvas(),
        {"name": "Environment", "components": [{
            "component": "EnvironmentCreator", "wallHeight": 1.5, "wallOffset": [9, 7], "customRoomName": "Arena",
            "material": lit("#8F7E6A", 0.1)}]},
        {"name": "PlayerSpawn", "position": [0, 0, -6], "components": [dict(
            {"component": "FirstPersonPlayerCreator", "modelToAttach": {"asset": "prototypes/arena/FirstPersonArms.json"},
             "isCreateAdditionalModelAnchor": False, "modelOffset": [0, 1.3, 0.4], "cameraOffsetY": 1.6,
             "isHasBoxCollider": False, "animatorOnModel": "animation/prototypes/FirstPersonArmsController.json",
             "animations": ["animation/prototypes/PlayerPunch.json"],
             "playerData": {"damage": 20, "attackDelay": 0.15, "maxHp": 100, "currentHp": 100,
                            "runSpeed": 6, "walkSpeed": 3}}, **clips_of("Player"))]},
        enemy("Brute", "Brute", [-4, 0, 6], 180, brute),
        enemy("Runner", "Runner", [4, 0, 7], 180, runner),
        enemy("Brute2", "Brute", [0, 0, 8], 180, brute),
        {"name": "Arena", "components": [{
            "component": "ArenaDriver", "environment": "Environment", "attackReach": 2.8, "playerCreator": "PlayerSpawn",
            "enemyCreators": ["Brute", "Runner", "Brute2"], "statusText": "StatusCanvas/Status"}]},
    ]})


# ---- physics demonstrations -------------------------------------------------------------------------------

def physics():
    def body(name, pos, color, demo):
        return {"name": name, "position": pos, "components": [
            {"component": "MeshFilter", "mesh": {"builtin": "Cube"}},
            {"component": "MeshRenderer", "material": lit(color, 0.5)},
            {"component": "BoxCollider"}, {"component": "Rigidbody", "mass": 1},
            dict({"component": "PhysicsDemo", "enabled": False, "rb": name, "resetPos": pos,
                  "updateType": "FixedUpdate"}, **demo)]}
    write("animation/prototypes/Spin.json",
          clip("Spin", 1.0, [("", "rotation.y", [[0, 0, 360, 360], [1, 360, 360, 360]])], loop=True))
    write("animation/prototypes/SpinnerController.json", {
        "parameters": [{"name": "IsSpinning", "type": "Bool"}],
        "states": [{"name": "Idle"}, {"name": "Spin", "clip": "animation/prototypes/Spin.json"}],
        "defaultState": "Idle",
        "transitions": [
            {"from": "Idle", "to": "Spin", "conditions": [{"parameter": "IsSpinning", "mode": "If"}], "duration": 0.2},
            {"from": "Spin", "to": "Idle", "conditions": [{"parameter": "IsSpinning", "mode": "IfNot"}],
             "duration": 0.2}]})
    crate = lit("#A0703C", 0.2)
    write("scenes/PhysicsDemo.json", {"objects": [
        COROUTINES,
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 7.5, -9], "rotation": [30, 0, 0],
         "components": [{"component": "Camera", "fieldOfView": 60, "backgroundColor": "#D8E4EC",
                         "farClipPlane": 100}]},
        *LIGHTS,
        {"name": "Ground", "position": [0, -0.5, 3], "scale": [14, 1, 16], "components": [
            {"component": "MeshFilter", "mesh": {"builtin": "Cube"}},
            {"component": "MeshRenderer", "material": lit("#66737F", 0.1)}, {"component": "BoxCollider"}]},
        body("ForceCube", [-3, 0.5, 0], "#E0483E",
             {"forceType": "AddForce", "forceMode": "Acceleration", "force": 600}),
        body("TorqueCube", [0, 0.5, 0], "#3E7BE0",
             {"forceType": "AddRelativeTorque", "forceMode": "Acceleration", "force": 3000}),
        body("ExplosionCube", [3, 0.5, 0], "#F2C230",
             {"forceType": "AddExplosionForce", "forceMode": "Force", "explosionForce": 60,
              "explosionPosition": [3, -0.5, -0.6], "explosionRadius": 3, "upwardsModifier": 1}),
        {"name": "Piston", "position": [-3, 0, 5], "children": [
            mesh("Block", "Cube", [0, 0.5, 0], [1, 1, 1], lit("#4CB860", 0.5))],
         "components": [{"component": "PingPongPhysic", "targetTr": "Piston/Block", "time": 1.5,
                         "distance": 2.5, "direction": [0, 1, 0],
                         "moveCurve": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]}]},
        {"name": "Fountain", "position": [3, 0, 5], "rotation": [-90, 0, 0], "components": [
            {"component": "ParticleSystem",
             "main": {"startLifetime": 2.5, "startSpeed": 3, "startSize": 0.25, "startColor": "#5BC0EB",
                      "gravityModifier": 0.3, "simulationSpace": "World"},
             "emission": {"rateOverTime": 12}, "shape": {"shapeType": "Cone", "angle": 15, "radius": 0.2}},
            {"component": "ParticleSystemPhysicsDemo", "ps": "Fountain", "velocityToAdd": [0, 1.5, 0],
             "addNewPos": [3, 3, 5]}]},
        {"name": "Spinner", "position": [0, 1.25, 8], "components": [
            {"component": "MeshFilter", "mesh": {"builtin": "Cube"}},
            {"component": "MeshRenderer", "material": lit("#9B5DE5", 0.6)},
            {"component": "Animator", "controller": "animation/prototypes/SpinnerController.json"},
            {"component": "TestAnimator", "m_targetAnimator": "Spinner", "m_boolName": "IsSpinning"}],
         "scale": [0.6, 2.5, 0.6]},
        {"name": "Crate", "position": [0, 0.75, 3.5], "components": [{"component": "CreateBoxColliderByInternals"}],
         "children": [mesh("Lid", "Cube", [0, 0.6, 0], [2.2, 0.3, 1.6], crate),
                      mesh("Box", "Cube", [0, -0.15, 0], [2.0, 1.2, 1.4], crate)]},
        {"name": "OrderProbe", "components": [{"component": "TestCorExecOrder"}]},
        {"name": "Demos", "components": [{
            "component": "PhysicsDemoDriver", "demos": ["ForceCube", "TorqueCube", "ExplosionCube"],
            "pingPongs": ["Piston"], "particles": "Fountain", "animatorTest": "Spinner", "colliderFitter": "Crate",
            "orderProbe": "OrderProbe", "interval": 3}]},
    ]})


# ---- painting ---------------------------------------------------------------------------------------------

def painting():
    import math
    write("prototypes/painting/PaintRT.json", {"renderTexture": True, "width": 128, "height": 128, "depth": 0,
                                               "name": "PaintRT"})
    write("prototypes/painting/Brush.json", {"name": "Brush", "scale": [0.05, 0.05, 0.05], "components": [
        {"component": "SpriteRenderer", "sprite": "ui/sprites/Circle.json"}]})
    rt = "prototypes/painting/PaintRT.json"
    unlit = {"shader": "Edgecart/Unlit", "properties": {"_Color": "#FFFFFF"}}
    # The painted board: 1.4 units square, its centre 0.35 above the camera's axis, 3 units in front of it.
    board_y, board_size, cam_z, fov = 0.35, 1.4, -3.0, 50.0
    width, height = 540, 960

    def screen(u, v):
        half_h = abs(cam_z) * math.tan(math.radians(fov / 2))
        half_w = half_h * width / height
        x, y = (u - 0.5) * board_size, board_y + (v - 0.5) * board_size
        return round((x / half_w + 1) / 2 * width, 1), round((y / half_h + 1) / 2 * height, 1)

    events, t = [], 0.5

    def stroke(points):
        nonlocal t
        x, y = screen(*points[0])
        events.append({"t": round(t, 4), "type": "down", "x": x, "y": y})
        for u, v in points[1:]:
            t += 1 / 60
            x, y = screen(u, v)
            events.append({"t": round(t, 4), "type": "move", "x": x, "y": y})
        t += 1 / 60
        events.append({"t": round(t, 4), "type": "up"})
        t += 0.3

    def next_color():
        nonlocal t
        events.append({"t": round(t, 4), "type": "key", "key": "C"})
        t += 0.1
    steps = 90
    stroke([(0.12 + 0.76 * i / steps, 0.72 + 0.12 * math.sin(i / steps * 4 * math.pi)) for i in range(steps + 1)])
    next_color()
    stroke([(0.5 + 0.22 * math.cos(a), 0.38 + 0.22 * math.sin(a))
            for a in (2 * math.pi * i / steps for i in range(steps + 1))])
    next_color()
    stroke([(0.2 + 0.6 * i / 40, 0.1 + 0.24 * i / 40) for i in range(41)])
    stroke([(0.2 + 0.6 * i / 40, 0.34 - 0.24 * i / 40) for i in range(41)])
    events.append({"t": round(t, 4), "type": "key", "key": "B"})
    events.append({"t": round(t + 0.2, 4), "type": "key", "key": "S"})
    write("prototypes/painting/Strokes.json", events)

    write("scenes/Painting.json", {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, cam_z],
         "components": [{"component": "Camera", "fieldOfView": fov, "backgroundColor": "#2B2F3A",
                         "cullingMask": 4294967293}]},
        *LIGHTS,
        {"name": "Board", "position": [0, board_y, 0], "scale": [board_size, board_size, 1], "components": [
            {"component": "MeshFilter", "mesh": {"builtin": "Quad"}},
            {"component": "MeshRenderer", "material": unlit}, {"component": "MeshCollider"}]},
        {"name": "Saved", "position": [-0.45, -0.78, 0], "scale": [0.5, 0.5, 1], "components": [
            {"component": "MeshFilter", "mesh": {"builtin": "Quad"}},
            {"component": "MeshRenderer", "material": "prototypes/painting/SavedPicture.json"}]},
        {"name": "PaintScene", "position": [100, 0, 0], "layer": "TransparentFX", "children": [
            {"name": "PaintCamera", "position": [0, 0, -1], "layer": "TransparentFX", "components": [
                {"component": "Camera", "orthographic": True, "orthographicSize": 0.5, "targetTexture": rt,
                 "cullingMask": 2, "backgroundColor": "#FFFFFF", "depth": -2, "nearClipPlane": 0.1,
                 "farClipPlane": 5}]},
            {"name": "Background", "layer": "TransparentFX", "position": [0, 0, 0.1],
             "components": [{"component": "SpriteRenderer"}]},
            {"name": "Stamps", "layer": "TransparentFX"}]},
        {"name": "Painter", "components": [{
            "component": "SpritePainter", "brushPrefab": {"asset": "prototypes/painting/Brush.json"},
            "spritesContainer": "PaintScene/Stamps", "paintCamera": "PaintScene/PaintCamera", "paintRT": rt,
            "background": "PaintScene/Background", "quadMaterial": "prototypes/painting/BakeSource.json",
            "baseMaterial": "prototypes/painting/SavedPicture.json"}]},
        {"name": "PreviewCanvas", "components": [
            {"component": "RectTransform"}, {"component": "Canvas"},
            {"component": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
             "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0}],
         "children": [{"name": "LivePreview", "components": [
             {"component": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
              "anchoredPosition": [-60, 60], "sizeDelta": [300, 300]},
             {"component": "Image", "raycastTarget": False},
             {"component": "MaskPaint", "maskImage": "PreviewCanvas/LivePreview", "renderTexture": rt}]}]},
        {"name": "Mask", "position": [100, 0, 5], "components": [
            {"component": "SpriteMask"}, {"component": "SpriteMaskPaint", "spriteMask": "Mask", "renderTexture": rt}]},
        {"name": "Painting", "components": [{
            "component": "PaintingDriver", "painter": "Painter", "surface": "Board",
            "colors": ["#E0483E", "#3E7BE0", "#2E9E4F", "#1E1E1E"]}]},
    ]})
    write("prototypes/painting/SavedPicture.json", {"name": "SavedPicture", "shader": "Edgecart/Unlit",
                                                    "properties": {"_Color": "#FFFFFF"}})
    write("prototypes/painting/BakeSource.json", {"name": "BakeSource", "shader": "Edgecart/Unlit",
                                                  "properties": {"_Color": "#FFFFFF"}})


# ---- merchants --------------------------------------------------------------------------------------------

def merchants():
    folder = "animation/prototypes/merchants/"

    def model_controller(name, states):
        write(f"{folder}{name}.json", {"states": [{"name": s, "clip": f"{folder}{s}.json"} for s in states],
                                       "defaultState": states[0]})
    skin = lit("#D9A47E", 0.2)
    dark = lit("#3A3346")

    def figure(bodies, looks, extra):
        arms = [node("ArmL", [-0.45, 1.2, 0], [mesh("Limb", "Cube", [0, -0.3, 0], [0.16, 0.6, 0.16], skin),
                                                {"name": "Hand", "position": [0, -0.62, 0.05]}]),
                node("ArmR", [0.45, 1.2, 0], [mesh("Limb", "Cube", [0, -0.3, 0], [0.16, 0.6, 0.16], skin),
                                               {"name": "Hand", "position": [0, -0.62, 0.05]}])]
        legs = [limb("LegL", [-0.16, 0.45, 0], 0.45, 0.2, dark), limb("LegR", [0.16, 0.45, 0], 0.45, 0.2, dark)]
        return [{"name": "Bodies", "children": bodies},
                mesh("Head", "Sphere", [0, 1.55, 0], [0.42, 0.42, 0.42], skin),
                mesh("Eyes", "Cube", [0, 1.6, 0.19], [0.24, 0.05, 0.05], lit("#202020")),
                {"name": "Looks", "children": looks}, *arms, *legs, *extra]

    def robe(name, color):
        return mesh(name, "Cube", [0, 0.95, 0], [0.72, 0.9, 0.44], lit(color, 0.3))

    def swing(t, legs, arms):
        return [("LegL", "rotation.x", [[0, legs], [t / 2, -legs], [t, legs]]),
                ("LegR", "rotation.x", [[0, -legs], [t / 2, legs], [t, -legs]]),
                ("ArmL", "rotation.x", [[0, -arms], [t / 2, arms], [t, -arms]]),
                ("ArmR", "rotation.x", [[0, arms], [t / 2, -arms], [t, arms]])]
    clips = [
        clip("MercantIdle", 1.6, [("Head", "position.y", [[0, 1.55], [0.8, 1.57], [1.6, 1.55]])], loop=True),
        clip("MercantWalk", 0.8, swing(0.8, 25, 20), loop=True),
        clip("MercantExchange", 1.2, [("ArmR", "rotation.x", [[0, 0], [0.4, -80], [0.9, -80], [1.2, 0]])]),
        clip("MercantTake", 2.0, [("ArmL", "rotation.x", [[0, 0], [0.6, -70], [1.4, -70], [2.0, 0]]),
                                  ("ArmR", "rotation.x", [[0, 0], [0.6, -70], [1.4, -70], [2.0, 0]])]),
        clip("MercantTakeSelf", 1.0, [("ArmR", "rotation.x", [[0, 0], [0.4, -60], [1.0, 0]]),
                                      ("ArmR", "rotation.z", [[0, 0], [0.4, 30], [1.0, 0]])]),
        clip("MercantHappy", 1.0, [("", "position.y", [[0, 0], [0.25, 0.3], [0.5, 0], [0.75, 0.3], [1.0, 0]]),
                                   ("ArmL", "rotation.z", [[0, 0], [0.25, -150], [0.75, -150], [1.0, 0]]),
                                   ("ArmR", "rotation.z", [[0, 0], [0.25, 150], [0.75, 150], [1.0, 0]])]),
        clip("MercantSad", 1.0, [("Head", "position.y", [[0, 1.55], [1.0, 1.45]]),
                                 ("Head", "rotation.x", [[0, 0], [1.0, 30]])]),
        clip("MercantSadWalk", 1.2, swing(1.2, 12, 6) + [("Head", "position.y", [[0, 1.45], [1.2, 1.45]])],
             loop=True),
        clip("MercantTrade", 1.0, [("Model", "scale.y", [[0, 1], [0.5, 1.06], [1.0, 1]])]),
        clip("TraderIdle", 1.6, [("Head", "position.y", [[0, 1.55], [0.8, 1.57], [1.6, 1.55]])], loop=True),
        clip("TraderExchange", 1.2, [("ArmL", "rotation.x", [[0, 0], [0.5, -75], [0.9, -75], [1.2, -20]])]),
        clip("TraderTake", 1.0, [("ArmL", "rotation.x", [[0, 0], [0.5, -60], [1.0, 0]])]),
        clip("TraderTakeSelf", 1.0, [("ArmL", "rotation.x", [[0, -20], [0.5, -90], [1.0, 0]])]),
        clip("TraderTrade", 1.0, [("Model", "scale.y", [[0, 1], [0.5, 1.05], [1.0, 1]])]),
    ]
    for c in clips:
        write(f"{folder}{c['name']}.json", c)
    model_controller("MercantModelController", ["MercantIdle", "MercantWalk", "MercantExchange", "MercantTake",
                                                "MercantTakeSelf", "MercantHappy", "MercantSad", "MercantSadWalk"])
    model_controller("MercantController", ["MercantTrade"])
    model_controller("TraderModelController", ["TraderIdle", "TraderExchange", "TraderTake", "TraderTakeSelf"])
    model_controller("TraderController", ["TraderTrade"])

    bodies = [("Bazaar_A", "#C0392B"), ("Bazaar_B", "#D9822B"), ("Oasis_A", "#2E86C1"), ("Oasis_B", "#17A589")]
    looks = [mesh("Turban", "Sphere", [0, 1.76, 0], [0.46, 0.22, 0.46], lit("#F4F1DE")),
             dict(mesh("Fez", "Cylinder", [0, 1.8, 0], [0.26, 0.1, 0.26], lit("#A93226")), active=False),
             dict(mesh("Hood", "Cube", [0, 1.62, -0.05], [0.5, 0.5, 0.42], lit("#5D4037")), active=False)]
    clip_fields = {f"{k}Animation": f"{folder}Mercant{v}.json" for k, v in [
        ("trade", "Trade"), ("walk", "Walk"), ("idle", "Idle"), ("exchange", "Exchange"), ("take", "Take"),
        ("takeSelf", "TakeSelf"), ("happy", "Happy"), ("sad", "Sad"), ("sadWalk", "SadWalk")]}
    write("prototypes/merchants/Mercant.json", {
        "name": "Mercant",
        "components": [
            {"component": "Animator", "controller": f"{folder}MercantController.json"},
            dict({"component": "Mercant", "animator": "", "ModelAnimator": "Model",
                  "models": [f"Model/Looks/{l['name']}" for l in looks],
                  "mercantGropus": [{"mercants": ["Model/Bodies/Bazaar_A", "Model/Bodies/Bazaar_B"]},
                                    {"mercants": ["Model/Bodies/Oasis_A", "Model/Bodies/Oasis_B"]}],
                  "itemTr": "Model/ArmR/Hand", "bigItemTr": "Model/BigItem", "smallItemTr": "Model/ArmL/Hand",
                  "recieverTr": "Model/ArmL/Hand", "handTr": "Model/ArmR/Hand"}, **clip_fields)],
        "children": [{"name": "Model", "components": [
            {"component": "Animator", "controller": f"{folder}MercantModelController.json"}],
            "children": figure([robe(n, c) for n, c in bodies], looks, [{"name": "BigItem", "position": [0, 1.0, 0.35]}])}]})
    write("prototypes/merchants/Trader.json", {
        "name": "Trader",
        "components": [
            {"component": "Animator", "controller": f"{folder}TraderController.json"},
            {"component": "Player", "animator": "", "modelAnimator": "Model", "model": "Model",
             "idleAnimation": f"{folder}TraderIdle.json", "tradeAnimation": f"{folder}TraderTrade.json",
             "exchangeAnimation": f"{folder}TraderExchange.json", "takeAnimation": f"{folder}TraderTake.json",
             "takeSelfAnimation": f"{folder}TraderTakeSelf.json", "itemTr": "Model/ArmR/Hand",
             "smallItemTr": "Model/ArmR/Hand", "recieveTr": "Model/ArmL/Hand", "handTr": "Model/ArmR/Hand"}],
        "children": [{"name": "Model", "components": [
            {"component": "Animator", "controller": f"{folder}TraderModelController.json"}],
            "children": figure([robe("Robe", "#27AE60")], [mesh("Cap", "Sphere", [0, 1.74, 0], [0.44, 0.2, 0.44],
                                                                lit("#1E8449"))], [])}]})
    write("prototypes/merchants/Item.json", {"name": "Item", "children": [
        mesh("Chest", "Cube", [0, -0.06, 0.08], [0.26, 0.18, 0.18], lit("#F1C40F", 0.8)),
        mesh("Lid", "Cube", [0, 0.05, 0.08], [0.28, 0.05, 0.2], lit("#B7950B", 0.8))]})

    def location(name, ground, awning):
        pts = lambda prefix, ps: [{"name": f"{prefix}{i}", "position": p, "rotation": [0, r, 0]}
                                  for i, (p, r) in enumerate(ps)]
        enter = pts("Enter", [([5.5, 0, 5.5], 225), ([2.5, 0, 3.0], 225), ([0.6, 0, 1.9], 200)])
        exits = pts("Exit", [([-1.5, 0, 2.6], 300), ([-5.5, 0, 6.0], 315)])
        return {"name": name, "components": [{
            "component": "LevelLocation", "targetMercantPoint": f"{name}/Target",
            "botDropZone": f"{name}/BotDrop", "playerDropZone": f"{name}/PlayerDrop", "bigTr": f"{name}/Big",
            "enterMercantPoints": [f"{name}/{p['name']}" for p in enter],
            "exitMercantPoints": [f"{name}/{p['name']}" for p in exits]}],
            "children": [mesh("Ground", "Cube", [0, -0.5, 3], [16, 1, 18], lit(ground, 0.05)),
                         mesh("Counter", "Cube", [0, 0.45, 0.35], [2.4, 0.9, 0.6], lit("#8D6E63", 0.2)),
                         mesh("Awning", "Cube", [0, 2.45, 0.6], [3.0, 0.12, 1.8], lit(awning, 0.2)),
                         mesh("PostL", "Cube", [-1.4, 1.2, 1.4], [0.12, 2.4, 0.12], lit("#5D4037")),
                         mesh("PostR", "Cube", [1.4, 1.2, 1.4], [0.12, 2.4, 0.12], lit("#5D4037")),
                         *enter, *exits, {"name": "Target", "position": [0, 0, 1.25], "rotation": [0, 180, 0]},
                         {"name": "BotDrop", "position": [0.5, 0.95, 0.35]},
                         {"name": "PlayerDrop", "position": [-0.5, 0.95, 0.35]}, {"name": "Big", "position": [0, 1, 0.35]}]}
    walk = [{"name": f"W{i}", "position": p} for i, p in enumerate([[-6, 0, 9], [6, 0, 9]])]
    write("scenes/Merchants.json", {"objects": [
        COROUTINES,
        {"name": "MainData", "components": [{"component": "MainData"}]},
        {"name": "MoveSystem", "components": [{"component": "IndependedMoveSystem",
                                               "smoothCurve": [[0, 0, 0, 0], [1, 1, 0, 0]]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [2.4, 3.9, -4.6], "rotation": [28, -24, 0],
         "components": [{"component": "Camera", "fieldOfView": 60, "backgroundColor": "#F6D8AE",
                         "farClipPlane": 100}]},
        *LIGHTS,
        {"name": "Level", "components": [{"component": "Level"}]},
        location("Bazaar", "#E3C16F", "#C0392B"),
        location("Oasis", "#A3D977", "#2E86C1"),
        {"name": "Locations", "components": [{"component": "LevelLocationManager", "locationData": [
            {"fromToPrice": [0, 100], "locationToShow": "Bazaar"},
            {"fromToPrice": [100, 1000], "locationToShow": "Oasis"}]}]},
        {"name": "Spawner", "position": [7, 0, 8], "components": [{
            "component": "MercantSpawner", "mercantPrefab": {"asset": "prototypes/merchants/Mercant.json"}}]},
        {"name": "Mover", "components": [{"component": "MercantMover"}]},
        {"template": "prototypes/merchants/Trader.json", "name": "Trader", "position": [0, 0, -0.55]},
        {"name": "Stroll", "children": walk},
        {"template": "prototypes/merchants/Mercant.json", "name": "Stroller", "position": [-6, 0, 9],
         "rotation": [0, 90, 0], "components": [
            {"component": "RepeatMoveScript", "isActive": False, "path": [f"Stroll/{w['name']}" for w in walk],
             "duration": 9, "randomTimeRepeat": [11, 13]},
            {"component": "MercantDummy", "mercant": "Stroller", "repeatMoveScript": "Stroller", "level": 0}]},
        {"name": "Merchants", "components": [{
            "component": "MerchantsDriver", "level": "Level", "itemPrefab": {"asset": "prototypes/merchants/Item.json"}}]},
    ]})


def main():
    traffic()
    arena()
    physics()
    painting()
    merchants()


if __name__ == "__main__":
    main()
