"""The tasks of every level scene: the task table with its manager, the task page of the rewards
window and the completion pop-up.

    tasks(level, bonus=False)
        The objects a level scene appends for its tasks (screens.py calls it): "/Tasks" (the
        ProgressionManager holding the whole table; the same table in every scene) and the pop-up.
    task_page(path)
        The children of the rewards window's task page at scene path `path` (daily_ui.py calls it):
        "Header" (the page bar and the claimed count), "Scroll" (a UIScroll with ContentPosition, the
        scrolled list "Scroll/Content" with the inactive row template) and "TaskMenu" (the
        ProgressGiftMenu). Rows are 200 high, 10 apart (a row every 210), 940 wide: the page should
        be at least 960 wide.
    task_popup()
        The completion pop-up's canvas "/TaskPopupCanvas" (sort order 32), its panel "TaskPopup".

Buttons (unique per scene): "TaskClaim<i>" on row "TaskRow<i>" (i = 1-based row, made when the level
starts), "TaskPopupClaim" and "TaskPopupClose".
"""
from lib import *

BLUE = "#0288d1"
DEEP = "#01579b"
RIBBON = "#ffb300"
GREEN = "#43a047"
GOLD = "#ffd54f"
PALE = "#b3e5fc"

ROW_W, ROW_H, ROW_GAP = 940, 200, 10
HEADER_H = 190

# Kinds, as the game numbers them.
CUSTOMERSERVE, HIRESERVER, VIPSERVE, PUMPFLOAT, COLLECTMONEY = range(5)
MONEY, SKIN, CAPACITY = range(3)
PLAYER, FLOAT, SKATE = range(3)
CARRIER, PUMPER, CASHIER = range(3)
SINGLERING, MULTIPLERING, TRIPLERING, QUADROLING = 2, 3, 6, 7

FLOAT_NAMES = {SINGLERING: ("single rings", "single"), MULTIPLERING: ("double rings", "multi"),
               TRIPLERING: ("watermelons", "watermelon"), QUADROLING: ("bananas", "banana")}
WORKER_NAMES = {CARRIER: "a carrier", PUMPER: "a pumper", CASHIER: "the cashier"}
SKIN_NAMES = {(PLAYER, 1): "Aquaman look", (PLAYER, 2): "Pirate look", (FLOAT, 4): "Donut floats",
              (FLOAT, 5): "Rainbow floats", (SKATE, 7): "Flame skates"}


def money(pct):
    return dict(rewardType=MONEY, withAdAmount=pct, rewardDescription="+%d%% money" % pct, rewardIcon="money")


def capacity(n):
    return dict(rewardType=CAPACITY, withAdAmount=n, rewardDescription="+%d carry" % n, rewardIcon="plus")


def skin(kind, info):
    return dict(rewardType=SKIN, skinType=kind, skinInfo=info, rewardDescription=SKIN_NAMES[(kind, info)],
                rewardIcon="star")


def serve(n):
    return dict(missionType=CUSTOMERSERVE, neededAmount=n, missionDescription="Serve %d customers" % n,
                missionIcon="happy")


def vips(n):
    return dict(missionType=VIPSERVE, neededAmount=n, missionDescription="Serve %d VIPs" % n, missionIcon="unicorn")


def pump(kind, n):
    words, icon = FLOAT_NAMES[kind]
    return dict(missionType=PUMPFLOAT, floatTypeForPump=kind, neededAmount=n,
                missionDescription="Pump %d %s" % (n, words), missionIcon=icon)


def hire(kind):
    return dict(missionType=HIRESERVER, serverType=kind, neededAmount=1,
                missionDescription="Hire " + WORKER_NAMES[kind], missionIcon="hand")


def collect(n):
    return dict(missionType=COLLECTMONEY, neededAmount=n, missionDescription="Collect $%d" % n, missionIcon="money")


# The table, level by level, in the order the tasks are offered: what each level has to offer (its
# pumps, its staff, VIPs from level 4), and goals a level's play reaches well before its end. Money
# rewards compound (ten of 10 % would nearly treble every payment), so from level 6 on they are 5 %.
# A level hires each kind of worker once (its hire zone), so a hire task comes first in its level:
# a hire made while another task is current would leave it undone for good.
TABLE = [
    (1, serve(4), money(10)),
    (1, pump(SINGLERING, 6), capacity(1)),
    (1, collect(100), skin(PLAYER, 1)),
    (2, hire(CASHIER), money(10)),
    (2, pump(MULTIPLERING, 8), capacity(1)),
    (2, serve(15), skin(FLOAT, 4)),
    (3, hire(CARRIER), money(10)),
    (3, pump(MULTIPLERING, 12), capacity(1)),
    (3, pump(TRIPLERING, 8), skin(PLAYER, 2)),
    (3, serve(25), money(10)),
    (4, pump(QUADROLING, 10), capacity(1)),
    (4, vips(3), skin(SKATE, 7)),
    (4, collect(1000), money(10)),
    (5, serve(30), skin(FLOAT, 5)),
    (5, vips(5), money(10)),
    (5, collect(2000), capacity(1)),
    (6, pump(SINGLERING, 20), money(5)),
    (6, vips(5), capacity(1)),
    (7, hire(CARRIER), money(5)),
    (7, collect(4000), capacity(1)),
    (8, serve(40), money(5)),
    (8, pump(TRIPLERING, 15), money(5)),
    (9, vips(6), capacity(1)),
    (9, collect(6000), money(5)),
    (10, pump(QUADROLING, 20), money(5)),
    (10, serve(50), capacity(1)),
    (11, hire(PUMPER), money(5)),
    (11, vips(8), money(5)),
    (12, pump(MULTIPLERING, 25), capacity(1)),
    (12, collect(10000), money(5)),
    (13, serve(60), money(5)),
    (13, vips(10), money(5)),
]


def missions():
    """The task records, ids 1, 2, ... in table order; each reward names its own task."""
    out = []
    for i, (level, mission, reward) in enumerate(TABLE, start=1):
        r = dict(isOnlyGainableViaAd=True, withoutAdAmount=0, missionID=i)
        r.update(reward)
        m = dict(missionId=i, level=level)
        m.update(mission)
        m["reward"] = r
        out.append(m)
    return out


def _rect(anchor, size, offset=(0, 0), pivot=None, stretch=False):
    r = {"type": "UIRect", "anchor": list(anchor), "size": list(size), "offset": list(offset), "stretch": stretch}
    if pivot:
        r["pivot"] = list(pivot)
    return r


LEFT, CENTER, RIGHT = 3, 4, 5


def _text(name, rect, text, font, color="#ffffff", align=CENTER):
    return obj(name, comps=[rect, comp("UIText", text=text, fontSize=font, color=color, alignment=align)])


def _image(name, rect, color, sprite=None, children=None, active=None, extra=None, aspect=True):
    c = dict(color=color)
    if sprite:
        c.update(sprite=sprite, preserveAspect=aspect)
    return obj(name, active=active, comps=[rect, comp("UIImage", **c)] + (extra or []), children=children)


# ---- the task page ---------------------------------------------------------------------------------

def _row_template(p):
    """One task's row; `p` is its scene path. The right end shows the bar while the task runs, the
    claim button once it can be claimed, the check once claimed."""
    right = (1, 0.5)
    return obj("TaskRowTemplate", active=False, comps=[
        _rect((0.5, 1), (ROW_W, ROW_H), pivot=(0.5, 1)),
        comp("UIImage", sprite="rounded", color=DEEP),
        comp("ProgressItem", levelText=p + "/Level:UIText", descriptionText=p + "/Description:UIText",
             rewardText=p + "/NotDone/Reward:UIText", icon=p + "/IconBack/Icon:UIImage",
             statusText=p + "/Bar/Status:UIText", progressBar=p + "/Bar/Slider:UISlider", doneMark=p + "/Done",
             notDoneGroup=p + "/NotDone", barGroup=p + "/Bar", currentMarker=p + "/Current",
             claimButton=p + "/Claim:UIButton"),
    ], children=[
        _image("Current", _rect((0, 0.5), (18, 168), (14, 0), pivot=(0, 0.5)), RIBBON, active=False),
        _image("IconBack", _rect((0, 0.5), (150, 150), (110, 0)), "#ffffff", "disc", children=[
            _image("Icon", _rect((0.5, 0.5), (104, 104)), "#0277bd", "happy"),
        ]),
        _text("Level", _rect((0, 1), (420, 44), (205, -16), pivot=(0, 1)), "Level 1", 34, PALE, LEFT),
        _text("Description", _rect((0, 1), (440, 60), (205, -62), pivot=(0, 1)), "", 44, "#ffffff", LEFT),
        obj("NotDone", children=[
            _text("Reward", _rect((0, 0), (440, 54), (205, 22), pivot=(0, 0)), "", 40, GOLD, LEFT),
        ]),
        obj("Bar", comps=[_rect(right, (250, 120), (-24, 0), pivot=(1, 0.5))], children=[
            _text("Status", _rect((0.5, 1), (250, 54), (0, 0), pivot=(0.5, 1)), "0/1", 44),
            obj("Slider", comps=[_rect((0.5, 0), (240, 34), (0, 16), pivot=(0.5, 0)),
                                 comp("UISlider", minValue=0, maxValue=10, value=0, fillColor=RIBBON,
                                      backgroundColor="#002f6c")]),
        ]),
        obj("Done", active=False, comps=[_rect(right, (250, 150), (-24, 0), pivot=(1, 0.5))], children=[
            _image("Check", _rect((0.5, 1), (90, 90), (0, 0), pivot=(0.5, 1)), "#69f0ae", "check"),
            _text("Claimed", _rect((0.5, 0), (250, 50), (0, 0), pivot=(0.5, 0)), "CLAIMED", 38, "#69f0ae"),
        ]),
        obj("Claim", active=False, comps=[
            _rect(right, (240, 120), (-24, 0), pivot=(1, 0.5)),
            comp("UIImage", sprite="rounded", color=GREEN),
            comp("UIButton", clickTarget=p + ":ProgressItem", method="CalimWithAd"),
        ], children=[
            _image("AdIcon", _rect((0, 0.5), (60, 60), (44, 0)), "#ffffff", "ad"),
            _text("Text", _rect((0.5, 0.5), (150, 80), (30, 0)), "CLAIM", 46),
        ]),
    ])


def task_page(path):
    """The task page's children; `path` is the page object's scene path."""
    header = path + "/Header"
    scroll = path + "/Scroll"
    content = scroll + "/Content"
    return [
        obj("Header", comps=[_rect((0.5, 1), (ROW_W, HEADER_H - 20), (0, -10), pivot=(0.5, 1))], children=[
            _image("Gift", _rect((0, 0.62), (110, 110), (60, 0)), RIBBON, "gift"),
            obj("PageBar", comps=[_rect((0.5, 0.62), (600, 50), (-10, 0)),
                                  comp("UISlider", minValue=0, maxValue=10, value=0, fillColor=RIBBON,
                                       backgroundColor=DEEP)]),
            _image("CountBadge", _rect((1, 0.62), (110, 110), (-60, 0)), RIBBON, "disc", children=[
                _text("ClaimedCount", _rect((0.5, 0.5), (110, 110)), "0", 56),
            ]),
            _text("Caption", _rect((0.5, 0), (700, 50), (0, 0), pivot=(0.5, 0)), "TASKS CLAIMED", 38, PALE),
        ]),
        obj("Scroll", comps=[
            _rect((0.5, 0), (0, -HEADER_H), pivot=(0.5, 0), stretch=True),
            comp("UIScroll"),
            comp("ContentPosition"),
        ], children=[
            obj("Content", comps=[
                _rect((0.5, 1), (ROW_W, ROW_H), pivot=(0.5, 1)),
                comp("VerticalLayout", spacing=ROW_GAP, padding=0, fitContent=True),
            ], children=[_row_template(content + "/TaskRowTemplate")]),
        ]),
        obj("TaskMenu", comps=[comp("ProgressGiftMenu", rowTemplate=content + "/TaskRowTemplate:ProgressItem",
                                    content=content + ":VerticalLayout", pageBar=header + "/PageBar:UISlider",
                                    claimedText=header + "/CountBadge/ClaimedCount:UIText",
                                    rewardedPopup="/TaskPopupCanvas:RewardedPopup")]),
    ]


# ---- the completion pop-up -------------------------------------------------------------------------

def task_popup():
    c = "/TaskPopupCanvas"
    p = c + "/TaskPopup"
    return obj("TaskPopupCanvas", comps=[
        comp("Canvas", sortOrder=32),
        comp("RewardedPopup", popUp=p, headerText=p + "/Header:UIText", descriptionText=p + "/Description:UIText",
             icon=p + "/IconBack/Icon:UIImage", claimButton=p + "/TaskPopupClaim:UIButton",
             closeButton=p + "/TaskPopupClose:UIButton"),
    ], children=[
        obj("TaskPopup", active=False, comps=[_rect((0.5, 0.52), (860, 760)), comp("UIImage", sprite="rounded",
                                                                                    color=BLUE)], children=[
            _image("Ribbon", _rect((0.5, 1), (940, 140), (0, -30), pivot=(0.5, 1)), RIBBON, "rounded", aspect=False),
            _text("Title", _rect((0.5, 1), (860, 140), (0, -30), pivot=(0.5, 1)), "TASK DONE!", 80),
            _text("Header", _rect((0.5, 1), (800, 64), (0, -190), pivot=(0.5, 1)), "", 48, PALE),
            _image("IconBack", _rect((0.5, 0.5), (220, 220), (0, 20)), "#ffffff", "disc", children=[
                _image("Icon", _rect((0.5, 0.5), (150, 150)), "#0277bd", "money"),
            ]),
            _text("Description", _rect((0.5, 0), (800, 80), (0, 190), pivot=(0.5, 0)), "", 60, GOLD),
            obj("TaskPopupClaim", comps=[
                _rect((0.5, 0), (440, 130), (0, 40), pivot=(0.5, 0)),
                comp("UIImage", sprite="rounded", color=GREEN),
                comp("UIButton", clickTarget=c + ":RewardedPopup", method="Claim"),
            ], children=[
                _image("AdIcon", _rect((0, 0.5), (80, 80), (70, 0)), "#ffffff", "ad"),
                _text("Text", _rect((0.5, 0.5), (280, 100), (40, 0)), "CLAIM", 64),
            ]),
            obj("TaskPopupClose", comps=[
                _rect((1, 1), (110, 110), (10, 10), pivot=(1, 1)),
                comp("UIImage", sprite="disc", color="#e53935"),
                comp("UIButton", clickTarget=c + ":RewardedPopup", method="Close"),
            ], children=[
                _image("Cross", _rect((0.5, 0.5), (64, 64)), "#ffffff", "cross"),
            ]),
        ]),
    ])


def tasks(level=1, bonus=False):
    """The task manager with the shared table, and the completion pop-up."""
    return [
        obj("Tasks", comps=[comp("ProgressionManager", allMissions=missions())]),
        task_popup(),
    ]
