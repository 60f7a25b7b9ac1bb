#pragma once
// GiftManager: the level's gift boxes (one per level scene). After the level has served a given
// number of customer groups a box drops in at `spawnPos`; walking onto it opens it and, for a boost,
// shows the choice panel: the weaker boost for free or the stronger one for a rewarded video. The
// boosts are faster walking, a money factor, extra carrying capacity and faster pumps; the skate gift
// puts permanent roller skates on at once. One gift at a time: the next can drop only 5 s after the
// current boost has ended.
//
// Sections: tuning · state · lifecycle · operations · reading the table.
//
// The table "GiftData" ships as content/tables/GiftData.csv, read byte for byte: rows separated by a
// line feed, fields by a comma, the first row naming the columns "Level", "CustomerCount" and
// "Reward" (found by name, in any order); every field a decimal integer, Reward a gift kind 1..5
// (GiftObject.h). A malformed row (wrong field count, a number that does not parse, an unknown
// kind, an empty row) is reported on standard error and kept in `loadErrors` with the file and the
// line (1 is the column names), and skipped; a missing column or file leaves the table empty. Any of
// these at wake-up is a content fault: the first message goes to the scene manager, which stops the
// run with exit status 1. A line feed after the last row is allowed.
//
// Level start: the rows of min(stored level, 5) in file order (every level from 5 on uses level 5's);
// at stored level 3 a skate gift after 1 served group comes first. The gifts taken in this level
// ("RecievedGiftCount") are skipped from the head. With the skate already owned, a skate entry still
// waiting is then skipped where it stands and counted as taken, so the count always numbers entries
// of the same list and a restart never skips a gift that was not taken. With no row for the level the
// manager never drops a gift on its own (the level-3 tutorial may still call SpawnGift).
//
// Stored: "RecievedGiftCount" (level-scoped int, raised when a choice is made, so a boost cut short
// by leaving the level is not offered again); "PlayerSkate" (global int, 1 once the skate is won).
//
// Timings (seconds of game time): the box falls 10 units onto the spot in 0.4; the camera follows it
// from 0.4 to 2.4 at speed 2, then the player again, and from 3.9 its speed goes from 2 back to the
// speed it had before the drop over 2 s.
// A boost runs for its duration; the skate flies up 1.8 units in 0.4, to the player after 2 s more
// in 0.4 at half scale, and is worn 0.4 s later. 5 s after a boost (or the skate) ends the next may drop.
// Events (willShowAd false): "PresentSpawned " + (taken + 1) + suffix on the drop; "RetrievePresent"
// + taken + suffix on the choice; suffixes "-SpeedUp", "-RollerBlade", "-DoubleMoney",
// "-CapacityBuff", "-PumpSpeed".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "progression/GiftObject.h"

namespace fp {

class Cam;
class GiftBox;
class GiftCanvasManager;
class GiftTimer;
class PlayerManager;

class GiftManager : public eng::ComponentOf<GiftManager> {
public:
    static constexpr std::string_view kTableName = "GiftData";
    static constexpr int kLastTableLevel = 5;          // levels from 5 on use the rows of level 5
    static constexpr int kSkateLevel = 3;              // the level that starts with the skate gift
    static constexpr float kDropHeight = 10;           // world units above the spot
    static constexpr float kDropSeconds = 0.4f;
    static constexpr float kCameraOnBox = 2.0f;        // seconds the camera shows the box
    static constexpr float kCameraBack = 1.5f;         // seconds at the slow speed after coming back
    static constexpr float kCameraSlowSpeed = 2, kCameraFastSpeed = 50, kCameraSpeedUp = 2.0f;  // 50: without a camera speed
    static constexpr float kNextGiftAfter = 5.0f;      // seconds after a boost before the next drop
    static constexpr float kPumpSpeedFactor = 0.35f;   // pumps' production-time factor in the pump boost
    static constexpr float kSkateRise = 1.8f, kSkateRiseSeconds = 0.4f, kSkateHover = 2.0f;
    static constexpr float kSkateFlySeconds = 0.4f;

    // ---- tuning (scene) ----
    eng::Ref<eng::Object> spawnPos;               // the drop spot
    eng::Ref<eng::Object> giftPrefab;             // the box template (with a GiftBox, tagged "Gift")
    eng::Ref<eng::Object> skatePrefab;            // the flying skate template
    GiftObject playerSpeedGift, moneyGift, capacityGift, pumpSpeedGift;
    eng::Ref<GiftTimer> giftTimer;                // found by type when left out
    eng::Ref<GiftCanvasManager> giftCanvasManager;  // found by type when left out

    // ---- state ----
    std::vector<GiftData> giftDatas;              // every table row, in file order
    std::vector<GiftData> levelData;              // this level's gifts still to come, head first
    int gameLevel = 1;                            // the stored level, at most 5
    Gift giftState = Gift::EMPTY;                 // the kind of the gift in play
    bool spawnGift = false;                       // a gift is in play (from the drop to 5 s after its boost)
    bool gettingGift = false;                     // the player has opened it
    int recievedGiftCount = 0;                    // gifts taken in this level
    eng::Ref<eng::Object> gift;                   // the dropped box
    eng::Ref<GiftBox> giftBox;
    eng::Ref<PlayerManager> player;
    eng::Ref<Cam> cam;                            // the follow camera
    bool checking = true;                         // the per-frame drop check runs (off: no row for the level)
    std::vector<std::string> loadErrors;          // one message per malformed place of the table

    // "spawnPos", "giftPrefab", "skatePrefab", "playerSpeedGift", "moneyGift", "capacityGift",
    // "pumpSpeedGift", "giftTimer", "giftCanvasManager"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void start() override;    // the collaborators, the table, this level's gifts (above)
    void update() override;   // drops the head gift once enough groups were served

    // ---- operations ----
    // The player stands on the box (every physics step); the first call opens it.
    void GetGift();
    // Drops a gift of kind giftState; ignored while a gift is in play.
    void SpawnGift();
    // The panel's buttons: true the video choice, false the free one. Ignored unless the panel is
    // waiting for a choice. With no video available the video-unavailable pop-up opens and the panel
    // stays; a cancelled video leaves the panel as it was.
    void GiftAdSelection(bool isRewarded);
    // Starts the boost with the video numbers (isCompleted) or the free ones.
    void GetGiftAfterAd(bool isCompleted);
    // The numbers of a boost kind; nullptr for EMPTY and SKATE.
    const GiftObject* ObjectOf(Gift kind) const;

    // ---- reading the table (start does this; tests may call it on their own text) ----
    // Reads content/tables/GiftData.csv of `folder`, replacing giftDatas. False when anything was malformed.
    bool ReadTable(const std::filesystem::path& folder);
    // Appends the rows of `text`; `source` names it in messages. False when anything was malformed.
    bool ReadGiftData(std::string_view text, const std::string& source);
    // Builds levelData for `storedLevel` from giftDatas (above), with `received` gifts taken and the
    // skate owned or not; sets gameLevel and checking, and returns the received count including a
    // skate entry skipped because the skate is owned.
    int BuildLevelData(int storedLevel, int received, bool ownsSkate);

    // A multiplier as the panel and the box show it: the shortest decimal form ("1.5", "2").
    static std::string Number(float v);
    // "-SpeedUp", ... ; "" for EMPTY.
    static std::string_view Suffix(Gift kind);

private:
    void fillPanel(Gift kind);
    void sendEvent(const std::string& name);
    void report(const std::string& source, int line, const std::string& what);
    eng::Routine CameraShowsBox(eng::Ref<eng::Object> box);
    eng::Routine Boost(Gift kind, float multiplier, float seconds);
    eng::Routine SkateSequence();
    eng::Routine NextGiftAfterPause(Gift kind);

    bool videoShowing_ = false;  // a rewarded video for the gift runs
};

}  // namespace fp
