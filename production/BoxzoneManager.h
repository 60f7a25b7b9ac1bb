#pragma once
// BoxzoneManager: the box area, an endless source of supply boxes. Whoever stands in its zone
// (tagged "BoxArea") with room receives one box every D seconds, where
//   D = gettinObjectDelay clamped to 0.1 … 2 s, divided by GameManager::boxMultiple (1.6 while a
//       reward boost runs),
// measured by the bearer's own boxPickupTimer, so a bearer that stayed away D seconds or more gets
// its first box at once. Each box comes from the item pool (slot 9) and flies onto the bearer's
// stack in objectMoveTime. A radial cool-down image shows the wait for the player's next box while
// the player still has room for one more after it.
//
// Stored: the level-scoped record "BoxesArea" ("level_delay", the delay in hundredths of a second,
// default "0_150": level 0 and 1.5 s), read when the level starts and written by the supply upgrade.
// In a staged scene (the game manager's isAdScene) nothing is read and the scene's delay stands.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class SpriteLabel;
}

namespace fp {

class PlayerInventory;

class BoxzoneManager : public eng::ComponentOf<BoxzoneManager> {
public:
    static constexpr float kMinDelay = 0.1f;  // seconds: the shortest delay a record can give
    static constexpr float kMaxDelay = 2.0f;  // seconds: the longest

    bool gettingItem = false;          // the cool-down display runs
    float objectMoveTime = 0;          // seconds of a box's flight onto the bearer (GameManager::objectMoveTime)
    float gettinObjectDelay = 1.5f;    // seconds between two boxes before clamping and the boost (record, upgrade)
    float currentTime = 0;             // seconds into the current cool-down display
    int level = 0;                     // supply upgrade level (record, upgrade)
    int maxLevel = 0;                  // highest supply level (scene; read by the upgrade)
    eng::Ref<eng::SpriteLabel> coolDownImage;  // radial fill over the area; shown by its object's active flag (scene)
    bool playerInside = false;         // the player stands in the area (set by the player on entering)

    // "gettinObjectDelay", "maxLevel", "coolDownImage"
    void fields(eng::FieldVisitor& v) override;

    // Level start: objectMoveTime and the "BoxesArea" record (not in a staged scene).
    void start() override;
    // The cool-down display: fills the image over D seconds, then hides it.
    void update() override;

    // Hands one box to `player` (any bearer: the player's stack or a worker's) when its
    // boxPickupTimer has reached D and it is not already receiving one. The caller checks room.
    void GetItem(PlayerInventory& player);
    // The player left the zone: clears playerInside and hides the cool-down image at once.
    void CloseLoadingUI();

    // D: the effective delay between two boxes now, seconds.
    float EffectiveDelay() const;

private:
    eng::Routine HandOver(eng::Ref<PlayerInventory> player);
    void showImage(bool on);
    bool imageShown() const;
};

}  // namespace fp
