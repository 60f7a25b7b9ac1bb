"""Builders for the pay-in zones of a level: the zone itself (pad, price, money icon, bubble, cool-down
fill, rewarded-offer sign, the Purchase and its action) and one builder per kind of zone.

Every builder takes `parent`, the scene path of the object the zone is placed under, so that the
zone can name its own parts. A zone's world position keys what has been paid into it, so no two
zones of a scene may stand on the same spot (0.1 resolution).

Layout of a zone (local units, the pad facing up, read from the camera's side, −z):

    Bubble   2.7 up (3.5 over upgrade zones): what the zone buys (an icon or a word)
    Pad      the square on the ground; grows while the player stands on it
      Level  "LV n" on the far half (upgrade zones), Max sign in its place at the top level
      Price  the price with the money icon beside it, on the near half
      Fill   the cool-down ring over the whole pad
      Offer  the rewarded-offer sign (hidden)
"""
from lib import *

ZONE_SIZE = 2.6
UPGRADE_BUBBLE_HEIGHT = 3.5
FLAT = (90, 0, 0)  # lies on the pad and reads from above, its top toward +z

# Pad colours by what a zone sells.
UNLOCK = "#4fc3f7"
UPGRADE = "#81c784"
HIRE = "#ffb74d"
LEVEL = "#ba68c8"


def flat_text(name, text, pos, size, color="#ffffff", outline="#263238", active=None):
    return obj(name, pos=pos, rot=FLAT, active=active, comps=[
        comp("TextLabel", text=text, fontSize=size, color=color, outlineColor=outline, outlineWidth=0.14,
             billboard=False)])


def flat_sprite(name, sprite, pos, size, color=None, active=None, **extra):
    fields = dict(sprite=sprite, size=list(size), billboard=False)
    if color:
        fields["color"] = color
    fields.update(extra)
    return obj(name, pos=pos, rot=FLAT, active=active, comps=[comp("SpriteLabel", **fields)])


def bubble(icon=None, word=None, word_size=0.55, height=2.7):
    """The floating sign over a zone: a picture of what it buys, or a word."""
    icon_w = 0.8 if icon else 0
    word_w = 0.62 * word_size * len(word) if word else 0
    gap = 0.15 if icon and word else 0
    width = max(1.3, icon_w + gap + word_w + 0.6)
    left = -(icon_w + gap + word_w) / 2
    kids = []
    if icon:
        kids.append(obj("Icon", pos=(num(left + icon_w / 2), 0.08, -0.05),
                        comps=[comp("SpriteLabel", sprite=icon, size=[icon_w, icon_w])]))
    if word:
        kids.append(obj("Word", pos=(num(left + icon_w + gap + word_w / 2), 0.08, -0.06), comps=[
            comp("TextLabel", text=word, fontSize=word_size, color="#263238")]))
    return obj("Bubble", pos=(0, height, 0), comps=[
        comp("SpriteLabel", sprite="bubble", size=[num(width), 1.1])], children=kids)


def pay_zone(parent, name, pos, price, actions, color=UNLOCK, icon=None, word=None, upgrade=False,
             player_upgrade=False, size=ZONE_SIZE, active=None, rot=None, children=(), zone_fields=None):
    """A pay-in zone (tag "Purchase") with `actions` (component dicts) beside its Purchase.
    `children` are put under the zone (the thing it unlocks, waiting inactive)."""
    z = parent + "/" + name
    pad = z + "/Pad"
    half = size / 2
    pad_kids = [
        shape("Rim", "box", "#ffffff", pos=(0, 0.02, 0), scale=(size, 0.04, size), shadow=False),
        shape("Face", "box", color, pos=(0, 0.03, 0), scale=(size - 0.24, 0.04, size - 0.24), shadow=False),
        flat_sprite("Fill", "disc", (0, 0.07, 0), (size - 0.5, size - 0.5), color="#ffffff80", fillAmount=0,
                    fillMethod=3),
        flat_sprite("MoneyIcon", "money", (-half + 0.62, 0.09, -0.35), (0.8, 0.8)),
        flat_text("Price", str(price), (0.3, 0.1, -0.35), 0.78),
        obj("Offer", pos=(0, 0.1, -0.35), active=False, children=[
            flat_sprite("AdIcon", "ad", (-half + 0.62, 0, 0), (0.75, 0.75)),
            flat_text("FreeText", "FREE", (0.3, 0.01, 0), 0.7, color="#ffeb3b"),
        ]),
    ]
    if upgrade:
        pad_kids += [
            flat_text("Level", "LV", (0, 0.1, 0.65), 0.5, color="#fffde7"),
            flat_text("Max", "MAX", (0, 0.1, -0.1), 0.95, color="#ffeb3b", active=False),
        ]
    purchase = dict(price=price, buySound="buySound", priceText=pad + "/Price:TextLabel", bubbleText=z + "/Bubble",
                    body=pad, adArea=pad + "/Offer", moneyImage=pad + "/MoneyIcon", fillImage=pad + "/Fill")
    if upgrade:
        purchase["isUpgrade"] = True
    if player_upgrade:
        purchase["isPlayerUpgradeArea"] = True
    if zone_fields:
        purchase.update(zone_fields)
    return obj(name, tag="Purchase", pos=pos, rot=rot, active=active, comps=[
        box_collider((size, 2, size), (0, 1, 0), trigger=True),
        comp("Purchase", **purchase),
        *actions,
    ], children=[
        obj("Pad", comps=[box_collider((size, 2, size), (0, 1, 0), trigger=True), comp("PurchaseScaler")],
            children=pad_kids),
        # An upgrade zone's bubble stands higher: seen from low on the screen, at the usual height it
        # would cover the "LV" line on the pad's far half.
        bubble(icon, word, height=UPGRADE_BUBBLE_HEIGHT if upgrade else 2.7),
        *children,
    ])


def upgrade_parts(zone):
    """The fields every upgrade action shares: the money icon, max sign and level text of its zone."""
    pad = zone + "/Pad"
    return dict(moneyImage=pad + "/MoneyIcon", maxText=pad + "/Max", levelText=pad + "/Level:TextLabel")


# ---- unlock zones --------------------------------------------------------------------------------

SLIDE_PRICES = [25, 50, 100, 200, 300, 500, 700, 1100]  # what the slide manager asks; 1300 beyond


def slide_zone(parent, name, pos, slide_obj, slide_name, index):
    """Unlocks a slide: zone `index` (from 0) of the slide manager's locked list. `slide_obj` is the
    slide (built inactive with `parent + "/" + name` as its path), waiting under the zone; buying
    moves it up to the zone's parent. The manager prices the zone and numbers it index + 1 at its
    start; the scene gives the same number, since the game manager restores bought zones earlier."""
    z = parent + "/" + name
    price = SLIDE_PRICES[index] if index < len(SLIDE_PRICES) else 1300
    return pay_zone(parent, name, pos, price, [
        comp("BuySlide", id=index + 1, slideObj=z + "/" + slide_name,
             slideController=z + "/" + slide_name + ":SlideController"),
    ], word="SLIDE", children=[slide_obj])


PUMP_ACTIONS = {"single": "BuySinglePump", "multi": "BuyMultiplePump", "watermelon": "BuyWatermelonPump",
                "banana": "BuyBananaPump"}


def pump_zone(parent, name, pos, price, kind, pump_obj, pump_name, upgrade_path, ident):
    """Unlocks a pump (`kind`: single, multi, watermelon, banana). `pump_obj` waits inactive under
    the zone and becomes a top-level object when bought; `upgrade_path` is its upgrade zone (a
    child of the pump)."""
    z = parent + "/" + name
    target = z + "/" + pump_name
    result_field = "resultObj" if kind == "multi" else "result"
    action = comp(PUMP_ACTIONS[kind], id=ident, body=target + "/Building",
                  upgradeScript=upgrade_path + ":ProducerUpgrade")
    action[result_field] = target
    return pay_zone(parent, name, pos, price, [action], icon=kind, word="PUMP", children=[pump_obj])


def pump_upgrade_zone(pump_path, pos, rot=None):
    """The pump's upgrade zone, a child of the pump (so that it shows with it)."""
    z = pump_path + "/Upgrade"
    b = pump_path + "/Building/"
    return pay_zone(pump_path, "Upgrade", pos, 100, [
        comp("ProducerUpgrade", producer=pump_path + ":Producer",
             renderers=[b + "Tank", b + "PumpRing", b + "Band"], **upgrade_parts(z)),
    ], color=UPGRADE, icon="speed", upgrade=True, rot=rot)


def box_area_upgrade_zone(parent, name, pos, box_area_path):
    z = parent + "/" + name
    return pay_zone(parent, name, pos, 100, [
        comp("BoxesAreaUpgrade", boxzoneManager=box_area_path + ":BoxzoneManager", **upgrade_parts(z)),
    ], color=UPGRADE, icon="box", upgrade=True)


def player_upgrade_zone(parent, name, pos):
    """The carry-capacity upgrade; its bubble stays hidden until the player steps on."""
    z = parent + "/" + name
    return pay_zone(parent, name, pos, 100, [comp("PlayerUpgrade", **upgrade_parts(z))], color=UPGRADE,
                    icon="plus", word="CAPACITY", upgrade=True, player_upgrade=True)


# ---- workers -------------------------------------------------------------------------------------

WORKERS = {0: ("BuyCarrierServer", "CARRIER"), 1: ("BuyPumperServer", "PUMPER")}
WORKER_WORD_SIZE = 4.5  # the font size the worker upgrade gives "CAPACITY"


def hire_zones(parent, kind, hire_at, upgrade_at, price, template, spawn_at, max_level):
    """A worker hire zone and the upgrade zone that follows it (inactive until the first hire), on
    their own spots. `kind` 0 carrier, 1 pumper; `template` the worker prefab's template path."""
    action, word = WORKERS[kind]
    tag = "Carrier" if kind == 0 else "Pumper"
    hire = "Hire" + tag
    up = tag + "Upgrade"
    hz, uz = parent + "/" + hire, parent + "/" + up
    fields = dict(serverPrefab=template, spawnPos=parent + "/" + tag + "Spawn", upgradeArea=uz,
                  upgradeScript=uz + ":Purchase", fields={"type": kind})
    if kind == 0:
        fields["serverUpgrade"] = uz + ":ServerUpgrade"
    upgrade = pay_zone(parent, up, upgrade_at, 200, [
            comp("ServerUpgrade", fields={"type": kind}, maxLevel=max_level, buyServerArea=hz + ":Purchase",
                 statsText=uz + "/Bubble/Word", bubbleText=uz + "/Bubble/Word:TextLabel", **upgrade_parts(uz)),
        ], color=UPGRADE, word="CAPACITY", upgrade=True, active=False)
    # The upgrade names what its next level raises, "CAPACITY" or "SPEED", in font sizes of 4.5 and
    # 6: the word is drawn scaled down so that 4.5 reads as large as the other bubbles' words.
    word_obj = next(c for c in upgrade["children"] if c.get("name") == "Bubble")["children"][0]
    word_label = word_obj["components"][0]
    word_obj["scale"] = num(word_label["fontSize"] / WORKER_WORD_SIZE)
    word_label["fontSize"] = WORKER_WORD_SIZE
    return [
        pay_zone(parent, hire, hire_at, price, [comp(action, **fields)], color=HIRE, icon="hand", word=word),
        upgrade,
        obj(tag + "Spawn", pos=spawn_at),
    ]


def cashier_zone(parent, name, pos, price, cashier_path):
    return pay_zone(parent, name, pos, price, [comp("BuyCashier", server=cashier_path + ":CashierServer")],
                    color=HIRE, icon="money", word="CASHIER")


# ---- money box -----------------------------------------------------------------------------------

def money_box(parent, name, pos, price, max_level=5):
    """The money box zone and the box it unlocks: the deposit zone (tag "DepositArea"), the saver with
    its capacity label, the piggy bank (tag "PigVault") and the box's upgrade zone."""
    z = parent + "/" + name
    box = z + "/MoneyBox"
    pig = box + "/Pig"
    pieces = [shape(f"Piece{k}", "box", "#f48fb1", pos=p, scale=0.45,
                    extra=[box_collider((1, 1, 1)), comp("Rigidbody", isKinematic=True)])
              for k, p in enumerate([(-0.25, 0.45, 0), (0.25, 0.45, 0), (-0.25, 0.95, 0), (0.25, 0.95, 0)])]
    box_obj = obj("MoneyBox", pos=(0, 0, 3.2), active=False, comps=[comp("Animator")], children=[
        # The model only (it pops in when bought); the footing blocks the chest's ground at full size.
        obj("Body", children=[shape("Chest", "box", "#8d6e63", pos=(0, 0.6, 0), scale=(1.6, 1.2, 1.2)),
                              shape("Slot", "box", "#263238", pos=(0, 1.22, 0), scale=(0.8, 0.04, 0.15))]),
        obj("Footing", comps=solid((1.6, 1.2, 1.2), (0, 0.6, 0))),
        obj("Deposit", tag="DepositArea", pos=(-2.4, 0, 0), comps=[
            box_collider((2.4, 2, 2.4), (0, 1, 0), trigger=True),
            comp("MoneyBoxDeposit", depositValueText=box + "/Deposit/Value:TextLabel", buySound="buySound"),
        ], children=[
            shape("Pad", "box", "#ffd54f", pos=(0, 0.02, 0), scale=(2.4, 0.04, 2.4), shadow=False),
            flat_text("Value", "0", (0, 0.1, 0), 0.7),
        ]),
        obj("Saver", pos=(0, 2.2, 0), comps=[
            comp("MoneySaver", maxLevel=max_level, capacityText=box + "/Saver:TextLabel"),
            comp("TextLabel", text="BOX CAPACITY", fontSize=0.4, color="#ffffff", outlineColor="#263238",
                 outlineWidth=0.12)]),
        obj("Pig", tag="PigVault", pos=(2.4, 0, 0), comps=[
            box_collider((1.6, 2, 1.6), (0, 1, 0), trigger=True),
            comp("MoneyBoxBreaker", afterBreak=pig + "/Broken", moneySpawner=pig + "/Spill:Money",
                 breakableObjects=[pig + f"/Intact/Piece{k}" for k in range(len(pieces))], force=4),
        ], children=[
            obj("Intact", children=pieces),
            obj("Broken", active=False, children=[
                shape("Shard", "box", "#f48fb1", pos=(0, 0.1, 0), scale=(0.9, 0.2, 0.9))]),
            obj("Spill", comps=[comp("Money", money=0, manuelspawn=True)]),
        ]),
        pay_zone(box, "Upgrade", (0, 0, -2.6), 150, [
            comp("MoneyBoxUpgrade", moneySaver=box + "/Saver:MoneySaver", moneyBoxDeposit=box + "/Deposit:MoneyBoxDeposit",
                 animator=box + ":Animator", **upgrade_parts(box + "/Upgrade")),
        ], color=UPGRADE, icon="money", upgrade=True),
    ])
    return pay_zone(parent, name, pos, price, [
        comp("BuyMoneyBox", id=1, result=box, body=box + "/Body", upgradeScript=box + "/Upgrade:MoneyBoxUpgrade"),
    ], icon="money", word="MONEY BOX", children=[box_obj])
