#pragma once
// Attraction pieces added to a PayInRig level from its `extend` hook (inside the build's batch), the
// way the level scenes place them: the ice cream stand under its unlock zone with a walkable ground,
// the customer spawn point (the game manager's first child), the exit, a visitor template in pool
// slot 7 and passive money notes; the player's pool under its unlock zone with its path, its zone,
// its wall and the ride effect in pool slot 1.
//
//   player (0, 0, 0) · unlock zone (0, 1, 4) · stand (6, 0, −6), its money zone at (0, 0.5, −6)
//   spawn (−8, 0, −12) · buying point (6, 0, −3) · exit (−8, 0, 8)
//   pool: zone at (0, 1, −6); path (0, 0.5, −9) → (3, 0.5, −12) → (7, 0.5, −12) → (9, 0, −7)
#include <string>

#include "attractions/icecream/IceCreamConsumer.h"
#include "attractions/icecream/IceCreamStand.h"
#include "attractions/pool/PlayerPool.h"
#include "economy/BuyAmusementPool.h"
#include "economy/BuyIceCream.h"
#include "economy/MoneyMover.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/NavAgent.h"
#include "engine/NavSurface.h"
#include "engine/SphereCollider.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"
#include "tests/economy/PayInRig.h"

namespace attrtest {

// Scene values of the stand and its visitors.
struct StandValues {
    int maxMoney = 50;
    int maxActiveCustomer = 1;
    float customerDelay = 2.0f;
    int iceCreamBuyDuration = 1;
    int moneyAmount = 3;
};

struct IceCreamParts {
    fp::BuyIceCream* action = nullptr;
    fp::IceCreamStand* stand = nullptr;
    eng::Object* body = nullptr;
    eng::Object* popUp = nullptr;
    eng::Object* moneyZone = nullptr;
};

inline void growPool(fp::ObjectPool& pool, std::size_t n) {
    if (pool.objects.size() < n) pool.objects.resize(n);
    if (pool.amountPool.size() < n) pool.amountPool.resize(n, 0);
}

// Passive notes, the kind registers and stands fly to the player.
inline void addNotes(paytest::PayInRig& r) {
    eng::Object& note = r.world().create("PileNote", nullptr, false);
    note.add<fp::ObjectType>().type = fp::Types::Money;
    note.add<fp::MoneyMover>().pasiveMoney = true;
    auto& sphere = note.add<eng::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 0.5f;
    r.pool->moneys = {&note};
    r.pool->amountPoolForMoney = {10};
}

inline IceCreamParts addIceCream(paytest::PayInRig& r, const StandValues& values) {
    IceCreamParts out;
    eng::World& w = r.world();
    eng::Object& ground = w.create("WalkGround");
    ground.setLocalScale(eng::Vec3(40, 1, 40));
    ground.setPosition(eng::Vec3(0, -0.5f, 0));
    ground.add<eng::NavSurface>();
    w.create("Spawn", &r.gm->object()).setPosition(eng::Vec3(-8, 0, -12));
    eng::Object& exit = w.create("Exit");
    exit.tag = "ExitLocation";
    exit.setPosition(eng::Vec3(-8, 0, 8));

    // The visitor template (pool slot 7), kept inactive as in the scenes.
    eng::Object& visitor = w.create("IceCreamVisitor", nullptr, false);
    auto& agent = visitor.add<eng::NavAgent>();
    agent.speed = 6;
    agent.stoppingDistance = 0.2f;
    auto& c = visitor.add<fp::IceCreamConsumer>();
    c.iceCreamBuyDuration = values.iceCreamBuyDuration;
    c.moneyAmount = values.moneyAmount;
    eng::Object& bodyTemplate = w.create("VisitorBody", nullptr, false);
    bodyTemplate.add<eng::Animator>();
    c.bodys = {&bodyTemplate};
    growPool(*r.pool, fp::ObjectPool::kIceCreamCustomer + 1);
    r.pool->objects[fp::ObjectPool::kIceCreamCustomer] = &visitor;
    r.pool->amountPool[fp::ObjectPool::kIceCreamCustomer] = 4;
    addNotes(r);

    // The unlock zone, with the stand hidden under it until bought.
    paytest::ZoneSpec z;
    z.name = "IceCreamZone";
    z.at = eng::Vec3(0, 1, 4);
    z.price = 30;
    eng::Object& zone = r.makeZone(z);
    out.action = &zone.add<fp::BuyIceCream>();
    eng::Object& s = w.create("IceCreamStand", &zone, false);
    s.setPosition(eng::Vec3(6, 0, -6));
    out.stand = &s.add<fp::IceCreamStand>();
    out.body = &w.create("Counter", &s);                  // child 0
    out.body->setLocalScale(eng::Vec3(1.5f));
    eng::Object& pile = w.create("Pile", &s);             // child 1
    pile.setLocalPosition(eng::Vec3(0, 1, 0));
    eng::Object& front = w.create("StandFront", &s);      // child 2: buyers face it
    front.setLocalPosition(eng::Vec3(0, 0, 1));
    eng::Object& buyAt = w.create("BuyPoint", &s);
    buyAt.setPosition(eng::Vec3(6, 0, -3));
    out.popUp = &w.create("FullPopUp", &s);
    out.popUp->setLocalScale(eng::Vec3(2));
    out.moneyZone = &w.create("MoneyZone", &s);
    out.moneyZone->tag = "IceCreamStand";
    out.moneyZone->setPosition(eng::Vec3(0, 0.5f, -6));
    auto& trigger = out.moneyZone->add<eng::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = eng::Vec3(3, 2, 3);
    out.stand->maxMoney = values.maxMoney;
    out.stand->maxActiveCustomer = values.maxActiveCustomer;
    out.stand->customerDelay = values.customerDelay;
    out.stand->buyIceCreamPos = &buyAt;
    out.stand->moneySpawnPos = &pile;
    out.stand->stackFullPopUp = out.popUp;
    out.action->resultObj = &s;
    out.action->body = out.body;
    return out;
}

struct PoolParts {
    fp::BuyAmusementPool* action = nullptr;
    fp::PlayerPool* pool = nullptr;
    eng::Object* zone = nullptr;
    eng::BoxCollider* wall = nullptr;
    eng::Object* effect = nullptr;
};

inline PoolParts addPool(paytest::PayInRig& r, int id = 1) {
    PoolParts out;
    eng::World& w = r.world();
    eng::Object& effect = w.create("RideEffect", nullptr, false);
    growPool(*r.pool, fp::ObjectPool::kRideEffect + 1);
    r.pool->objects[fp::ObjectPool::kRideEffect] = &effect;
    r.pool->amountPool[fp::ObjectPool::kRideEffect] = 1;

    paytest::ZoneSpec z;
    z.name = "PoolZone";
    z.at = eng::Vec3(-4, 1, 4);
    z.price = 40;
    eng::Object& buy = r.makeZone(z);
    out.action = &buy.add<fp::BuyAmusementPool>();
    out.action->id = id;
    eng::Object& p = w.create("PlayerPool", &buy, false);
    p.setPosition(eng::Vec3(0, 0, -6));
    out.pool = &p.add<fp::PlayerPool>();
    out.zone = &w.create("Entry", &p);
    out.zone->tag = "PlayerPool";
    out.zone->setPosition(eng::Vec3(0, 1, -6));
    auto& trigger = out.zone->add<eng::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = eng::Vec3(2, 2, 2);
    const eng::Vec3 path[] = {{0, 0.5f, -9}, {3, 0.5f, -12}, {7, 0.5f, -12}, {9, 0, -7}};
    for (int k = 0; k < 4; ++k) {
        eng::Object& pt = w.create("Point" + std::to_string(k), &p);
        pt.setPosition(path[k]);
        out.pool->slidePos.emplace_back(&pt);
    }
    eng::Object& wall = w.create("Wall", &p);
    wall.setPosition(eng::Vec3(12, 1, 0));
    out.wall = &wall.add<eng::BoxCollider>();
    out.pool->wallCollider = out.wall;
    out.action->resultObj = &p;
    out.action->body = &w.create("Basin", &p);
    out.effect = &effect;
    return out;
}

inline int countOf(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const auto& s : names) n += s == name;
    return n;
}

}  // namespace attrtest
