#pragma once
// Pieces of a level for the unlock, upgrade and money box tests, added to a PayInRig scene from its
// `extend` hook (inside the build's batch): upgrade zones with their money icon, max sign and level
// label, a pump, a slide, the money box, and money notes in the pool.
#include <string>

#include "economy/UpgradeAction.h"
#include "engine/Object.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/TextLabel.h"
#include "engine/World.h"
#include "economy/MoneyMover.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"
#include "production/Producer.h"
#include "production/PumpObject.h"
#include "tests/economy/PayInRig.h"

namespace econtest {

// An upgrade zone at `at` (under `parent` when given) with action `A`, its parts wired.
template <class A>
A& upgradeZone(paytest::PayInRig& r, const std::string& name, eng::Vec3 at, int price = 999,
               eng::Object* parent = nullptr) {
    paytest::ZoneSpec s;
    s.name = name;
    s.at = at;
    s.price = price;
    s.isUpgrade = true;
    eng::Object& z = r.makeZone(s);
    if (parent) z.setParent(parent);
    auto& a = z.add<A>();
    a.moneyImage = &r.world().create("MoneyImage", &z);
    a.maxText = &r.world().create("MaxText", &z, false);
    a.levelText = &r.world().create("LevelText", &z).add<eng::TextLabel>();
    return a;
}

inline bool maxShown(const fp::UpgradeAction& a) { return a.maxText && a.maxText->activeSelf(); }
inline bool priceShown(const fp::UpgradeAction& a) {
    return a.purchase && a.purchase->priceText && a.purchase->priceText->object().activeSelf();
}
inline std::string levelLabel(const fp::UpgradeAction& a) { return a.levelText ? a.levelText->text : ""; }

// A pump (Producer and PumpObject) at `at`, its input bubble text wired.
inline fp::Producer& pump(paytest::PayInRig& r, eng::Vec3 at, int maxLevel, bool active = true) {
    eng::Object& o = r.world().create("Pump", nullptr, active);
    o.setPosition(at);
    auto& p = o.add<fp::Producer>();
    p.maxLevel = maxLevel;
    o.add<fp::PumpObject>();
    eng::Object& bubble = r.world().create("Bubble", &o);
    r.world().create("Text", &bubble).add<eng::TextLabel>();
    p.inputCapacityBubble = &bubble;
    return p;
}

// A physical note template (pool index 3, or 12 for VIP notes) as the scenes make them.
inline eng::Object& noteTemplate(eng::World& w, const std::string& name, bool vip, int value) {
    eng::Object& t = w.create(name, nullptr, false);
    t.add<eng::Rigidbody>();
    t.add<eng::BoxCollider>().size = eng::Vec3(0.3f, 0.1f, 0.3f);
    auto& sphere = t.add<eng::SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = 3.0f;
    auto& type = t.add<fp::ObjectType>();
    type.type = fp::Types::Money;
    type.objectHeight = 0.1f;
    auto& m = t.add<fp::MoneyMover>();
    m.vipMoney = vip;
    m.moneyValue = value;
    m.speed = 12;
    return t;
}

// Money notes (index 3) and VIP notes (index 12) in the rig's pool.
inline void addNotes(paytest::PayInRig& r, int copies = 8) {
    fp::ObjectPool& pool = *r.pool;
    const std::size_t n = fp::ObjectPool::kVipMoney + 1;
    if (pool.objects.size() < n) pool.objects.resize(n);
    if (pool.amountPool.size() < n) pool.amountPool.resize(n, 0);
    pool.objects[fp::ObjectPool::kMoney] = &noteTemplate(r.world(), "Note", false, 1);
    pool.amountPool[fp::ObjectPool::kMoney] = copies;
    pool.objects[fp::ObjectPool::kVipMoney] = &noteTemplate(r.world(), "VipNote", true, 20);
    pool.amountPool[fp::ObjectPool::kVipMoney] = copies;
}

}  // namespace econtest
