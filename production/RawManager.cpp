/*
 * Keeps a stack of rings in a list ordered bottom to top, filled by cloning templates and emptied
 * from the top by a bearer. New rings join the list while their tween is still running, so the
 * list, not the rings' positions, tells how high the next one goes. Hand-overs are spaced by a
 * flag that a routine clears after one move time.
 */
#include "production/RawManager.h"

#include "engine/Fields.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"

namespace fp {

void RawManager::fields(eng::FieldVisitor& v) {
    v.field("inputCapacity", inputCapacity);
    v.field("singleDeflatedRing", singleDeflatedRing);
    v.field("multiDeflatedRing", multiDeflatedRing);
    v.field("dontSpawnSingle", dontSpawnSingle);
    v.field("ringType", ringType);
}

void RawManager::start() {
    objectMoveTime = GameManager::objectMoveTime;
    if (dontSpawnSingle) return;
    for (int i = 0; i < kRingsPerSpawn; ++i) spawn(singleDeflatedRing);
}

void RawManager::SpawnMultipleRing() {
    // Room is made before the rings are offered, as AddObject turns away whatever exceeds the
    // capacity: 8 becomes 16, then 8 rings come.
    inputCapacity += kRingsPerSpawn;
    for (int i = 0; i < kRingsPerSpawn; ++i) spawn(multiDeflatedRing);
}

void RawManager::spawn(const eng::Ref<ObjectType>& templ) {
    if (!templ) return;
    const eng::Object& t = templ->object();
    eng::Object& copy = world().instantiate(t, object().position(), t.rotation());
    copy.setActive(true);
    if (ObjectType* ring = copy.get<ObjectType>()) AddObject(*ring);
}

void RawManager::AddObject(ObjectType& item) {
    if (static_cast<int>(rawList.size()) >= inputCapacity) return;
    // The count before the append gives the height: with 3 rings of height 0.2 stacked, the fourth
    // goes 0.6 + 0.3 = 0.9 along the up axis.
    posY = item.objectHeight * static_cast<float>(rawList.size());
    const eng::Vec3 slot = object().position() + object().up() * (posY + kBaseHeight);
    engine().tweens().move(&item.object(), slot, objectMoveTime);
    // Appended at once, so a ring offered in the same frame goes one height higher.
    rawList.push_back(&item);
}

void RawManager::GetItem(PlayerInventory& player) {
    while (!rawList.empty() && !rawList.back()) rawList.pop_back();
    if (rawList.empty() || gettingItem) return;
    gettingItem = true;
    ObjectType* ring = rawList.back().get();
    eng::Object& o = ring->object();
    engine().tweens().cancel(&o);  // a ring taken while still settling on the stack
    o.setParent(player.item.get());
    o.setLocalEuler(eng::Vec3(90, 0, 0));
    // Read before the push, the bearer's count puts a first ring at itemPos itself and a third
    // 0.30 above it.
    engine().tweens().localMove(&o, player.itemPos + eng::kUp * (kBearerStep * static_cast<float>(player.items.size())),
                                objectMoveTime);
    if (player.isPlayer) player.PlaySound(player.pickupItemSound);
    player.items.push_back(ring);
    rawList.pop_back();
    startRoutine(ClearGettingItem());
}

eng::Routine RawManager::ClearGettingItem() {
    co_await eng::seconds(objectMoveTime);
    gettingItem = false;
}

}  // namespace fp
