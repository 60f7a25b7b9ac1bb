#pragma once
// ServerUpgrade: the worker upgrade zone of one kind (type 0 carriers, 1 pumpers). Each payment
// raises the level of every worker of the kind: carry capacity and walking speed.
//
// Tables (entry L for level L): capacity "1,2,2,3,3,4,4,5,5,6,6" items; speed
// "20,20,24,24,28,28,32,32,36,36,40", walking speed = speed × 0.1 × GameManager::serverSpeedBonus
// (1.25) world units per second (2.5 at level 0, 5.0 at 10); cost "200,300,200,300,500,300,500,800,
// 500,800" to go from L to L + 1. Top level 10, or maxLevel (scene) when lower: the max sign shows
// and the zone takes no more money.
//
// Texts: levelText "LV" + (L + 1); bubbleText names what the next level raises: "SPEED" (size 6) at
// levels 1, 3, 5, 7, 9, else "CAPACITY" (size 4.5).
//
// Hand-over to the hire zone (`buyServerArea`): in game level ("PlayerLevel") 4 and later at worker
// level 2, in 5 and later also at 5, in 6 and later also at 8 — unless a worker was just hired
// ("CarrierJustBought" / "PumperJustBought" 1) — the hire zone re-opens at 500, 800 or 1200 and
// this zone hides until that hire shows it again. So a level has at most four workers of a kind.
//
// Stored (level-scoped): "ServerCarrier" / "ServerPumper" = "L_speed_capacity" (default
// "0_20_1_0_1"), read by Check() and by every worker when it is enabled. The game manager does not
// Check() upgrade zones; this zone's own start does.
// Events: "CarrierUpgrade" (type 0) or "UnloaderUpgrade" (type 1) per payment; eventName
// "UpgradeCarrier" (type 0) or "UpgradeServer".
#include <string>
#include <string_view>
#include <vector>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/Keys.h"

namespace eng {
class TextLabel;
}

namespace fp {

class Purchase;

class ServerUpgrade : public eng::ComponentOf<ServerUpgrade>, public IAction {
public:
    static inline const std::string kCapacityTable = "1,2,2,3,3,4,4,5,5,6,6";
    static inline const std::string kSpeedTable = "20,20,24,24,28,28,32,32,36,36,40";
    static inline const std::string kCostTable = "200,300,200,300,500,300,500,800,500,800";
    static constexpr float kSpeedFontSize = 6.0f;
    static constexpr float kCapacityFontSize = 4.5f;

    // ---- scene ----
    int type = 0;                              // 0 carriers, 1 pumpers
    int maxLevel = 10;                         // highest level this zone sells
    eng::Ref<eng::Object> buyServerArea;       // the hire zone of the same kind
    eng::Ref<eng::Object> moneyImage;          // money icon beside the price; hidden at the top
    eng::Ref<eng::Object> maxText;             // the max sign, shown at the top
    eng::Ref<eng::TextLabel> levelText;        // "LV" + (level + 1)
    eng::Ref<eng::Object> statsText;           // hidden at the top
    eng::Ref<eng::TextLabel> bubbleText;       // "SPEED" / "CAPACITY"

    // ---- state ----
    int level = 0;                             // the level applied last
    bool isUpgraded = false;                   // a payment was made in this scene
    bool isCheck = false;                      // Check() has run
    int gameLevel = 1;                         // the stored "PlayerLevel", at start
    std::vector<int> buyServerLevels;          // worker levels handing over to the hire zone
    eng::Ref<Purchase> purchase;               // the zone on this object

    // "type", "maxLevel", "buyServerArea", "moneyImage", "maxText", "levelText", "statsText",
    // "bubbleText", "level", "isUpgraded", "isCheck", "gameLevel", "buyServerLevels"
    void fields(eng::FieldVisitor& v) override;
    // eventName; gameLevel and buyServerLevels; Check() unless done.
    void start() override;

    // ---- IAction ----
    // Loads the stored level and applies it silently (LevelUp(level, true)).
    void Check() override;
    // Clears the just-hired flag, marks isUpgraded and applies the next level with its event.
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

    // Applies level `L` to every worker of the kind, the price and texts, the record, the hand-over
    // and (unless `isStarting`) the event. `L` is clamped to the tables.
    void LevelUp(int L, bool isStarting);

    // The record key (with the default the zone reads) and its just-hired flag's key, by type.
    keys::StringKey RecordKey() const;
    std::string_view JustBoughtKey() const;

private:
    std::string eventName_;
};

}  // namespace fp
