#pragma once
// RawManager: a stack of deflated rings that a level can place as a ready supply. At level start
// it fills itself with 8 single rings (unless dontSpawnSingle); rings stand one objectHeight apart,
// the lowest 0.3 units above the stack's origin along its up axis. It hands its top ring to a bearer.
// It keeps nothing between runs of the game.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/Types.h"

namespace fp {

class ObjectType;
class PlayerInventory;

class RawManager : public eng::ComponentOf<RawManager> {
public:
    static constexpr int kRingsPerSpawn = 8;    // rings made at level start and by SpawnMultipleRing
    static constexpr float kBaseHeight = 0.3f;  // world units from the origin to the lowest ring
    static constexpr float kBearerStep = 0.15f; // world units between rings on a bearer's stack

    std::vector<eng::Ref<ObjectType>> rawList;  // the rings, bottom first
    int inputCapacity = 8;                      // most rings the stack holds (scene; +8 per SpawnMultipleRing)
    eng::Ref<ObjectType> singleDeflatedRing;    // template (scene)
    eng::Ref<ObjectType> multiDeflatedRing;     // template (scene)
    float objectMoveTime = 0;                   // seconds of a ring's move (GameManager::objectMoveTime)
    bool gettingItem = false;                   // a ring is on its way to a bearer
    bool dontSpawnSingle = false;               // no single rings at level start (scene)
    Types::Type ringType = Types::DEFLATED_pink;  // scene value; not consulted by the stack
    float posY = 0;                             // height above the origin of the ring placed last

    // "inputCapacity", "singleDeflatedRing", "multiDeflatedRing", "dontSpawnSingle", "ringType"
    void fields(eng::FieldVisitor& v) override;
    // Level start: objectMoveTime, then 8 single rings offered to AddObject in the same frame.
    void start() override;

    // Puts `item` on top of the stack (a move of objectMoveTime) when there is room; a ring offered
    // to a full stack stays where it is.
    void AddObject(ObjectType& item);
    // Raises inputCapacity by 8 and offers 8 new multiple rings.
    void SpawnMultipleRing();
    // Hands the top ring to `player`'s stack; nothing when empty or while a ring is on its way.
    void GetItem(PlayerInventory& player);

private:
    void spawn(const eng::Ref<ObjectType>& templ);
    eng::Routine ClearGettingItem();
};

}  // namespace fp
