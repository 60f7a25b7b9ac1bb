"""A small park around one cannon slide, for the cannon tests: the player, a wallet's worth of start
money, the chain of three cannon zones (the first unlocks the cannon, the other two markers), the
main slides' queue point, and the exit. Run: python3 tests/data/cannon/cannon_park.py

Plan (x east, z north): player (0, 0, -6), start money (3, 0, -6); cannon zones at z 2, x -6, 0, 6;
the cannon at (-8, 0, 12) shoots toward −x into a pool at x -16; its line runs east from (-5, 0, 8);
the button zone at (-2, 0, 4), a free spot (-2, 0, -1) south of it; the slide queue point (10, 0, 8); the exit (15, 0, -15).
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[2] / "tools" / "scenes"))

from lib import *  # noqa: E402
from park import *  # noqa: E402
from zones import pay_zone  # noqa: E402

C = (-8, 0, 12)


def rel(p):
    return (p[0] - C[0], p[1] - C[1], p[2] - C[2])


def cannon(parent):
    path = parent + "/Cannon1"
    ctl = path + "/Controller"
    return obj("Cannon1", pos=C, active=False, comps=[comp("Animator")], children=[
        obj("Body", children=[
            shape("Base", "box", "#6d4c41", pos=(0, 0.4, 0), scale=(1.6, 0.8, 1.6)),
            shape("Barrel", "cylinder", "#37474f", pos=(-0.4, 1.4, 0), rot=(0, 0, 55), scale=(0.7, 1.1, 0.7)),
            shape("Pool", "box", "#29b6f6", pos=(-8, 0.02, 0), scale=(4, 0.04, 4), shadow=False),
        ]),
        obj("Controller", comps=[
            comp("CannonController", waitPos=ctl + "/LineStart", topPos=ctl + "/Seat",
                 slidePos=[ctl + "/Flight0", ctl + "/Flight1", ctl + "/Flight2", ctl + "/Flight3"],
                 fire=ctl + "/Fuse", fireFinalPos=ctl + "/FuseEnd", cannonButton=ctl + "/ButtonStand/Button",
                 readyPopup=ctl + "/Popup", cannonSfx="cannon", slideManager="/SlideManager"),
            comp("AudioSource"),
        ], children=[
            obj("LineStart", pos=rel((-5, 0, 8))),
            obj("Seat", pos=(0, 1.6, 0)),
            obj("Flight0", pos=(0, 1.6, 0)),
            obj("Flight1", pos=(-4, 6, 0)),
            obj("Flight2", pos=(-8, 0, 0)),
            obj("Flight3", pos=(-8, 0, -3.5)),
            shape("Fuse", "sphere", "#ff6f00", pos=(0.6, 0.9, 0), scale=0.25),
            obj("FuseEnd", pos=(0.1, 1.3, 0)),
            # The button sinks to local height -0.9 when pressed and rises to -0.5 for a ready rider.
            obj("ButtonStand", pos=(rel((-2, 0, 4))[0], 1.0, rel((-2, 0, 4))[2]), children=[
                shape("Button", "cylinder", "#e53935", pos=(0, -0.9, 0), scale=(1.2, 0.25, 1.2))]),
            obj("CannonButton", tag="Cannon", pos=rel((-2, 0, 4)),
                comps=[box_collider((2, 2, 2), (0, 1, 0), trigger=True)]),
            obj("Popup", pos=(0, 3.2, 0), comps=[comp("SpriteLabel", sprite="bubble", size=[1.2, 1.1])]),
        ]),
    ])


def cannon_zones():
    m = "/CannonManager"
    zones = []
    for k, x in enumerate((-6, 0, 6)):
        name = f"BuyCannon{k + 1}"
        z = m + "/" + name
        if k == 0:
            result, kids = z + "/Cannon1", [cannon(z)]
            body = z + "/Cannon1/Body"
        else:
            marker = obj(f"Marker{k + 1}", active=False, children=[shape("Sign", "box", "#ffca28", scale=0.5)])
            result, kids, body = z + f"/Marker{k + 1}", [marker], z + f"/Marker{k + 1}/Sign"
        zones.append(pay_zone(m, name, (x, 0, 2), 50, [comp("BuyCannonSlide", id=k + 1, resultObj=result, body=body)],
                              word="CANNON", zone_fields=dict(isCannonBuyArea=True), children=kids))
    return obj("CannonManager", comps=[
        comp("CannonManager", lockedCannons=[m + f"/BuyCannon{k + 1}" for k in range(3)], checkBuying="/CheckBuying"),
    ], children=zones)


def pool_with_cannon_customers():
    o = object_pool()
    c = o["components"][0]
    c["objects"][14] = T + "CannonCustomer"
    c["amountPool"][14] = 4
    return o


def scene():
    consumer_manager = comp("ConsumerManager", enabled=False, spawnDelay=3, consumerGroup=T + "ConsumerGroup",
                            spawnPos="/CustomerSpawn")
    t = templates()
    t["children"].append(inst("CannonCustomer", name="CannonCustomer"))
    return {"objects": [
        physics_settings(),
        game_manager(False, consumer_manager),
        pool_with_cannon_customers(),
        t,
        *ground(40),
        player((0, 0, -6)),
        camera((0, 0, -6), 40),
        hud(),
        obj("CheckBuying", comps=[comp("CheckBuying")]),
        obj("SlideManager", comps=[comp("SlideManager", waitPos="/SlideManager/WaitPoint", slides=[],
                                        lockedSlides=[])],
            children=[obj("WaitPoint", pos=(10, 0, 8))]),
        cannon_zones(),
        obj("StartMoney", children=[money_pile("StartMoney1", (2, 0, -6), 80)]),
        obj("PlayerSpot", pos=(-2, 0, -1)),  # where the tests send the player between presses
        obj("CustomerSpawn", pos=(15, 0, 15)),
        obj("ExitLocation", tag="ExitLocation", pos=(15, 0, -15)),
    ]}


if __name__ == "__main__":
    out = HERE / "CannonPark.json"
    out.write_text(dumps(scene()))
    print("wrote", out)
