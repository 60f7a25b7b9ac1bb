"""Level 1: one single-ring pump, two slides (the second waits for its zone), the register.

    north (+z)         Slide1 (-5, 8.8)   Slide2 (3, 8.8, locked)        queue → (10..14, 6)
                       splash pools at z 15
    Pump1 (-8, -2), zones east of it      register (4, -3)               spawn (14, -7)
    BoxArea (-8, -11)  Trash (-13.5, -7)  player (0, -9)                 entrance/exit (14, -18.3)
                       start money (x -2..2, z -15)
"""
from lib import *
from park import *

PLAYER_AT = (0, 0, -6)


def footprint(name, pos, size):
    """Keeps customers off the ground a locked piece will stand on (the mesh is built at load)."""
    return obj(name, pos=pos, comps=[nav_obstacle(size, (0, 0.5, 0))])


def slide_manager():
    return obj("SlideManager", comps=[
        comp("SlideManager", waitPos="/SlideManager/WaitPoint", consumerInputCapacity=2,
             slides=["/SlideManager/Slide1"]),
    ], children=[
        # Groups queue along its forward axis (+x), 4 units apart; the NewCashier cohorts along +z.
        obj("WaitPoint", pos=(9, 0, 6), rot=(0, 90, 0), children=[
            shape("Rope", "box", "#ffeb3b", pos=(0, 0.02, 4), scale=(9, 0.03, 0.8), shadow=False)]),
        slide("/SlideManager", "Slide1", (-5, 0, 8.8), "Slide1Delivery", "#ff7043"),
        slide("/SlideManager", "Slide2", (3, 0, 8.8), "Slide2Delivery", "#ab47bc", active=False),
        # Slide2's tower and pool, reserved on the navigation mesh while it is locked.
        footprint("Slide2TowerFootprint", (3, 0, 10.0), (2.4, 1, 2.4)),
        footprint("Slide2PoolFootprint", (3, 0, 15.2), (3.8, 1, 3.8)),
    ])


def scene():
    consumer_manager = comp(
        "ConsumerManager", spawnDelay=3, consumerGroup=T + "ConsumerGroup", spawnPos="/CustomerSpawn",
        isSingleRing=True, onboardingLimit=2, vipChance=0, consumerSpawnCount=0)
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
        player(PLAYER_AT),
        camera(PLAYER_AT),
        hud(),
        level_sign((-3, 3.2, 3.5)),
        box_area("BoxArea", (-8, 0, -11)),
        trash("Trash", (-13.5, 0, -7)),
        pump("Pump1", (-8, 0, -2), "FloatSingleRing", "DeflatedPink", "single", "Pump1Input", "Pump1Output", rot=90),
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
        # Where the pay-in zones of the next issue go.
        obj("Zones", children=[
            zone_placeholder("BuySlide1", (-5, 0, 6.2), "SLIDE"),
            zone_placeholder("BuySlide2", (3, 0, 6.2), "SLIDE"),
            zone_placeholder("BuyPump1", (-8, 0, -2.5), "PUMP"),
            zone_placeholder("UpgradePump1", (-11.5, 0, -2), "PUMP+"),
            zone_placeholder("UpgradeBoxArea", (-4.5, 0, -11), "BOX+"),
            zone_placeholder("BuyLevel", (12, 0, 14), "LEVEL"),
        ]),
        obj("Decor", children=[
            palm("PalmA", (-17, 0, -17)),
            palm("PalmB", (-17, 0, 17), lean=6),
            palm("PalmC", (17, 0, 17), lean=-6),
            palm("PalmD", (17.5, 0, -2)),
            palm("PalmE", (-16.5, 0, 6)),
            umbrella("UmbrellaA", (-15, 0, 12), "#ff7043"),
            umbrella("UmbrellaB", (16, 0, 11), "#29b6f6"),
            umbrella("UmbrellaC", (8, 0, 17), "#ffeb3b"),
            umbrella("UmbrellaD", (-13, 0, -15), "#f06292"),
        ]),
    ]
    return {"objects": objects}


if __name__ == "__main__":
    write("scenes/Level1.json", scene())
