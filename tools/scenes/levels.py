"""Levels 2 to 13: one park plan, filled per level from the LEVELS table below (prices, pump chain,
slides, staff, start money). Run from anywhere: python3 tools/scenes/levels.py

Plan (x east, z north; the ground is 60 × 60, the camera looks north; places in PLACES below):

    z 9     slides in unlocking order at x -6, -14, 2, -22 (towers z 10, pools z 15); zones in front, z 6.2
    z 6.5   slide queue from (9, 6.5) along +x (and +z in the NewCashier cohorts), 4 units a group
    z 1.5   the level sign (-11), the player's start (-4), start money east of it (1)
    z -5    pumps in the chain's order at x -5, -12.5, 2.5, -20 (VIP pump spot at 10), facing north;
            their zones at z -2.6, their upgrade zones behind them at z -8.6
    z -9    register (17, -9): the player works it from x 15.1, customers queue along +x to 24.6
    z -14   trash (-22), carrier hire / upgrade (-17 / -13.5), the carrier's idle point (-10),
            player upgrade (-4.5), box area (0) and its upgrade (3.5), pumper hire / upgrade (7.5 / 11),
            cashier zone (15.1, -13.2)
    z -22   the drop slide (levels 2-5): capsule (-18), its line east to x -11, its chute and splash pool
            west and south; its zone (-15.5, -18.6) and button (-12.5, -18.6) north of the line
    z 1.5   the player pool (levels 2 and 5): entry and unlock zone (4.3), tower, chute, basin to x 9.4
    east    customers come in at (26, 10), near the queue, and leave at (25, -17), near the register
            (a group is sent again only once all its members are out); level zone at (19, 14)

Levels 6 to 13 (LATE below) use the same plan on an 84 × 84 ground: slides 5 and 6 at x -30 and -38,
the second drop slide west of the first (capsule (-32, -22)), cannon 1 south of the plaza (at (7, -24),
shooting west; button (7, -21)), cannon 2 further south (at (-8, -32), shooting east), the money box
zone at (14, -30). A cannon's rider calls the autopilot away from everything else, so the cannons
spawn every 30 s, like the drop slides.
"""
import sys

from lib import *
from park import *
from screens import screens
from zones import *
from levelzone import level_zone
import guides
from attractions import cannon_chain, drop_slide_chain, player_pool, player_pool_footprint, with_riders

# ---- what each level sells, and for how much (tune here) ------------------------------------------
# pumps: the PumpManager chain in unlocking order, (kind, price); staff: worker hire price and the
# worker upgrades' maxLevel, or None; cashier: the cashier zone's price; customers (optional): fields
# of the customer manager to tune, e.g. dict(singleReward=15) (base money per single ring, 10 when
# left out, and so on for doubleReward 20, tripleReward 30, quadroReward 40); note_value (optional):
# the value of one note a customer pays (the game manager's moneyValueperObject, 1 when left out).
#
# Levels 3 to 5 cost two to three times level 2 and take the autopilot about twice as long at the
# customers' base money, so their customers pay more.


def rewards(percent):
    """The base money per ring kind at `percent` of the usual 10, 20, 30, 40."""
    return dict(singleReward=10 * percent // 100, doubleReward=20 * percent // 100,
                tripleReward=30 * percent // 100, quadroReward=40 * percent // 100)


LEVELS = {
    2: dict(start_money=125, level_price=600, pumps=[("single", 50), ("multi", 50)], slides=3, queue=4,
            cashier=100, staff=None, pump_max_level=5,
            spots=["DropSlide", "PlayerPool"]),
    3: dict(start_money=190, level_price=1200, pumps=[("single", 65), ("multi", 100), ("watermelon", 300)],
            slides=4, queue=5, cashier=100, staff=dict(price=150, max_level=3), pump_max_level=6,
            spots=["DropSlide", "GiftDrop"], next_bonus=True, customers=rewards(150)),
    4: dict(start_money=100, level_price=2000, pumps=[("banana", 75), ("single", 75), ("multi", 150)],
            slides=4, queue=5, cashier=100, staff=dict(price=150, max_level=4), pump_max_level=7,
            spots=["DropSlide", "VipPump"], customers=rewards(175)),
    5: dict(start_money=100, level_price=3000,
            pumps=[("watermelon", 75), ("single", 75), ("multi", 150), ("banana", 200)],
            slides=4, queue=5, cashier=100, staff=dict(price=150, max_level=6), pump_max_level=8,
            spots=["DropSlide", "VipPump", "PlayerPool"], customers=rewards(240)),
}

# Levels 6 to 13 share one park: a wrapped level may load any of these scenes over another one's
# stored keys, so the pump chain, the slides and every attraction zone stand on the same spots at the
# same prices in all of them; only the level price, the slide count, which attractions are built and
# the customers' money differ. The ground is wider (slides 5 and 6 west, cannons south).
# attractions: drop slides (0 to 2), cannons (0 to 2), the player pool, the money box.
# pump_max, staff_max: the pump and worker upgrades' top level (10 when left out): every level of
# them is a walk and a stand, so fewer of them keep a level's minutes in bounds.
# reward: the customers' money in percent of the usual (a multiple of 50, so that every kind's pay
# is a whole number of notes of NOTE_VALUE). Past level 13 these scenes come round again at level
# prices that grow by 2000 a level (up to 44000 at level 25) while the customers' money stays, so
# the first time round is the shorter one.
LATE_PUMPS = [("single", 75), ("multi", 150), ("watermelon", 300), ("banana", 500)]
LATE = {
    6: dict(price=6000, slides=5, drop=1, cannons=1, next_bonus=True, reward=1200),
    7: dict(price=7000, slides=5, drop=1, money_box=True, reward=1300),
    8: dict(price=10000, slides=5, cannons=2, reward=1400),
    9: dict(price=12000, slides=5, drop=2, money_box=True, next_bonus=True, reward=1550, pump_max=8, staff_max=8),
    10: dict(price=14000, slides=6, cannons=1, pool=True, money_box=True, reward=1600, pump_max=8, staff_max=7),
    11: dict(price=16000, slides=6, drop=1, cannons=1, money_box=True, reward=1750, pump_max=7, staff_max=6),
    12: dict(price=18000, slides=6, drop=2, cannons=1, next_bonus=True, reward=2300, pump_max=7, staff_max=6),
    13: dict(price=20000, slides=6, drop=2, cannons=2, pool=True, money_box=True, reward=3100, pump_max=7, staff_max=6),
}
# The value of one money note a customer pays in these levels. A customer pays one note a frame, so
# with notes of 1 the register's queue, not the park, held back what the level earned per minute.
NOTE_VALUE = 6
for _n, _l in LATE.items():
    LEVELS[_n] = dict(
        start_money=100, level_price=_l["price"], pumps=LATE_PUMPS, slides=_l["slides"], queue=5, cashier=100,
        staff=dict(price=150, max_level=_l.get("staff_max", 10)), pump_max_level=_l.get("pump_max", 10), ground=84,
        spots=["VipPump"] + (["DropSlide"] if _l.get("drop") else []) + (["PlayerPool"] if _l.get("pool") else []),
        drop_slides=_l.get("drop", 0), cannons=_l.get("cannons", 0), money_box=_l.get("money_box", False),
        customers=rewards(_l["reward"]), note_value=NOTE_VALUE, **(dict(next_bonus=True) if _l.get("next_bonus") else {}))

# The attractions on the reserved spots: the drop slide's zone price and the pool's, per level.
DROP_SLIDE_PRICE = {2: 50, 3: 100, 4: 150, 5: 150, **{n: 200 for n in LATE}}
POOL_PRICE = {2: 100, 5: 200, **{n: 200 for n in LATE}}
# The drop slide: its zone and button zone side by side north of the capsule, its line running east.
DROP_SLIDE_ZONE = (-15.5, 0, -18.6)
DROP_SLIDE_BUTTON = (-12.5, 0, -18.6)
DROP_SLIDE_CAPSULE = (-18, 0, -22)
DROP_SLIDE_LINE = (1, 0, 0)
POOL_AT = (7, 0, 1.5)             # the player pool; its entry (and unlock) zone stands 2.7 west of it
# Levels 6 to 13: the second drop slide west of the first, its line also running east; the first
# cannon south of the plaza (its button near the box area: a ready rider calls the player away from
# everything else), shooting west, the second further south shooting east, each pool 8 units off;
# the money box south-east (its chest 3.2 north of its zone, deposit west, piggy bank east).
DROP_SLIDE2 = dict(zone=(-29.5, 0, -18.6), button=(-26.5, 0, -18.6), capsule=(-32, 0, -22), line=(1, 0, 0))
SECOND_DROP_SLIDE_PRICE = 400
CANNONS = [dict(zone=(10.5, 0, -21), at=(7, 0, -24), line_start=(9.5, 0, -24), button=(7, 0, -21), shot=(-1, 0, 0),
                color="#ffca28"),
           dict(zone=(-11.5, 0, -28), at=(-8, 0, -32), line_start=(-10.5, 0, -32), button=(-8, 0, -28),
                shot=(1, 0, 0), color="#ff8a65")]
CANNON_PRICES = [250, 500]
CANNON_SPAWN_SECONDS = 30
MONEY_BOX_AT = (14, 0, -30)
MONEY_BOX_PRICE = 300

# Percent chance that a group is a VIP group, in the levels with a VIP pump (none elsewhere: a VIP
# who never gets a unicorn would hold its slide for ever).
VIP_CHANCE = 5

GROUND = 60
PLAYER_AT = (-4, 0, 1.5)
START_MONEY_AT = (1, 0, 1.5)    # east of the player, clear of the zones (the notes scatter about a unit)
SLIDE_X = [-6, -14, 2, -22, -30, -38]   # in unlocking order: the first ones nearest the start
SLIDE_Z = 8.8
SLIDE_ZONE_Z = 6.2
SLIDE_COLORS = ["#ff7043", "#ab47bc", "#26a69a", "#ffca28", "#ec407a", "#7e57c2"]
POOL_COLORS = ["#29b6f6", "#4dd0e1", "#4fc3f7", "#81d4fa", "#29b6f6", "#4dd0e1"]
PUMP_X = [-5, -12.5, 2.5, -20]
PUMP_Z = -5
PUMP_ZONE_Z = -2.6
BOX_AREA = (0, 0, -14)           # the carrier's idle point, 10 units west of it, stays free
REGISTER = (17, 0, -9)
# The other pay-in zones, each on its own spot.
PLACES = dict(
    carrier_hire=(-17, 0, -14), carrier_upgrade=(-13.5, 0, -14), carrier_spawn=(-17, 0, -17.5),
    player_upgrade=(-4.5, 0, -14), box_upgrade=(3.5, 0, -14),
    pumper_hire=(7.5, 0, -14), pumper_upgrade=(11, 0, -14), pumper_spawn=(7.5, 0, -17.5),
    cashier=(15.1, 0, -13.2), cashier_waits=(20, 0, -13.5),
    trash=(-22, 0, -14), level_zone=(19, 0, 14),
    spawn=(26, 0, 10), exit=(25, 0, -17),
)

# kind: (object name, product template, deflated template, icon, building colour)
PUMP_KINDS = {
    "single": ("SinglePump", "FloatSingleRing", "DeflatedPink", "single", "#26c6da"),
    "multi": ("MultiplePump", "FloatMultipleRing", "DeflatedBlue", "multi", "#ffa726"),
    "watermelon": ("WatermelonPump", "FloatWatermelon", "DeflatedPink", "watermelon", "#66bb6a"),
    "banana": ("BananaPump", "FloatBanana", "DeflatedBlue", "banana", "#fdd835"),
}

# Places kept free for what later issues add (inactive markers, like the level-1 placeholders).
SPOTS = {
    "DropSlide": ((-15, 0, -22), "DROP SLIDE", (6, 5)),
    "PlayerPool": ((7, 0, 1.5), "POOL", (5, 3.5)),
    "VipPump": ((10, 0, -5), "VIP PUMP", (6, 5)),
    "GiftDrop": ((8, 0, -10), "GIFT", (2.4, 2.4)),
}


def footprint(name, pos, size):
    """Keeps customers off the ground a locked piece will stand on (the mesh is built at load)."""
    return obj(name, pos=pos, comps=[nav_obstacle(size, (0, 0.5, 0))])


def reserved(name, pos, label, size):
    return obj(name, pos=pos, active=False, children=[
        zone_pad("#ffffff", size),
        obj("Label", pos=(0, 0.1, 0), rot=(90, 0, 0), comps=[
            comp("TextLabel", text=label, fontSize=0.6, color="#0277bd", billboard=False)]),
    ])


VIP_PUMP_ZONE_Z = 2.6  # the zone in front of the VIP pump (+z), like a pump's zones


def vip_pump(pos):
    """The hand pump of the unicorn float: standing still in its zone, the player walks to the
    wait point in front of it, works the handle three times and gets one unicorn."""
    p = "/VipPump/"
    return obj("VipPump", pos=pos, comps=[
        comp("VipFloatProducer", pumpWaitPos=p + "WaitPoint", pumpPos=p + "Building/Tank",
             pumpHandle=p + "Building/Handle", inputObject=p + "Building/DeflatedUnicorn",
             outputObject=T + "FloatUnicorn", isActive=True, particleEffect=p + "VipFx:ParticleEffect",
             spawnPos=p + "SpawnPoint", pumpSound="pump"),
        comp("AudioSource"),
    ], children=[
        obj("Building", children=[
            shape("Base", "box", "#eceff1", pos=(0, 0.15, 0), scale=(2.2, 0.3, 2.2)),
            shape("Tank", "cylinder", "#f48fb1", pos=(0, 1.0, 0), scale=(1.6, 0.7, 1.6)),
            shape("Band", "cylinder", "#ffd600", pos=(0, 1.2, 0), scale=(1.65, 0.12, 1.65)),
            obj("Handle", pos=(0, 2.4, 0), children=[
                shape("Rod", "cylinder", "#90a4ae", pos=(0, -0.2, 0), scale=(0.12, 0.45, 0.12)),
                shape("Grip", "capsule", "#e040fb", pos=(0, 0.25, 0), rot=(0, 0, 90), scale=(0.2, 0.45, 0.2)),
            ]),
            # The deflated unicorn lies on the tank while a float is offered.
            obj("DeflatedUnicorn", pos=(0, 1.75, 0), children=[
                shape("Flat", "box", "#f8bbd0", scale=(1.1, 0.08, 1.1)),
                shape("Horn", "cone", "#ffd600", pos=(0, 0.12, 0.35), rot=(60, 0, 0), scale=(0.1, 0.25, 0.1)),
            ]),
        ]),
        obj("Footing", comps=solid((2.2, 2.2, 2.2), (0, 1.1, 0))),
        obj("Sign", pos=(0, 3.4, 0), comps=[comp("SpriteLabel", sprite="unicorn", size=[1, 1])]),
        obj("VipPumpZone", tag="VipPumpArea", pos=(0, 0, VIP_PUMP_ZONE_Z),
            comps=[box_collider((2.6, 2, 2.2), (0, 1, 0), trigger=True)],
            children=[zone_pad("#f8bbd0", (2.6, 2.2))]),
        obj("WaitPoint", pos=(0, 0, 1.9)),
        obj("SpawnPoint", pos=(0, 1.3, 1.2)),
        inst("PumpEffect", name="VipFx", pos=(0, 1.3, 1.2)),
    ])


def slide_chain(n, queue):
    """The slide manager with its n slides, each waiting inactive under its zone."""
    m = "/SlideManager"
    zones, marks = [], []
    for k in range(n):
        name, x = f"Slide{k + 1}", SLIDE_X[k]
        zone = f"BuySlide{k + 1}"
        s = slide(m + "/" + zone, name, (0, 0, SLIDE_Z - SLIDE_ZONE_Z), name + "Delivery", SLIDE_COLORS[k],
                  active=False, pool_color=POOL_COLORS[k])
        zones.append(slide_zone(m, zone, (x, 0, SLIDE_ZONE_Z), s, name, k))
        marks += [footprint(name + "TowerFootprint", (x, 0, SLIDE_Z + 1.2), (2.4, 1, 2.4)),
                  footprint(name + "PoolFootprint", (x, 0, SLIDE_Z + 6.4), (3.8, 1, 3.8))]
    return obj("SlideManager", comps=[
        comp("SlideManager", waitPos=m + "/WaitPoint", consumerInputCapacity=queue, slides=[],
             lockedSlides=[m + f"/BuySlide{k + 1}" for k in range(n)]),
    ], children=[
        # Groups queue along its forward axis (+x), 4 units apart; the NewCashier cohorts along +z.
        obj("WaitPoint", pos=(9, 0, 6.5), rot=(0, 90, 0), children=[
            shape("Rope", "box", "#ffeb3b", pos=(0, 0.02, 2 * queue), scale=(0.8, 0.03, 4 * queue + 1),
                  shadow=False)]),
        *zones, *marks,
    ])


def pump_chain(pumps, max_level):
    """The pump manager; each pump waits inactive under its zone, its upgrade zone behind it."""
    m = "/PumpManager"
    zones, marks = [], []
    for k, (kind, price) in enumerate(pumps):
        name, product, deflated, icon, color = PUMP_KINDS[kind]
        zone = "Buy" + name
        zpath = m + "/" + zone
        ppath = zpath + "/" + name
        x = PUMP_X[k]
        p = pump(name, (0, 0, PUMP_Z - PUMP_ZONE_Z), product, deflated, icon, name + "Input", name + "Output",
                 is_banana=(kind == "banana"), color=color, parent=zpath, active=False)
        p["components"][0]["maxLevel"] = max_level
        p["children"].append(pump_upgrade_zone(ppath, (0, 0, -3.6)))  # behind the pump, z -8.6
        zones.append(pump_zone(m, zone, (x, 0, PUMP_ZONE_Z), price, kind, p, name, ppath + "/Upgrade", k + 1))
        marks.append(pump_footprint(name + "Footprint", (x, 0, PUMP_Z)))
    return obj("PumpManager", comps=[
        comp("PumpManager", lockedPump=[m + "/Buy" + PUMP_KINDS[k][0] for k, _ in pumps], checkBuying="/CheckBuying"),
    ], children=zones + marks)


def start_money(total):
    """Piles of at most 50 in a row beside the player's start."""
    piles, k = [], 0
    amounts = [50] * (total // 50) + ([total % 50] if total % 50 else [])
    for k, amount in enumerate(amounts):
        dx = (k - (len(amounts) - 1) / 2) * 1.4
        piles.append(money_pile(f"StartMoney{k + 1}", (START_MONEY_AT[0] + dx, 0, START_MONEY_AT[2] + 0.4 * (k % 2)),
                                amount))
    return obj("StartMoney", children=piles)


def staff_zones(level):
    """Carrier, pumper and cashier zones, and the cashier who waits for the cashier zone."""
    z = "/Staff"
    kids = []
    staff = level["staff"]
    if staff:
        kids += hire_zones(z, 0, PLACES["carrier_hire"], PLACES["carrier_upgrade"], staff["price"],
                           "/WorkerTemplates/Carrier", PLACES["carrier_spawn"], staff["max_level"])
        kids += hire_zones(z, 1, PLACES["pumper_hire"], PLACES["pumper_upgrade"], staff["price"],
                           "/WorkerTemplates/Pumper", PLACES["pumper_spawn"], staff["max_level"])
    kids.append(cashier_zone(z, "HireCashier", PLACES["cashier"], level["cashier"], "/Cashier"))
    return obj("Staff", children=kids)


def scene(n):
    level = LEVELS[n]
    consumer_manager = comp(
        "ConsumerManager", enabled=False, spawnDelay=3, consumerGroup=T + "ConsumerGroup", spawnPos="/CustomerSpawn",
        onboardingLimit=0, vipChance=VIP_CHANCE if "VipPump" in level["spots"] else 0, consumerSpawnCount=0,
        **level.get("customers", {}))
    manager = game_manager(False, consumer_manager)
    if level.get("next_bonus"):
        manager["components"][1]["isNextLevelBonus"] = True  # into bonus scene 0 in the bonus cohorts
    if level.get("note_value"):
        manager["components"][1]["moneyValueperObject"] = level["note_value"]
    objects = [
        physics_settings(),
        manager,
        object_pool(),
        templates(),
        *([obj("WorkerTemplates", active=False, children=[inst("Carrier", name="Carrier"),
                                                          inst("Pumper", name="Pumper")])] if level["staff"] else []),
        *ground(level.get("ground", GROUND)),
        obj("Walks", children=[
            path_tile("WalkSlides", (-6, 6.4), (36, 2.8)),
            path_tile("WalkMiddle", (-8, 1.5), (30, 3)),
            path_tile("WalkSouth", (-4, -11), (30, 2.2)),
            path_tile("WalkEast", (25, -3), (3, 28)),
            path_tile("WalkRegister", (21, -9), (6, 2.4)),
            path_tile("Plaza", (0, -17.5), (10, 4), color="#ffe0b2"),
        ]),
        player(PLAYER_AT),
        camera(PLAYER_AT, level.get("ground", GROUND)),
        hud(),
        *screens(n),
        level_sign((-11, 0, 1.5)),
        obj("CheckBuying", comps=[comp("CheckBuying")]),
        box_area("BoxArea", BOX_AREA),
        trash("Trash", PLACES["trash"]),
        pump_chain(level["pumps"], level["pump_max_level"]),
        slide_chain(level["slides"], level["queue"]),
        cash_register("CashRegister", REGISTER, "CashRegisterZone", rot=90),
        inst("Cashier", name="Cashier", pos=PLACES["cashier_waits"]),
        obj("Upgrades", children=[
            box_area_upgrade_zone("/Upgrades", "UpgradeBoxArea", PLACES["box_upgrade"], "/BoxArea"),
            player_upgrade_zone("/Upgrades", "UpgradePlayer", PLACES["player_upgrade"]),
        ]),
        staff_zones(level),
        level_zone("/LevelZone", PLACES["level_zone"], level["level_price"]),
        start_money(level["start_money"]),
        obj("CustomerSpawn", pos=PLACES["spawn"]),
        obj("ExitLocation", tag="ExitLocation", pos=PLACES["exit"]),
        entrance((PLACES["exit"][0], 0, PLACES["exit"][2] - 0.6)),
        *([vip_pump(SPOTS["VipPump"][0])] if "VipPump" in level["spots"] else []),
        *attractions(n, level),
        obj("Reserved", children=[reserved(s, *SPOTS[s]) for s in level["spots"] if s not in BUILT]),
        obj("Decor", children=[
            palm("PalmA", (-27.5, 0, -27)),
            palm("PalmB", (-27, 0, 26.5), lean=6),
            palm("PalmC", (27, 0, 26.5), lean=-6),
            palm("PalmD", (-27.5, 0, 0)),
            palm("PalmE", (12, 0, 26)),
            umbrella("UmbrellaA", (-24, 0, 20), "#ff7043"),
            umbrella("UmbrellaB", (12, 0, 20), "#29b6f6"),
            umbrella("UmbrellaC", (-12, 0, 25), "#ffeb3b"),
            umbrella("UmbrellaD", (-4, 0, -26), "#f06292"),
        ]),
    ]
    guides.level_guide(n, objects)
    riders = (["DropSlide"] if "DropSlide" in level["spots"] else []) + (["Cannon"] if level.get("cannons") else [])
    return {"objects": with_riders(objects, riders)}


BUILT = ("VipPump", "DropSlide", "PlayerPool")  # the spots that hold the real thing


def attractions(n, level):
    """The drop slides, the cannons, the player pool and the money box the level holds."""
    out = []
    if "DropSlide" in level["spots"]:
        zones, more = [(DROP_SLIDE_ZONE, DROP_SLIDE_PRICE[n])], []
        if level.get("drop_slides", 1) > 1:
            d = DROP_SLIDE2
            zones.append((d["zone"], SECOND_DROP_SLIDE_PRICE))
            more.append((d["button"], d["capsule"], d["line"], "DropSlide2", "#26a69a"))
        out += drop_slide_chain(zones, DROP_SLIDE_BUTTON, DROP_SLIDE_CAPSULE, DROP_SLIDE_LINE, more=more)
    if level.get("cannons"):
        c = CANNONS[:level["cannons"]]
        more = [(x["at"], x["line_start"], x["button"], x["shot"], f"Cannon{k + 2}", x["color"]) for k, x in enumerate(c[1:])]
        out += cannon_chain([(x["zone"], CANNON_PRICES[k]) for k, x in enumerate(c)], c[0]["at"], c[0]["line_start"],
                            c[0]["button"], shot=c[0]["shot"], color=c[0]["color"], spawn_timer=CANNON_SPAWN_SECONDS,
                            more=more)
    if level.get("money_box"):
        out.append(obj("MoneyBoxes", children=[money_box("/MoneyBoxes", "BuyMoneyBox", MONEY_BOX_AT, MONEY_BOX_PRICE)]))
    if "PlayerPool" in level["spots"]:
        out += [obj("Pools", children=[player_pool("/Pools", "BuyPlayerPool", POOL_AT, POOL_PRICE[n])]),
                player_pool_footprint("PlayerPoolFootprint", POOL_AT)]
    return out


if __name__ == "__main__":
    for n in (int(a) for a in sys.argv[1:]) if len(sys.argv) > 1 else LEVELS:
        write(f"scenes/Level{n}.json", scene(n))
