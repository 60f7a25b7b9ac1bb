"""Two ticket rides of the amusement area: the pool cars (bumper boats in a walled pool) and the canoe
river. Each builder takes the ride's spot and the object paths of its ticket stand and money zone and
returns root objects placed in world units; with_ride_cars adds the two customer templates and their
pool entries (18 canoe customer, 19 pool-car customer) to a level.

Pool cars, around the spot (x east, z north, units):
    pool water x -7..4.5, z -5.5..5.5, walls tagged "Wall" round it (kept out of the customers' way)
    three cars docked at x 3.2 (z -3.5, 0, 3.5); a ride shifts a car to x -2.8 before the push
    boarding point (5.9, 0, 0), stepping-off point (5.9, 0, -4)
    line head (6.5, 0, 1.5) facing west, the line running south; walking in, customers aim 2 east of it

Canoe river, around the spot: a channel 2.2 wide round an island, its centre line the rectangle
x -5.5..5.5, z -3.5..4.5 with cut corners. The canoes go round anticlockwise (seen from above) at
2 units/s, three of them a third of the loop apart; on the west leg, going south, they pass the
landing (z 2.3) and then the boarding point (z 0). The loop is the clip "Canoe" on each canoe with
the events RemoveCustomer and AddCustomer at those two moments.
    boarding places (-7.3, 0, 0) and (-8.3, 0, 0), landing (-7.3, 0, 2.3)
    line reference (-9.5, 0, -1.5) facing west: slots run south from (-9.5, 0, -0.5)
"""
import math

from lib import *
from park import T
from prefabs import person_body

CANOE_CUSTOMER = 18
POOL_CAR_CUSTOMER = 19
CUSTOMERS_IN_POOL = 16        # 10 walking in or waiting, the riders and those leaving
POOL_CAR_REWARD = 6
RIVER_REWARD = 5
CAR_FORCE = 200               # cruising at 4 units/s
CANOE_SPEED = 2.0             # units/s along the course

WATER = "#4fc3f7"
DECK = "#bcaaa4"


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def looks():
    return [person_body("Coral", "#ff7043", "#ffeb3b"),
            person_body("Lime", "#9ccc65", "#f06292", trunks="#00897b"),
            person_body("Violet", "#ab47bc", "#4dd0e1", trunks="#3949ab"),
            person_body("Sunny", "#ffca28", "#29b6f6", trunks="#e53935")]


def ride_customer(name, component, **fields):
    bodies = looks()
    return obj(name, tag="Consumer", comps=[
        comp("NavAgent", speed=6, acceleration=12, radius=0.4, height=1.9, stoppingDistance=0.3,
             avoidancePriority=60),
        comp(component, bodys=[T + name + "/Bodies/" + b["name"] for b in bodies], empty=T + name + "/Marker",
             **fields),
        comp("AudioSource"),
        # On the root, found before the inactive looks below.
        comp("Animator"),
    ], children=[obj("Bodies", active=False, children=bodies), obj("Marker")])


def with_ride_cars(objects):
    """The two customer templates under /Templates and their pool entries."""
    pool = next(o for o in objects if o.get("name") == "ObjectPool")["components"][0]
    holder = next(o for o in objects if o.get("name") == "Templates")
    names = {c.get("name") for c in holder["children"]}
    for index, name, component, extra in (
            (POOL_CAR_CUSTOMER, "PoolCarCustomer", "PoolCarConsumer", {}),
            (CANOE_CUSTOMER, "CanoeCustomer", "CanoeCustomer", {"slideSound": "slide"})):
        if name not in names:
            holder["children"].append(ride_customer(name, component, **extra))
        pool["objects"][index] = T + name
        pool["amountPool"][index] = CUSTOMERS_IN_POOL
    return objects


# ---- pool cars ----------------------------------------------------------------------------------

POOL_X = (-7.0, 4.5)
POOL_Z = (-5.5, 5.5)
WALL = 0.5
CAR_X = 3.2
CAR_ZS = (-3.5, 0.0, 3.5)
CAR_COLORS = ("#ef5350", "#ffca28", "#66bb6a")


def wall(name, x0, x1, z0, z1):
    return obj(name, tag="Wall", pos=((x0 + x1) / 2, 0.4, (z0 + z1) / 2), comps=[
        mesh("box", "#ffffff"), box_collider((1, 1, 1))], scale=(x1 - x0, 0.8, z1 - z0))


def car(root, k, z, color):
    name = "Car" + str(k + 1)
    return obj(name, tag="PoolCar", pos=(CAR_X, 0, z), rot=(0, -90, 0), comps=[
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", radius=0.7, height=1.4, center=[0, 0.7, 0]),
        comp("PoolCarController", mainManager=root + ":PoolCarMainManager", forceAmount=CAR_FORCE,
             fx=root + "/" + name + "/BumpFx"),
    ], children=[
        shape("Ring", "torus", color, pos=(0, 0.35, 0), scale=(1.4, 0.5, 1.4)),
        shape("Floor", "cylinder", "#eceff1", pos=(0, 0.25, 0), scale=(1.1, 0.08, 1.1)),
        shape("Wheel", "torus", "#263238", pos=(0, 0.85, 0.45), rot=(60, 0, 0), scale=(0.35, 0.1, 0.35)),
        shape("Flag", "cone", color, pos=(0, 1.5, -0.55), scale=(0.15, 0.3, 0.15)),
        obj("BumpFx", pos=(0, 0.8, 0), comps=[effect("#fff59d", duration=0.6, count=18, size=0.16, speed=3)]),
    ])


def pool_cars(pos, stand, pile):
    name = "PoolCars"
    root = "/" + name
    x0, x1 = POOL_X
    z0, z1 = POOL_Z
    p = root + "/"
    cars = [car(root, k, z, c) for k, (z, c) in enumerate(zip(CAR_ZS, CAR_COLORS))]
    return [obj(name, pos=pos, comps=[
        comp("PoolCarMainManager", cars=[p + c["name"] + ":PoolCarController" for c in cars],
             waitPos=p + "WaitPos", poolEnterPos=p + "EnterPos", poolExitPos=p + "ExitPos",
             moneyZone=pile + ":AmusementParkMoneyZone", ticketControl=stand + ":TicketControlPoint",
             reward=POOL_CAR_REWARD),
    ], children=[
        obj("Pool", comps=[nav_obstacle((x1 - x0 + 2 * WALL, 2, z1 - z0 + 2 * WALL),
                                        ((x0 + x1) / 2, 1, (z0 + z1) / 2))], children=[
            shape("Water", "box", WATER, pos=((x0 + x1) / 2, 0.02, (z0 + z1) / 2), scale=(x1 - x0, 0.04, z1 - z0),
                  shadow=False),
            wall("WallW", x0 - WALL, x0, z0 - WALL, z1 + WALL),
            wall("WallE", x1, x1 + WALL, z0 - WALL, z1 + WALL),
            wall("WallS", x0, x1, z0 - WALL, z0),
            wall("WallN", x0, x1, z1, z1 + WALL),
            shape("Dock", "box", DECK, pos=(x1 + 1.0, 0.03, -1.8), scale=(1.6, 0.06, 6), shadow=False),
            obj("Sign", pos=(x1 + 1.2, 2.6, 4.5), children=[
                obj("Text", comps=[comp("TextLabel", text="POOL CARS", fontSize=0.45, color="#0d47a1")])]),
        ]),
        *cars,
        obj("EnterPos", pos=(5.9, 0, 0)),
        obj("ExitPos", pos=(5.9, 0, -4)),
        obj("WaitPos", pos=(6.5, 0, 1.5), rot=(0, -90, 0)),
    ])]


# ---- canoe river --------------------------------------------------------------------------------

COURSE_X = (-5.5, 5.5)
COURSE_Z = (-3.5, 4.5)
CUT = 1.2                     # the corners are cut this far along each leg
CHANNEL = 2.2
LANDING_Z = 2.3
BOARDING_Z = 0.0
CANOES = 3


def course():
    """The loop's corners in driving order with the heading (degrees, unwrapped) of the leg each starts
    or ends, beginning at the top of the west leg."""
    x0, x1 = COURSE_X
    z0, z1 = COURSE_Z
    c = CUT
    return [
        ((x0, z1 - c), 180), ((x0, z0 + c), 180),   # west leg, going south
        ((x0 + c, z0), 90), ((x1 - c, z0), 90),     # south leg, going east
        ((x1, z0 + c), 0), ((x1, z1 - c), 0),       # east leg, going north
        ((x1 - c, z1), -90), ((x0 + c, z1), -90),   # north leg, going west
        ((x0, z1 - c), -180),                       # back at the start
    ]


def canoe_clip():
    points = course()
    keys_pos, keys_yaw = [], []
    t = 0.0
    for i, ((x, z), yaw) in enumerate(points):
        if i:
            (px, pz), _ = points[i - 1]
            t += math.hypot(x - px, z - pz) / CANOE_SPEED
        keys_pos.append({"time": num(t), "value": [num(x), 0.05, num(z)]})
        keys_yaw.append({"time": num(t), "value": [0, yaw, 0]})
    length = t
    top = points[0][0][1]
    at = lambda z: num((top - z) / CANOE_SPEED)   # both points lie on the first leg
    return {"name": "Canoe", "length": num(length), "loop": True,
            "tracks": [{"path": "", "property": "localPosition", "keys": keys_pos},
                       {"path": "", "property": "localEuler", "keys": keys_yaw}],
            "events": [{"time": at(LANDING_Z), "method": "RemoveCustomer"},
                       {"time": at(BOARDING_Z), "method": "AddCustomer"}]}


def canoe(root, k, clip):
    name = "Canoe" + str(k + 1)
    p = root + "/" + name + "/"
    colors = ("#ff7043", "#ab47bc", "#26a69a")
    return obj(name, pos=(COURSE_X[0], 0.05, COURSE_Z[1] - CUT), rot=(0, 180, 0), comps=[
        comp("Animator", clips=[clip]),
        comp("CanoeManager", value=num(k / CANOES), sitPosition1=p + "Seat1", sitPosition2=p + "Seat2",
             riverManager=root + ":RiverSlideManager"),
    ], children=[
        shape("Hull", "capsule", colors[k % len(colors)], pos=(0, 0.2, 0), rot=(90, 0, 0), scale=(0.9, 1.2, 0.45)),
        shape("Bench", "box", "#8d6e63", pos=(0, 0.42, 0), scale=(0.8, 0.06, 1.6)),
        obj("Seat1", pos=(0, 0.2, 0.45)),
        obj("Seat2", pos=(0, 0.2, -0.45)),
    ])


def channel():
    x0, x1 = COURSE_X
    z0, z1 = COURSE_Z
    w = CHANNEL
    tile = lambda name, cx, cz, sx, sz: shape(name, "box", WATER, pos=(cx, 0.02, cz), scale=(sx, 0.04, sz), shadow=False)
    return obj("Channel", children=[
        tile("West", x0, (z0 + z1) / 2, w, z1 - z0 + w),
        tile("East", x1, (z0 + z1) / 2, w, z1 - z0 + w),
        tile("South", (x0 + x1) / 2, z0, x1 - x0 + w, w),
        tile("North", (x0 + x1) / 2, z1, x1 - x0 + w, w),
        shape("Island", "box", "#9ccc65", pos=((x0 + x1) / 2, 0.15, (z0 + z1) / 2),
              scale=(x1 - x0 - w, 0.3, z1 - z0 - w),
              # Taller than the turf, so that nobody steps up onto it.
              extra=solid((1, 5, 1), (0, 2, 0))),
        shape("Palm", "cylinder", "#8d6e63", pos=(0, 1.2, 0.5), scale=(0.25, 1.2, 0.25)),
        shape("Leaves", "sphere", "#43a047", pos=(0, 2.5, 0.5), scale=(1.6, 0.6, 1.6)),
        shape("Dock", "box", DECK, pos=(x0 - w / 2 - 0.9, 0.03, 1.1), scale=(1.8, 0.06, 4)),
    ])


def river(pos, stand, pile):
    name = "River"
    root = "/" + name
    p = root + "/"
    clip = canoe_clip()
    return [obj(name, pos=pos, comps=[
        comp("RiverSlideManager", waitPos=p + "WaitPos", poolEnterPos=p + "EnterPos", poolExitPos=p + "ExitPos",
             moneyZone=pile + ":AmusementParkMoneyZone", ticketControlPoint=stand + ":TicketControlPoint",
             reward=RIVER_REWARD),
    ], children=[
        channel(),
        *[canoe(root, k, clip) for k in range(CANOES)],
        obj("EnterPos", pos=(COURSE_X[0] - 1.8, 0, BOARDING_Z)),
        obj("ExitPos", pos=(COURSE_X[0] - 1.8, 0, LANDING_Z)),
        obj("WaitPos", pos=(-9.5, 0, -1.5), rot=(0, -90, 0)),
        obj("Sign", pos=(-8.5, 2.6, 4), children=[
            obj("Text", comps=[comp("TextLabel", text="CANOES", fontSize=0.45, color="#0d47a1")])]),
    ])]
