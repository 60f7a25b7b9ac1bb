"""The level zone and the win screen: what a level ends with.

    level_zone(path, pos, price, rot=0, win=None)
        The level zone's whole corner of the park, one object at `pos` turned `rot` degrees about y;
        `path` is the scene path it will have (e.g. "/LevelZone"), so its parts can name each other.
        The win canvas comes inside it unless `win` names one placed elsewhere (see win_canvas).
    win_canvas(name="WinCanvas")
        The win screen: an inactive screen canvas the level zone shows near the end of its ride.
    level_loader_prefab()
        The level loader template (content/prefabs/LevelLoader.json).

Layout of the level zone (local units; the camera looks toward +z, so the gate and the slide stand
behind the zone):

    z 8     the chute turns left, back toward the gate
    z 4.6   slide tower at x 2.3 (top 3.6 high, the ring waits there); splash pool at (-3.3, 3.2)
    z 3.6   the slide top the player runs to (x 1.2, on the ground)
    z 1.9   the padlocked gate (2 leaves, 3 wide), fences to x ±4.4, balloons, confetti
    z 0     the pay-in zone "BuyLevel" (tag "Purchase": Purchase, PurchaseScaler pad, BuyLevel)

Footprint about x -4.6..4.4, z -1.3..8.4 before the turn. The player rides the path at 12 units/s
(about 1.2 s) after running to the slide top in 1 s; the whole victory takes about 6 s.

Run as a program it writes content/prefabs/LevelLoader.json.
"""
import math

from lib import *
from zones import LEVEL, pay_zone

GATE_Z = 1.9
TOWER = (2.3, 0, 4.6)
TOWER_TOP = 3.6
SLIDE_TOP = (1.2, 0, 3.6)
# The ride down: from the ring on the tower, round to the splash pool beside the gate.
SLIDE_PATH = [(2.3, TOWER_TOP, 4.6), (1.6, 2.9, 6.8), (-0.6, 2.2, 7.6), (-2.6, 1.4, 6.6), (-3.3, 0.6, 4.6),
              (-3.3, 0.15, 3.2)]
BALLOONS = [(-1.7, 2.6, GATE_Z, "#ff1744"), (-2.6, 3.0, GATE_Z + 0.2, "#ffeb3b"), (1.7, 2.8, GATE_Z, "#29b6f6"),
            (2.6, 2.4, GATE_Z + 0.2, "#76ff03"), (0, 3.6, GATE_Z + 0.3, "#e040fb")]


def level_loader_prefab():
    return obj(comps=[comp("LevelLoader")])


def _rect(anchor, size, offset=(0, 0), stretch=False):
    return {"type": "UIRect", "anchor": list(anchor), "size": list(size), "offset": list(offset), "stretch": stretch}


def win_canvas(name="WinCanvas"):
    """Inactive; WinScreen fills in the level just completed and the one that follows when it shows."""
    p = "/" + name if not name.startswith("/") else name
    panel = p + "/Panel"
    return obj(p.rsplit("/", 1)[-1], active=False, comps=[
        comp("Canvas", sortOrder=20),
        comp("WinScreen", levelText=panel + "/Level:UIText", nextText=panel + "/Next:UIText"),
    ], children=[
        obj("Backdrop", comps=[_rect((0.5, 0.5), (0, 0), stretch=True), comp("UIPanel", color="#00000088")]),
        obj("Panel", comps=[_rect((0.5, 0.55), (900, 760)), comp("UIPanel", color="#0288d1ee")], children=[
            obj("Ribbon", comps=[_rect((0.5, 1), (980, 150), (0, -40)), comp("UIImage", color="#ffb300")]),
            obj("Title", comps=[_rect((0.5, 1), (900, 120), (0, -40)),
                                comp("UIText", text="LEVEL COMPLETE!", fontSize=84, color="#ffffff")]),
            obj("Star", comps=[_rect((0.5, 0.55), (260, 260)),
                               comp("UIImage", sprite="star", color="#ffeb3b", preserveAspect=True)]),
            obj("Level", comps=[_rect((0.5, 0.3), (800, 100)), comp("UIText", text="LEVEL", fontSize=72,
                                                                     color="#ffffff")]),
            obj("Next", comps=[_rect((0.5, 0.12), (800, 90)), comp("UIText", text="NEXT", fontSize=56,
                                                                    color="#fff59d")]),
        ]),
    ])


def _gate(g):
    """The gate: two leaves hinged at the posts (each turns about its own y), the closed door between
    them, the padlock on the leaves' meeting edge, fences either side."""
    leaf = lambda side, x, dx: obj(side, pos=(x, 0, GATE_Z), children=[
        shape("Bars", "box", "#eceff1", pos=(dx, 1.0, 0), scale=(1.45, 1.7, 0.12)),
        shape("Band", "box", "#ba68c8", pos=(dx, 1.55, -0.02), scale=(1.45, 0.18, 0.14)),
    ])
    fence = lambda name, x: obj(name, pos=(x, 0, GATE_Z), comps=solid((2.6, 2, 0.3), (0, 1, 0)), children=[
        shape("Boards", "box", "#ffffff", pos=(0, 0.9, 0), scale=(2.6, 1.6, 0.14)),
        shape("Rail", "box", "#ba68c8", pos=(0, 1.75, 0), scale=(2.7, 0.14, 0.2)),
    ])
    return [
        shape("PostL", "cylinder", "#ba68c8", pos=(-1.6, 1.1, GATE_Z), scale=(0.22, 1.1, 0.22),
              extra=solid((1, 2, 1))),
        shape("PostR", "cylinder", "#ba68c8", pos=(1.6, 1.1, GATE_Z), scale=(0.22, 1.1, 0.22),
              extra=solid((1, 2, 1))),
        shape("Arch", "box", "#ba68c8", pos=(0, 2.35, GATE_Z), scale=(3.6, 0.3, 0.3)),
        obj("Sign", pos=(0, 2.85, GATE_Z - 0.1), comps=[
            comp("TextLabel", text="NEXT LEVEL", fontSize=0.5, color="#ffffff", outlineColor="#6a1b9a",
                 outlineWidth=0.12, billboard=False)]),
        leaf("LeftGate", -1.5, 0.75),
        leaf("RightGate", 1.5, -0.75),
        obj("Door", pos=(0, 0, GATE_Z), comps=solid((3, 2, 0.3), (0, 1, 0))),
        obj("Padlock", pos=(0, 1.2, GATE_Z - 0.2), children=[
            shape("LockBody", "box", "#ffc107", scale=(0.5, 0.42, 0.2)),
            shape("LockTorus", "torus", "#b0bec5", pos=(0, 0.3, 0), rot=(90, 0, 0), scale=(0.36, 0.36, 0.36)),
        ]),
        fence("FenceL", -3.1),
        fence("FenceR", 3.1),
    ]


def _slide(path):
    """The big slide: a tower with stairs, the chute along the ride's path, the splash pool."""
    chute = []
    for i in range(len(SLIDE_PATH) - 1):
        a, b = SLIDE_PATH[i], SLIDE_PATH[i + 1]
        mid = [(a[k] + b[k]) / 2 for k in range(3)]
        dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        length = math.sqrt(dx * dx + dy * dy + dz * dz)
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        yaw = math.degrees(math.atan2(dx, dz))
        chute.append(shape(f"Chute{i}", "box", "#ff7043", pos=(mid[0], mid[1] - 0.1, mid[2]), rot=(pitch, yaw, 0),
                           scale=(1.2, 0.12, length + 0.3)))
    tx, _, tz = TOWER
    return [
        obj("Tower", pos=TOWER, comps=solid((2.2, TOWER_TOP, 2.2), (0, TOWER_TOP / 2, 0)), children=[
            shape("Block", "box", "#ba68c8", pos=(0, TOWER_TOP / 2 - 0.1, 0), scale=(2.2, TOWER_TOP - 0.2, 2.2)),
            shape("Deck", "box", "#ffffff", pos=(0, TOWER_TOP - 0.1, 0), scale=(2.4, 0.2, 2.4)),
            shape("Stairs", "box", "#ffe082", pos=(-1.4, TOWER_TOP / 2 - 0.3, -0.4),
                  scale=(0.6, TOWER_TOP - 0.6, 1.0)),
            shape("Flag", "box", "#ffeb3b", pos=(0.9, TOWER_TOP + 1.2, 0.9), scale=(0.6, 0.35, 0.04)),
            shape("Mast", "cylinder", "#eceff1", pos=(1.15, TOWER_TOP + 0.8, 0.9), scale=(0.05, 0.8, 0.05)),
        ]),
        obj("SlideTop", pos=SLIDE_TOP),
        obj("Chute", children=chute),
        obj("SplashPool", pos=(SLIDE_PATH[-1][0], 0, SLIDE_PATH[-1][2]), comps=solid((2.6, 0.5, 2.6), (0, 0.25, 0)),
            children=[
                shape("Rim", "cylinder", "#ffffff", pos=(0, 0.12, 0), scale=(2.6, 0.12, 2.6), shadow=False),
                shape("Water", "cylinder", "#4fc3f7", pos=(0, 0.16, 0), scale=(2.3, 0.12, 2.3), shadow=False),
            ]),
        # The float the player rides, waiting on the deck.
        shape("Ring", "torus", "#ff4081", pos=(tx, TOWER_TOP, tz), scale=(1.0, 0.5, 1.0)),
        obj("SlidePath", children=[obj(f"P{i}", pos=p) for i, p in enumerate(SLIDE_PATH)]),
    ]


def level_zone(path, pos, price, rot=0, win=None):
    """The level zone at `pos` (see the module comment); `path` is the scene path of the object
    returned, `win` the path of a win canvas placed elsewhere (None: one comes inside)."""
    name = path.rsplit("/", 1)[-1]
    p = path + "/"
    win_path = win or p + "WinCanvas"
    g = p + "Gate/"
    zone = pay_zone(path, "BuyLevel", (0, 0, 0), price, [comp(
        "BuyLevel",
        levelLoader=p + "Templates/LevelLoader",
        lockBody=g + "Padlock/LockBody", lockTorus=g + "Padlock/LockTorus",
        leftGate=g + "LeftGate", rightGate=g + "RightGate",
        confettis=p + "Confetti", ringObject=p + "Ring", sliderTop=p + "SlideTop",
        doorCollider=g + "Door:BoxCollider", winCanvas=win_path,
        baloons=[p + f"Balloons/Balloon{i}" for i in range(len(BALLOONS))],
        slidePos=[p + f"SlidePath/P{i}" for i in range(len(SLIDE_PATH))],
    )], color=LEVEL, icon="lock", word="NEXT LEVEL")
    balloons = [obj(f"Balloon{i}", pos=(x, y, z), children=[
        shape("Ball", "sphere", color, scale=(0.55, 0.65, 0.55)),
        shape("String", "cylinder", "#ffffff", pos=(0, -0.75, 0), scale=(0.02, 0.45, 0.02), shadow=False),
    ]) for i, (x, y, z, color) in enumerate(BALLOONS)]
    confetti = obj("Confetti", pos=(0, 3.2, GATE_Z), active=False, children=[
        obj("Left", pos=(-1.2, 0, 0), comps=[effect("#ff4081", duration=1.5, count=50, size=0.14, speed=5,
                                                     loop=True, play_on_awake=True)]),
        obj("Right", pos=(1.2, 0, 0), comps=[effect("#ffeb3b", duration=1.5, count=50, size=0.14, speed=5,
                                                     loop=True, play_on_awake=True)]),
    ])
    kids = [
        zone,
        obj("Gate", children=_gate(g)),
        obj("Balloons", children=balloons),
        confetti,
        *_slide(path),
        # The loader's template waits inactive; its copy is made active and loads the next scene.
        obj("Templates", active=False, children=[inst("LevelLoader", name="LevelLoader")]),
    ]
    if win is None:
        kids.append(win_canvas(win_path))
    return obj(name, pos=pos, rot=(0, rot, 0) if rot else None, children=kids)


if __name__ == "__main__":
    write("prefabs/LevelLoader.json", level_loader_prefab())
