"""Level 1: one single-ring pump and two slides, each behind its zone, the register.

    north (+z)  level zone (-14, 9)   Slide1 (-5, 8.8)   Slide2 (3, 8.8)   queue → (10..14, 6)
                gate and slide to z 17  their zones at z 6.2, splash pools at z 15
    Pump1 (-8, -2), its zone east of it (-5.6, -2), its upgrade zone west (-11.6, -2)
                                          register (4, -3)               spawn (14, -7)
    BoxArea (-8, -11), upgrade (-4.5, -11)  Trash (-13.5, -7)  player (0, -6)   entrance/exit (14, -18.3)
                       start money (x -2..2, z -15)
"""
from lib import *
from park import *
from screens import screens
from zones import *
from levelzone import level_zone

PLAYER_AT = (0, 0, -6)
PUMP_PRICE = 50
LEVEL_PRICE = 500
LEVEL_ZONE_AT = (-14, 0, 9)   # its gate and slide stand north of it, up to z 17.4


def with_child(o, child):
    o.setdefault("children", []).append(child)
    return o


def guided_level_zone():
    """The level zone; paying it also puts the guide's arrow and bubble away."""
    z = level_zone("/LevelZone", LEVEL_ZONE_AT, LEVEL_PRICE)
    for c in z["children"]:
        if c.get("name") == "BuyLevel":
            for k in c["components"]:
                if k["type"] == "BuyLevel":
                    k["tutorialCanvas"] = "/TutorialCanvas/Bubble"
                    k["arrow"] = "/TutorialArrow"
    return z


def footprint(name, pos, size):
    """Keeps customers off the ground a locked piece will stand on (the mesh is built at load)."""
    return obj(name, pos=pos, comps=[nav_obstacle(size, (0, 0.5, 0))])


def slide_manager():
    m = "/SlideManager"

    def locked(k, x, color):
        name, zone = f"Slide{k}", f"BuySlide{k}"
        s = slide(m + "/" + zone, name, (0, 0, 2.6), name + "Delivery", color, active=False)
        return slide_zone(m, zone, (x, 0, 6.2), s, name, k - 1)

    return obj("SlideManager", comps=[
        comp("SlideManager", waitPos=m + "/WaitPoint", consumerInputCapacity=2, slides=[],
             lockedSlides=[m + "/BuySlide1", m + "/BuySlide2"]),
    ], children=[
        # Groups queue along its forward axis (+x), 4 units apart; the NewCashier cohorts along +z.
        obj("WaitPoint", pos=(9, 0, 6), rot=(0, 90, 0), children=[
            shape("Rope", "box", "#ffeb3b", pos=(0, 0.02, 4), scale=(0.8, 0.03, 9), shadow=False)]),
        locked(1, -5, "#ff7043"),
        locked(2, 3, "#ab47bc"),
        # The slides' towers and pools, reserved on the navigation mesh while they are locked.
        footprint("Slide1TowerFootprint", (-5, 0, 10.0), (2.4, 1, 2.4)),
        footprint("Slide1PoolFootprint", (-5, 0, 15.2), (3.8, 1, 3.8)),
        footprint("Slide2TowerFootprint", (3, 0, 10.0), (2.4, 1, 2.4)),
        footprint("Slide2PoolFootprint", (3, 0, 15.2), (3.8, 1, 3.8)),
    ])


def pump_manager():
    """The single-ring pump waits under its zone; its upgrade zone stands behind it (west)."""
    zone = "/PumpManager/BuySinglePump"
    p = pump("Pump1", (-2.4, 0, 0), "FloatSingleRing", "DeflatedPink", "single", "Pump1Input", "Pump1Output",
             rot=90, parent=zone, active=False)
    p["children"].append(pump_upgrade_zone(zone + "/Pump1", (0, 0, -3.6), rot=(0, -90, 0)))
    return obj("PumpManager", comps=[
        comp("PumpManager", lockedPump=[zone], checkBuying="/CheckBuying"),
    ], children=[
        pump_zone("/PumpManager", "BuySinglePump", (-5.6, 0, -2), PUMP_PRICE, "single", p, "Pump1",
                  zone + "/Pump1/Upgrade", 1),
        pump_footprint("Pump1Footprint", (-8, 0, -2), rot=90),
    ])


# The guide's arrow spots, by spot number (see tutorials/Tutorial.h); 8 and 11 are not pointed at.
SPOTS = {
    0: "/StartMoneySpot",
    1: "/SlideManager/BuySlide1",
    2: "/PumpManager/BuySinglePump",
    3: "/BoxArea",
    4: "/PumpManager/BuySinglePump/Pump1/Pump1Input",
    5: "/PumpManager/BuySinglePump/Pump1/Pump1Output",
    6: "/SlideManager/BuySlide1/Slide1/Delivery/Slide1Delivery",
    7: "/CashRegister/CashRegisterZone",
    9: "/SlideManager/BuySlide2",
    10: "/LevelZone/BuyLevel",
    12: "/Trash",
}


def guide():
    """The first level's guide: the arrow over the place to go, the title bubble on the screen, and
    the Tutorial that moves them. Spots without a place point at the arrow's own rest spot."""
    spots = [SPOTS.get(k, "/TutorialArrowRest") for k in range(max(SPOTS) + 1)]
    tutorial = comp(
        "Tutorial", pos=spots, arrow="/TutorialArrow", titleText="/TutorialCanvas/Bubble/Title:UIText",
        player="/Player", consumerManager="/GameManager:ConsumerManager",
        slide="/SlideManager/BuySlide1/Slide1:SlideController", slide2="/SlideManager/BuySlide2/Slide2:SlideController",
        slideBuyArea="/SlideManager/BuySlide1:Purchase", slideBuyArea2="/SlideManager/BuySlide2:Purchase",
        pumpBuyArea="/PumpManager/BuySinglePump:Purchase", producer="/PumpManager/BuySinglePump/Pump1:Producer",
        prodUpgrade="/PumpManager/BuySinglePump/Pump1/Upgrade:ProducerUpgrade",
        boxUpgrade="/Upgrades/UpgradeBoxArea:BoxesAreaUpgrade", boxzoneManager="/BoxArea:BoxzoneManager",
        slideInputArea=SPOTS[6], producerInputArea=SPOTS[4], buyLevel="/LevelZone/BuyLevel:BuyLevel",
        levelBuy="/LevelZone/BuyLevel:Purchase", ringType=2, indicator="/Player/Indicator:TargetIndicator")
    rect = lambda anchor, size, offset=(0, 0), pivot=None: dict(
        {"type": "UIRect", "anchor": list(anchor), "size": list(size), "offset": list(offset), "stretch": False},
        **({"pivot": list(pivot)} if pivot else {}))
    return [
        obj("Tutorial", comps=[tutorial]),
        obj("TutorialArrowRest", pos=(0, 0, -6)),
        # The arrow stands on its spot; its first child bobs; the head points down at the ground.
        obj("TutorialArrow", pos=(0, 0, -15.6), active=False, children=[
            obj("Base", children=[
                shape("Shaft", "cylinder", "#ffd600", pos=(0, 6.4, 0), scale=(0.45, 1.1, 0.45)),
                shape("Head", "cone", "#ffd600", pos=(0, 4.8, 0), rot=(180, 0, 0), scale=(1.3, 1.1, 1.3)),
            ]),
        ]),
        # Under the money panel, across the top of the screen: what to do next.
        obj("TutorialCanvas", comps=[comp("Canvas")], children=[
            obj("Bubble", active=False, comps=[rect((0.5, 1), (900, 110), (0, -190), pivot=(0.5, 1)),
                                               comp("UIPanel", color="#0277bdcc")], children=[
                obj("Title", comps=[comp("UIText", text="", fontSize=50, color="#ffffff")]),
            ]),
        ]),
    ]


def indicator():
    """The pointer at the player's feet: a flat arrowhead 1.6 units ahead, turned toward the guide's arrow."""
    return obj("Indicator", active=False, comps=[comp("TargetIndicator")], children=[
        shape("Head", "cone", "#ffd600", pos=(0, 0.15, 1.6), rot=(90, 0, 0), scale=(0.8, 0.9, 0.25), shadow=False),
    ])


def scene():
    consumer_manager = comp(
        "ConsumerManager", spawnDelay=3, consumerGroup=T + "ConsumerGroup", spawnPos="/CustomerSpawn",
        enabled=False, onboardingLimit=2, vipChance=0, consumerSpawnCount=0)
    objects = [
        physics_settings(),
        game_manager(False, consumer_manager),
        object_pool(),
        templates(),
        *ground(40),
        obj("Walks", children=[
            path_tile("WalkWest", (-8, -4), (3, 16)),
            path_tile("WalkNorth", (0, 6.6), (22, 2.6)),
            path_tile("WalkEast", (14, -6), (3, 24)),
            path_tile("WalkRegister", (7.5, -3), (9, 3)),
            path_tile("Plaza", (0, -13), (8, 6), color="#ffe0b2"),
        ]),
        with_child(player(PLAYER_AT), indicator()),
        camera(PLAYER_AT),
        hud(),
        *screens(1),
        level_sign((-3, 3.2, 3.5)),
        box_area("BoxArea", (-8, 0, -11)),
        trash("Trash", (-13.5, 0, -7)),
        obj("CheckBuying", comps=[comp("CheckBuying")]),
        pump_manager(),
        slide_manager(),
        cash_register("CashRegister", (4, 0, -3), "CashRegisterZone", rot=90),
        obj("StartMoney", children=[
            money_pile("StartMoney1", (-1.3, 0, -15.3), 25),
            money_pile("StartMoney2", (0, 0, -16.3), 25),
            money_pile("StartMoney3", (1.3, 0, -15.3), 25),
        ]),
        obj("StartMoneySpot", pos=(0, 0, -15.6)),
        obj("CustomerSpawn", pos=(14, 0, -7)),
        obj("ExitLocation", tag="ExitLocation", pos=(14, 0, -18.3)),
        entrance((14, 0, -18.9)),
        obj("Upgrades", children=[
            box_area_upgrade_zone("/Upgrades", "UpgradeBoxArea", (-4.5, 0, -11), "/BoxArea"),
        ]),
        guided_level_zone(),
        obj("Decor", children=[
            palm("PalmA", (-17, 0, -17)),
            palm("PalmB", (-18, 0, 18.6), lean=6),
            palm("PalmC", (17, 0, 17), lean=-6),
            palm("PalmD", (17.5, 0, -2)),
            palm("PalmE", (-17.5, 0, 4)),
            umbrella("UmbrellaA", (17, 0, -12), "#ff7043"),
            umbrella("UmbrellaB", (16, 0, 11), "#29b6f6"),
            umbrella("UmbrellaC", (8, 0, 17), "#ffeb3b"),
            umbrella("UmbrellaD", (-13, 0, -15), "#f06292"),
        ]),
        *guide(),
    ]
    return {"objects": objects}


if __name__ == "__main__":
    write("scenes/Level1.json", scene())
