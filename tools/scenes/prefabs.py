from lib import *

SKIN = "#ffcc80"


def person_body(name, suit, cap, trunks="#1e88e5", skin=SKIN, vip=False):
    """A swimmer 1.85 units tall standing on its origin."""
    parts = [
        shape("LegL", "cylinder", skin, pos=(-0.13, 0.25, 0), scale=(0.17, 0.25, 0.17)),
        shape("LegR", "cylinder", skin, pos=(0.13, 0.25, 0), scale=(0.17, 0.25, 0.17)),
        shape("Trunks", "box", trunks, pos=(0, 0.55, 0), scale=(0.46, 0.2, 0.3)),
        shape("Torso", "capsule", suit, pos=(0, 0.95, 0), scale=(0.5, 0.34, 0.36)),
        shape("ArmL", "capsule", skin, pos=(-0.33, 0.95, 0), rot=(0, 0, 12), scale=(0.13, 0.26, 0.13)),
        shape("ArmR", "capsule", skin, pos=(0.33, 0.95, 0), rot=(0, 0, -12), scale=(0.13, 0.26, 0.13)),
        shape("Head", "sphere", skin, pos=(0, 1.55, 0), scale=0.42),
        shape("Cap", "sphere", cap, pos=(0, 1.64, -0.02), scale=(0.44, 0.26, 0.44)),
        shape("Goggles", "box", "#263238", pos=(0, 1.58, 0.19), scale=(0.3, 0.06, 0.06)),
    ]
    if vip:
        parts += [
            shape("Crown", "cylinder", "#ffd600", pos=(0, 1.85, 0), scale=(0.3, 0.07, 0.3)),
            shape("CrownJewel", "sphere", "#e040fb", pos=(0, 1.93, 0.12), scale=0.08),
            shape("Sash", "box", "#ffd600", pos=(0, 1.0, 0.17), rot=(0, 0, 35), scale=(0.09, 0.62, 0.04)),
        ]
    return obj(name, children=parts)


def mood(effects):
    """The mood controller over the head with one effect per shown mood."""
    kids = []
    fields = {}
    for field, name, color in effects:
        kids.append(obj(name, comps=[effect(color, duration=2, count=12, size=0.18, speed=1.2)]))
        fields.setdefault(field, []).append("./Mood/" + name)
    return obj("Mood", pos=(0, 2.25, 0), comps=[comp("MoodController", **fields)], children=kids)


def customer(vip):
    if vip:
        bodies = [person_body("Royal", "#8e24aa", "#ffd600", trunks="#4a148c", vip=True),
                  person_body("Golden", "#ffb300", "#8e24aa", trunks="#6a1b9a", vip=True)]
    else:
        bodies = [person_body("Coral", "#ff7043", "#ffeb3b"),
                  person_body("Lime", "#9ccc65", "#f06292", trunks="#00897b"),
                  person_body("Violet", "#ab47bc", "#4dd0e1", trunks="#3949ab"),
                  person_body("Sunny", "#ffca28", "#29b6f6", trunks="#e53935")]
    moods = [("customerGetFloatParticleSystem", "GotFloat", "#ffeb3b"),
             ("customerPaidParticleSystem", "Paid", "#66bb6a"),
             ("customerWaitParticleSystem", "Waiting", "#b0bec5")]
    if vip:
        moods.append(("VipWaitParticleSystem", "VipWaiting", "#e040fb"))
    return obj(
        tag="Consumer",
        comps=[
            comp("NavAgent", speed=7, acceleration=12, radius=0.4, height=1.9, stoppingDistance=0.75,
                 avoidancePriority=55),
            comp("Mission"),
            comp("Consumer", bodys=["./Bodies/" + b["name"] for b in bodies], slideSound="slide",
                 celebrateSound="celebrate"),
            comp("AudioSource"),
            # Gates notice passing customers by this trigger; the player's zones ignore it.
            comp("CapsuleCollider", radius=0.3, height=1.8, center=[0, 0.9, 0], isTrigger=True),
            # On the root: the body made at wake-up is a copy, and the animator must be found before
            # the body templates, which are kept inactive below.
            comp("Animator"),
        ],
        children=[obj("Bodies", active=False, children=bodies), mood(moods)],
    )


def cannon_customer():
    """A cannon-slide rider: walks to the cannon's line, is shot into the pool, runs off."""
    bodies = [person_body("Coral", "#ff7043", "#ffeb3b"),
              person_body("Lime", "#9ccc65", "#f06292", trunks="#00897b"),
              person_body("Sunny", "#ffca28", "#29b6f6", trunks="#e53935")]
    moods = [("cannonMoveParticleSystem", "Scared", "#ff8a65"),
             ("cannonPaidParticleSystem", "Paid", "#66bb6a")]
    return obj(
        tag="Consumer",
        comps=[
            comp("NavAgent", speed=7, acceleration=12, radius=0.4, height=1.9, stoppingDistance=0.5,
                 avoidancePriority=55),
            comp("CannonConsumer", bodys=["./Bodies/" + b["name"] for b in bodies], empty="./Marker",
                 scaryPos="./ScaryPos", slideSound="slide"),
            comp("AudioSource"),
            comp("Animator"),
        ],
        children=[obj("Bodies", active=False, children=bodies), mood(moods), obj("Marker"),
                  obj("ScaryPos", pos=(0, 1.2, 0))],
    )


def drop_slide_customer():
    """A drop-slide rider: queues at the capsule, falls through the trap door, slides, runs off."""
    bodies = [person_body("Coral", "#ff7043", "#ffeb3b"),
              person_body("Violet", "#ab47bc", "#4dd0e1", trunks="#3949ab"),
              person_body("Sunny", "#ffca28", "#29b6f6", trunks="#e53935")]
    moods = [("dropslideMoveParticleSystem", "Eager", "#ffb74d"),
             ("dropslidePaidParticleSystem", "Paid", "#66bb6a")]
    return obj(
        tag="Consumer",
        comps=[
            comp("NavAgent", speed=7, acceleration=12, radius=0.4, height=1.9, stoppingDistance=0.5,
                 avoidancePriority=55),
            comp("DropSlideConsumer", bodys=["./Bodies/" + b["name"] for b in bodies], empty="./Marker",
                 slideSound="slide"),
            comp("AudioSource"),
            # On the root, found before the inactive body templates (see customer()).
            comp("Animator"),
        ],
        children=[obj("Bodies", active=False, children=bodies), mood(moods), obj("Marker")],
    )


def consumer_group():
    return obj(comps=[comp("Mission"), comp("ConsumerGroup")])


def box():
    # The unboxing opens the two flaps: the second and third children of the first child.
    flap_mesh = lambda: [shape("Leaf", "box", "#c8935a", pos=(0, 0.012, -0.1375), scale=(0.55, 0.02, 0.275))]
    return obj(
        comps=[comp("ObjectType", fields={"type": 5, "objectHeight": 0.55})],
        children=[obj("Crate", children=[
            shape("Base", "box", "#d7a86e", pos=(0, 0.19, 0), scale=(0.55, 0.38, 0.55)),
            obj("FlapL", pos=(0.275, 0.38, 0), rot=(0, 90, 0), children=flap_mesh()),
            obj("FlapR", pos=(-0.275, 0.38, 0), rot=(0, -90, 0), children=flap_mesh()),
            shape("Tape", "box", "#8d6e63", pos=(0, 0.2, 0.28), scale=(0.12, 0.36, 0.01)),
            shape("Label", "box", "#ff7043", pos=(0.15, 0.22, 0.28), scale=(0.14, 0.1, 0.01)),
        ])],
    )


def deflated(kind, color):
    return obj(
        comps=[comp("ObjectType", fields={"type": kind, "objectHeight": 0.1})],
        children=[obj("Model", children=[
            shape("Skin", "torus", color, scale=(0.85, 0.25, 0.75)),
            shape("Valve", "sphere", "#ffffff", pos=(0.3, 0.05, 0), scale=0.08),
        ])],
    )


def float_item(kind, height, model):
    return obj(comps=[comp("ObjectType", fields={"type": kind, "objectHeight": height})],
               children=[obj("Model", comps=[comp("Animator")], children=model)])


def single_ring():
    return float_item(2, 0.4, [
        shape("Ring", "torus", "#ff1744", scale=(1.15, 1.3, 1.15)),
        shape("StripeA", "box", "#ffffff", pos=(0.4, 0, 0), scale=(0.1, 0.21, 0.2)),
        shape("StripeB", "box", "#ffffff", pos=(-0.4, 0, 0), scale=(0.1, 0.21, 0.2)),
        shape("StripeC", "box", "#ffffff", pos=(0, 0, 0.4), scale=(0.2, 0.21, 0.1)),
        shape("StripeD", "box", "#ffffff", pos=(0, 0, -0.4), scale=(0.2, 0.21, 0.1)),
    ])


def multiple_ring():
    return float_item(3, 0.45, [
        shape("RingL", "torus", "#2979ff", pos=(-0.45, 0, 0), scale=(1.0, 1.3, 1.0)),
        shape("RingR", "torus", "#00b0ff", pos=(0.45, 0, 0), scale=(1.0, 1.3, 1.0)),
        shape("Bridge", "box", "#ffffff", pos=(0, 0, 0), scale=(0.3, 0.16, 0.3)),
    ])


def watermelon():
    return float_item(6, 0.5, [
        shape("Rind", "sphere", "#2e7d32", scale=(1.7, 0.42, 1.1)),
        shape("Flesh", "sphere", "#ff5252", pos=(0, 0.06, 0), scale=(1.5, 0.36, 0.92)),
        shape("SeedA", "sphere", "#212121", pos=(-0.35, 0.22, 0.1), scale=0.07),
        shape("SeedB", "sphere", "#212121", pos=(0.1, 0.23, -0.15), scale=0.07),
        shape("SeedC", "sphere", "#212121", pos=(0.4, 0.22, 0.12), scale=0.07),
    ])


def banana():
    return float_item(7, 0.5, [
        shape("Body", "capsule", "#ffeb3b", rot=(90, 0, 0), scale=(0.62, 1.25, 0.62)),
        shape("TipFront", "cone", "#6d4c41", pos=(0, 0.05, 1.32), rot=(90, 0, 0), scale=(0.22, 0.2, 0.22)),
        shape("TipBack", "sphere", "#827717", pos=(0, 0.05, -1.22), scale=0.16),
        shape("Handle", "torus", "#ffffff", pos=(0, 0.32, 0.6), rot=(90, 0, 0), scale=(0.3, 0.3, 0.3)),
    ])


def unicorn():
    return float_item(8, 0.6, [
        shape("Ring", "torus", "#f8bbd0", scale=(1.3, 1.5, 1.3)),
        shape("Neck", "capsule", "#ffffff", pos=(0, 0.45, 0.55), rot=(-25, 0, 0), scale=(0.26, 0.35, 0.26)),
        shape("Head", "sphere", "#ffffff", pos=(0, 0.85, 0.72), scale=(0.3, 0.3, 0.42)),
        shape("Horn", "cone", "#ffd600", pos=(0, 1.12, 0.78), scale=(0.1, 0.32, 0.1)),
        shape("Mane", "box", "#e040fb", pos=(0, 0.7, 0.42), rot=(-25, 0, 0), scale=(0.08, 0.5, 0.12)),
    ])


def money_note(vip):
    color = "#ffd600" if vip else "#43a047"
    return obj(
        comps=[
            comp("Rigidbody", mass=1, drag=3, angularDrag=3),
            box_collider((0.5, 0.08, 0.3)),
            # The pick-up reach: the note flies to the player once it comes this close.
            comp("SphereCollider", radius=3, isTrigger=True),
            comp("ObjectType", fields={"type": 4, "objectHeight": 0.1}),
            comp("MoneyMover", moneyValue=20 if vip else 1, speed=12, vipMoney=vip),
        ],
        children=[shape("Note", "box", color, scale=(0.5, 0.06, 0.3)),
                  shape("Mark", "box", "#ffffff" if not vip else "#ff6f00", pos=(0, 0.035, 0), scale=(0.16, 0.01, 0.16))],
    )


def flying_money():
    return obj(
        comps=[
            comp("SphereCollider", radius=0.3, isTrigger=True),
            comp("ObjectType", fields={"type": 4, "objectHeight": 0.08}),
            comp("MoneyMover", moneyValue=1, speed=14, pasiveMoney=True),
        ],
        children=[shape("Note", "box", "#43a047", scale=(0.5, 0.06, 0.3)),
                  shape("Mark", "box", "#ffffff", pos=(0, 0.035, 0), scale=(0.16, 0.01, 0.16))],
    )


def ticket():
    """A ride ticket: a flat card, thin enough to stack 0.05 apart on a stand."""
    return obj(children=[shape("Card", "box", "#ff4081", scale=(0.42, 0.04, 0.24)),
                         shape("Stripe", "box", "#ffeb3b", pos=(0, 0.021, 0), scale=(0.08, 0.005, 0.24))])


def pay_in_note():
    return obj(comps=[comp("ObjectType", fields={"type": 4, "objectHeight": 0.08})],
               children=[shape("Note", "box", "#43a047", scale=(0.5, 0.06, 0.3))])


def vip_money_pile():
    return obj(comps=[comp("Money", money=0, manuelspawn=True)],
               children=[shape("Stack", "cylinder", "#ffd600", pos=(0, 0.15, 0), scale=(0.6, 0.15, 0.6))])


def effect_prefab(color, duration, count, size, speed, loop=False, play_on_awake=True):
    return obj(comps=[effect(color, duration, count, size, speed, loop, play_on_awake)])


def worker_model(name, shirt, pants, hat, hat_shape, badge, skates=True, active=True):
    """A worker's look: a uniform (shirt, long trousers), a hat and a badge; on skates for carriers and
    pumpers (hidden until the skin choice shows them). The model carries its own animator."""
    parts = [
        shape("LegL", "cylinder", pants, pos=(-0.13, 0.3, 0), scale=(0.18, 0.3, 0.18)),
        shape("LegR", "cylinder", pants, pos=(0.13, 0.3, 0), scale=(0.18, 0.3, 0.18)),
        shape("Shirt", "capsule", shirt, pos=(0, 0.98, 0), scale=(0.54, 0.38, 0.38)),
        shape("ArmL", "capsule", shirt, pos=(-0.35, 0.98, 0.1), rot=(-40, 0, 0), scale=(0.14, 0.28, 0.14)),
        shape("ArmR", "capsule", shirt, pos=(0.35, 0.98, 0.1), rot=(-40, 0, 0), scale=(0.14, 0.28, 0.14)),
        shape("Badge", "box", badge, pos=(0.12, 1.1, 0.19), scale=(0.12, 0.12, 0.02)),
        shape("Head", "sphere", SKIN, pos=(0, 1.6, 0), scale=0.42),
    ]
    if hat_shape == "cap":
        parts += [shape("Cap", "sphere", hat, pos=(0, 1.72, -0.02), scale=(0.44, 0.22, 0.44)),
                  shape("Visor", "box", hat, pos=(0, 1.7, 0.24), scale=(0.34, 0.04, 0.22))]
    elif hat_shape == "helmet":
        parts += [shape("Helmet", "sphere", hat, pos=(0, 1.72, 0), scale=(0.48, 0.3, 0.48)),
                  shape("Brim", "cylinder", hat, pos=(0, 1.66, 0), scale=(0.56, 0.02, 0.56))]
    else:  # a bow tie under a visor-less head
        parts += [shape("BowTie", "box", hat, pos=(0, 1.28, 0.2), scale=(0.22, 0.08, 0.04)),
                  shape("Hair", "sphere", "#4e342e", pos=(0, 1.7, -0.04), scale=(0.44, 0.24, 0.44))]
    if skates:
        parts += [shape("SkateL", "box", "#212121", pos=(-0.13, -0.1, 0.05), scale=(0.2, 0.14, 0.48), active=False),
                  shape("SkateR", "box", "#212121", pos=(0.13, -0.1, 0.05), scale=(0.2, 0.14, 0.48), active=False)]
    return obj(name, active=active, comps=[comp("Animator")], children=parts)


def worker(kind, looks):
    """A hired worker: the carried stack's holder first, the body second (the skates raise it), the
    skins inside the body. `looks` is [(skin kind, model)]; the default skin shows until the choice."""
    server, stats_type, manager = {"carrier": ("CarrierServer", 0, "CarrierSkinManager"),
                                   "pumper": ("PumperServer", 1, "PumperSkinManager"),
                                   "cashier": ("CashierServer", 2, "CashierSkinManager")}[kind]
    skates = kind != "cashier"
    skins = []
    for skin_kind, model in looks:
        base = "./Body/" + model["name"]
        rec = {"skinInfo": skin_kind, "skinAnimator": base}
        if skates:
            rec.update(mySkate1=base + "/SkateL", mySkate2=base + "/SkateR")
        skins.append(rec)
    comps = [
        # The cashier must stand within 0.01 of its spot: it stops only on arrival.
        comp("NavAgent", speed=2.5, acceleration=12, radius=0.4, height=1.9,
             stoppingDistance=0 if kind == "cashier" else 0.5, avoidancePriority=40),
        comp("PlayerInventory", isPlayer=False, maxItem=1, item="./Stack", itemPos=[0, 0, 0]),
        comp(manager, serverSkins=skins, specialSkin=1),
        comp(server, anim="./Body/" + looks[0][1]["name"]),
    ]
    if kind != "cashier":
        comps.insert(2, comp("ServerStats", fields={"type": stats_type}))
    return obj(kind.capitalize(), comps=comps, children=[
        obj("Stack", pos=(0, 0.55, 0.6)),
        obj("Body", children=[model for _, model in looks]),
    ])


def carrier():
    return worker("carrier", [
        (0, worker_model("Default", "#ff6d00", "#263238", "#0d47a1", "cap", "#ffffff")),
        (1, worker_model("Special", "#6a1b9a", "#212121", "#ffd600", "cap", "#ffd600", active=False)),
    ])


def pumper():
    return worker("pumper", [
        (0, worker_model("Default", "#2e7d32", "#1b5e20", "#fdd835", "helmet", "#ff6d00")),
        (1, worker_model("Special", "#00838f", "#004d40", "#ff4081", "helmet", "#ffffff", active=False)),
    ])


def cashier():
    return worker("cashier", [
        (0, worker_model("Default", "#fafafa", "#212121", "#d50000", "bow", "#1e88e5", skates=False)),
        (1, worker_model("Special", "#fff176", "#3e2723", "#6a1b9a", "bow", "#d50000", skates=False, active=False)),
    ])


PREFABS = {
    "Customer": customer(False),
    "VipCustomer": customer(True),
    "ConsumerGroup": consumer_group(),
    "CannonCustomer": cannon_customer(),
    "DropSlideCustomer": drop_slide_customer(),
    "Box": box(),
    "DeflatedPink": deflated(0, "#f48fb1"),
    "DeflatedBlue": deflated(1, "#81d4fa"),
    "FloatSingleRing": single_ring(),
    "FloatMultipleRing": multiple_ring(),
    "FloatWatermelon": watermelon(),
    "FloatBanana": banana(),
    "FloatUnicorn": unicorn(),
    "MoneyNote": money_note(False),
    "VipMoneyNote": money_note(True),
    "FlyingMoney": flying_money(),
    "PayInNote": pay_in_note(),
    "Ticket": ticket(),
    "VipMoneyPile": vip_money_pile(),
    # Workers: the hire zones copy these; the cashier is placed in each level.
    "Carrier": carrier(),
    "Pumper": pumper(),
    "Cashier": cashier(),
    # Effects. The pooled ones play whenever they are shown; the others wait for the game to play them.
    "RideEffect": effect_prefab("#b3e5fc", 1.0, 16, 0.12, 1.5, loop=True),
    "SplashEffect": effect_prefab("#4fc3f7", 1.2, 36, 0.2, 4.0),
    "UnlockEffect": effect_prefab("#ffeb3b", 1.5, 60, 0.2, 6.0),
    "PumpEffect": effect_prefab("#ffffff", 0.6, 18, 0.15, 2.5, play_on_awake=False),
    "DissolveEffect": effect_prefab("#d7a86e", 0.5, 14, 0.12, 2.0, play_on_awake=False),
    "TrashEffect": effect_prefab("#9e9e9e", 0.5, 14, 0.12, 2.0, play_on_awake=False),
}

if __name__ == "__main__":
    for name, doc in PREFABS.items():
        write(f"prefabs/{name}.json", doc)
