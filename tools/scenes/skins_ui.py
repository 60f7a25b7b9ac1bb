"""Skins: the player's four models (each with its skates, hands and skate sparks), the skate looks,
the float looks the pumps can show, and the level's SkinManager.

    player_body(path)          the player's first child: the four models, the dumbbells
    player_skin_components(path)  PlayerSkinManager and SkateSkinManager for the player
    float_skins(path, ...)     a pump's float skin records; float_looks(...) the deflated looks it holds
    skin_objects()             what every level scene appends: the SkinManager, the float templates

Skin kinds: player 0 default, 1 aquaman, 2 pirate, 9 astronaut; floats 3 default, 4 donut,
5 rainbow; skates 6 classic, 7 flame, 8 golden. 9 and 8 are shown whenever owned (every game owns
them from the start).
"""
import math

from lib import *

SKIN = "#ffcc80"
SKIN_TEMPLATES = "/SkinTemplates/"

PLAYER_SKINS = [(0, "Default"), (1, "Aquaman"), (2, "Pirate"), (9, "Astronaut")]
SKATE_SKINS = [(6, "Classic"), (7, "Flame"), (8, "Golden")]
SPECIAL_PLAYER_SKIN = 9
SPECIAL_SKATE_SKIN = 8
FLOAT_DONUT, FLOAT_RAINBOW = 4, 5

# Where the hands and the feet of every model are (body units, the body stands on its origin).
HAND_L, HAND_R = (-0.42, 0.86, 0.34), (0.42, 0.86, 0.34)
FOOT_L, FOOT_R = (-0.14, -0.1, 0.05), (0.14, -0.1, 0.05)

# The skating stride: a spark under one foot, then under the other, once a second.
SKATE_CLIP = {"name": "Skate", "length": 1.0, "loop": True, "events": [
    {"time": 0.05, "method": "AnimParticleOpen", "argument": "left"},
    {"time": 0.45, "method": "AnimParticleClose", "argument": "left"},
    {"time": 0.55, "method": "AnimParticleOpen", "argument": "right"},
    {"time": 0.95, "method": "AnimParticleClose", "argument": "right"},
]}

RAINBOW = ["#e53935", "#fb8c00", "#fdd835", "#43a047", "#1e88e5", "#8e24aa"]
SPRINKLES = ["#ffffff", "#29b6f6", "#ffeb3b", "#66bb6a", "#e040fb", "#ff7043"]


# ---- the player's models ------------------------------------------------------------------------

def legs(color, boots=None):
    parts = [shape("LegL", "cylinder", color, pos=(-0.14, 0.27, 0), scale=(0.18, 0.27, 0.18)),
             shape("LegR", "cylinder", color, pos=(0.14, 0.27, 0), scale=(0.18, 0.27, 0.18))]
    if boots:
        parts += [shape("BootL", "box", boots, pos=(-0.14, 0.07, 0.03), scale=(0.21, 0.14, 0.3)),
                  shape("BootR", "box", boots, pos=(0.14, 0.07, 0.03), scale=(0.21, 0.14, 0.3))]
    return parts


def arms(color):
    return [shape("ArmL", "capsule", color, pos=(-0.36, 1.05, 0.12), rot=(-50, 0, 0), scale=(0.14, 0.28, 0.14)),
            shape("ArmR", "capsule", color, pos=(0.36, 1.05, 0.12), rot=(-50, 0, 0), scale=(0.14, 0.28, 0.14))]


def default_look():
    """The lifeguard: red shorts and cap, a yellow shirt, a whistle."""
    return legs(SKIN) + arms(SKIN) + [
        shape("Shorts", "box", "#e53935", pos=(0, 0.6, 0), scale=(0.5, 0.24, 0.32)),
        shape("Shirt", "capsule", "#ffeb3b", pos=(0, 1.02, 0), scale=(0.56, 0.38, 0.4)),
        shape("Head", "sphere", SKIN, pos=(0, 1.68, 0), scale=0.46),
        shape("Cap", "sphere", "#e53935", pos=(0, 1.8, -0.02), scale=(0.48, 0.24, 0.48)),
        shape("Visor", "box", "#e53935", pos=(0, 1.78, 0.26), scale=(0.36, 0.04, 0.24)),
        shape("Whistle", "sphere", "#ffffff", pos=(0, 1.3, 0.2), scale=0.08),
    ]


def aquaman_look():
    """The sea king: a teal scale suit, a golden belt and crown, long orange hair."""
    return legs("#00897b") + arms(SKIN) + [
        shape("Trunks", "box", "#004d40", pos=(0, 0.6, 0), scale=(0.5, 0.24, 0.32)),
        shape("Belt", "box", "#ffb300", pos=(0, 0.73, 0), scale=(0.52, 0.07, 0.34)),
        shape("Suit", "capsule", "#26a69a", pos=(0, 1.02, 0), scale=(0.56, 0.38, 0.4)),
        shape("ScaleA", "sphere", "#80cbc4", pos=(-0.1, 1.1, 0.19), scale=(0.12, 0.08, 0.04)),
        shape("ScaleB", "sphere", "#80cbc4", pos=(0.1, 0.98, 0.19), scale=(0.12, 0.08, 0.04)),
        shape("ScaleC", "sphere", "#80cbc4", pos=(-0.06, 0.86, 0.19), scale=(0.12, 0.08, 0.04)),
        shape("Head", "sphere", SKIN, pos=(0, 1.68, 0), scale=0.46),
        shape("Hair", "sphere", "#ff8f00", pos=(0, 1.66, -0.1), scale=(0.5, 0.56, 0.42)),
        shape("Beard", "sphere", "#ef6c00", pos=(0, 1.52, 0.14), scale=(0.3, 0.2, 0.2)),
        shape("Crown", "cylinder", "#ffd600", pos=(0, 1.92, 0), scale=(0.32, 0.07, 0.32)),
        shape("CrownTip", "cone", "#ffd600", pos=(0, 2.02, 0.08), scale=(0.08, 0.12, 0.08)),
    ]


def trident():
    return obj("Trident", pos=(0, 0.1, 0.05), children=[
        shape("Shaft", "cylinder", "#ffb300", pos=(0, 0.2, 0), scale=(0.05, 0.6, 0.05)),
        shape("Prong", "cone", "#ffd600", pos=(0, 0.86, 0), scale=(0.07, 0.14, 0.07)),
        shape("ProngL", "cone", "#ffd600", pos=(-0.11, 0.8, 0), scale=(0.05, 0.1, 0.05)),
        shape("ProngR", "cone", "#ffd600", pos=(0.11, 0.8, 0), scale=(0.05, 0.1, 0.05)),
        shape("Bar", "box", "#ffb300", pos=(0, 0.72, 0), scale=(0.28, 0.04, 0.05)),
    ])


def pirate_look():
    """The pirate: a striped shirt, a red sash, a black hat, an eye patch and a beard."""
    return legs("#5d4037", boots="#212121") + arms(SKIN) + [
        shape("Trousers", "box", "#4e342e", pos=(0, 0.6, 0), scale=(0.5, 0.24, 0.32)),
        shape("Sash", "box", "#d50000", pos=(0, 0.74, 0), scale=(0.54, 0.09, 0.36)),
        shape("Shirt", "capsule", "#fafafa", pos=(0, 1.02, 0), scale=(0.56, 0.38, 0.4)),
        shape("StripeA", "box", "#d50000", pos=(0, 0.92, 0.2), scale=(0.46, 0.05, 0.02)),
        shape("StripeB", "box", "#d50000", pos=(0, 1.06, 0.2), scale=(0.48, 0.05, 0.02)),
        shape("StripeC", "box", "#d50000", pos=(0, 1.2, 0.19), scale=(0.44, 0.05, 0.02)),
        shape("Head", "sphere", SKIN, pos=(0, 1.68, 0), scale=0.46),
        shape("Beard", "sphere", "#3e2723", pos=(0, 1.53, 0.13), scale=(0.34, 0.22, 0.22)),
        shape("EyePatch", "box", "#212121", pos=(0.1, 1.72, 0.22), scale=(0.13, 0.1, 0.03)),
        shape("PatchBand", "box", "#212121", pos=(0, 1.77, 0.2), rot=(0, 0, -20), scale=(0.44, 0.025, 0.03)),
        shape("HatBrim", "cylinder", "#212121", pos=(0, 1.86, 0), scale=(0.66, 0.03, 0.5)),
        shape("HatCrown", "sphere", "#212121", pos=(0, 1.92, 0), scale=(0.44, 0.3, 0.42)),
        shape("Skull", "sphere", "#ffffff", pos=(0, 1.96, 0.2), scale=0.08),
    ]


def cutlass():
    return obj("Cutlass", pos=(0, 0.05, 0.05), children=[
        shape("Grip", "cylinder", "#6d4c41", pos=(0, 0, 0), scale=(0.05, 0.08, 0.05)),
        shape("Guard", "box", "#ffd600", pos=(0, 0.1, 0), scale=(0.2, 0.04, 0.06)),
        shape("Blade", "box", "#cfd8dc", pos=(0, 0.42, 0), scale=(0.06, 0.6, 0.02)),
    ])


def astronaut_look():
    """The astronaut: a white suit with orange boots, a glass helmet and a backpack."""
    return legs("#eceff1", boots="#ff6d00") + arms("#eceff1") + [
        shape("Trunks", "box", "#cfd8dc", pos=(0, 0.6, 0), scale=(0.52, 0.26, 0.34)),
        shape("Suit", "capsule", "#fafafa", pos=(0, 1.02, 0), scale=(0.6, 0.4, 0.44)),
        shape("Panel", "box", "#0288d1", pos=(0, 1.04, 0.22), scale=(0.22, 0.16, 0.03)),
        shape("Light", "sphere", "#e53935", pos=(0.06, 1.06, 0.24), scale=0.05),
        shape("Badge", "sphere", "#ffb300", pos=(-0.17, 1.18, 0.19), scale=(0.1, 0.1, 0.03)),
        shape("Backpack", "box", "#b0bec5", pos=(0, 1.05, -0.3), scale=(0.44, 0.5, 0.2)),
        shape("Helmet", "sphere", "#fafafa", pos=(0, 1.7, 0), scale=0.62),
        shape("Glass", "sphere", "#0277bd", pos=(0, 1.72, 0.14), scale=(0.46, 0.38, 0.4)),
        shape("Shine", "sphere", "#b3e5fc", pos=(-0.1, 1.8, 0.3), scale=(0.1, 0.06, 0.04)),
        shape("Antenna", "cylinder", "#b0bec5", pos=(0.2, 2.05, -0.05), scale=(0.03, 0.12, 0.03)),
        shape("AntennaTip", "sphere", "#ff1744", pos=(0.2, 2.19, -0.05), scale=0.07),
    ]


LOOKS = {"Default": (default_look, None, None), "Aquaman": (aquaman_look, None, trident),
         "Pirate": (pirate_look, cutlass, None), "Astronaut": (astronaut_look, None, None)}


def skate_look(name, kind, active):
    """One skate look, lying at the foot's origin: a boot, four wheels and what makes it this look."""
    boot, wheel, extra = {
        "Classic": ("#00e5ff", "#212121", []),
        "Flame": ("#ff3d00", "#ffab00", [
            shape("FlameA", "cone", "#ffab00", pos=(0, 0.05, -0.34), rot=(-90, 0, 0), scale=(0.12, 0.16, 0.12)),
            shape("FlameB", "cone", "#ffea00", pos=(0, 0.05, -0.3), rot=(-90, 0, 0), scale=(0.07, 0.1, 0.07))]),
        "Golden": ("#ffd600", "#ffffff", [
            shape("Gem", "sphere", "#e040fb", pos=(0, 0.09, 0.16), scale=0.07),
            shape("Trim", "box", "#ffab00", pos=(0, 0.075, 0), scale=(0.21, 0.02, 0.51))]),
    }[kind]
    wheels = [shape(f"Wheel{i}", "cylinder", wheel, pos=(0, -0.09, z), rot=(0, 0, 90), scale=(0.1, 0.04, 0.1))
              for i, z in enumerate((-0.17, -0.06, 0.06, 0.17))]
    return obj(name, active=active, children=[
        shape("Boot", "box", boot, scale=(0.2, 0.14, 0.5)), *wheels, *extra])


def skate(name, at, spark_color):
    """A skate of one model, hidden until worn: the three looks (the classic one until the choice)
    and the spark the stride shows under it."""
    return obj(name, pos=at, active=False, children=[
        *[skate_look(look, look, look == "Classic") for _, look in SKATE_SKINS],
        obj("Spark", pos=(0, -0.12, -0.28), active=False,
            comps=[effect(spark_color, duration=0.4, count=8, size=0.08, speed=1.2, loop=True, play_on_awake=True)]),
    ])


def hand(path, name, container, at, item):
    """A hand of the model at `path`, holding `item` (a builder) or nothing."""
    kids = [item()] if item else []
    fields = {"hasItem": True, "item": f"{path}/{name}/{kids[0]['name']}"} if item else {}
    return obj(name, pos=at, comps=[comp(container, **fields)], children=kids)


def model(path, name, active):
    """One whole figure with its own animator, the skating stride and the sparks under its skates."""
    look, left, right = LOOKS[name]
    m = path + "/" + name
    return obj(name, active=active, comps=[
        comp("Animator", clips=[SKATE_CLIP], defaultState="Skate"),
        comp("SkateScript", leftParticle=m + "/SkateL/Spark", rightParticle=m + "/SkateR/Spark"),
    ], children=look() + [
        hand(m, "HandL", "LeftHandContainer", HAND_L, left),
        hand(m, "HandR", "RightHandContainer", HAND_R, right),
        skate("SkateL", FOOT_L, "#80d8ff"),
        skate("SkateR", FOOT_R, "#80d8ff"),
    ])


def dumbbell(name):
    """The capacity boost's dumbbell: a bar with two weights, held across the hand."""
    return obj(name, active=False, children=[
        shape("Bar", "capsule", "#455a64", rot=(0, 0, 90), scale=(0.06, 0.2, 0.06)),
        shape("WeightA", "sphere", "#263238", pos=(-0.2, 0, 0), scale=0.16),
        shape("WeightB", "sphere", "#263238", pos=(0.2, 0, 0), scale=0.16),
    ])


def player_body(path="/Player"):
    """The player's first child (the skate raises it): every model, the default one shown until the
    choice, and the two dumbbells the choice moves into the shown model's hands."""
    b = path + "/Body"
    return obj("Body", children=[model(b, name, name == "Default") for _, name in PLAYER_SKINS] +
               [dumbbell("DumbbellL"), dumbbell("DumbbellR")])


def player_skin_components(path="/Player"):
    """The player's two skin managers, and the PlayerManager fields that name the default model's
    parts before the choice."""
    b = path + "/Body"
    models = [{"skinInfo": kind, "skinAnimator": f"{b}/{name}", "mySkate1": f"{b}/{name}/SkateL",
               "mySkate2": f"{b}/{name}/SkateR"} for kind, name in PLAYER_SKINS]
    skates = [{"skinType": kind, "mySkate1": f"{b}/{name}/SkateL/{look}", "mySkate2": f"{b}/{name}/SkateR/{look}"}
              for _, name in PLAYER_SKINS for kind, look in SKATE_SKINS]
    return [
        comp("PlayerSkinManager", playerSkins=models, specialSkin=SPECIAL_PLAYER_SKIN,
             dumbleLeft=b + "/DumbbellL", dumbleRight=b + "/DumbbellR"),
        comp("SkateSkinManager", skateSkins=skates, specialSkin=SPECIAL_SKATE_SKIN),
    ]


# ---- the floats ---------------------------------------------------------------------------------

def _float(kind, height, parts):
    return obj(comps=[comp("ObjectType", fields={"type": kind, "objectHeight": height})],
               children=[obj("Model", comps=[comp("Animator")], children=parts)])


def sprinkles(radius, y, n=8):
    out = []
    for i in range(n):
        a = i * 6.2832 / n + 0.3
        out.append(shape(f"Sprinkle{i}", "box", SPRINKLES[i % len(SPRINKLES)],
                         pos=(radius * math.cos(a), y, radius * math.sin(a)), rot=(0, i * 47, 0),
                         scale=(0.14, 0.04, 0.04)))
    return out


def donut_ring(name, at=(0, 0, 0), size=1.15):
    """A ring float dressed as a donut: golden dough, pink icing on top, sprinkles."""
    x, y, z = at
    return [
        shape(name + "Dough", "torus", "#d7a86e", pos=at, scale=(size, 1.3, size)),
        shape(name + "Icing", "torus", "#f06292", pos=(x, y + 0.06, z), scale=(size * 0.98, 0.9, size * 0.98)),
    ] + [dict(s, name=name + s["name"], position=[s["position"][0] + x, s["position"][1], s["position"][2] + z])
         for s in sprinkles(0.4 * size / 1.15, y + 0.15)]


def rainbow_ring(name, at=(0, 0, 0), size=1.15):
    """A ring float in rainbow bands: concentric rings, red outside to violet inside."""
    x, y, z = at
    return [shape(f"{name}Band{i}", "torus", c, pos=(x, y + 0.01 * i, z),
                  scale=(size * (1.08 - 0.07 * i), 1.3 - 0.1 * i, size * (1.08 - 0.07 * i)))
            for i, c in enumerate(RAINBOW[:4])]


def single_ring(style):
    parts = donut_ring("Ring") if style == "Donut" else rainbow_ring("Ring")
    return _float(2, 0.4, parts)


def multiple_ring(style):
    build = donut_ring if style == "Donut" else rainbow_ring
    return _float(3, 0.45, build("RingL", (-0.45, 0, 0), 1.0) + build("RingR", (0.45, 0, 0), 1.0) +
                  [shape("Bridge", "box", "#ffffff", scale=(0.3, 0.16, 0.3))])


def watermelon(style):
    if style == "Donut":
        parts = [shape("Rind", "sphere", "#d7a86e", scale=(1.7, 0.42, 1.1)),
                 shape("Flesh", "sphere", "#f06292", pos=(0, 0.06, 0), scale=(1.5, 0.36, 0.92))]
        parts += sprinkles(0.4, 0.22)
    else:
        parts = [shape(f"Band{i}", "sphere", c, pos=(0, 0.03 * i, 0),
                       scale=(1.7 - 0.22 * i, 0.42 - 0.03 * i, 1.1 - 0.15 * i)) for i, c in enumerate(RAINBOW[:5])]
    return _float(6, 0.5, parts)


def banana(style):
    if style == "Donut":
        parts = [shape("Body", "capsule", "#d7a86e", rot=(90, 0, 0), scale=(0.62, 1.25, 0.62)),
                 shape("Icing", "capsule", "#8d6e63", pos=(0, 0.12, 0), rot=(90, 0, 0), scale=(0.5, 1.15, 0.5))]
        parts += [dict(s, position=[s["position"][0] * 0.5, 0.42, s["position"][2] * 2.2]) for s in sprinkles(0.4, 0.42)]
    else:
        parts = [shape(f"Band{i}", "sphere", c, pos=(0, 0, -1.0 + 0.4 * i), scale=(0.66, 0.66, 0.62))
                 for i, c in enumerate(RAINBOW)]
    parts += [shape("Handle", "torus", "#ffffff", pos=(0, 0.32, 0.6), rot=(90, 0, 0), scale=(0.3, 0.3, 0.3))]
    return _float(7, 0.5, parts)


FLOATS = {"FloatSingleRing": single_ring, "FloatMultipleRing": multiple_ring, "FloatWatermelon": watermelon,
          "FloatBanana": banana}
DEFLATED = {"DeflatedPink": 0, "DeflatedBlue": 1}
STYLES = [(FLOAT_DONUT, "Donut", "#d7a86e"), (FLOAT_RAINBOW, "Rainbow", "#ba68c8")]


def deflated_look(name, kind, color):
    return obj(name, active=False, comps=[comp("ObjectType", fields={"type": kind, "objectHeight": 0.1})],
               children=[obj("Model", children=[
                   shape("Skin", "torus", color, scale=(0.85, 0.25, 0.75)),
                   shape("Valve", "sphere", "#ffffff", pos=(0.3, 0.05, 0), scale=0.08)])])


def float_looks(deflated):
    """The deflated floats of the donut and rainbow looks, held (hidden) by the pump itself: a pump
    works on the deflated object of its look in place."""
    return [deflated_look("Deflated" + style, DEFLATED[deflated], color) for _, style, color in STYLES]


def float_skins(path, deflated, product, icon):
    """A pump's float skin records: the default look (the shared templates) and the donut and rainbow
    looks of its product. `path` is the pump's scene path."""
    records = [{"skinType": 3, "deflatedObject": "/Templates/" + deflated, "product": "/Templates/" + product,
                "floatIcon": icon}]
    for kind, style, _ in STYLES:
        records.append({"skinType": kind, "deflatedObject": path + "/Deflated" + style,
                        "product": SKIN_TEMPLATES + product + style, "floatIcon": icon})
    return records


def skin_objects():
    """What every level scene appends: the level's SkinManager and the templates of the float looks."""
    templates = []
    for product, build in FLOATS.items():
        for _, style, _ in STYLES:
            templates.append(dict({"name": product + style}, **build(style)))
    return [
        obj("SkinManager", comps=[comp("SkinManager")]),
        obj("SkinTemplates", active=False, children=templates),
    ]
