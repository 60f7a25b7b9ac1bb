"""Levels 14 to 25: the water park of level k − 12 (levels.py's scene(k − 12), unchanged but for the
gap in its north hedge, its level zone and its bonus flag) and, north of it beyond a gate, the
amusement park whose rides run on tickets. Run from anywhere: python3 tools/scenes/amusement.py [k ...]

Plan (x east, z north; the water park's ground ends at z 30 for levels 14-17, at z 42 for 18-25):

    z 100   north hedge of the amusement park (x -30..30)
    z 86    the level zone (its tower and chute behind it, to z 95), reachable only inside the park
    z 90    pool cars (-18) and river canoes (18); their stands at z 81, money zones 5 east of them
    z 78    the ride customers' spawn point ("SecondSpawnPos"); they leave at z 66 ("SecondExitPos")
    z 70    whirlwind (-18) and dolphin pool (18); their stands at z 61, money zones 5 east of them
    z 58    the ticket dispenser, its zone in front of it (z 56.2)
    z 52    secondPos: where the gate walk puts the player
    z 48    the park gate: two leaves of 3 (x -3..3), a solid blocker across them, confetti above;
            the amusement park's south hedge on both sides
    z 45    the park zone (BuyPark), in line with the gate and secondPos, so that the walk through the
            gate only changes z; a walled walk leads to it from the water park's north hedge (gap
            x -3.6..3.6)

The rides come from their own modules, each guarded so that a scene still builds before its ride
lands: ride_tickets (ticket_dispenser, ticket_stand, money_zone, with_tickets), ride_whirl
(whirlwind, dolphin_pool), ride_cars (pool_cars, river). A ride builder gets its spot, the path of
its stand and the path of its money zone and returns root objects. A ride module that needs
templates or pool entries offers functions named with_... taking the scene's object list (as
ride_tickets.with_tickets does); each is called once the whole scene is built. The four ride
managers (WhirlwindManager, DolphinPoolController, PoolCarMainManager, RiverSlideManager) are
switched off in the scene; the park zone switches them on.

The park zone costs about 40 % of the level price; no amusement level announces a bonus level.
Above a level price of RIDE_PAY_LEVEL_PRICE the rides pay their riders in proportion to it.
"""
import inspect
import sys

from lib import *
from park import SHORE
import levels
from levelzone import level_zone
from zones import pay_zone
import guides

try:
    import ride_tickets
except ImportError:
    ride_tickets = None
try:
    import ride_whirl
except ImportError:
    ride_whirl = None
try:
    import ride_cars
except ImportError:
    ride_cars = None

FIRST, LAST = 14, 25          # the amusement scenes; each holds the water park of k − 12
AREA_X = (-30, 30)
AREA_Z = (48, 100)
GATE_Z = 48
GATE_HALF = 3.0               # each leaf is 3 wide
WALK_HALF = 3.6               # the walk's hedges stand 0.3 inside this
PARK_ZONE = (0, 0, 45)
SECOND_POS = (0, 0, 52)
SECOND_SPAWN = (0, 0, 78)
SECOND_EXIT = (0, 0, 66)
DISPENSER = (0, 0, 58)
LEVEL_ZONE = (0, 0, 86)
PARK_SHARE = 40               # percent of the level price
# Once the park is open the water park is closed, so the level zone's price is earned from the rides
# alone: above this level price the rides pay their riders' money in proportion to it, and the
# park's part of a level takes about as long in the later levels as in level 18.
RIDE_PAY_LEVEL_PRICE = 4000
# Ride spots; each ride's stand at spot + (0, 0, -9), its money zone at spot + (5, 0, -9).
RIDES = [
    # (builder module, builder name, spot, the name its stand and pile are given)
    ("ride_whirl", "whirlwind", (-18, 0, 70), "Whirlwind"),
    ("ride_whirl", "dolphin_pool", (18, 0, 70), "DolphinPool"),
    ("ride_cars", "pool_cars", (-18, 0, 90), "PoolCars"),
    ("ride_cars", "river", (18, 0, 90), "River"),
]
STAND_OFFSET = (0, 0, -9)
PILE_OFFSET = (5, 0, -9)
# The component of each ride the park zone switches on, by the field that names it.
MANAGERS = {
    "whirlwindManager": "WhirlwindManager",
    "dolphinManager": "DolphinPoolController",
    "poolCarManager": "PoolCarMainManager",
    "riverManager": "RiverSlideManager",
}
MODULES = {"ride_whirl": ride_whirl, "ride_cars": ride_cars, "ride_tickets": ride_tickets}


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def park_price(level_price):
    return max(10, level_price * PARK_SHARE // 100 // 10 * 10)


def scale_ride_pay(objects, level_price):
    """Each ride's pay per rider (its `reward`) grows with a level price above RIDE_PAY_LEVEL_PRICE."""
    if level_price <= RIDE_PAY_LEVEL_PRICE:
        return
    for type_name in MANAGERS.values():
        for _, c in find_components(objects, type_name):
            if "reward" in c:
                c["reward"] = c["reward"] * level_price // RIDE_PAY_LEVEL_PRICE


def find_components(objects, type_name, prefix=""):
    """(path, component) of every component of `type_name` under `objects`, in scene order."""
    out = []
    for o in objects:
        path = prefix + "/" + o.get("name", "")
        for c in o.get("components", []):
            if c.get("type") == type_name:
                out.append((path, c))
        out += find_components(o.get("children", []), type_name, path)
    return out


def hedge(name, x0, x1, z0, z1):
    """A hedge filling the rectangle x0..x1, z0..z1 (one of them thin)."""
    return shape(name, "box", "#558b2f", pos=((x0 + x1) / 2, 0.5, (z0 + z1) / 2), scale=(x1 - x0, 1, z1 - z0),
                 extra=[box_collider((1, 1, 1))])


def grounds(water_half):
    """The walk from the water park to the gate and the amusement park's ground, with their hedges."""
    x0, x1 = AREA_X
    z0, z1 = AREA_Z
    walk_len = GATE_Z - water_half
    return [
        obj("AmusementGround", pos=((x0 + x1) / 2, -0.5, (z0 + z1) / 2), scale=(x1 - x0, 1, z1 - z0),
            comps=[mesh("box", "#aed581", shadow=False), box_collider((1, 1, 1)), comp("NavSurface")]),
        obj("GateWalk", pos=(0, -0.5, water_half + walk_len / 2), scale=(2 * WALK_HALF, 1, walk_len),
            comps=[mesh("box", "#ffe0b2", shadow=False), box_collider((1, 1, 1)), comp("NavSurface")]),
        obj("AmusementHedges", children=[
            hedge("HedgeN", x0, x1, z1 - 0.6, z1),
            hedge("HedgeW", x0, x0 + 0.6, z0, z1),
            hedge("HedgeE", x1 - 0.6, x1, z0, z1),
            hedge("HedgeSW", x0, -WALK_HALF, z0, z0 + 0.6),
            hedge("HedgeSE", WALK_HALF, x1, z0, z0 + 0.6),
            hedge("WalkW", -WALK_HALF, -WALK_HALF + 0.6, water_half - 0.6, z0),
            hedge("WalkE", WALK_HALF - 0.6, WALK_HALF, water_half - 0.6, z0),
        ]),
        path_tiles(),
    ]


def path_tiles():
    tile = lambda name, pos, size: shape(name, "box", "#fff3e0", pos=(pos[0], 0.01, pos[1]),
                                         scale=(size[0], 0.02, size[1]), shadow=False)
    return obj("AmusementWalks", children=[
        tile("Avenue", (0, 72), (7, 44)),
        tile("CrossSouth", (0, 61), (50, 3)),
        tile("CrossNorth", (0, 81), (50, 3)),
    ])


def open_north_hedge(objects, water_half):
    """The water park's north hedge gets a gap where the walk to the gate begins."""
    hedges = next(o for o in objects if o.get("name") == "Hedges")
    kids = [h for h in hedges["children"] if h.get("name") != "HedgeN"]
    kids += [hedge("HedgeNW", -water_half, -WALK_HALF, water_half - 0.6, water_half),
             hedge("HedgeNE", WALK_HALF, water_half, water_half - 0.6, water_half)]
    hedges["children"] = kids


def gate():
    """The park gate at GATE_Z: posts, two leaves turning about their outer ends, the blocker that
    closes it, the confetti shown when it opens."""
    leaf = lambda name, x, dx: obj(name, pos=(x, 0, 0), children=[
        shape("Bars", "box", "#ffffff", pos=(dx, 0.8, 0), scale=(GATE_HALF - 0.1, 1.2, 0.08)),
        shape("Rail", "box", "#ff7043", pos=(dx, 1.45, 0), scale=(GATE_HALF - 0.1, 0.15, 0.12)),
    ])
    return obj("ParkGate", pos=(0, 0, GATE_Z), children=[
        shape("PostL", "cylinder", "#7e57c2", pos=(-GATE_HALF - 0.2, 1.2, 0), scale=(0.3, 1.2, 0.3)),
        shape("PostR", "cylinder", "#7e57c2", pos=(GATE_HALF + 0.2, 1.2, 0), scale=(0.3, 1.2, 0.3)),
        shape("Arch", "box", "#ffca28", pos=(0, 2.6, 0), scale=(2 * GATE_HALF + 1, 0.5, 0.4)),
        obj("Sign", pos=(0, 3.3, 0), comps=[comp("TextLabel", text="FUN PARK", fontSize=0.6, color="#6a1b9a")]),
        leaf("LeftGate", -GATE_HALF, GATE_HALF / 2),
        leaf("RightGate", GATE_HALF, -GATE_HALF / 2),
        obj("Blocker", comps=[box_collider((2 * WALK_HALF, 2, 0.6), (0, 1, 0))]),
        obj("Confetti", pos=(0, 3, 0), active=False, children=[
            obj("Left", pos=(-1.5, 0, 0), comps=[effect("#ff4081", duration=2, count=80, size=0.14, speed=5,
                                                         play_on_awake=True)]),
            obj("Right", pos=(1.5, 0, 0), comps=[effect("#ffeb3b", duration=2, count=80, size=0.14, speed=5,
                                                          play_on_awake=True)]),
        ]),
    ])


def park_zone(price, managers):
    action = comp("BuyParkScript", leftGate="/ParkGate/LeftGate", rightGate="/ParkGate/RightGate",
                  gateBlocker="/ParkGate/Blocker:BoxCollider", secondPos="/SecondPos",
                  confetiFx="/ParkGate/Confetti", **managers)
    return pay_zone("", "BuyPark", PARK_ZONE, price, [action], word="FUN PARK")


def rides():
    """The dispenser, each ride's stand and money zone, and the rides whose modules exist; and the
    paths of the ride managers for the park zone."""
    out, managers = [], {}
    if ride_tickets:
        out += ride_tickets.ticket_dispenser(DISPENSER)
    for module, builder, spot, name in RIDES:
        stand, pile = name + "Stand", name + "Money"
        if ride_tickets:
            out += ride_tickets.ticket_stand(stand, add(spot, STAND_OFFSET))
            out += ride_tickets.money_zone(pile, add(spot, PILE_OFFSET))
        build = getattr(MODULES[module], builder, None) if MODULES[module] else None
        if build:
            out += build(spot, "/" + stand, "/" + pile)
    for field, type_name in MANAGERS.items():
        found = find_components(out, type_name)
        if found:
            path, c = found[0]
            c["enabled"] = False
            managers[field] = path + ":" + type_name
    return out, managers


def prepare(objects):
    """Every ride module's with_... step (templates, pool entries) over the finished scene."""
    for m in (ride_tickets, ride_whirl, ride_cars):
        if not m:
            continue
        for name, f in inspect.getmembers(m, inspect.isfunction):
            if name.startswith("with_") and f.__module__ == m.__name__ and len(inspect.signature(f).parameters) == 1:
                objects = f(objects) or objects
    return objects


def scene(k):
    n = k - 12
    base = levels.LEVELS[n]
    water_half = base.get("ground", levels.GROUND) / 2
    objects = levels.scene(n)["objects"]

    manager = next(o for o in objects if o.get("name") == "GameManager")
    manager["components"][1].pop("isNextLevelBonus", None)
    open_north_hedge(objects, water_half)
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "Cam":   # the view follows the player into the park
                c["areaMax"] = [c["areaMax"][0], AREA_Z[1] + SHORE]
    # The level zone moves into the park: the gate closes behind the player for good.
    at = next(i for i, o in enumerate(objects) if o.get("name") == "LevelZone")
    objects[at] = level_zone("/LevelZone", LEVEL_ZONE, base["level_price"])

    built, managers = rides()
    scale_ride_pay(built, base["level_price"])
    # The park zone comes before the water park's zones: a restore of the open park then runs
    # before theirs in the game manager's walk, as it may in any scene.
    first_zone = next(i for i, o in enumerate(objects) if o.get("name") == "Templates") + 1
    objects.insert(first_zone, park_zone(park_price(base["level_price"]), managers))
    objects += [
        *grounds(water_half),
        gate(),
        obj("SecondPos", pos=SECOND_POS),
        obj("SecondSpawn", tag="SecondSpawnPos", pos=SECOND_SPAWN),
        obj("SecondExit", tag="SecondExitPos", pos=SECOND_EXIT),
        *built,
    ]
    return {"objects": guides.park_guide(prepare(objects))}


if __name__ == "__main__":
    for k in (int(a) for a in sys.argv[1:]) if len(sys.argv) > 1 else range(FIRST, LAST + 1):
        write(f"scenes/Level{k}.json", scene(k))
