"""The daily rewards of every level scene: the trophy button with its notice, the rewards window
(daily calendar and task list on two pages), the boosts' manager and the video-unavailable pop-up.

    daily(level, bonus=False)
        The objects a level scene appends (screens.py calls it): "/RewardsCanvas" (sort order 30: the
        trophy "RewardsButton" top right, the window "RewardsWindow", hidden at start),
        "/DailyBoosts" (RewardManager with its inactive worker templates) and "/RewardedAdCanvas"
        (sort order 60: the pop-up "NoVideoPopup").

Buttons (unique per scene): "RewardsButton" (toggles the window), "RewardsClose", "DailyTab",
"TasksTab", and per calendar day d (rows "DayRow<d>", made when the level starts) "DayClaim<d>"
(free, the current day) and "DayClaimAd<d>" (with a video, a passed day).

Window layout (canvas units, 1080 x 1920 reference): the panel 1000 x 1600 a little below the
centre, the ribbon with the title on its top edge, the tabs under it, then the pages (960 x 1260)
clipped side by side; calendar rows are 200 high and 10 apart (a row every 210, the scroll step).
"""
from lib import *

try:
    from tasks_ui import task_page
except ImportError:  # the task page's builder is not there: the page stays empty
    def task_page(path):
        return []

BLUE = "#0288d1"
DEEP = "#01579b"
RIBBON = "#ffb300"
GREEN = "#43a047"
AD = "#8e24aa"
GREY = "#546e7a"
PALE = "#b3e5fc"

LEFT, CENTER = 3, 4
ROW_W, ROW_H, ROW_GAP = 940, 200, 10
PAGES_W, PAGES_H = 960, 1260
BOOST_SECONDS = 120

# What each calendar day gives (days d and d + 7 alike): title, description, picture.
BOOSTS = [
    ("FAST BOXES", "Boxes come 1.6x faster", "box"),
    ("BIG HANDS", "Carry one more item", "plus"),
    ("HELPER", "An extra pumper", "single"),
    ("CARRIER", "An extra carrier", "hand"),
    ("FAST PUMPS", "Pumps twice as fast", "speed"),
    ("DOUBLE CASH", "Money counts double", "money"),
    ("DREAM TEAM", "A carrier and a pumper", "star"),
]


def calendar():
    """The 14 calendar records, in day order."""
    days = []
    for d in range(1, 15):
        title, text, sprite = BOOSTS[(d - 1) % 7]
        days.append(dict(day=d, headerText=title, rewardDescription=f"{text}\nfor 2 minutes", time=BOOST_SECONDS,
                         rewardedImage=sprite, state=0))
    return days


def _rect(anchor, size, offset=(0, 0), pivot=None, stretch=False):
    r = {"type": "UIRect", "anchor": list(anchor), "size": list(size), "offset": list(offset), "stretch": stretch}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def _text(name, rect, text, font, color="#ffffff", align=CENTER):
    return obj(name, comps=[rect, comp("UIText", text=text, fontSize=font, color=color, alignment=align)])


def _image(name, rect, color, sprite=None, children=None, active=None, extra=None):
    fields = dict(color=color)
    if sprite:
        fields.update(sprite=sprite, preserveAspect=sprite not in ("rounded", "outline"))
    return obj(name, active=active, comps=[rect, comp("UIImage", **fields)] + (extra or []), children=children)


def _button(name, rect, color, target, method, label, icon=None, font=50):
    kids = []
    if icon:
        kids.append(_image("Icon", _rect((0, 0.5), (64, 64), (48, 0)), "#ffffff", icon))
    kids.append(_text("Label", _rect((0.5, 0.5), (rect["size"][0] - 20, rect["size"][1]), (28 if icon else 0, 0)),
                      label, font))
    return obj(name, comps=[rect, comp("UIImage", sprite="rounded", color=color),
                            comp("UIButton", clickTarget=target, method=method)], children=kids)


# ---- the calendar row --------------------------------------------------------------------------------

def _day_row(p):
    """One day's row; `p` is its scene path. Left: the picture and the day; right: what the state
    shows (the claim buttons, the claimed tick, the tomorrow ribbon)."""
    item = p + ":RewardedItem"
    return obj("DayRowTemplate", active=False, comps=[
        _rect((0.5, 1), (ROW_W, ROW_H), pivot=(0.5, 1)),
        comp("UIImage", sprite="rounded", color="#ffffff"),
        comp("RewardedItem", rewardImage=p + "/NotDone/Picture/Icon:UIImage", rewardDay=p + "/NotDone/Day:UIText",
             rewardDescription=p + "/NotDone/Description:UIText", claimImage=p + "/Claimed",
             claimButton=p + "/DayClaim:UIButton", claimWithAddButton=p + "/DayClaimAd:UIButton",
             tomorrowMarker=p + "/Tomorrow", doneMark=p + "/Done", notDoneGroup=p + "/NotDone",
             currentMarker=p + "/Current"),
    ], children=[
        _image("Current", _rect((0.5, 0.5), (16, 16), stretch=True), "#ffb300", "rounded"),
        _image("Inner", _rect((0.5, 0.5), (-16, -16), stretch=True), "#ffffff", "rounded"),
        obj("NotDone", comps=[_rect((0.5, 0.5), (0, 0), stretch=True)], children=[
            _image("Picture", _rect((0, 0.5), (150, 150), (100, 0)), PALE, "disc", children=[
                _image("Icon", _rect((0.5, 0.5), (100, 100)), BLUE, "gift"),
            ]),
            _text("Day", _rect((0, 0.5), (420, 70), (405, 48)), "Day 1", 54, DEEP, LEFT),
            _text("Description", _rect((0, 0.5), (440, 90), (415, -35)), "", 34, GREY, LEFT),
        ]),
        _image("Done", _rect((0.5, 0.5), (0, 0), stretch=True), "#cfd8dc88", "rounded"),
        _image("Claimed", _rect((1, 0.5), (120, 120), (-140, 0)), GREEN, "check"),
        obj("Tomorrow", active=False, comps=[_rect((1, 0.5), (250, 80), (-150, 0)),
                                             comp("UIImage", sprite="rounded", color=RIBBON)], children=[
            _text("Label", _rect((0.5, 0.5), (240, 80)), "TOMORROW", 38),
        ]),
        _button("DayClaim", _rect((1, 0.5), (250, 110), (-150, 0)), GREEN, item, "ClaimFree", "CLAIM"),
        _button("DayClaimAd", _rect((1, 0.5), (250, 110), (-150, 0)), AD, item, "ClaimWithAd", "CLAIM", icon="ad",
                font=46),
    ])


# ---- the window -------------------------------------------------------------------------------------

def _tab(name, x, label, target, method):
    return obj(name, comps=[_rect((0.5, 0.5), (440, 110), (x, 0)), comp("UIImage", sprite="rounded", color=DEEP),
                            comp("UIButton", clickTarget=target, method=method)], children=[
        _text("Label", _rect((0.5, 0.5), (420, 100), (0, 6)), label, 56),
        _image("Highlight", _rect((0.5, 0), (400, 14), (0, 10)), "#ffeb3b", "rounded"),
    ])


def rewards_canvas():
    c = "/RewardsCanvas"
    w = c + "/RewardsWindow"
    panel = w + "/Panel"
    pages = panel + "/Pages"
    daily_page = pages + "/DailyPage"
    content = daily_page + "/Scroll/Content"
    task_path = pages + "/ProgressPage"
    tap = c + ":RewardedTapController"
    return obj("RewardsCanvas", comps=[
        comp("Canvas", sortOrder=30),
        comp("RewardedTapController", tapMenu=w, progressGiftTap=task_path, dailyTap=daily_page,
             progressButonHighlight=panel + "/Tabs/TasksTab/Highlight",
             dailyButonHighlight=panel + "/Tabs/DailyTab/Highlight", tapMenuButton=c + "/RewardsButton:UIButton",
             closeButton=panel + "/RewardsClose:UIButton", rewardManager="/DailyBoosts:RewardManager",
             rewardedContentPosition=daily_page + "/Scroll:ContentPosition",
             progresssContentPosition=task_path + "/Scroll:ContentPosition"),
        comp("RewardedMenu", dailyRewards=calendar(), rowTemplate=content + "/DayRowTemplate:RewardedItem"),
        comp("RewardedNotify", redNotifyImage=c + "/RewardsButton/RedDot", trophy=c + "/RewardsButton/Trophy"),
    ], children=[
        # Top right, left of the settings gear; the trophy wiggles inside its button.
        obj("RewardsButton", comps=[_rect((1, 1), (130, 130), (-190, -40), pivot=(1, 1)),
                                    comp("UIImage", sprite="rounded", color=RIBBON),
                                    comp("UIButton", clickTarget=tap, method="OpenTapMenu")], children=[
            obj("Trophy", scale=(1.21, 1.21, 1.21), comps=[_rect((0.5, 0.5), (80, 80)),
                                                         comp("UIImage", sprite="star", color="#ffffff",
                                                              preserveAspect=True)]),
            _image("RedDot", _rect((1, 1), (46, 46), (-6, -6)), "#e53935", "disc", active=False),
        ]),
        obj("RewardsWindow", active=False, comps=[_rect((0.5, 0.5), (0, 0), stretch=True)], children=[
            obj("Backdrop", comps=[_rect((0.5, 0.5), (0, 0), stretch=True), comp("UIPanel", color="#00000099")]),
            obj("Panel", comps=[_rect((0.5, 0.5), (1000, 1600), (0, -90)),
                                comp("UIImage", sprite="rounded", color=BLUE)], children=[
                _image("Ribbon", _rect((0.5, 1), (1040, 150), (0, 0)), RIBBON, "rounded"),
                _text("Title", _rect((0.5, 1), (800, 120), (0, 0)), "REWARDS", 86),
                obj("RewardsClose", comps=[_rect((1, 1), (110, 110), (-10, 10)),
                                           comp("UIImage", sprite="disc", color="#e53935"),
                                           comp("UIButton", clickTarget=tap, method="OpenTapMenu")], children=[
                    _image("Cross", _rect((0.5, 0.5), (60, 60)), "#ffffff", "cross"),
                ]),
                obj("Tabs", comps=[_rect((0.5, 1), (900, 110), (0, -160))], children=[
                    _tab("DailyTab", -225, "DAILY", tap, "OpenDailyTap"),
                    _tab("TasksTab", 225, "TASKS", tap, "OpenProgressTap"),
                ]),
                obj("Pages", comps=[_rect((0.5, 0), (PAGES_W, PAGES_H), (0, 40), pivot=(0.5, 0)), comp("UIScroll")],
                    children=[
                    obj("DailyPage", comps=[_rect((0.5, 0.5), (0, 0), stretch=True)], children=[
                        obj("Scroll", comps=[_rect((0.5, 0.5), (0, 0), stretch=True), comp("UIScroll"),
                                             comp("ContentPosition")], children=[
                            obj("Content", comps=[
                                _rect((0.5, 1), (ROW_W, ROW_H), pivot=(0.5, 1)),
                                comp("VerticalLayout", spacing=ROW_GAP, padding=0, fitContent=True),
                            ], children=[_day_row(content + "/DayRowTemplate")]),
                        ]),
                    ]),
                    obj("ProgressPage", pos=(1200, 0, 0), comps=[_rect((0.5, 0.5), (0, 0), stretch=True)],
                        children=task_page(task_path)),
                ]),
            ]),
        ]),
    ])


def daily_boosts():
    b = "/DailyBoosts"
    return obj("DailyBoosts", comps=[
        comp("RewardManager", pumperTemplate=b + "/Templates/Pumper", carrierTemplate=b + "/Templates/Carrier"),
    ], children=[
        obj("Templates", active=False, children=[inst("Carrier", name="Carrier"), inst("Pumper", name="Pumper")]),
    ])


def no_video_popup():
    c = "/RewardedAdCanvas"
    return obj("RewardedAdCanvas", comps=[
        comp("Canvas", sortOrder=60),
        comp("RewardedAdUIManager", popUpPanel=c + "/NoVideoPopup"),
    ], children=[
        obj("NoVideoPopup", active=False, comps=[_rect((0.5, 0.5), (900, 320), (0, 250)),
                                                 comp("UIImage", sprite="rounded", color=RIBBON)], children=[
            _image("Card", _rect((0.5, 0.5), (-20, -20), stretch=True), "#37474f", "rounded"),
            _image("Icon", _rect((0, 0.5), (120, 120), (110, 0)), RIBBON, "ad"),
            _text("Title", _rect((0.5, 0.5), (640, 90), (70, 50)), "NO VIDEO RIGHT NOW", 54),
            _text("Text", _rect((0.5, 0.5), (640, 70), (70, -45)), "Please try again later", 42, PALE),
        ]),
    ])


def daily(level=1, bonus=False):
    return [daily_boosts(), rewards_canvas(), no_video_popup()]
