"""The gift boxes of a level: the gift manager with its drop spot and templates, the choice panel and
the two countdowns on the HUD.

    gifts(level, bonus=False)
        The objects a level scene appends for its gifts (screens.py calls it). A bonus level gets only
        the countdowns (the daily boosts run there too), no gift manager.

Buttons (unique per scene): "GiftFree" (the free boost), "GiftVideo" (the stronger one after a video).
Objects: "/GiftManager" (its first children: "GiftSpot", "GiftTemplates" with "GiftBox" and "Skate"),
the dropped box is named "GiftBox" (a trigger tagged "Gift"); "/GiftCanvas" (sort order 30) with the
panel "/GiftCanvas/Panel"; "/GiftTimer" (the HUD countdowns, right column under the top-right buttons).
"""
from lib import *

# Where the box lands, per level scene: open sky, on a walk, clear of every zone.
DROP_SPOT = {1: (5, 0, -11)}
DROP_SPOT_DEFAULT = (8, 0, -10)

# The four boosts (free / with a video): multipliers and whole seconds. The pump boost always makes
# pumps 0.35 of their time (about three times as fast); its multiplier is what the panel shows.
BOOSTS = dict(
    playerSpeedGift=dict(giftSprite="speed", giftTitle="SPEED UP!", withoutAdMultiplier=1.5, withoutAdDuration=30,
                         withAdMultiplier=2, withAdDuration=60),
    moneyGift=dict(giftSprite="money", giftTitle="MORE MONEY!", withoutAdMultiplier=2, withoutAdDuration=30,
                   withAdMultiplier=3, withAdDuration=45),
    capacityGift=dict(giftSprite="plus", giftTitle="BIG STACK!", withoutAdMultiplier=2, withoutAdDuration=45,
                      withAdMultiplier=4, withAdDuration=90),
    pumpSpeedGift=dict(giftSprite="single", giftTitle="FAST PUMPS!", withoutAdMultiplier=3, withoutAdDuration=30,
                       withAdMultiplier=3, withAdDuration=90),
)

BLUE = "#0288d1"
DEEP = "#01579b"
RIBBON = "#ffb300"
GREEN = "#43a047"
AD = "#8e24aa"


def _rect(anchor, size, offset=(0, 0), pivot=None, stretch=False):
    r = {"type": "UIRect", "anchor": list(anchor), "size": list(size), "offset": list(offset), "stretch": stretch}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def _text(name, anchor, size, text, font, color="#ffffff", offset=(0, 0)):
    return obj(name, comps=[_rect(anchor, size, offset), comp("UIText", text=text, fontSize=font, color=color)])


# ---- the world part ----------------------------------------------------------------------------------

def _box_template(p):
    """The box: a red crate with a yellow ribbon, its lid a body of its own, a bubble for the boost's
    name and confetti. `p` is its scene path."""
    return obj("GiftBox", tag="Gift", comps=[
        box_collider((2.2, 2, 2.2), (0, 1, 0), trigger=True),
        comp("GiftBox", topRb=p + "/Lid", text=p + "/Bubble/Text", confetti=p + "/Confetti"),
    ], children=[
        shape("Crate", "box", "#e53935", pos=(0, 0.55, 0), scale=(1.3, 1.1, 1.3)),
        shape("RibbonX", "box", "#ffeb3b", pos=(0, 0.56, 0), scale=(1.34, 1.12, 0.3)),
        shape("RibbonZ", "box", "#ffeb3b", pos=(0, 0.56, 0), scale=(0.3, 1.12, 1.34)),
        obj("Lid", pos=(0, 1.2, 0), comps=[comp("Rigidbody", isKinematic=True, useGravity=False)], children=[
            shape("Top", "box", "#c62828", scale=(1.45, 0.25, 1.45)),
            shape("BowL", "sphere", "#ffeb3b", pos=(-0.22, 0.25, 0), scale=(0.45, 0.3, 0.3)),
            shape("BowR", "sphere", "#ffeb3b", pos=(0.22, 0.25, 0), scale=(0.45, 0.3, 0.3)),
        ]),
        obj("Bubble", pos=(0, 3.1, 0), active=False, children=[
            obj("Back", comps=[comp("SpriteLabel", sprite="bubble", color="#ffffff", size=[3.2, 1.9])]),
            obj("Text", pos=(0, 0.1, 0), comps=[comp("TextLabel", text="", fontSize=0.55, color="#0277bd")]),
        ]),
        obj("Confetti", pos=(0, 1.3, 0), comps=[effect("#ffeb3b", duration=1.2, count=40, size=0.18, speed=5)]),
    ])


def _skate_template():
    return obj("Skate", children=[
        shape("Boot", "box", "#00e5ff", pos=(0, 0.12, 0), scale=(0.35, 0.25, 0.8)),
        shape("WheelA", "cylinder", "#ffeb3b", pos=(0, -0.05, 0.25), rot=(0, 0, 90), scale=(0.16, 0.2, 0.16)),
        shape("WheelB", "cylinder", "#ffeb3b", pos=(0, -0.05, -0.25), rot=(0, 0, 90), scale=(0.16, 0.2, 0.16)),
    ])


def gift_manager(level):
    m = "/GiftManager"
    spot = DROP_SPOT.get(level, DROP_SPOT_DEFAULT)
    return obj("GiftManager", comps=[comp(
        "GiftManager", spawnPos=m + "/GiftSpot", giftPrefab=m + "/GiftTemplates/GiftBox",
        skatePrefab=m + "/GiftTemplates/Skate", giftTimer="/GiftTimer:GiftTimer",
        giftCanvasManager="/GiftCanvas:GiftCanvasManager", **BOOSTS)], children=[
        obj("GiftSpot", pos=spot),
        obj("GiftTemplates", active=False, children=[_box_template(m + "/GiftTemplates/GiftBox"), _skate_template()]),
    ])


# ---- the choice panel -------------------------------------------------------------------------------

def _choice(p, name, x, color, button, label, badge):
    """One choice card: picture, multiplier, duration, and its button at the bottom."""
    c = p + "/" + name
    return obj(name, comps=[_rect((0.5, 0.5), (400, 560), (x, -90)), comp("UIImage", sprite="rounded",
                                                                          color="#ffffff")], children=[
        obj("Badge", comps=[_rect((0.5, 1), (400, 90), (0, -45)), comp("UIImage", sprite="rounded", color=color)],
            children=[_text("Text", (0.5, 0.5), (400, 90), badge, 46)]),
        obj("Picture", comps=[_rect((0.5, 1), (150, 150), (0, -175)),
                              comp("UIImage", sprite="gift", color=color, preserveAspect=True)]),
        _text("Multiplier", (0.5, 1), (400, 100), "x 2", 84, color=DEEP, offset=(0, -300)),
        obj("Time", comps=[_rect((0.5, 1), (300, 60), (0, -385))], children=[
            obj("Clock", comps=[_rect((0, 0.5), (54, 54), (40, 0)),
                                comp("UIImage", sprite="timer", color="#546e7a", preserveAspect=True)]),
            _text("Seconds", (0.5, 0.5), (200, 60), "30", 48, color="#546e7a", offset=(10, 0)),
            _text("Unit", (1, 0.5), (80, 60), "s", 44, color="#546e7a", offset=(-40, 0)),
        ]),
        obj(button, comps=[_rect((0.5, 0), (340, 110), (0, 75)), comp("UIImage", sprite="rounded", color=color),
                           comp("UIButton")], children=[
            *([obj("Icon", comps=[_rect((0, 0.5), (70, 70), (55, 0)),
                                  comp("UIImage", sprite="ad", color="#ffffff", preserveAspect=True)])]
              if button == "GiftVideo" else []),
            _text("Label", (0.5, 0.5), (300, 110), label, 52, offset=(25 if button == "GiftVideo" else 0, 0)),
        ]),
    ])


def gift_canvas():
    p = "/GiftCanvas/Panel"
    card = p + "/Card"
    return obj("GiftCanvas", comps=[
        comp("Canvas", sortOrder=30),
        comp("GiftCanvasManager", giftMainPanel=p, titleText=card + "/Title:UIText",
             withoutAdMultiplierText=card + "/Free/Multiplier:UIText",
             withoutAdDurationText=card + "/Free/Time/Seconds:UIText",
             withAdMultiplierText=card + "/Video/Multiplier:UIText",
             withAdDurationText=card + "/Video/Time/Seconds:UIText",
             giftImage=card + "/Free/Picture:UIImage", giftImageRewarded=card + "/Video/Picture:UIImage",
             uiImage=card + "/Picture:UIImage", rewardedButton=card + "/Video/GiftVideo:UIButton",
             normalButton=card + "/Free/GiftFree:UIButton"),
    ], children=[
        obj("Panel", active=False, comps=[_rect((0.5, 0.5), (0, 0), stretch=True)], children=[
            obj("Backdrop", comps=[_rect((0.5, 0.5), (0, 0), stretch=True), comp("UIPanel", color="#00000099")]),
            obj("Card", comps=[_rect((0.5, 0.5), (940, 1060), (0, -40)), comp("UIImage", sprite="rounded",
                                                                               color=BLUE)], children=[
                obj("Ribbon", comps=[_rect((0.5, 1), (1000, 150), (0, 0)), comp("UIImage", sprite="rounded",
                                                                                color=RIBBON)]),
                _text("Heading", (0.5, 1), (900, 70), "YOU GOT A GIFT!", 50, color="#fff8e1", offset=(0, 30)),
                _text("Title", (0.5, 1), (900, 110), "SPEED UP!", 84, offset=(0, -35)),
                obj("Picture", comps=[_rect((0.5, 1), (170, 170), (0, -190)),
                                      comp("UIImage", sprite="gift", color="#ffffff", preserveAspect=True)]),
                _choice(card, "Free", -220, GREEN, "GiftFree", "FREE", "FREE"),
                _choice(card, "Video", 220, AD, "GiftVideo", "WATCH", "BEST!"),
            ]),
        ]),
    ])


# ---- the HUD countdowns --------------------------------------------------------------------------------

def _countdown(name, offset, sprite, color):
    t = "/GiftTimer/" + name
    return obj(name, active=False, comps=[_rect((1, 1), (320, 90), offset, pivot=(1, 1)),
                                          comp("UIImage", sprite="rounded", color=color)], children=[
        obj("Icon", comps=[_rect((0, 0.5), (70, 70), (50, 0)),
                           comp("UIImage", sprite=sprite, color="#ffffff", preserveAspect=True)]),
        _text("Text", (0.5, 0.5), (220, 90), "0:00", 56, offset=(40, 0)),
    ])


def gift_timer():
    t = "/GiftTimer"
    return obj("GiftTimer", comps=[
        comp("Canvas"),
        comp("GiftTimer", giftBG=t + "/GiftBoost", text=t + "/GiftBoost/Text:UIText", giftBG2=t + "/DailyBoost",
             rewardText=t + "/DailyBoost/Text:UIText", rewardSprite=t + "/DailyBoost/Icon:UIImage",
             # One picture per daily boost, by calendar day (mod 7): the box supply, one more
             # carried item, a pumper, a carrier, faster pumps, double money, both workers.
             sprites=["box", "plus", "single", "hand", "speed", "money", "star"]),
    ], children=[
        _countdown("GiftBoost", (-40, -330), "gift", "#e53935cc"),
        _countdown("DailyBoost", (-40, -430), "star", "#8e24aacc"),
    ])


def gifts(level, bonus=False):
    objs = [gift_timer()]
    if not bonus:
        objs += [gift_manager(level), gift_canvas()]
    return objs
