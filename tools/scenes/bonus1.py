"""Bonus 1: three single-ring pumps that start with 10 boxes and 10 floats each, three open slides,
three customer groups already standing in line. Customers pay the player directly after their ride.

    north (+z)   Slide1 (-9, 8.8)   Slide2 (-1, 8.8)   Slide3 (7, 8.8)
    Pump3 (-14, 4)
    Pump2 (-14, -3)                                     queue (15, -11 → -3), groups in line
    Pump1 (-14, -10) BoxArea (-7, -14)  Trash (-2, -15) spawn (15, -15)   entrance/exit (15, -18.3)
"""
from lib import *
from park import *
from screens import screens
from levelzone import level_zone
import guides

PLAYER_AT = (-4, 0, -6)
# The level zone's price: the riders pay 12 each, and a bonus level should last about as long as a
# short level (5 minutes or more with the autopilot).
LEVEL_PRICE = 1200


def slide_manager():
    return obj("SlideManager", comps=[
        comp("SlideManager", waitPos="/SlideManager/WaitPoint", consumerInputCapacity=3,
             slides=["/SlideManager/Slide1", "/SlideManager/Slide2", "/SlideManager/Slide3"]),
    ], children=[
        # Groups queue along its forward axis (+z), 4 units apart; the NewCashier cohorts along −x.
        obj("WaitPoint", pos=(15, 0, -12), children=[
            shape("Rope", "box", "#ffeb3b", pos=(0, 0.02, 5), scale=(0.8, 0.03, 11), shadow=False)]),
        slide("/SlideManager", "Slide1", (-9, 0, 8.8), "Slide1Delivery", "#ff7043"),
        slide("/SlideManager", "Slide2", (-1, 0, 8.8), "Slide2Delivery", "#ab47bc", pool_color="#4dd0e1"),
        slide("/SlideManager", "Slide3", (7, 0, 8.8), "Slide3Delivery", "#26a69a"),
    ])


def scene():
    consumer_manager = comp(
        "ConsumerManager", spawnDelay=3, consumerGroup=T + "ConsumerGroup", spawnPos="/CustomerSpawn",
        onboardingLimit=0, vipChance=0, consumerSpawnCount=0)
    # Placed in line at the queue spots (waiting point + forward × (4b + 1)); filled when the
    # spawner starts.
    groups = [inst("ConsumerGroup", name=f"Group{b + 1}", pos=(15, 0, -12 + 4 * b + 1),
                   overrides={"": {"ConsumerGroup": {"state": 3}}}) for b in range(3)]
    objects = [
        physics_settings(),
        game_manager(True, consumer_manager),
        object_pool(),
        templates(),
        *ground(40),
        obj("Walks", children=[
            path_tile("WalkPumps", (-11.4, -1), (3, 18)),
            path_tile("WalkNorth", (-1, 6.6), (26, 2.6)),
            path_tile("WalkQueue", (15, -7), (3, 22)),
            path_tile("Plaza", (-5, -10), (10, 6), color="#ffe0b2"),
        ]),
        player(PLAYER_AT),
        camera(PLAYER_AT),
        hud(),
        *screens(1, bonus=True),
        level_sign((3, 3.4, 19)),
        box_area("BoxArea", (-7, 0, -14)),
        trash("Trash", (-2, 0, -15)),
        pump("Pump1", (-14, 0, -10), "FloatSingleRing", "DeflatedPink", "single", "Pump1Input", "Pump1Output", rot=90),
        pump("Pump2", (-14, 0, -3), "FloatSingleRing", "DeflatedPink", "single", "Pump2Input", "Pump2Output", rot=90,
             color="#ffa726"),
        pump("Pump3", (-14, 0, 4), "FloatSingleRing", "DeflatedPink", "single", "Pump3Input", "Pump3Output", rot=90,
             color="#ec407a"),
        slide_manager(),
        obj("Groups", children=groups),
        obj("CustomerSpawn", pos=(15, 0, -15)),
        obj("ExitLocation", tag="ExitLocation", pos=(15, 0, -18.3)),
        entrance((15, 0, -18.9)),
        level_zone("/LevelZone", (3, 0, -9), LEVEL_PRICE),
        obj("Decor", children=[
            palm("PalmA", (-17.5, 0, -17)),
            palm("PalmB", (-17, 0, 17), lean=6),
            palm("PalmC", (17, 0, 17), lean=-6),
            palm("PalmD", (10, 0, -16)),
            umbrella("UmbrellaA", (-16, 0, 13), "#ff7043"),
            umbrella("UmbrellaB", (17, 0, 8), "#29b6f6"),
            umbrella("UmbrellaC", (11, 0, 17), "#ffeb3b"),
            umbrella("UmbrellaD", (3, 0, -16), "#f06292"),
        ]),
    ]
    return {"objects": guides.bonus_guide(objects)}


if __name__ == "__main__":
    write("scenes/Bonus1.json", scene())
