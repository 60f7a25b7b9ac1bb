"""The ticket pieces of the amusement area: the dispenser, a ride's ticket stand and a ride's money
pile. Each builder returns a list of root scene objects placed in world units; the object path of a
stand or a pile is "/" + its name (the rides name them in their own components).

    ticket_dispenser(pos)   TicketProducer; the player's zone (tag "TicketArea") 1.8 units in front
                            of it (−z), the machine behind
    ticket_stand(name, pos) TicketControlPoint; its zone name + "Zone" (tag "InputTicket") 1.8 units
                            in front (−z), the stack on the table, the "0/50" bubble above it
    money_zone(name, pos)   AmusementParkMoneyZone; its zone name + "Zone" (tag "AmusementMoneyZone")
                            over the pile, layers of six notes on the pad
    with_tickets(objects)   adds the ticket template and its pool entry (index 17) to a level
"""
from lib import *
from park import T, zone_pad

TICKET = 17                 # pool index of the ticket
TICKETS_IN_POOL = 120       # four full-ish stands and a handful carried without growing the pool
STAND_CAPACITY = 50
PILE_MAX_MONEY = 36         # six layers of six notes, then the pay folds into the pile


def ticket_dispenser(pos):
    name = "TicketDispenser"
    p = "/" + name + "/"
    machine = obj("Machine", comps=solid((1.6, 2.2, 1.2), (0, 1.1, 0)), children=[
        shape("Body", "box", "#7e57c2", pos=(0, 1.0, 0), scale=(1.5, 2.0, 1.1)),
        shape("Roof", "box", "#ffeb3b", pos=(0, 2.1, 0), scale=(1.7, 0.2, 1.3)),
        shape("Slot", "box", "#263238", pos=(0, 1.2, -0.56), scale=(0.6, 0.1, 0.05)),
        shape("Lamp", "sphere", "#ff4081", pos=(0, 2.45, 0), scale=0.35),
    ])
    return [obj(name, pos=pos, comps=[
        comp("TicketProducer", spawnPos=p + "SpawnPos", movePos=p + "MovePos", objectMoveTime=0.1),
    ], children=[
        machine,
        obj("SpawnPos", pos=(0, 1.2, -0.6)),
        obj("MovePos", pos=(0, 1.4, -1.3)),
        obj("TicketArea", tag="TicketArea", pos=(0, 0, -1.8),
            comps=[box_collider((2.4, 2, 2), (0, 1, 0), trigger=True)],
            children=[zone_pad("#f8bbd0", (2.4, 2))]),
        obj("Sign", pos=(0, 3.3, 0), children=[
            obj("Text", comps=[comp("TextLabel", text="TICKETS", fontSize=0.45, color="#6a1b9a")])]),
    ])]


def ticket_stand(name, pos):
    p = "/" + name + "/"
    return [obj(name, pos=pos, comps=[
        comp("TicketControlPoint", inputCapacity=STAND_CAPACITY, inputPos=p + "Stack", objectMoveTime=0.1,
             ticketText=p + "Bubble/Count:TextLabel"),
    ], children=[
        obj("Table", comps=solid((1.2, 0.9, 1.2), (0, 0.45, 0)), children=[
            shape("Top", "box", "#ffffff", pos=(0, 0.85, 0), scale=(1.2, 0.1, 1.2)),
            shape("Leg", "cylinder", "#7e57c2", pos=(0, 0.4, 0), scale=(0.3, 0.4, 0.3)),
        ]),
        obj("Stack", pos=(0, 0.92, 0)),
        # The bubble's height follows the stack (2 + 0.05 per ticket).
        obj("Bubble", pos=(0, 2, 0), comps=[comp("SpriteLabel", sprite="bubble", size=[1.4, 0.8])], children=[
            obj("Count", pos=(0, 0.05, -0.05),
                comps=[comp("TextLabel", text="0/" + str(STAND_CAPACITY), fontSize=0.4, color="#263238")])]),
        obj(name + "Zone", tag="InputTicket", pos=(0, 0, -1.8),
            comps=[box_collider((2.4, 2, 1.8), (0, 1, 0), trigger=True)],
            children=[zone_pad("#f48fb1", (2.4, 1.8))]),
    ])]


def money_zone(name, pos):
    p = "/" + name + "/"
    return [obj(name, pos=pos, comps=[
        comp("AmusementParkMoneyZone", moneySpawnPos=p + "Pile", maxMoney=PILE_MAX_MONEY),
    ], children=[
        obj("Pile", pos=(0.45, 0.05, 0.42)),
        obj(name + "Zone", tag="AmusementMoneyZone", comps=[box_collider((2.6, 2, 2.6), (0, 1, 0), trigger=True)],
            children=[zone_pad("#a5d6a7", (2.6, 2.6))]),
    ])]


def with_tickets(objects):
    """Adds the ticket template under /Templates and its entry in the object pool (index 17)."""
    pool = next(o for o in objects if o.get("name") == "ObjectPool")["components"][0]
    holder = next(o for o in objects if o.get("name") == "Templates")
    if not any(c.get("name") == "Ticket" for c in holder["children"]):
        holder["children"].append(inst("Ticket", name="Ticket"))
    pool["objects"][TICKET] = T + "Ticket"
    pool["amountPool"][TICKET] = TICKETS_IN_POOL
    return objects
