"""The guides of levels 2 to 13 and of the bonus levels: the arrow, the title bubble, the indicator at
the player's feet and the guide component with its spots (see tutorials/Level2Tut.h ... Level5Tut.h,
BonusLevelTut.h for what each spot number means). levels.py, bonus1.py and amusement.py call these
on their finished object lists:

    level_guide(n, objects)   levels 2, 3, 4 (their own guides) and 5 to 13 (the guide of level 5 on)
    bonus_guide(objects)      a bonus level
    park_guide(objects)       an amusement scene: the park zone, the dispenser and a stand as spots

Spots a scene has no place for point at the arrow's rest spot beside the player's start.
"""
from lib import *
import level1

ARROW = "/TutorialArrow"
BUBBLE = "/TutorialCanvas/Bubble"
REST = "/GuideSpots/Rest"
START_MONEY = "/GuideSpots/StartMoney"
VIP = "/GuideSpots/Vip"
PARK, DISPENSER, STAND = "/BuyPark", "/TicketDispenser", "/WhirlwindStand"

# Each guide's spots by number; PARK, DISPENSER and STAND become places in the amusement scenes.
SPOTS = {
    "Level2Tut": {0: START_MONEY, 1: "slide", 2: "pump", 3: "/Pools/BuyPlayerPool", 4: "/Upgrades/UpgradePlayer",
                  6: "/Staff/HireCashier", 7: "/DropSlideManager/BuyDropSlide1", 8: "/LevelZone/BuyLevel",
                  9: "/Trash", 10: PARK, 11: DISPENSER, 12: "/BoxArea", 14: "pump2", 15: STAND},
    "Level3Tut": {0: START_MONEY, 1: "slide", 2: "pump", 3: "pump2", 4: "/Staff/HirePumper",
                  5: "/Staff/HireCarrier", 6: "/LevelZone/BuyLevel", 7: "/Trash", 8: "/GiftManager/GiftSpot",
                  9: "/BoxArea", 10: PARK, 11: DISPENSER, 12: STAND},
    "Level4Tut": {0: START_MONEY, 1: "slide", 2: "pump", 3: VIP, 4: "/VipPump", 5: "/LevelZone/BuyLevel",
                  6: "/Trash", 7: PARK, 8: DISPENSER, 9: STAND},
    "Level5Tut": {0: START_MONEY, 1: "slide", 2: "pump", 3: "/LevelZone/BuyLevel", 4: "/Trash", 5: PARK,
                  6: DISPENSER, 7: STAND},
}
PARK_SPOTS = (PARK, DISPENSER, STAND)


def _find(objects, name):
    return next((o for o in objects if o.get("name") == name), None)


def _component(o, type_name):
    return next((c for c in o.get("components", []) if c.get("type") == type_name), None)


def _walk(objects, prefix=""):
    for o in objects:
        path = prefix + "/" + o.get("name", "")
        yield path, o
        yield from _walk(o.get("children", []), path)


def _paths(objects):
    return {p: o for p, o in _walk(objects)}


def _pumps(objects):
    """The pump zones in unlocking order: (zone path, pump path)."""
    manager = _find(objects, "PumpManager")
    zones = _component(manager, "PumpManager")["lockedPump"] if manager else []
    paths = _paths(objects)
    out = []
    for z in zones:
        pump = next((c for c in paths[z].get("children", []) if _component(c, "Producer")), None)
        out.append((z, z + "/" + pump["name"] if pump else None))
    return out


def _pieces(objects):
    """The arrow, the bubble and the spots' own markers."""
    player = _find(objects, "Player")
    start = player.get("position", [0, 0, 0]) if player else [0, 0, 0]
    money = _find(objects, "StartMoney")
    piles = [c.get("position") for c in money.get("children", [])] if money else []
    piles = [p for p in piles if p]
    at = [sum(p[i] for p in piles) / len(piles) for i in range(3)] if piles else start
    first = _paths(objects).get("/SlideManager/BuySlide1")
    vip_at = (first["position"][0], 0, first["position"][2]) if first and "position" in first else start
    arrow, canvas = [o for o in level1.guide() if o.get("name") in ("TutorialArrow", "TutorialCanvas")]
    return [
        obj("GuideSpots", children=[obj("Rest", pos=start), obj("StartMoney", pos=at), obj("Vip", pos=vip_at)]),
        arrow,
        canvas,
    ]


def _spot_list(kind, objects, pumps):
    table = SPOTS[kind]
    named = {"slide": "/SlideManager/BuySlide1", "pump": pumps[0][0] if pumps else None,
             "pump2": pumps[1][0] if len(pumps) > 1 else None}
    paths = _paths(objects)
    out = []
    for k in range(max(table) + 1):
        p = named.get(table.get(k), table.get(k))
        out.append(p if p in paths else REST)
    return out


def _level_zone_hides_guide(objects):
    """Paying the level zone also puts the arrow and the bubble away."""
    for path, o in _walk(objects):
        if path == "/LevelZone/BuyLevel":
            c = _component(o, "BuyLevel")
            if c is not None:
                c["tutorialCanvas"] = BUBBLE
                c["arrow"] = ARROW


def _with_indicator(objects):
    player = _find(objects, "Player")
    if player and not any(c.get("name") == "Indicator" for c in player.get("children", [])):
        player.setdefault("children", []).append(level1.indicator())


def _common(kind, objects, spots):
    fields = dict(pos=spots, arrow=ARROW, titleText=BUBBLE + "/Title:UIText", canvas=BUBBLE, player="/Player",
                  indicator="/Player/Indicator:TargetIndicator", checkBuy="/CheckBuying:CheckBuying",
                  consumerManager="/GameManager:ConsumerManager", levelBuy="/LevelZone/BuyLevel:Purchase")
    return fields


def level_guide(n, objects):
    """Adds the guide of level scene n (2 to 13) to `objects`."""
    kind = {2: "Level2Tut", 3: "Level3Tut", 4: "Level4Tut"}.get(n, "Level5Tut")
    _with_indicator(objects)
    objects += _pieces(objects)
    pumps = _pumps(objects)
    spots = _spot_list(kind, objects, pumps)
    fields = _common(kind, objects, spots)
    fields.update(slideBuyArea="/SlideManager/BuySlide1:Purchase", slide="/SlideManager/BuySlide1/Slide1:SlideController")
    if pumps:
        fields.update(pumpBuyArea=pumps[0][0] + ":Purchase", producer=pumps[0][1] + ":Producer",
                      prodUpgrade=pumps[0][1] + "/Upgrade")
    if len(pumps) > 1:
        fields.update(pumpBuyArea2=pumps[1][0] + ":Purchase", producer2=pumps[1][1] + ":Producer")
    paths = _paths(objects)
    if kind == "Level2Tut":
        fields.update(playerUpgrade="/Upgrades/UpgradePlayer:PlayerUpgrade", serverBuyArea="/Staff/HireCashier:Purchase",
                      cashRegister="/CashRegister:CashRegister", storyManager="/StoryCanvas:StoryManager")
        if "/DropSlideManager/BuyDropSlide1" in paths:
            fields.update(dropSlideBuyArea="/DropSlideManager/BuyDropSlide1:Purchase",
                          dropSlide="/DropSlideManager/BuyDropSlide1/DropSlide1")
    if kind == "Level3Tut":
        fields.update(giftManager="/GiftManager:GiftManager")
        if "/Staff/HirePumper" in paths:
            fields.update(pumperBuyArea="/Staff/HirePumper:Purchase", carrierBuyArea="/Staff/HireCarrier:Purchase")
    _level_zone_hides_guide(objects)
    objects.append(obj("Guide", comps=[comp(kind, **fields)]))
    return objects


def bonus_guide(objects):
    """Adds the bonus levels' guide: the arrow over the level zone once it is affordable."""
    _with_indicator(objects)
    objects += _pieces(objects)
    fields = _common("BonusLevelTut", objects, ["/LevelZone/BuyLevel"])
    del fields["checkBuy"]
    _level_zone_hides_guide(objects)
    objects.append(obj("Guide", comps=[comp("BonusLevelTut", **fields)]))
    return objects


def park_guide(objects):
    """In an amusement scene: the park's spots become places and the guide knows the park zone."""
    guide = _find(objects, "Guide")
    if not guide:
        return objects
    c = guide["components"][0]
    table = SPOTS.get(c["type"], {})
    paths = _paths(objects)
    for k, where in table.items():
        if where in PARK_SPOTS and where in paths and k < len(c["pos"]):
            c["pos"][k] = where
    if PARK in paths:
        c["parkBuyArea"] = PARK + ":Purchase"
    _level_zone_hides_guide(objects)
    return objects
