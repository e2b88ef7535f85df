#!/usr/bin/env python3
"""Writes the runtime toolkit's demonstration scene, scenes/Toolkit.json, with its coin template
(toolkit/Coin.json) and the figures' clips and state machine (animation/toolkit).

The scene shows, from the back of the view to the front: a waypoint graph (built links dark, unbuilt ones
thin and red) walked by a path-finder walker (blue, built links only) and a route-table courier (orange,
every link); objects moved and turned by the move system; coins taken from the pool, dropped with physics
and handed back; and two figures whose idle and loop animations cycle through the control entities.

The files are plain JSON and may be edited by hand; this script is how they were made.
Run: python3 scripts/content/make_toolkit_scene.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_race_content import write  # noqa: E402


def r(v):
    return round(v, 4)


def shape(mesh, color, name=None, position=None, scale=None, rotation=None, extra=None):
    obj = {"name": name or mesh}
    if position:
        obj["position"] = [r(c) for c in position]
    if rotation:
        obj["rotation"] = [r(c) for c in rotation]
    if scale:
        obj["scale"] = [r(c) for c in scale]
    obj["components"] = [{"component": "MeshFilter", "mesh": {"builtin": mesh}},
                         {"component": "MeshRenderer",
                          "material": {"shader": "Edgecart/Lit", "properties": {"_Color": color}}}] + (extra or [])
    return obj


def clip(name, length, curves, loop=False):
    data = {"name": name, "length": length, "loop": loop,
            "curves": [{"path": p, "property": prop, "keys": keys} for p, prop, keys in curves]}
    write("animation/toolkit/%s.json" % name, data)
    return "animation/toolkit/%s.json" % name


# ---- the waypoint graph: a 3 x 3 grid with a diagonal; three links are not built ----------------------------

SPACING = 2.4
GRID_Z = 6.0
points = {}
for row in range(3):
    for col in range(3):
        points["P%d%d" % (row, col)] = ((col - 1) * SPACING, 0.0, GRID_Z + (row - 1) * SPACING)
links = []
for row in range(3):
    for col in range(3):
        here = "P%d%d" % (row, col)
        if col < 2:
            links.append((here, "P%d%d" % (row, col + 1)))
        if row < 2:
            links.append((here, "P%d%d" % (row + 1, col)))
links.append(("P00", "P11"))
UNBUILT = {("P00", "P01"), ("P11", "P12"), ("P20", "P21")}


def point_object(name, pos):
    return {"name": name, "position": [r(c) for c in pos],
            "components": [{"component": "WayPoint"}, {"component": "PathFindingPoint"}],
            "children": [shape("Cylinder", "#F4F1E8", "Marker", position=(0, 0.03, 0), scale=(0.45, 0.03, 0.45))]}


def link_object(a, b):
    pa, pb = points[a], points[b]
    mid = ((pa[0] + pb[0]) / 2, 0.02, (pa[2] + pb[2]) / 2)
    length = math.dist(pa, pb)
    yaw = math.degrees(math.atan2(pb[0] - pa[0], pb[2] - pa[2]))
    built = (a, b) not in UNBUILT
    rail = shape("Cube", "#3B4252" if built else "#E06C75", "Rail", position=(0, 0, 0),
                 scale=(0.14 if built else 0.06, 0.04, length))
    return {"name": "%s-%s" % (a, b), "position": [r(c) for c in mid], "rotation": [0, r(yaw), 0],
            "components": [{"component": "WayLink", "p1": "WayGraph/Points/" + a, "p2": "WayGraph/Points/" + b,
                            "isBuilt": built}],
            "children": [rail]}


way_graph = {
    "name": "WayGraph",
    "components": [
        {"component": "WayPointSystem", "wayLinksTr": "WayGraph/Links"},
        {"component": "PathFinder"},
        # The tooling operations, run by name from the scene file.
        {"component": "SceneStartCalls", "onStart": [
            {"target": "WayGraph", "component": "WayPointSystem", "method": "BuildPath"},
            {"target": "WayGraph", "component": "PathFinder", "method": "InitPathPointsFromWaypointSystem"}]}],
    "children": [
        {"name": "Points", "children": [point_object(n, p) for n, p in points.items()]},
        {"name": "Links", "children": [link_object(a, b) for a, b in links]}]}

walkers = [
    shape("Capsule", "#4C8DF6", "Walker", position=(points["P00"][0], 0.5, points["P00"][2]), scale=(0.5, 0.5, 0.5),
          extra=[{"component": "PathWanderer", "moveSpeed": 2.2, "restTime": 0.4}],),
    shape("Capsule", "#F59E42", "Courier", position=(points["P22"][0], 0.5, points["P22"][2]), scale=(0.4, 0.4, 0.4),
          extra=[{"component": "PathWanderer", "isUsingRouteTable": True, "moveSpeed": 1.6, "restTime": 0.8}]),
]
for w in walkers:
    w["children"] = [shape("Cube", "#222222", "Nose", position=(0, 0.4, 0.45), scale=(0.3, 0.2, 0.4))]

# ---- the move system: a shuttle on a square loop, a glider on a repeated polyline ---------------------------

shuttle_square = [[-3.2, 0.5, 0.2], [-1.2, 0.5, 0.2], [-1.2, 0.5, 2.2], [-3.2, 0.5, 2.2]]
shuttle = shape("Cube", "#A3BE8C", "Shuttle", position=shuttle_square[-1], scale=(0.8, 0.8, 0.8),
                extra=[{"component": "MoveLoop", "points": shuttle_square, "duration": 1.4, "turn": [0, 90, 0],
                        "spinner": "Shuttle/Spinner"}])
shuttle["children"] = [shape("Cube", "#EBCB8B", "Spinner", position=(0, 0.9, 0), scale=(0.9, 0.15, 0.15))]

glider_path = [(1.0, 0.6, 0.0), (3.2, 1.4, 0.6), (3.0, 0.8, 2.4), (1.2, 1.8, 2.6)]
glider_nodes = {"name": "GliderPath", "children": [
    shape("Sphere", "#D8DEE9", "N%d" % i, position=p, scale=(0.15, 0.15, 0.15)) for i, p in enumerate(glider_path)]}
glider = shape("Sphere", "#B48EAD", "Glider", position=glider_path[0], scale=(0.6, 0.6, 0.6),
               extra=[{"component": "RepeatMoveScript", "path": ["GliderPath/N%d" % i for i in range(len(glider_path))],
                       "duration": 4, "randomTimeRepeat": [5, 7], "isSmooth": True, "isAlsoRotate": True,
                       "rotationSpeed": 10}])
glider["children"] = [shape("Cube", "#4C566A", "Fin", position=(0, 0, -0.6), scale=(0.15, 0.5, 0.5))]

# ---- the pool: coins dropped on the ground and handed back --------------------------------------------------

write("toolkit/Coin.json", {
    "name": "Coin",
    "components": [{"component": "RigidbodyReuse", "rigidbodies": ["Body"]}],
    "children": [shape("Cylinder", "#F2C94C", "Body", scale=(0.45, 0.06, 0.45),
                       extra=[{"component": "Rigidbody", "mass": 0.2},
                              {"component": "BoxCollider", "size": [1, 1, 1]}])]})
spawner = {"name": "CoinSpawner", "position": [0, 4.5, -2.2],
           "components": [{"component": "CoinSpawner", "coinPrefab": {"asset": "toolkit/Coin.json"},
                           "interval": 0.25, "lifetime": 2.5, "area": [1.3, 0, 0.8]}]}

# ---- the figures: the clip player's entity and the state machine's one --------------------------------------

wave = clip("Wave", 1.5, [("Arm", "rotation.z", [[0, 0], [0.4, 150], [0.8, 110], [1.2, 150], [1.5, 0]])])
breathe = clip("Breathe", 1.2, [("Body", "scale.y", [[0, 1.2], [0.6, 1.3], [1.2, 1.2]])], loop=True)
jump = clip("Jump", 0.8, [("", "position.y", [[0, 0], [0.4, 1.0], [0.8, 0]])])
spin = clip("Spin", 2.0, [("", "rotation.y", [[0, 0], [2.0, 360]])], loop=True)
nod = clip("Nod", 1.2, [("Head", "rotation.x", [[0, 0], [0.3, 25], [0.6, -5], [0.9, 25], [1.2, 0]])])
sway = clip("Sway", 1.6, [("", "rotation.z", [[0, 0], [0.4, 8], [1.2, -8], [1.6, 0]])], loop=True)
hop = clip("Hop", 0.7, [("", "position.y", [[0, 0], [0.35, 0.8], [0.7, 0]])])
twirl = clip("Twirl", 1.5, [("", "rotation.y", [[0, 0], [1.5, -360]])], loop=True)
write("animation/toolkit/PuppetController.json", {
    "states": [{"name": n, "clip": c} for n, c in
               [("Nod", nod), ("Sway", sway), ("Hop", hop), ("Twirl", twirl)]]})


def figure(name, x, color, head_color, components):
    return {"name": name, "position": [x, 0, -5.2], "rotation": [0, 180, 0], "components": components,
            "children": [shape("Cube", color, "Body", position=(0, 0.6, 0), scale=(0.8, 1.2, 0.5)),
                         shape("Sphere", head_color, "Head", position=(0, 1.5, 0), scale=(0.55, 0.55, 0.55)),
                         {"name": "Arm", "position": [0.5, 1.1, 0],
                          "children": [shape("Cube", color, "Sleeve", position=(0.0, -0.35, 0),
                                             scale=(0.2, 0.7, 0.2))]}]}


waver = figure("Waver", -1.6, "#5E81AC", "#F2D0A4", [
    {"component": "Animation", "playAutomatically": False},
    {"component": "AnimationControllEntity", "idleClip": [wave, jump], "loopClip": [breathe, spin],
     "isFading": True, "fadeTime": 0.2, "isPlayOnAwakeFirstAnimation": True},
    {"component": "AnimationCycler", "interval": 5, "count": 2}])
puppet = figure("Puppet", 1.6, "#BF616A", "#F2D0A4", [
    {"component": "Animator", "controller": "animation/toolkit/PuppetController.json"},
    {"component": "AnimatorControllEntity", "idleAnimations": [nod, hop], "loopAnimations": [sway, twirl]},
    {"component": "AnimationCycler", "interval": 4.5, "count": 2}])

# ---- the scene -----------------------------------------------------------------------------------------------

scene = {"objects": [
    {"name": "CoroutineActions", "components": [{"component": "CoroutineActions"}]},
    {"name": "IndependedMoveSystem", "components": [
        {"component": "IndependedMoveSystem", "smoothCurve": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 11.5, -12.5], "rotation": [46, 0, 0],
     "components": [{"component": "Camera", "fieldOfView": 50, "backgroundColor": "#D8E6F3",
                     "farClipPlane": 100}]},
    {"name": "Sun", "rotation": [55, -30, 0],
     "components": [{"component": "Light", "type": "Directional", "color": "#FFF4E0", "intensity": 1.1}]},
    {"name": "Ambient", "components": [{"component": "RenderSettings", "ambientLight": "#8FA3BF",
                                        "ambientIntensity": 0.7}]},
    shape("Cube", "#6FAF5A", "Ground", position=(0, -0.5, 1.5), scale=(10, 1, 18),
          extra=[{"component": "BoxCollider"}]),
    way_graph,
    *walkers,
    shuttle,
    glider_nodes,
    glider,
    spawner,
    waver,
    puppet,
]}
write("scenes/Toolkit.json", scene)
