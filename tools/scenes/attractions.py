"""Builders for the attractions of a level: the drop slide and the cannon slide (each behind the chain
of unlock zones its manager keeps) and the pool the player rides. Each piece waits inactive under its
first zone, as the slides and pumps do, and is placed in world units: the builders work out the local
positions under the zone.

    drop_slide_chain  the DropSlideManager with its zones; the drop slide under the first one
    cannon_chain      the CannonManager with its zones; the cannon under the first one
    player_pool       the pool's unlock zone with the pool under it
    footprints        nav obstacles for the ground a locked attraction will stand on (the navigation
                      mesh is built at load, while the attraction still waits inactive)
    with_riders       adds the attraction customers' templates and pool entries to a level

Drop slide (x east, z north, `capsule` C, `line` d the unit direction from the capsule along its
line, u = −d behind it, v = d turned a quarter to the right seen from above):

    button zone  its own spot (the controller's object: payout notes rise 1.5 above it)
    capsule      a frame of posts round the spot the rider stands in; door on the line's side
    line         waitPos at C + 2d; the head waits at C + 4d, the others 1 unit apart behind it
    ride         up the tube to C + 3.4 up, down the chute behind it into the splash pool at
                 C + 4.5u + 4v, out at the pool's far side (2.6 units beyond its centre along u)

Player pool (origin O; the ride runs along +x):

    entry zone   O − 2.7x (tag "PlayerPool"; standing still there starts the ride)
    tower        O − 1.2x, the chute down to the basin at O + 1.6x; the wall round both
    path         tower top → chute → basin → O + 3.6x on the ground, outside the entry zone
"""
import math

from lib import *
from park import T, zone_pad
from zones import pay_zone, UNLOCK

DROP_SLIDE_CUSTOMER = 13   # pool indices of the attraction customers
CANNON_CUSTOMER = 14


def _add(a, b, k=1.0):
    return tuple(a[i] + k * b[i] for i in range(3))


def _sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def _up(p, y):
    return (p[0], y, p[2])


def _yaw(d):
    """Degrees about the vertical axis that turn +z to the ground direction d."""
    return num(math.degrees(math.atan2(d[0], d[2])))


def _right(d):
    """d turned a quarter to the right seen from above (+z → +x)."""
    return (d[2], 0, -d[0])


def _chute(name, points, color, width=1.1):
    """Boxes and rails from point to point (local units), like a slide's chute."""
    parts = []
    for i in range(len(points) - 1):
        a, b = points[i], points[i + 1]
        mid = [(a[k] + b[k]) / 2 for k in range(3)]
        dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        length = math.sqrt(dx * dx + dy * dy + dz * dz)
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        yaw = math.degrees(math.atan2(dx, dz))
        rot = (pitch, yaw, 0)
        parts.append(shape(f"{name}{i}", "box", color, pos=(mid[0], mid[1] - 0.1, mid[2]), rot=rot,
                           scale=(width, 0.12, length + 0.25)))
        # A white trough under the coloured run, showing as its rims.
        parts.append(shape(f"{name}Trough{i}", "box", "#ffffff", pos=(mid[0], mid[1] - 0.14, mid[2]), rot=rot,
                           scale=(width + 0.2, 0.16, length + 0.2)))
    return parts


# ---- drop slide ----------------------------------------------------------------------------------

DROP_POOL_SIZE = 3.2
DROP_CAPSULE_SIZE = 1.8


def _drop_geometry(capsule, line):
    u = (-line[0], 0, -line[2])
    v = _right(line)
    pool = _add(_add(capsule, u, 4.5), v, 4)
    tube_top = _up(capsule, 3.4)
    ride = [
        tube_top,
        _up(_add(capsule, u, 1.6), 3.0),
        _up(_add(_add(capsule, u, 3.2), v, 1.0), 2.1),
        _up(_add(_add(capsule, u, 4.3), v, 2.4), 1.1),
        _up(pool, 0.25),
        _add(pool, u, 2.6),
    ]
    return u, v, pool, ride


def _drop_slide(path, name, button, capsule, line, color, spawn_timer, max_customer, parent_at):
    """The drop slide, built inactive. `path` is its scene path, `parent_at` where its parent (the
    zone) stands; `button` the button zone (the slide's own object), `capsule` where the rider boards,
    `line` the unit ground direction its line runs in."""
    d = path + "/"
    u, v, pool, ride = _drop_geometry(capsule, line)
    loc = lambda p: _sub(p, button)   # under the slide's object, which stands at the button
    c = loc(capsule)
    door_side = _add(c, line, 0.85)
    posts = [shape(f"Post{k}", "box", "#eceff1", pos=(sx * 0.8, 1.8, sz * 0.8), scale=(0.16, 3.6, 0.16))
             for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    chute_points = [loc(p) for p in ride[1:-1]]
    capsule_model = obj("Capsule", pos=c, children=[
        shape("Floor", "cylinder", "#eceff1", pos=(0, 0.04, 0), scale=(1.9, 0.04, 1.9), shadow=False),
        *posts,
        shape("Roof", "cylinder", color, pos=(0, 3.7, 0), scale=(2.0, 0.15, 2.0)),
        shape("Dome", "sphere", color, pos=(0, 3.9, 0), scale=(1.6, 0.6, 1.6)),
        shape("Band", "cylinder", "#ffffff", pos=(0, 2.6, 0), scale=(1.95, 0.06, 1.95)),
    ])
    body = obj("Body", children=[
        capsule_model,
        obj("Chute", children=_chute("Chute", [_up(c, 3.2)] + chute_points, color)),
        obj("SplashPool", pos=loc(pool), children=[
            shape("Rim", "box", "#ffffff", pos=(0, 0.15, 0), scale=(DROP_POOL_SIZE, 0.3, DROP_POOL_SIZE), shadow=False),
            shape("Water", "box", "#29b6f6", pos=(0, 0.2, 0),
                  scale=(DROP_POOL_SIZE - 0.4, 0.32, DROP_POOL_SIZE - 0.4), shadow=False),
        ]),
        # The line's rope, from the head's place outwards.
        shape("Rope", "box", "#ffeb3b", pos=_add(c, line, 5.5), rot=(0, _yaw(line), 0), scale=(0.8, 0.03, 4.5),
              shadow=False),
    ])
    return obj(name, tag="DropSlide", pos=_sub(button, parent_at), active=False, comps=[
        box_collider((2.4, 2, 2.4), (0, 1, 0), trigger=True),
        comp("DropSlideController", consumerSpawnTimer=spawn_timer, maxCustomer=max_customer,
             slidePos=[d + f"Path/W{i}" for i in range(len(ride))], waitPos=d + "WaitPos", insidePos=d + "InsidePos",
             lookPos=d + "LookPos", door=d + "Door", dropDoorHinge=d + "TrapHinge",
             slideButton=d + "ButtonStand/Button", readyPopup=d + "Popup"),
        comp("AudioSource"),
    ], children=[
        body,
        zone_pad("#ffcdd2", (2.4, 2.4)),
        # The button sinks to local height -0.9 when pressed and rises to -0.5 for a ready rider.
        obj("ButtonStand", pos=(0, 1.0, 0), children=[
            shape("Button", "cylinder", "#e53935", pos=(0, -0.9, 0), scale=(1.2, 0.12, 1.2))]),
        obj("Sign", pos=(0, 2.6, 0), comps=[comp("SpriteLabel", sprite="money", size=[0.9, 0.9])]),
        obj("InsidePos", pos=c, rot=(0, _yaw(u), 0)),
        obj("WaitPos", pos=_add(c, line, 2)),
        obj("LookPos", pos=_add(c, (0, 0, -3))),
        # The door swings aside in its own plane, about its lower corner.
        obj("Door", pos=_add(_up(door_side, 0.1), v, -0.6), rot=(0, _yaw(line), 0), children=[
            shape("Panel", "box", "#4fc3f7", pos=(0.6, 1.0, 0), scale=(1.2, 2.0, 0.08))]),
        # The trap door folds down about its edge on the line's side.
        obj("TrapHinge", pos=_up(_add(c, line, 0.6), 0.1), rot=None, children=[
            shape("Trap", "box", "#ffca28", pos=_sub((0, 0, 0), (line[0] * 0.6, 0, line[2] * 0.6)),
                  scale=(1.2, 0.05, 1.2), shadow=False)]),
        obj("Popup", pos=_up(c, 4.9), scale=1.3, comps=[comp("SpriteLabel", sprite="bubble", size=[1.3, 1.1])],
            children=[obj("Icon", pos=(0, 0.08, -0.05), comps=[comp("SpriteLabel", sprite="money", size=[0.7, 0.7])])]),
        obj("Path", children=[obj(f"W{i}", pos=loc(p)) for i, p in enumerate(ride)]),
    ])


def drop_slide_footprints(name, capsule, line):
    """The ground the drop slide's capsule and splash pool take, kept free from load on."""
    _, _, pool, _ = _drop_geometry(capsule, line)
    return [
        obj(name + "CapsuleFootprint", pos=capsule,
            comps=[nav_obstacle((DROP_CAPSULE_SIZE, 1, DROP_CAPSULE_SIZE), (0, 0.5, 0))]),
        obj(name + "PoolFootprint", pos=pool, comps=[nav_obstacle((DROP_POOL_SIZE + 0.2, 1, DROP_POOL_SIZE + 0.2),
                                                                  (0, 0.5, 0))]),
    ]


def drop_slide_chain(zones, button, capsule, line, name="DropSlideManager", slide_name="DropSlide1",
                     color="#ff7043", spawn_timer=30, max_customer=4, more=()):
    """The DropSlideManager (a root object `name`) and its chain: `zones` lists (position, price) in
    unlocking order; the first zone shows the drop slide. `more` optionally lists, per later zone,
    another drop slide it shows as (button, capsule, line, slide name, colour); a later zone without
    one unlocks a marker. Returns [manager, footprints...]."""
    m = "/" + name
    kids = []
    footprints = drop_slide_footprints(slide_name, capsule, line)
    for k, (pos, price) in enumerate(zones):
        zname = f"BuyDropSlide{k + 1}"
        z = m + "/" + zname
        if k == 0:
            target = z + "/" + slide_name
            result = _drop_slide(target, slide_name, button, capsule, line, color, spawn_timer, max_customer, pos)
            body = target + "/Body"
        elif k - 1 < len(more):
            b, c, d, sname, scolor = more[k - 1]
            target = z + "/" + sname
            result = _drop_slide(target, sname, b, c, d, scolor, spawn_timer, max_customer, pos)
            body = target + "/Body"
            footprints += drop_slide_footprints(sname, c, d)
        else:
            marker = obj(f"Marker{k + 1}", active=False, children=[shape("Sign", "box", color, scale=0.5)])
            result, target, body = marker, z + f"/Marker{k + 1}", z + f"/Marker{k + 1}/Sign"
        kids.append(pay_zone(m, zname, pos, price, [comp("BuyDropSlide", id=k + 1, resultObj=target, body=body)],
                             color=UNLOCK, icon="money", word="DROP SLIDE", zone_fields=dict(isDropSlideBuyArea=True),
                             children=[result]))
    manager = obj(name, comps=[
        comp("DropSlideManager", lockedPump=[m + f"/BuyDropSlide{k + 1}" for k in range(len(zones))],
             checkBuying="/CheckBuying"),
    ], children=kids)
    return [manager, *footprints]


# ---- cannon slide --------------------------------------------------------------------------------

def _cannon(path, name, at, line_start, button, shot, color, spawn_timer, max_customer, parent_at):
    """The cannon at `at`, shooting along the unit ground direction `shot` into its pool 8 units
    away; its line starts at `line_start` (riders stand along the start's right axis, here +x turned
    like the shot); its button zone at `button`."""
    ctl = path + "/Controller"
    rel = lambda p: _sub(p, at)
    side = _right(shot)
    pool = _add(at, shot, 8)
    return obj(name, pos=_sub(at, parent_at), active=False, comps=[comp("Animator")], children=[
        obj("Body", children=[
            shape("Base", "box", "#6d4c41", pos=(0, 0.4, 0), scale=(1.6, 0.8, 1.6)),
            shape("Barrel", "cylinder", "#37474f", pos=_up(_add((0, 0, 0), shot, 0.4), 1.4),
                  rot=(0, _yaw(shot) + 90, 55), scale=(0.7, 1.1, 0.7)),
            shape("Pool", "box", "#29b6f6", pos=rel(_up(pool, 0.02)), scale=(4, 0.04, 4), shadow=False),
        ]),
        obj("Controller", comps=[
            comp("CannonController", consumerSpawnTimer=spawn_timer, maxCustomer=max_customer,
                 waitPos=ctl + "/LineStart", topPos=ctl + "/Seat",
                 slidePos=[ctl + f"/Flight{k}" for k in range(4)], fire=ctl + "/Fuse", fireFinalPos=ctl + "/FuseEnd",
                 cannonButton=ctl + "/ButtonStand/Button", readyPopup=ctl + "/Popup", cannonSfx="cannon",
                 slideManager="/SlideManager"),
            comp("AudioSource"),
        ], children=[
            obj("LineStart", pos=rel(line_start), rot=(0, _yaw(shot) + 90, 0)),
            obj("Seat", pos=(0, 1.6, 0)),
            obj("Flight0", pos=(0, 1.6, 0)),
            obj("Flight1", pos=_up(_add((0, 0, 0), shot, 4), 6)),
            obj("Flight2", pos=_add((0, 0, 0), shot, 8)),
            obj("Flight3", pos=_add(_add((0, 0, 0), shot, 8), side, -3.5)),
            shape("Fuse", "sphere", "#ff6f00", pos=_up(_add((0, 0, 0), shot, -0.6), 0.9), scale=0.25),
            obj("FuseEnd", pos=_up(_add((0, 0, 0), shot, -0.1), 1.3)),
            # The button sinks to local height -0.9 when pressed and rises to -0.5 for a ready rider.
            obj("ButtonStand", pos=_up(rel(button), 1.0), children=[
                shape("Button", "cylinder", "#e53935", pos=(0, -0.9, 0), scale=(1.2, 0.25, 1.2))]),
            obj("CannonButton", tag="Cannon", pos=rel(button),
                comps=[box_collider((2, 2, 2), (0, 1, 0), trigger=True)], children=[zone_pad("#ffcdd2", (2, 2))]),
            obj("Popup", pos=(0, 3.2, 0), comps=[comp("SpriteLabel", sprite="bubble", size=[1.2, 1.1])]),
        ]),
    ])


def cannon_chain(zones, at, line_start, button, shot=(-1, 0, 0), name="CannonManager", cannon_name="Cannon1",
                 color="#ffca28", spawn_timer=10, max_customer=4, more=()):
    """The CannonManager (a root object `name`) and its chain: `zones` lists (position, price); the
    first shows the cannon. `more` optionally lists, per later zone, another cannon it shows as (at,
    line start, button, shot, cannon name, colour); a later zone without one shows a marker. The
    flight tweens only x and height, so every shot runs along x (+x or −x). Returns [manager,
    footprints...]."""
    for c in [(at, line_start, button, shot, cannon_name)] + [tuple(x[:5]) for x in more]:
        if c[3][2] != 0 or abs(c[3][0]) != 1:
            raise ValueError(f"cannon {c[4]}: the shot must run along x, not {c[3]}")
    m = "/" + name
    kids = []
    footprints = []
    for k, (pos, price) in enumerate(zones):
        zname = f"BuyCannon{k + 1}"
        z = m + "/" + zname
        if k == 0:
            target = z + "/" + cannon_name
            result = _cannon(target, cannon_name, at, line_start, button, shot, color, spawn_timer, max_customer, pos)
            body = target + "/Body"
        elif k - 1 < len(more):
            a, ls, b, sh, cname, ccolor = more[k - 1]
            target = z + "/" + cname
            result = _cannon(target, cname, a, ls, b, sh, ccolor, spawn_timer, max_customer, pos)
            body = target + "/Body"
            footprints.append(obj(cname + "Footprint", pos=a, comps=[nav_obstacle((1.8, 1, 1.8), (0, 0.5, 0))]))
        else:
            result = obj(f"Marker{k + 1}", active=False, children=[shape("Sign", "box", color, scale=0.5)])
            target, body = z + f"/Marker{k + 1}", z + f"/Marker{k + 1}/Sign"
        kids.append(pay_zone(m, zname, pos, price, [comp("BuyCannonSlide", id=k + 1, resultObj=target, body=body)],
                             icon="money", word="CANNON", zone_fields=dict(isCannonBuyArea=True), children=[result]))
    manager = obj(name, comps=[
        comp("CannonManager", lockedCannons=[m + f"/BuyCannon{k + 1}" for k in range(len(zones))],
             checkBuying="/CheckBuying"),
    ], children=kids)
    footprint = obj(cannon_name + "Footprint", pos=at, comps=[nav_obstacle((1.8, 1, 1.8), (0, 0.5, 0))])
    return [manager, footprint, *footprints]


# ---- player pool ---------------------------------------------------------------------------------

POOL_ENTRY = -2.7               # x of the entry zone from the pool's origin
POOL_WALL = ((0.3, 0.5, 0), (4.2, 1, 2.6))  # centre and size of the wall round tower and basin


def player_pool(parent, zone_name, origin, price, ident=1, name="PlayerPool", color="#4dd0e1"):
    """The pool's unlock zone (on the entry zone's spot) with the pool waiting inactive under it.
    `parent` is the scene path the zone is placed under ("" for a root object)."""
    z = parent + "/" + zone_name
    p = z + "/" + name
    zone_at = _add(origin, (POOL_ENTRY, 0, 0))
    path = [(-1.2, 1.75, 0), (0.2, 1.0, 0), (1.6, 0.25, 0), (3.6, 0, 0)]
    chute = _chute("Chute", [(-0.6, 1.6, 0), (0.4, 0.95, 0), (1.0, 0.5, 0)], color, width=1.0)
    pool = obj(name, pos=_sub(origin, zone_at), active=False, comps=[
        comp("PlayerPool", slidePos=[p + f"/Path/P{k}" for k in range(len(path))], wallCollider=p + "/Wall:BoxCollider"),
    ], children=[
        obj("Body", children=[
            obj("Tower", pos=(-1.2, 0, 0), children=[
                shape("Block", "box", color, pos=(0, 0.75, 0), scale=(1.2, 1.5, 1.2)),
                shape("Deck", "box", "#ffffff", pos=(0, 1.55, 0), scale=(1.3, 0.1, 1.3)),
                shape("StepA", "box", "#ffe082", pos=(-0.75, 0.25, 0), scale=(0.3, 0.5, 1.0)),
                shape("StepB", "box", "#ffe082", pos=(-0.7, 0.75, 0), scale=(0.2, 0.5, 1.0)),
            ]),
            obj("Chute", children=chute),
            obj("Basin", pos=(1.6, 0, 0), children=[
                shape("Rim", "box", "#ffffff", pos=(0, 0.15, 0), scale=(2.4, 0.3, 2.4), shadow=False),
                shape("Water", "box", "#29b6f6", pos=(0, 0.2, 0), scale=(2.0, 0.32, 2.0), shadow=False),
            ]),
        ]),
        obj("Wall", comps=[box_collider(POOL_WALL[1], POOL_WALL[0])]),
        obj("Entry", tag="PlayerPool", pos=(POOL_ENTRY, 0, 0),
            comps=[box_collider((1.6, 2, 1.6), (0, 1, 0), trigger=True)],
            children=[zone_pad("#b2ebf2", (1.6, 1.6)),
                      obj("Label", pos=(0, 0.1, 0), rot=(90, 0, 0), comps=[
                          comp("TextLabel", text="RIDE", fontSize=0.5, color="#006064", billboard=False)])]),
        obj("Path", children=[obj(f"P{k}", pos=pt) for k, pt in enumerate(path)]),
    ])
    return pay_zone(parent, zone_name, zone_at, price,
                    [comp("BuyAmusementPool", id=ident, resultObj=p, body=p + "/Body")],
                    icon="star", word="POOL", children=[pool])


def player_pool_footprint(name, origin):
    centre, size = POOL_WALL
    return obj(name, pos=_add(origin, centre), comps=[nav_obstacle((size[0] + 0.2, 1, size[2] + 0.2), (0, 0, 0))])


# ---- the level's pool and templates ---------------------------------------------------------------

RIDERS = {"DropSlide": (DROP_SLIDE_CUSTOMER, "DropSlideCustomer", 6), "Cannon": (CANNON_CUSTOMER, "CannonCustomer", 6)}


def with_riders(objects, kinds):
    """Adds the customers of the attraction `kinds` ("DropSlide", "Cannon") to a level's object list:
    their templates under /Templates and their entries in the object pool."""
    pool = next(o for o in objects if o.get("name") == "ObjectPool")["components"][0]
    holder = next(o for o in objects if o.get("name") == "Templates")
    for kind in kinds:
        index, template, amount = RIDERS[kind]
        holder["children"].append(inst(template, name=template))
        pool["objects"][index] = T + template
        pool["amountPool"][index] = amount
    return objects
