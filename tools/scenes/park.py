"""Builders for the pieces every level scene is made of."""
import math

from lib import *
from skins_ui import float_looks, float_skins, player_body, player_skin_components

T = "/Templates/"

# Pool indices (the template list follows them); None: nothing in this level takes that index.
POOL_LAYOUT = [
    ("Customer", 16),       # 0
    ("RideEffect", 4),      # 1
    ("SplashEffect", 4),    # 2
    ("MoneyNote", 90),      # 3
    ("VipMoneyPile", 1),    # 4
    ("PayInNote", 10),      # 5
    ("UnlockEffect", 2),    # 6
    (None, 0),              # 7 ice-cream customer
    (None, 0),              # 8
    ("Box", 16),            # 9
    ("VipCustomer", 2),     # 10
    (None, 0),              # 11
    ("VipMoneyNote", 6),    # 12
] + [(None, 0)] * 9         # 13..21 attraction customers, tickets, whirlwind ring

TEMPLATES = ["Customer", "VipCustomer", "ConsumerGroup", "Box", "DeflatedPink", "DeflatedBlue", "FloatSingleRing",
             "FloatMultipleRing", "FloatWatermelon", "FloatBanana", "FloatUnicorn", "MoneyNote", "VipMoneyNote",
             "FlyingMoney", "PayInNote", "VipMoneyPile", "RideEffect", "SplashEffect", "UnlockEffect"]


def templates():
    """Inactive holder of the templates the pool, the pumps and the spawner copy from."""
    return obj("Templates", active=False, children=[inst(n, name=n) for n in TEMPLATES])


def object_pool():
    return obj("ObjectPool", pos=(0, -20, 0), comps=[comp(
        "ObjectPool",
        objects=[T + n if n else None for n, _ in POOL_LAYOUT],
        amountPool=[a for _, a in POOL_LAYOUT],
        maxVisibleMoney=150,
        moneys=[T + "FlyingMoney"],
        amountPoolForMoney=[60],
    )])


# Money notes: layer 6 while loose (flying or on the ground), layer 10 on the player's stack.
NOTE_LAYER = 6
STACK_NOTE_LAYER = 10


def physics_settings():
    """The scene's layer rules. Notes never touch each other (a pile of them would otherwise report
    thousands of overlapping reach triggers every step); they still land on the ground and reach the
    player, who stays on the default layer."""
    return obj("PhysicsSettings", comps=[comp("PhysicsSettings", ignoreLayers=[
        {"a": NOTE_LAYER, "b": NOTE_LAYER},
        {"a": NOTE_LAYER, "b": STACK_NOTE_LAYER},
        {"a": STACK_NOTE_LAYER, "b": STACK_NOTE_LAYER},
    ])])


def game_manager(bonus, consumer_manager, children=()):
    return obj("GameManager", comps=[
        comp("AutoSave"),
        comp("GameManager", isBonusLevel=bonus),
        comp("AdManager"),
        comp("CustomEventManager"),
        comp("AudioSource"),
        comp("SoundManager"),
        comp("InternetConnectionManager", checkDuration=5),
        comp("ConsumerDatabase"),
        consumer_manager,
    ], children=[obj("AttractionSpawnPoint", pos=(0, 0, 0))] + list(children))


def ground(size=40):
    half = size / 2
    kids = [
        # A low hedge all round keeps the player on the ground.
        shape("HedgeN", "box", "#558b2f", pos=(0, 0.5, half - 0.3), scale=(size, 1, 0.6), extra=[box_collider((1, 1, 1))]),
        shape("HedgeS", "box", "#558b2f", pos=(0, 0.5, -half + 0.3), scale=(size, 1, 0.6), extra=[box_collider((1, 1, 1))]),
        shape("HedgeE", "box", "#558b2f", pos=(half - 0.3, 0.5, 0), scale=(0.6, 1, size), extra=[box_collider((1, 1, 1))]),
        shape("HedgeW", "box", "#558b2f", pos=(-half + 0.3, 0.5, 0), scale=(0.6, 1, size), extra=[box_collider((1, 1, 1))]),
    ]
    return [
        obj("Ground", pos=(0, -0.5, 0), scale=(size, 1, size),
            comps=[mesh("box", "#9ccc65", shadow=False), box_collider((1, 1, 1)), comp("NavSurface")]),
        obj("Hedges", children=kids),
    ]


def path_tile(name, pos, size, color="#fff3e0"):
    """A paved walk, drawn just above the grass; it blocks nothing."""
    return shape(name, "box", color, pos=(pos[0], 0.01, pos[1]), scale=(size[0], 0.02, size[1]), shadow=False)


def palm(name, pos, lean=0):
    return obj(name, pos=pos, comps=solid((0.8, 2, 0.8), (0, 1, 0)), children=[
        shape("Trunk", "cylinder", "#8d6e63", pos=(0, 1.6, 0), rot=(0, 0, lean), scale=(0.35, 1.6, 0.35)),
        shape("LeavesA", "sphere", "#43a047", pos=(0, 3.3, 0), scale=(2.4, 0.5, 0.9)),
        shape("LeavesB", "sphere", "#66bb6a", pos=(0, 3.35, 0), rot=(0, 90, 0), scale=(2.4, 0.5, 0.9)),
        shape("Coconut", "sphere", "#6d4c41", pos=(0.2, 3.05, 0.15), scale=0.3),
    ])


def umbrella(name, pos, color):
    return obj(name, pos=pos, comps=solid((0.6, 2, 0.6), (0, 1, 0)), children=[
        shape("Pole", "cylinder", "#eceff1", pos=(0, 1.1, 0), scale=(0.08, 1.1, 0.08)),
        shape("Shade", "cone", color, pos=(0, 2.35, 0), scale=(2.2, 0.5, 2.2)),
        shape("Lounger", "box", "#ffffff", pos=(0.9, 0.2, 0), scale=(0.7, 0.12, 1.8)),
    ])


def player(pos):
    # The body holds the skin models (skins_ui): the default one until the skin choice at start.
    body = player_body("/Player")
    full_sign = obj("FullSign", active=False, comps=[
        comp("TextLabel", text="MAX", fontSize=0.9, color="#ff1744", outlineColor="#ffffff", outlineWidth=0.1)])
    return obj("Player", tag="Player", pos=pos, comps=[
        comp("CharacterMover", radius=0.45, speed=6),
        comp("JoystickMovement", speed=6),
        comp("AudioSource"),
        comp("PlayerInventory", isPlayer=True, item="/Player/Stack", item2="/Player/Tickets", itemPos=[0, 0, 0],
             moneyStackHeight=10, moneyStackWidth=2, maxItemSign="/Player/Stack/FullSign",
             pickupItemSound="pickupItemSound", dropItemSound="dropItemSound", pickupMoney="pickupMoney",
             dropMoneySound="dropMoneySound"),
        comp("PlayerManager", isMoneyStackable=False, maxLevel=10, child="/Player/Body",
             mySkate1="/Player/Body/Default/SkateL", mySkate2="/Player/Body/Default/SkateR", speedFx="/Player/SpeedFx",
             moneyFx="/Player/MoneyFx", dumbleLeft="/Player/Body/DumbbellL", dumbleRight="/Player/Body/DumbbellR"),
        *player_skin_components("/Player"),
    ], children=[
        body,  # the first child: the skate raises it
        obj("Stack", pos=(0, 0.55, 0.62), children=[full_sign]),
        obj("Tickets", pos=(0, 0.55, -0.5)),
        obj("SpeedFx", active=False, comps=[effect("#00e5ff", loop=True, count=10, speed=1, play_on_awake=True)]),
        obj("MoneyFx", active=False, comps=[effect("#ffd600", loop=True, count=10, speed=1, play_on_awake=True)]),
    ])


# What the follow camera must keep in view (world units): from a slide's delivery pad the wish
# bubble stands about 6 units to the left, so a phone held upright backs off until 7.5 units show
# either side of the player; a landscape window, low rather than narrow, backs off until it sees
# 20 units ahead (from the box area to the slides).
VIEW_HALF_WIDTH = 7.5
VIEW_AHEAD = 20
# How far beyond the ground's edge the view may look: a strip of sea, never half a screen of it.
SHORE = 1.5
# The sea around the park: it fills the view wherever the ground ends (the camera looks down
# steeply enough never to see a horizon).
SEA = "#4fc3f7"


def camera(player_pos, ground_size=40):
    offset = (0, 15, -12)
    edge = ground_size / 2 + SHORE
    return obj("Main Camera", pos=(player_pos[0] + offset[0], player_pos[1] + offset[1], player_pos[2] + offset[2]),
               rot=(52, 0, 0), comps=[
                   comp("Camera", fieldOfView=50, clearColor=SEA),
                   comp("Cam", speed=2, viewHalfWidth=VIEW_HALF_WIDTH, viewAhead=VIEW_AHEAD, areaMin=[-edge, -edge],
                        areaMax=[edge, edge]),
               ])


def hud():
    rect = lambda anchor, size, offset=(0, 0), pivot=None, stretch=False: dict(
        {"type": "UIRect", "anchor": list(anchor), "size": list(size), "offset": list(offset), "stretch": stretch},
        **({"pivot": list(pivot)} if pivot else {}))
    # Tagged so that the level zone hides it for the victory ride and the win screen.
    return obj("HUD", tag="IngameUIElements", comps=[comp("Canvas")], children=[
        # The money in the top left corner: the middle of the top edge is where the park ahead of
        # the player shows, in a landscape window only a few units ahead.
        obj("MoneyPanel", comps=[rect((0, 1), (380, 120), (40, -40), pivot=(0, 1)), comp("UIPanel", color="#00000066")],
            children=[
                obj("MoneyIcon", comps=[rect((0, 0.5), (90, 90), (70, 0)), comp("UIImage", sprite="money",
                                                                               color="#66bb6a")]),
                obj("MoneyText", tag="UIMoneyText", comps=[rect((0.5, 0.5), (240, 100), (40, 0)),
                                                            comp("UIText", text="0", fontSize=72, color="#ffffff")]),
            ]),
        # Until the first move: how to move (the front end's words), along the bottom edge, where a
        # thumb would start a drag and where the park shows least (the player stands mid-screen).
        obj("MoveHint", comps=[rect((0.5, 0), (1000, 100), (0, 110)), comp("UIPanel", color="#00000066"),
                               comp("MoveHint", text="/HUD/MoveHint/Text")], children=[
            obj("Text", comps=[comp("UIText", text="Drag to move", fontSize=46, color="#ffffff")]),
        ]),
    ])


def level_sign(pos, rot=(0, 0, 0)):
    """The level number painted on a low board lying on the ground at `pos` (x and z; the board keeps
    its own height, so a raised `pos` is brought down to the ground), read from the camera like a
    zone's label. Lying flat it never stands in front of the park or under the HUD. `rot` turns it
    about the vertical axis."""
    return obj("LevelSign", pos=(pos[0], 0, pos[2]), rot=(0, rot[1], 0), comps=[
        comp("LevelSignboard", text="/LevelSign/Text")], children=[
        shape("Board", "box", "#29b6f6", pos=(0, 0.04, 0), scale=(3.6, 0.08, 2.2), shadow=False),
        shape("Rim", "box", "#ffffff", pos=(0, 0.03, 0), scale=(3.9, 0.06, 2.5), shadow=False),
        obj("Text", pos=(0, 0.1, 0), rot=(90, 0, 0), comps=[
            comp("TextLabel", text="LEVEL", fontSize=0.75, color="#ffffff", outlineColor="#0277bd", outlineWidth=0.12,
                 billboard=False)]),
    ])


def zone_pad(color, size):
    """The painted square on the ground that shows where a zone is."""
    return shape("Pad", "box", color, pos=(0, 0.02, 0), scale=(size[0], 0.03, size[1]), shadow=False)


def box_area(name, pos):
    """The zone (tag "BoxArea") is the manager's own object; the supply pallet stands behind it (−z)."""
    crates = []
    for i, (x, z, h) in enumerate([(-0.9, 0.3, 3), (0, 0.3, 2), (0.9, 0.3, 3), (-0.9, -0.3, 2), (0.45, -0.3, 1)]):
        for k in range(h):
            crates.append(shape(f"Crate{i}_{k}", "box", "#d7a86e" if (i + k) % 2 == 0 else "#c8935a",
                                pos=(x, 0.34 + 0.38 * k, z), scale=(0.55, 0.36, 0.55)))
    return obj(name, tag="BoxArea", pos=pos, comps=[
        box_collider((3, 2, 3), (0, 1, 0), trigger=True),
        comp("BoxzoneManager", gettinObjectDelay=1.5, maxLevel=4, coolDownImage="/" + name + "/CoolDown"),
    ], children=[
        zone_pad("#ffe082", (3, 3)),
        obj("Pallet", pos=(0, 0, -2.2), comps=solid((3, 1.2, 1.2), (0, 0.6, 0)), children=[
            shape("Boards", "box", "#a1887f", pos=(0, 0.08, 0), scale=(3, 0.16, 1.2))] + crates),
        obj("CoolDown", pos=(0, 2.8, 0), active=False,
            comps=[comp("SpriteLabel", sprite="disc", color="#ffffff", size=[1, 1], fillAmount=0, fillMethod=3)]),
        obj("Sign", pos=(0, 3.4, -2.2), comps=[comp("SpriteLabel", sprite="box", size=[1.1, 1.1])]),
    ])


def trash(name, pos):
    return obj(name, tag="Trash", pos=pos, comps=[
        box_collider((2.6, 2, 2.6), (0, 1, 0), trigger=True),
        comp("Trash", trashEffect="/" + name + "/Can/Poof:ParticleEffect"),
    ], children=[
        zone_pad("#b0bec5", (2.6, 2.6)),
        obj("Can", pos=(0, 0, 1.0), comps=solid((1, 1.3, 1), (0, 0.65, 0)), children=[
            shape("Bin", "cylinder", "#546e7a", pos=(0, 0.6, 0), scale=(0.9, 0.6, 0.9)),
            shape("Lid", "cylinder", "#78909c", pos=(0, 1.25, 0), scale=(1, 0.06, 1)),
            inst("TrashEffect", name="Poof", pos=(0, 1.4, 0)),
        ]),
    ])


# The ground a pump blocks (pump-local units): its building, and the belt on its right (+x).
PUMP_FOOTING = (2, 2.2, 2)
PUMP_BELT_AT = (1.65, 0, 0)
PUMP_BELT = (1.3, 0.5, 0.9)


def pump_footprint(name, pos, rot=0):
    """Keeps customers off the ground a locked pump will stand on (the navigation mesh is built at
    load, while the pump still waits inactive under its zone): its building and its belt, turned
    like the pump."""
    return obj(name, pos=pos, rot=(0, rot, 0) if rot else None, children=[
        obj("Building", comps=[nav_obstacle((PUMP_FOOTING[0] + 0.2, 1, PUMP_FOOTING[2] + 0.2), (0, 0.5, 0))]),
        obj("Belt", pos=PUMP_BELT_AT, comps=[nav_obstacle((PUMP_BELT[0], 1, PUMP_BELT[2]), (0, 0.5, 0))]),
    ])


def pump(name, pos, product, deflated, icon, input_zone, output_zone, rot=0, is_banana=False, color="#26c6da",
         parent="", active=None):
    """A pump whose two zones lie side by side in front of it (+z): boxes go in on the right (+x),
    along the belt into the tank; floats come out on the left (−x). `input_zone` and `output_zone` name
    the two trigger zones, both direct children of the pump; `parent` is the scene path the pump is
    placed under (a root object when empty)."""
    p = parent + "/" + name + "/"
    # The model only: the unlock pops it in from nothing, while the footing and the belt keep the
    # pump's ground blocked at full size from the first frame (the navigation mesh may be built then).
    building = obj("Building", children=[
        shape("Base", "box", "#eceff1", pos=(0, 0.15, 0), scale=(2.2, 0.3, 2.2)),
        shape("Tank", "cylinder", color, pos=(0, 1.1, 0), scale=(1.7, 0.8, 1.7)),
        shape("Band", "cylinder", "#ffffff", pos=(0, 1.3, 0), scale=(1.75, 0.12, 1.75)),
        shape("PumpRing", "torus", "#ff7043", pos=(0, 2.0, 0), scale=(1.4, 1.2, 1.4)),
        obj("Handle", pos=(0, 2.6, 0), children=[
            shape("Rod", "cylinder", "#90a4ae", pos=(0, -0.2, 0), scale=(0.12, 0.45, 0.12)),
            shape("Grip", "capsule", "#ffeb3b", pos=(0, 0.25, 0), rot=(0, 0, 90), scale=(0.2, 0.45, 0.2)),
        ]),
        shape("Mouth", "cylinder", "#37474f", pos=(-0.75, 0.9, 0.75), rot=(90, 0, 0), scale=(0.5, 0.08, 0.5)),
    ])
    conveyor = shape("Conveyor", "box", "#455a64", pos=(1.65, 0.45, 0), scale=(1.3, 0.1, 0.9),
                     extra=solid((1, 5, 1), (0, -2, 0)))
    return obj(name, pos=pos, rot=(0, rot, 0), active=active, comps=[
        comp("Producer", deflatedObject=T + deflated, product=T + product,
             pumpEffect=p + "PumpFx:ParticleEffect", boxDisolveEffect=p + "DissolveFx:ParticleEffect",
             productionTime=3.5, inputCapacity=3, outputCapacity=3, maxLevel=4, inputType=5,
             inputArea=p + input_zone, outputArea=p + output_zone, inputPos=p + "InputStack",
             outputPos=p + "Spout", transformPos=p + "BeltStart", pumpTransform=p + "MouthPoint",
             isBanana=is_banana, inputCapacityBubble=p + "Bubble", spriteRenderer=p + "Sign:SpriteLabel"),
        comp("PumpObject", conveyer=p + "Conveyor:MeshRenderer", pumpRing=p + "Building/PumpRing",
             pumpHandle=p + "Building/Handle", speed=0.45, pumpSound="pump"),
        comp("AudioSource"),
        comp("ProductSkinManager", floatSkins=float_skins(parent + "/" + name, deflated, product, icon)),
    ], children=[
        building,
        obj("Footing", comps=solid(PUMP_FOOTING, (0, PUMP_FOOTING[1] / 2, 0))),
        conveyor,
        obj(input_zone, tag="InputArea", pos=(1.8, 0, 2.6), comps=[box_collider((2.4, 2, 1.8), (0, 1, 0), trigger=True)],
            children=[zone_pad("#ffcc80", (2.4, 1.8))]),
        # The output stack stands on this zone's origin; the player stands in front of it.
        obj(output_zone, tag="OutputArea", pos=(-1.8, 0, 1.3),
            comps=[box_collider((2.4, 2, 1.8), (0, 1, 1.3), trigger=True)],
            children=[shape("Pad", "box", "#80deea", pos=(0, 0.02, 1.3), scale=(2.4, 0.03, 1.8), shadow=False),
                      shape("Tray", "cylinder", "#ffffff", pos=(0, 0.03, 0), scale=(1.1, 0.03, 1.1), shadow=False)]),
        obj("InputStack", pos=(2.05, 0, 1.0)),
        obj("Spout", pos=(-1.05, 0.7, 0.9)),
        obj("BeltStart", pos=(2.2, 0.5, 0)),
        obj("MouthPoint", pos=(0.9, 0.9, 0)),
        obj("Bubble", pos=(2.05, 2.9, 1.0), comps=[comp("SpriteLabel", sprite="bubble", size=[1.3, 0.8])], children=[
            obj("Count", pos=(0, 0.05, -0.05), comps=[comp("TextLabel", text="0/3", fontSize=0.45, color="#263238")])]),
        obj("Sign", pos=(0, 3.6, 0), comps=[comp("SpriteLabel", sprite=icon, size=[1, 1])]),
        inst("PumpEffect", name="PumpFx", pos=(-0.75, 2.2, 0.75)),
        inst("DissolveEffect", name="DissolveFx", pos=(2.2, 1.6, 0)),
        *float_looks(deflated),
    ])


def gate(name, path, pos, rot=90):
    """A swing gate riders pass on their way out of the splash pool; its leaves open while any
    customer is inside its trigger."""
    leaf = lambda side: obj("Leaf" + side, pos=(-0.95 if side == "L" else 0.95, 0, 0), children=[
        shape("Bars", "box", "#ffffff", pos=(0.45 if side == "L" else -0.45, 0.5, 0), scale=(0.85, 0.7, 0.06))])
    return obj(name, pos=pos, rot=(0, rot, 0), comps=[
        box_collider((2.2, 2, 2.2), (0, 1, 0), trigger=True),
        comp("GateController", leftGate=path + "LeafL", rightGate=path + "LeafR"),
    ], children=[
        shape("PostL", "cylinder", "#ff7043", pos=(-1.05, 0.55, 0), scale=(0.12, 0.55, 0.12)),
        shape("PostR", "cylinder", "#ff7043", pos=(1.05, 0.55, 0), scale=(0.12, 0.55, 0.12)),
        leaf("L"), leaf("R"),
    ])


def slide(path, name, pos, delivery, color, active=True, pool_color="#29b6f6"):
    """A slide facing +z: a tower whose deck is the top, a chute down into its own splash pool, and the
    delivery pad on the tower's right. Groups wait on the tower's left (top − right × 2).
    `path` is the scene path of the slide's parent; `delivery` names the "InputFloatRing" zone,
    a grandchild of the slide."""
    s = path + "/" + name + "/"
    chute = []
    points = [(0, 1.6, 2.4), (0, 1.15, 3.7), (0.35, 0.7, 4.9), (0, 0.2, 6.2)]
    for i in range(len(points) - 1):
        a, b = points[i], points[i + 1]
        mid = [(a[k] + b[k]) / 2 for k in range(3)]
        dz, dy, dx = b[2] - a[2], b[1] - a[1], b[0] - a[0]
        length = math.sqrt(dz * dz + dy * dy + dx * dx)
        pitch = -math.degrees(math.atan2(dy, math.hypot(dz, dx)))
        yaw = math.degrees(math.atan2(dx, dz))
        chute.append(shape(f"Chute{i}", "box", color, pos=(mid[0], mid[1] - 0.1, mid[2]), rot=(pitch, yaw, 0),
                           scale=(1.1, 0.12, length + 0.25)))
        chute.append(shape(f"RailL{i}", "box", "#ffffff", pos=(mid[0] - 0.55, mid[1], mid[2]), rot=(pitch, yaw, 0),
                           scale=(0.08, 0.25, length + 0.25)))
        chute.append(shape(f"RailR{i}", "box", "#ffffff", pos=(mid[0] + 0.55, mid[1], mid[2]), rot=(pitch, yaw, 0),
                           scale=(0.08, 0.25, length + 0.25)))
    bubble = obj("Bubble", pos=(-2, 3.6, 1.2), children=[
        obj("Bubble1", active=False, pos=(-0.7, 0, 0), comps=[comp("SpriteLabel", sprite="bubble", size=[1.5, 1.0])]),
        obj("Bubble2", active=False, pos=(-0.2, 0, 0), comps=[comp("SpriteLabel", sprite="bubble", size=[2.5, 1.0])]),
        obj("Bubble3", active=False, pos=(0.3, 0, 0), comps=[comp("SpriteLabel", sprite="bubble", size=[3.5, 1.0])]),
        obj("IconPos0", pos=(-0.95, 0.05, -0.05)),
        obj("IconPos1", pos=(0.05, 0.05, -0.05)),
        obj("IconPos2", pos=(1.05, 0.05, -0.05)),
        obj("Count0", active=False, pos=(-0.5, 0.05, -0.05), comps=[comp("TextLabel", text="0", fontSize=0.5, color="#263238")]),
        obj("Count1", active=False, pos=(0.5, 0.05, -0.05), comps=[comp("TextLabel", text="0", fontSize=0.5, color="#263238")]),
        obj("Count2", active=False, pos=(1.5, 0.05, -0.05), comps=[comp("TextLabel", text="0", fontSize=0.5, color="#263238")]),
        obj("SingleIcon", active=False, comps=[comp("SpriteLabel", sprite="single", size=[0.7, 0.7])]),
        obj("MultiIcon", active=False, comps=[comp("SpriteLabel", sprite="multi", size=[0.7, 0.7])]),
        obj("WatermelonIcon", active=False, comps=[comp("SpriteLabel", sprite="watermelon", size=[0.7, 0.7])]),
        obj("BananaIcon", active=False, comps=[comp("SpriteLabel", sprite="banana", size=[0.7, 0.7])]),
        obj("UnicornIcon", active=False, comps=[comp("SpriteLabel", sprite="unicorn", size=[0.7, 0.7])]),
    ])
    b = s + "Bubble/"
    waypoints = points + [(-2.9, 0, 6.2)]
    return obj(name, pos=pos, active=active, comps=[
        comp("Mission"),
        comp("SlideController", topPos=s + "Top", inputFloatRingArea=s + "Delivery/" + delivery,
             ringPos1=s + "FloatStack", slidePos=[s + f"Path/W{i}" for i in range(len(waypoints))], maxLevel=4,
             singleSprite=b + "SingleIcon", multiSprite=b + "MultiIcon", waterMelonSprite=b + "WatermelonIcon",
             bananaSprite=b + "BananaIcon", unicornSprite=b + "UnicornIcon",
             bubbles=[b + "Bubble1", b + "Bubble2", b + "Bubble3"],
             tasksText=[b + f"Count{k}:TextLabel" for k in range(3)], spritePos=[b + f"IconPos{k}" for k in range(3)]),
    ], children=[
        obj("Tower", pos=(0, 0, 1.2), comps=solid((2.4, 1.6, 2.4), (0, 0.8, 0)), children=[
            shape("Deck", "box", "#ffffff", pos=(0, 1.5, 0), scale=(2.4, 0.2, 2.4)),
            shape("Block", "box", color, pos=(0, 0.7, 0), scale=(2.2, 1.4, 2.2)),
            shape("StepA", "box", "#ffe082", pos=(-1.4, 0.25, 0), scale=(0.5, 0.5, 1.2)),
            shape("StepB", "box", "#ffe082", pos=(-1.3, 0.75, 0), scale=(0.3, 0.5, 1.2)),
            shape("Flag", "box", "#ff1744", pos=(0.9, 2.6, -0.9), scale=(0.5, 0.3, 0.04)),
            shape("Mast", "cylinder", "#eceff1", pos=(1.15, 2.2, -0.9), scale=(0.05, 0.7, 0.05)),
        ]),
        obj("Top", pos=(0, 1.6, 1.2)),
        obj("Chute", children=chute),
        obj("SplashPool", pos=(0, 0, 6.4), comps=solid((3.8, 0.6, 3.8), (0, 0.3, 0)), children=[
            shape("Rim", "box", "#ffffff", pos=(0, 0.15, 0), scale=(3.8, 0.3, 3.8), shadow=False),
            shape("Water", "box", pool_color, pos=(0, 0.2, 0), scale=(3.4, 0.32, 3.4), shadow=False),
        ]),
        obj("Path", children=[obj(f"W{i}", pos=w) for i, w in enumerate(waypoints)]),
        gate("PoolGate", s + "PoolGate/", waypoints[-1]),
        obj("Delivery", pos=(2.6, 0, 0.3), children=[
            obj(delivery, tag="InputFloatRing", comps=[box_collider((2.4, 2, 2.4), (0, 1, 0), trigger=True)],
                children=[zone_pad("#fff59d", (2.4, 2.4)),
                          shape("Ring", "torus", "#ff7043", pos=(0, 0.05, 0.9), scale=(1.2, 0.2, 1.2), shadow=False)]),
        ]),
        obj("FloatStack", pos=(2.6, 0.1, 1.2)),
        bubble,
    ])


def cash_register(name, pos, zone, max_visible=40, rot=0):
    """The player works the counter from its −z side (the zone); customers queue on its +z side, the
    head at the queue point and the others behind it (+z), one unit apart. The head's partners wait
    one unit ahead of the queue point, so it stands far enough from the counter for them to stand
    there too (the head pays only within its stopping distance + 1 of the point)."""
    r = "/" + name + "/"
    return obj(name, pos=pos, rot=(0, rot, 0), comps=[
        comp("CashRegister", maxVisibleMoney=max_visible, playerArea=r + "PlayerArea", moneySpawnPos=r + "Pile",
             queueLoc=r + "QueuePoint"),
    ], children=[
        obj("Counter", comps=solid((3.2, 1.1, 1.3), (0, 0.55, 0)), children=[
            shape("Desk", "box", "#ff7043", pos=(0, 0.5, 0), scale=(3.2, 1.0, 1.3)),
            shape("Top", "box", "#ffffff", pos=(0, 1.03, 0), scale=(3.3, 0.06, 1.4)),
            shape("Till", "box", "#37474f", pos=(-1.1, 1.25, 0), scale=(0.6, 0.4, 0.5)),
            shape("Post", "cylinder", "#eceff1", pos=(1.45, 1.9, 0.45), scale=(0.08, 0.9, 0.08)),
            shape("Parasol", "cone", "#ffeb3b", pos=(1.45, 2.95, 0.45), scale=(1.6, 0.4, 1.6)),
        ]),
        obj("Pile", pos=(0.55, 1.08, 0.42)),
        obj("QueuePoint", pos=(0, 0, 2.5), rot=(0, 180, 0)),
        obj("PlayerArea", pos=(0, 0, -1.9)),
        obj(zone, tag="CashRegister", pos=(0, 0, -1.9), comps=[box_collider((3, 2, 2.2), (0, 1, 0), trigger=True)],
            children=[zone_pad("#a5d6a7", (3, 2.2))]),
        obj("CashierArea", pos=(0, 0, -1.9), comps=[
            box_collider((6, 2, 4), (0, 1, 0), trigger=True),
            comp("CashierColliderArea", mainCash=r[:-1])]),
        obj("Sign", pos=(-1.2, 3.2, 0), comps=[comp("SpriteLabel", sprite="money", size=[1.1, 1.1])]),
    ])


def money_pile(name, pos, amount, start=True):
    return obj(name, pos=pos, comps=[comp("Money", money=amount, isStartMoney=start)],
               children=[shape("Stack", "box", "#43a047", pos=(0, 0.15, 0), scale=(0.8, 0.3, 0.5))])


def zone_placeholder(name, pos, label):
    """Where a pay-in zone will be; kept inactive until the zones exist."""
    return obj(name, pos=pos, active=False, children=[
        zone_pad("#ffffff", (2.4, 2.4)),
        obj("Label", pos=(0, 0.1, 0), rot=(90, 0, 0), comps=[
            comp("TextLabel", text=label, fontSize=0.5, color="#0277bd", billboard=False)]),
    ])


def entrance(pos):
    return obj("Entrance", pos=pos, children=[
        shape("PillarL", "box", "#ff7043", pos=(-2.2, 1.5, 0), scale=(0.6, 3, 0.6), extra=solid((1, 1, 1))),
        shape("PillarR", "box", "#ff7043", pos=(2.2, 1.5, 0), scale=(0.6, 3, 0.6), extra=solid((1, 1, 1))),
        shape("Arch", "box", "#29b6f6", pos=(0, 3.2, 0), scale=(5.2, 0.6, 0.6)),
        obj("Title", pos=(0, 3.2, -0.35), comps=[comp("TextLabel", text="FLOAT PARK", fontSize=0.6, color="#ffffff",
                                                      billboard=False)]),
    ])
