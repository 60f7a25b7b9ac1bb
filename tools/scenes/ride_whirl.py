"""Two ticket rides of the amusement area: the whirlwind (a tower with two spiral slides) and the
dolphin pool (dolphins swimming a loop that riders jump onto). Each builder gets the ride's spot, the
path of its ticket stand and the path of its money zone, and returns root scene objects placed in
world units; everything stays within 16 x 14 units around the spot.

    whirlwind(pos, stand, pile)     WhirlwindManager (off until the park opens) and
                                    WhirlwindConsumerManager on /Whirlwind; slides /Whirlwind/SlideA, B
    dolphin_pool(pos, stand, pile)  DolphinPoolController (off until the park opens) on /DolphinPool;
                                    three dolphins, each an animator playing the swim loop
    with_ride_customers(objects)    the templates (whirlwind customer 16, dolphin customer 20,
                                    whirlwind ring 21) under /Templates and their pool entries

Run it to write the prefabs the templates copy: python3 tools/scenes/ride_whirl.py
"""
import math

from lib import *
from park import T
from prefabs import person_body, mood

WHIRL_CUSTOMER, DOLPHIN_CUSTOMER, WHIRL_RING = 16, 20, 21
RIDE_REWARD = 10             # money pickups a rider pays onto the pile

# Whirlwind, local to its spot: the tower at (0, 0, 1); slide A boards on its south side, B on its
# north side, each winding 1.25 turns down around the tower (radius 2.5) to a splash pool.
TOWER = (0, 0, 1)
TOP_Y = 4.0
HELIX_R = 2.5
WHIRL_WAIT = (-5, 0, -2)     # the head of the queue; the queue runs toward −z from it
WHIRL_QUEUE = 5

# Dolphin pool, local to its spot: the basin around (1, 0, 1), the dolphins' loop of radius 3.5.
BASIN = (1, 0, 1)
BASIN_SIZE = 9.0
LOOP_R = 3.5
LAP = 8.0                    # seconds per lap
DOLPHINS = 3
# The head of the line stands just west of the boarding spot and the line runs on west from it
# (waitPos faces +z, so its right axis is +x): the head's last steps to the spot never cross it.
DOLPHIN_WAIT = (-5.5, 0, 1)
DOLPHIN_ENTER = (-4.4, 0, 1)  # the boarding spot, west of the loop; riders face +x
DOLPHIN_EXIT = (1, 0, -4.7)  # where riders jump off, south of the basin


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def segment(name, a, b, width, color, thickness=0.12):
    """A flat box from a to b (local units): a stretch of slide track."""
    d = [b[i] - a[i] for i in range(3)]
    flat = math.hypot(d[0], d[2])
    length = math.sqrt(flat * flat + d[1] * d[1])
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], flat))
    mid = tuple((a[i] + b[i]) / 2 for i in range(3))
    return shape(name, "box", color, pos=mid, rot=(pitch, yaw, 0), scale=(width, thickness, length + 0.1))


def helix(start_deg, turns=1.25, steps=10):
    """Path points (local) winding down around the tower from the top, then out onto the ground."""
    pts = []
    for k in range(steps + 1):
        phi = math.radians(start_deg + 360 * turns * k / steps)
        y = TOP_Y - 0.2 - (TOP_Y - 0.6) * k / steps
        pts.append((TOWER[0] + HELIX_R * math.sin(phi), y, TOWER[2] + HELIX_R * math.cos(phi)))
    phi = math.radians(start_deg + 360 * turns + 30)
    pts.append((TOWER[0] + 4.5 * math.sin(phi), 0, TOWER[2] + 4.5 * math.cos(phi)))
    return pts


def whirl_slide(name, root, top, yaw, start_deg, color):
    p = root + name + "/"
    pts = helix(start_deg)
    track = [segment("Track%d" % i, pts[i], pts[i + 1], 1.1, color) for i in range(len(pts) - 2)]
    end = pts[-1]
    return obj(name, rot=(0, yaw, 0), comps=[
        comp("WhirlwindController", topPos=p + "Top", slidePos=[p + "Path/P%d" % i for i in range(len(pts))]),
    ], children=[
        # The parts keep world-aligned local values: the slide's own yaw only turns the ring.
        obj("Top", pos=rotate_back(top, yaw), rot=(0, 0, 0)),
        obj("Path", rot=(0, -yaw, 0), children=[obj("P%d" % i, pos=q) for i, q in enumerate(pts)]),
        obj("Track", rot=(0, -yaw, 0), children=track + [
            shape("Splash", "cylinder", "#4fc3f7", pos=(end[0], 0.03, end[2]), scale=(2.2, 0.03, 2.2), shadow=False),
        ]),
    ])


def rotate_back(v, yaw):
    """Local position under an object turned by `yaw` degrees that lands on `v` of its parent."""
    a = math.radians(-yaw)
    return (v[0] * math.cos(a) + v[2] * math.sin(a), v[1], -v[0] * math.sin(a) + v[2] * math.cos(a))


def whirlwind(pos, stand, pile):
    root = "/Whirlwind/"
    tower = [
        shape("Tower", "cylinder", "#7e57c2", pos=(TOWER[0], TOP_Y / 2, TOWER[2]), scale=(2.4, TOP_Y / 2, 2.4)),
        shape("Deck", "cylinder", "#ffca28", pos=(TOWER[0], TOP_Y, TOWER[2]), scale=(3.4, 0.12, 3.4)),
        shape("Roof", "cone", "#ff4081", pos=(TOWER[0], TOP_Y + 1.6, TOWER[2]), scale=(3.2, 1.0, 3.2)),
        shape("Pole", "cylinder", "#ffffff", pos=(TOWER[0], TOP_Y + 0.6, TOWER[2]), scale=(0.15, 0.6, 0.15)),
    ]
    return [obj("Whirlwind", pos=pos, comps=[
        comp("WhirlwindManager", waitPos=root + "WaitPos", consumerInputCapacity=WHIRL_QUEUE,
             slides=[root + "SlideA", root + "SlideB"], ticketControl=stand, moneyZone=pile, reward=RIDE_REWARD),
        comp("WhirlwindConsumerManager", whirlwindManager="/Whirlwind", spawnDelay=2),
    ], children=[
        obj("Structure", comps=solid((2.8, 3, 2.8), (TOWER[0], 1.5, TOWER[2])), children=tower),
        obj("WaitPos", pos=WHIRL_WAIT),
        # A: boards facing +x from the south, riders wait 2 units west of the top; B: the mirror image.
        whirl_slide("SlideA", root, (0, TOP_Y, -1.5), 0, 180, "#29b6f6"),
        whirl_slide("SlideB", root, (0, TOP_Y, 3.5), 180, 0, "#ff7043"),
        obj("Sign", pos=(0, TOP_Y + 3.2, 1), comps=[comp("TextLabel", text="WHIRLWIND", fontSize=0.6,
                                                          color="#6a1b9a")]),
    ])]


def swim_clip():
    """The dolphins' lap: west (the boarding spot) → north → east → south (the exit) → west, facing
    along the loop, with a leap past the north point."""
    n = 16
    keys_pos, keys_rot = [], []
    for k in range(n + 1):
        f = k / n
        a = 2 * math.pi * f
        y = 1.4 if k == 6 else 0.2
        keys_pos.append({"time": num(LAP * f), "value": vec((-LOOP_R * math.cos(a), y, LOOP_R * math.sin(a)))})
        keys_rot.append({"time": num(LAP * f), "value": vec((0, 360 * f, 0))})
    return {"name": "DolphinSwimAround", "length": LAP, "loop": True,
            "tracks": [{"path": "", "property": "localPosition", "keys": keys_pos},
                       {"path": "", "property": "localEuler", "keys": keys_rot}],
            "events": [{"time": 0.1, "method": "AddConsumer"},
                       {"time": num(LAP * 6 / 16), "method": "JumpAnim"},
                       {"time": num(LAP * 0.75), "method": "RemoveConsumer"}]}


def dolphin(i, root):
    p = root + "Swim/Dolphin%d/" % i
    return obj("Dolphin%d" % i, comps=[
        {"type": "Animator", "clips": [swim_clip()]},
        comp("DolphinController", bodyAnim=p + "Body:Animator", value=num(i / DOLPHINS), swimPos=p + "Seat",
             controller="/DolphinPool"),
    ], children=[
        obj("Body", comps=[comp("Animator")], children=[
            shape("Torso", "capsule", "#78909c", pos=(0, 0, 0), rot=(90, 0, 0), scale=(0.7, 0.9, 0.6)),
            shape("Belly", "capsule", "#eceff1", pos=(0, -0.12, 0.05), rot=(90, 0, 0), scale=(0.5, 0.7, 0.4)),
            shape("Fin", "cone", "#607d8b", pos=(0, 0.42, -0.1), rot=(-20, 0, 0), scale=(0.12, 0.35, 0.3)),
            shape("Tail", "box", "#607d8b", pos=(0, 0, -0.95), scale=(0.7, 0.08, 0.25)),
            shape("Nose", "sphere", "#78909c", pos=(0, -0.05, 0.95), scale=(0.25, 0.2, 0.35)),
        ]),
        obj("Seat", pos=(0, 0.35, 0)),
    ])


def dolphin_pool(pos, stand, pile):
    root = "/DolphinPool/"
    b = BASIN
    return [obj("DolphinPool", pos=pos, comps=[
        comp("DolphinPoolController", dolphins=[root + "Swim/Dolphin%d" % i for i in range(DOLPHINS)],
             ticketControlPoint=stand, moneyZone=pile, reward=RIDE_REWARD, waitPos=root + "WaitPos",
             enterPos=root + "EnterPos", poolExitPos=root + "PoolExitPos"),
    ], children=[
        obj("Basin", comps=solid((BASIN_SIZE, 1, BASIN_SIZE), (b[0], 0.5, b[2])), children=[
            shape("Rim", "cylinder", "#eceff1", pos=(b[0], 0.2, b[2]), scale=(BASIN_SIZE + 0.6, 0.2, BASIN_SIZE + 0.6)),
            shape("Water", "cylinder", "#29b6f6", pos=(b[0], 0.25, b[2]), scale=(BASIN_SIZE - 0.2, 0.2, BASIN_SIZE - 0.2),
                  shadow=False),
            shape("Rock", "sphere", "#8d6e63", pos=(b[0], 0.4, b[2]), scale=(1.6, 0.9, 1.4)),
        ]),
        obj("Swim", pos=b, children=[dolphin(i, root) for i in range(DOLPHINS)]),
        obj("WaitPos", pos=DOLPHIN_WAIT),
        obj("EnterPos", pos=DOLPHIN_ENTER),
        shape("Jetty", "box", "#a1887f", pos=(DOLPHIN_ENTER[0] + 0.2, 0.05, DOLPHIN_ENTER[2]), scale=(1.4, 0.1, 1.6),
              shadow=False),
        obj("PoolExitPos", pos=DOLPHIN_EXIT),
        obj("Sign", pos=(b[0], 3.2, b[2] + 4.8), comps=[comp("TextLabel", text="DOLPHINS", fontSize=0.6,
                                                              color="#01579b")]),
    ])]


# ---- templates ---------------------------------------------------------------------------------

def ride_customer(component, bodies, extra_children=(), **fields):
    return obj(
        tag="Consumer",
        comps=[
            comp("NavAgent", speed=6, acceleration=12, radius=0.4, height=1.9, stoppingDistance=0.5,
                 avoidancePriority=55),
            comp(component, bodys=["./Bodies/" + b["name"] for b in bodies], empty="./Marker", slideSound="slide",
                 **fields),
            comp("AudioSource"),
            # On the root, found before the inactive body templates.
            comp("Animator"),
        ],
        children=[obj("Bodies", active=False, children=bodies),
                  mood([("customerPaidParticleSystem", "Paid", "#66bb6a")]), obj("Marker"), *extra_children],
    )


def whirlwind_customer():
    return ride_customer("WhirlwindConsumer", [
        person_body("Coral", "#ff7043", "#ffeb3b"),
        person_body("Mint", "#26a69a", "#ffffff", trunks="#00695c"),
        person_body("Berry", "#ec407a", "#7e57c2", trunks="#4a148c"),
    ])


def dolphin_customer():
    return ride_customer("DolphinPoolConsumer", [
        person_body("Sky", "#4fc3f7", "#ffeb3b", trunks="#0277bd"),
        person_body("Lime", "#9ccc65", "#f06292", trunks="#00897b"),
        person_body("Sunny", "#ffca28", "#29b6f6", trunks="#e53935"),
    ], extra_children=[obj("ScaryPos", pos=(0, 1.2, 0))], scaryPos="./ScaryPos")


def whirlwind_ring():
    return obj(children=[shape("Ring", "torus", "#ffeb3b", scale=(1.2, 0.5, 1.2)),
                         shape("Stripe", "torus", "#ff4081", pos=(0, 0.02, 0), scale=(1.22, 0.3, 1.22))])


PREFABS = {
    "WhirlwindCustomer": whirlwind_customer(),
    "DolphinCustomer": dolphin_customer(),
    "WhirlwindRing": whirlwind_ring(),
}
POOL = [(WHIRL_CUSTOMER, "WhirlwindCustomer", 8), (DOLPHIN_CUSTOMER, "DolphinCustomer", 12),
        (WHIRL_RING, "WhirlwindRing", 4)]


def with_ride_customers(objects):
    """Adds the rides' templates under /Templates and their entries in the object pool."""
    pool = next(o for o in objects if o.get("name") == "ObjectPool")["components"][0]
    holder = next(o for o in objects if o.get("name") == "Templates")
    for index, name, amount in POOL:
        if not any(c.get("name") == name for c in holder["children"]):
            holder["children"].append(inst(name, name=name))
        pool["objects"][index] = T + name
        pool["amountPool"][index] = amount
    return objects


if __name__ == "__main__":
    for name, doc in PREFABS.items():
        write(f"prefabs/{name}.json", doc)
