/*
 * Runs a level's gifts from the content table to the end of each effect. At start the table is
 * read and cut down to the queue levelData; update compares its head with the served groups and
 * drops a box. Opening the box leads, through the panel or directly for the skate, to
 * GetGiftAfterAd, which counts the gift and starts its effect. Every effect ends in
 * NextGiftAfterPause, which frees the way for the next drop. Two flags carry the state between
 * these steps: spawnGift alone means a box is waiting, both mean it was opened and is not yet
 * finished.
 */
#include "progression/GiftManager.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "engine/NumberText.h"
#include "engine/Engine.h"
#include "engine/DataFolder.h"
#include "engine/Fields.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/UIButton.h"
#include "engine/UIImage.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/TableText.h"
#include "player/Cam.h"
#include "player/PlayerManager.h"
#include "production/Producer.h"
#include "progression/GiftBox.h"
#include "progression/GiftCanvasManager.h"
#include "progression/GiftTimer.h"
#include "progression/RewardedAdUIManager.h"

namespace fp {

namespace {

constexpr std::string_view kLevel = "Level";
constexpr std::string_view kCustomerCount = "CustomerCount";
constexpr std::string_view kReward = "Reward";

}  // namespace

// ---- fields and lifecycle ----------------------------------------------------------------------

void GiftManager::fields(eng::FieldVisitor& v) {
    v.field("spawnPos", spawnPos);
    v.field("giftPrefab", giftPrefab);
    v.field("skatePrefab", skatePrefab);
    v.field("playerSpeedGift", playerSpeedGift);
    v.field("moneyGift", moneyGift);
    v.field("capacityGift", capacityGift);
    v.field("pumpSpeedGift", pumpSpeedGift);
    v.field("giftTimer", giftTimer);
    v.field("giftCanvasManager", giftCanvasManager);
}

void GiftManager::start() {
    // 1. The player, the panel and its buttons, the camera, the table.
    if (eng::Object* p = world().findWithTag("Player")) player = p->get<PlayerManager>();
    if (!giftCanvasManager) giftCanvasManager = world().findObjectOfType<GiftCanvasManager>(true);
    if (GiftCanvasManager* c = giftCanvasManager.get()) {
        // The panel's back key needs this link: without it closeScreen finds no manager and the
        // box goes on waiting.
        c->giftManager = this;
        // The buttons belong to other objects and may outlive this manager, so their handlers hold
        // a Ref and look it up at each click instead of capturing this.
        eng::Ref<GiftManager> self(this);
        if (eng::UIButton* b = c->rewardedButton.get())
            b->onClick.add([self] { if (GiftManager* m = self.get()) m->GiftAdSelection(true); });
        if (eng::UIButton* b = c->normalButton.get())
            b->onClick.add([self] { if (GiftManager* m = self.get()) m->GiftAdSelection(false); });
    }
    cam = world().findObjectOfType<Cam>();
    // A table the game cannot read whole is a content fault: the run stops rather than play on
    // with gifts missing.
    if (!ReadTable(contentFolder(engine())) && !loadErrors.empty()) engine().scenes().reportContentError(loadErrors.front());

    // 2.–6. This level's gifts, less those already taken.
    eng::PreferenceStore& prefs = engine().prefs();
    const int stored = prefs.getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    // GetGiftAfterAd makes the same split between GameManager and plain preferences when it writes
    // the count. The two must agree, or a restart would offer taken gifts again.
    GameManager* gm = GameManager::gm;
    const int received = gm ? gm->GetDeletableInt(keys::RecievedGiftCount)
                            : prefs.getInt(keys::RecievedGiftCount.name, keys::RecievedGiftCount.def);
    const bool ownsSkate = prefs.getInt(keys::PlayerSkate.name, keys::PlayerSkate.def) == 1;
    // The result is above the stored count when an owned skate was skipped; the higher number
    // reaches storage with the next choice.
    recievedGiftCount = BuildLevelData(stored, received, ownsSkate);

    // 7.
    if (!giftTimer) giftTimer = world().findObjectOfType<GiftTimer>(true);
}

// Builds the full list first and cuts it afterwards. Example: at stored level 3 with two boost
// rows A and B the list is skate, A, B. With 1 received the skate is dropped and A comes next.
// With 0 received and the skate owned, nothing is dropped, the skate is erased and 1 is returned,
// so A is numbered 2.
int GiftManager::BuildLevelData(int storedLevel, int received, bool ownsSkate) {
    // Stored level 4 stays 4, while 5, 6 and 7 all give 5. The skate test below uses the stored
    // level, the row filter and update this capped one.
    gameLevel = storedLevel < kLastTableLevel ? storedLevel : kLastTableLevel;
    levelData.clear();
    // The skate entry is listed whether or not the skate is owned, so that the received count,
    // which counted it when it was taken, drops the same entries after a restart.
    if (storedLevel == kSkateLevel) levelData.push_back(GiftData{kSkateLevel, 1, Gift::SKATE});
    bool anyRow = false;
    for (const GiftData& row : giftDatas) {
        if (row.level != gameLevel) continue;
        levelData.push_back(row);
        anyRow = true;
    }
    // A negative count becomes 0, so that the cast to an unsigned size cannot make it huge. A
    // count beyond the list, say 6 with 4 entries, empties the list and is still returned as 6.
    int taken = received > 0 ? received : 0;
    const std::size_t drop = std::min(levelData.size(), static_cast<std::size_t>(taken));
    levelData.erase(levelData.begin(), levelData.begin() + static_cast<std::ptrdiff_t>(drop));
    if (ownsSkate) {
        // Looks only at what the cut left over: a skate dropped above is already in the received
        // count, and counting it twice would shift the numbering.
        for (auto it = levelData.begin(); it != levelData.end();) {
            if (it->giftState != Gift::SKATE) {
                ++it;
                continue;
            }
            it = levelData.erase(it);
            ++taken;  // skipped where it stands, and numbered as taken
        }
    }
    // Set from the table rows alone. At stored level 3 without rows the queue still holds the
    // skate, but update does not drop it.
    checking = anyRow;
    return taken;
}

void GiftManager::update() {
    if (!checking || spawnGift || levelData.empty()) return;
    const GiftData& head = levelData.front();
    const GameManager* gm = GameManager::gm;
    // The test is for at least the wanted number, as groups go on being served while an earlier
    // gift is in play. If the head asks for 10 and 14 are served when the pause ends, the box
    // drops on the next update.
    if (head.level != gameLevel || !gm || gm->consumerCounter < head.customerCount) return;
    // SpawnGift takes the kind from giftState, so any caller has to set it first. The entry itself
    // stays at the head until NextGiftAfterPause removes it.
    giftState = head.giftState;
    SpawnGift();
}

// ---- dropping ------------------------------------------------------------------------------------

void GiftManager::SpawnGift() {
    // 1.
    if (spawnGift) return;
    // Checked before spawnGift is raised. Raised first, the flag would stay up without a box, and
    // no later call could drop one.
    const eng::Object* templ = giftPrefab.get();
    const eng::Object* spot = spawnPos.get();
    if (!templ || !spot) return;
    spawnGift = true;
    gettingGift = false;
    // 2. Made above the spot and dropped onto it.
    const eng::Vec3 at = spot->position();
    eng::Object& box = world().instantiate(*templ, at + eng::Vec3(0, kDropHeight, 0), templ->rotation(), &object());
    box.name = "GiftBox";
    box.setActive(true);
    gift = &box;
    giftBox = box.get<GiftBox>();
    engine().tweens().move(gift, at, kDropSeconds);
    // 3.
    startRoutine(CameraShowsBox(gift));
    // 4.
    const std::string_view suffix = Suffix(giftState);
    // A gift is counted only at the choice, so the drop adds 1 to name the same gift: with 2
    // taken, the drop sends "PresentSpawned 3-SpeedUp" and the choice "RetrievePresent3-SpeedUp".
    if (!suffix.empty()) sendEvent("PresentSpawned " + std::to_string(recievedGiftCount + 1) + std::string(suffix));
}

// Runs beside the gift's own steps. Camera, box and player are looked up again after the waits, as
// they may be gone by then; a missing one skips its step and the timing goes on.
eng::Routine GiftManager::CameraShowsBox(eng::Ref<eng::Object> box) {
    co_await eng::seconds(kDropSeconds);
    // The camera eases back to the speed it followed the player with before the box came (the
    // scene's), not to a fixed one, so that a level's framing is the same before and after a gift.
    const float followSpeed = cam ? cam->speed : kCameraFastSpeed;
    // followSpeed has to be read before this block overwrites the speed. Read later it would be 2,
    // and the closing tween would leave the camera slow.
    if (Cam* c = cam.get()) {
        c->speed = kCameraSlowSpeed;
        if (box) c->player = box;
    }
    co_await eng::seconds(kCameraOnBox);
    if (Cam* c = cam.get(); c && player) c->player = eng::Ref<eng::Object>(&player->object());
    co_await eng::seconds(kCameraBack);
    eng::Ref<Cam> ref = cam;
    engine().tweens().value(eng::Ref<eng::Object>(&object()), kCameraSlowSpeed, followSpeed, kCameraSpeedUp,
                            [ref](float s) {
                                if (Cam* c = ref.get()) c->speed = s < 0 ? 0 : s;
                            });
}

// ---- opening and choosing ------------------------------------------------------------------------

void GiftManager::GetGift() {
    // gettingGift stays set until the pause after the effect is over, so repeated calls during the
    // panel, the boost and the pause do nothing.
    if (gettingGift || !spawnGift) return;
    GiftBox* box = giftBox.get();
    if (!box) return;
    gettingGift = true;
    if (giftState == Gift::SKATE) {
        // There is nothing to choose, so GetGiftAfterAd runs at once instead of after a button.
        // Its argument has no effect here, as the skate branch returns before any numbers are
        // picked.
        box->Open(nullptr, false);
        GetGiftAfterAd(false);
        return;
    }
    // Filled before Open, because the box shows the panel by itself 0.3 s later.
    fillPanel(giftState);
    GiftCanvasManager* c = giftCanvasManager.get();
    box->Open(c ? c->giftMainPanel.get() : nullptr, true);
}

void GiftManager::fillPanel(Gift kind) {
    const GiftObject* g = ObjectOf(kind);
    GiftCanvasManager* c = giftCanvasManager.get();
    if (!g || !c) return;
    auto set = [](const eng::Ref<eng::UIText>& t, std::string s) {
        if (eng::UIText* x = t.get()) x->text = std::move(s);
    };
    auto picture = [g](const eng::Ref<eng::UIImage>& i) {
        if (eng::UIImage* x = i.get()) x->sprite = g->giftSprite;
    };
    set(c->titleText, g->giftTitle);
    picture(c->giftImage);
    picture(c->giftImageRewarded);
    picture(c->uiImage);
    set(c->withoutAdDurationText, std::to_string(g->withoutAdDuration));
    set(c->withAdDurationText, std::to_string(g->withAdDuration));
    // Capacity is a number of items added, the other kinds are factors: a free value of 2 shows as
    // "+2" for capacity and as "x 2" otherwise.
    const bool capacity = kind == Gift::CAPACITYBUFF;
    set(c->withoutAdMultiplierText, (capacity ? "+" : "x ") + Number(g->withoutAdMultiplier));
    set(c->withAdMultiplierText, (capacity ? "+ " : "x ") + Number(g->withAdMultiplier));
}

void GiftManager::GiftAdSelection(bool isRewarded) {
    GiftCanvasManager* c = giftCanvasManager.get();
    const eng::Object* panel = c ? c->giftMainPanel.get() : nullptr;
    // Only a panel waiting for a choice takes one: not twice, not during the video.
    if (videoShowing_ || !gettingGift || !panel || !panel->activeInHierarchy()) return;
    if (!isRewarded) {
        GetGiftAfterAd(false);
        return;
    }
    eng::PublishingServices& services = engine().services();
    if (!services.rewardedVideoAvailable()) {
        if (RewardedAdUIManager* popup = RewardedAdUIManager::instance) popup->OpenPopUP();
        return;
    }
    // Raised before the call: if the callback ran inside it, raising the flag afterwards would
    // leave it up and block every later choice.
    videoShowing_ = true;
    eng::Ref<GiftManager> self(this);
    services.showRewardedVideo([self](bool completed) {
        // The video may end after this manager is gone; then nothing is granted.
        GiftManager* m = self.get();
        if (!m) return;
        // Lowered for a cancelled video too, so that the panel, still showing, can take another
        // choice.
        m->videoShowing_ = false;
        if (!completed) return;
        if (GameManager* gm = GameManager::gm) gm->adTimer = 0;
        m->GetGiftAfterAd(true);
    });
}

// Hiding the panel also ends the box's wait: GiftBox::OpenGift checks the panel's active flag
// every frame and shrinks the box once it is off. Clearing isPaused undoes the stop made there.
void GiftManager::GetGiftAfterAd(bool isCompleted) {
    if (GameManager* gm = GameManager::gm) gm->isPaused = false;
    if (GiftCanvasManager* c = giftCanvasManager.get())
        if (eng::Object* p = c->giftMainPanel.get()) p->setActive(false);
    // Raised before the effect starts, because the effect routine puts this number into its event
    // name. Storage is handed the new total, not a step of 1.
    ++recievedGiftCount;
    if (GameManager* gm = GameManager::gm)
        gm->AddDeletableInt(keys::RecievedGiftCount.name, recievedGiftCount);
    else
        engine().prefs().setInt(keys::RecievedGiftCount.name, recievedGiftCount);

    if (giftState == Gift::SKATE) {
        startRoutine(SkateSequence());
        return;
    }
    const GiftObject* g = ObjectOf(giftState);
    if (!g) {  // a kind without numbers: nothing to run, the next gift may come
        startRoutine(NextGiftAfterPause(giftState));
        return;
    }
    const float multiplier = isCompleted ? g->withAdMultiplier : g->withoutAdMultiplier;
    const float seconds = static_cast<float>(isCompleted ? g->withAdDuration : g->withoutAdDuration);
    startRoutine(Boost(giftState, multiplier, seconds));
}

// ---- the boosts ------------------------------------------------------------------------------------

eng::Routine GiftManager::Boost(Gift kind, float multiplier, float seconds) {
    // These raw pointers serve only the part before the long wait. Box, timer and player may be
    // destroyed during it, so p is fetched again afterwards and the other two are not touched.
    GiftBox* box = giftBox.get();
    GiftTimer* timer = giftTimer.get();
    PlayerManager* p = player.get();
    eng::JoystickMovement* mover = p ? p->playerController.get() : nullptr;
    const std::string count = std::to_string(recievedGiftCount);
    const std::string m = Number(multiplier);
    float rememberedSpeed = 0;
    std::vector<eng::Ref<Producer>> pumps;

    switch (kind) {
        case Gift::SPEEDUP:
            if (box) box->SetText(m + "x\nSPEED");
            if (timer) timer->SetTimer(seconds);
            sendEvent("RetrievePresent" + count + "-SpeedUp");
            if (mover) {
                // The old speed is kept and written back rather than divided out, so it returns
                // without rounding: 5 with a factor of 1.5 runs at 7.5, and the end writes 5.
                rememberedSpeed = mover->speed;
                mover->speed *= multiplier;
            }
            if (p) p->ChangeSpeedFxVisibilty(true);
            break;
        case Gift::CAPACITYBUFF:
            sendEvent("RetrievePresent" + count + "-CapacityBuff");
            if (box) box->SetText("+" + m + "\nCAPACITY");
            if (p) {
                // The cast cuts off a fraction, so 2 and 2.9 both add 2 items. UpdateMaxItemAmount
                // is called after the bonus is written, here and at the end.
                p->bonusItemCountFromBox = static_cast<int>(multiplier);
                p->UpdateMaxItemAmount();
            }
            if (timer) timer->SetTimer(seconds);
            if (p) p->ChangeCapacityFx(true);
            break;
        case Gift::MONEYBUFF:
            sendEvent("RetrievePresent" + count + "-DoubleMoney");
            if (box) box->SetText(m + "X\nMONEY");
            if (p) {
                // Also cut to a whole number. The end sets 1, the neutral factor, whereas the
                // capacity bonus goes back to 0.
                p->moneyMultiple = static_cast<int>(multiplier);
                p->ChangeMoneyFxVisibilty(true);
            }
            if (timer) timer->SetTimer(seconds);
            break;
        case Gift::PUMPSPEED:
            sendEvent("RetrievePresent" + count + "-PumpSpeed");
            if (box) box->SetText("X" + m + "\nPUMP SPEED");
            // Copies the list, so that the end resets the same pumps that were sped up here, even
            // if the manager's list changes meanwhile. The factor applies to production time, so
            // smaller is faster: 0.35 turns 10 s into 3.5 s.
            if (GameManager* gm = GameManager::gm) pumps = gm->producers;
            for (const eng::Ref<Producer>& pump : pumps)
                if (Producer* x = pump.get()) x->prodMultiple = kPumpSpeedFactor;
            if (timer) timer->SetTimer(seconds);
            break;
        default:
            break;
    }

    // The boost ends by this wait, not by giftTimer, which is merely given the same number of
    // seconds.
    co_await eng::seconds(seconds);

    p = player.get();
    // Each case undoes its twin above. A new boost kind needs an entry in both switches, in
    // ObjectOf and in Suffix, and the table's range check must let it through.
    switch (kind) {
        case Gift::SPEEDUP:
            if (eng::JoystickMovement* mv = p ? p->playerController.get() : nullptr) mv->speed = rememberedSpeed;
            if (p) p->ChangeSpeedFxVisibilty(false);
            break;
        case Gift::CAPACITYBUFF:
            if (p) {
                p->bonusItemCountFromBox = 0;
                p->UpdateMaxItemAmount();
                p->ChangeCapacityFx(false);
            }
            break;
        case Gift::MONEYBUFF:
            if (p) {
                p->moneyMultiple = 1;
                p->ChangeMoneyFxVisibilty(false);
            }
            break;
        case Gift::PUMPSPEED:
            for (const eng::Ref<Producer>& pump : pumps)
                if (Producer* x = pump.get()) x->prodMultiple = 1;
            break;
        default:
            break;
    }
    co_await NextGiftAfterPause(kind);
}

eng::Routine GiftManager::SkateSequence() {
    sendEvent("RetrievePresent" + std::to_string(recievedGiftCount) + "-RollerBlade");
    if (GiftBox* box = giftBox.get()) box->SetText("ROLLER\nSKATE");
    eng::TweenManager& tweens = engine().tweens();
    eng::Ref<eng::Object> skate;
    if (const eng::Object* templ = skatePrefab.get()) {
        // Falls back from the dropped box to the spot, then to this object, so that the skate has
        // a starting point even when the box is gone.
        const eng::Vec3 at = gift ? gift->position() : (spawnPos ? spawnPos->position() : object().position());
        eng::Object& s = world().instantiate(*templ, at, eng::fromEuler(eng::Vec3(90, 0, 180)));
        s.setActive(true);
        skate = &s;
        tweens.moveY(skate, at.y + kSkateRise, kSkateRiseSeconds);
    }
    // The rise runs during this wait, not before it: the skate climbs for 0.4 s, hangs for 1.6 s,
    // flies from 2.0 s on and is put on 2.4 s after the start.
    co_await eng::seconds(kSkateHover);
    if (eng::Object* s = skate.get(); s && player) {
        // The target is read once, so the skate flies to where the player stood at this moment and
        // does not follow.
        tweens.move(skate, player->object().position(), kSkateFlySeconds);
        tweens.scale(skate, s->localScale() * 0.5f, kSkateFlySeconds);
    }
    co_await eng::seconds(kSkateFlySeconds);
    engine().prefs().setInt(keys::PlayerSkate.name, 1);
    if (PlayerManager* p = player.get()) p->PutOnSkate();
    if (eng::Object* s = skate.get()) s->setActive(false);
    co_await NextGiftAfterPause(Gift::SKATE);
}

// The kind comes as a parameter and is compared with the head. With a queue of SPEEDUP, MONEYBUFF
// and a guide's skate just worn, nothing is removed; after the speed boost the head goes and
// MONEYBUFF is next.
eng::Routine GiftManager::NextGiftAfterPause(Gift kind) {
    // The head is the gift just taken, unless the gift came from elsewhere (the level-3 guide's skate).
    if (!levelData.empty() && levelData.front().giftState == kind) levelData.erase(levelData.begin());
    giftState = Gift::EMPTY;
    // Both flags stay up during the pause. Without that, update could drop the new head at once,
    // as its group count may already be reached.
    co_await eng::seconds(kNextGiftAfter);
    spawnGift = false;
    gettingGift = false;
}

// ---- helpers -----------------------------------------------------------------------------------------

const GiftObject* GiftManager::ObjectOf(Gift kind) const {
    // A null result makes GetGiftAfterAd skip the boost and go straight to the pause, so a kind
    // without numbers does not block later gifts.
    switch (kind) {
        case Gift::SPEEDUP: return &playerSpeedGift;
        case Gift::MONEYBUFF: return &moneyGift;
        case Gift::CAPACITYBUFF: return &capacityGift;
        case Gift::PUMPSPEED: return &pumpSpeedGift;
        default: return nullptr;
    }
}

// Boost and SkateSequence spell the same endings out in their own events, so a change here has to
// be made there too.
std::string_view GiftManager::Suffix(Gift kind) {
    switch (kind) {
        case Gift::SPEEDUP: return "-SpeedUp";
        case Gift::SKATE: return "-RollerBlade";
        case Gift::MONEYBUFF: return "-DoubleMoney";
        case Gift::CAPACITYBUFF: return "-CapacityBuff";
        case Gift::PUMPSPEED: return "-PumpSpeed";
        default: return "";
    }
}

std::string GiftManager::Number(float v) {
    char buf[eng::kShortestTextMax];
    return std::string(buf, eng::writeShortest(buf, v));
}

void GiftManager::sendEvent(const std::string& name) {
    if (CustomEventManager* e = CustomEventManager::SharedInstance) e->SendCustomEvent(name, false);
}

// ---- reading the table -----------------------------------------------------------------------------

void GiftManager::report(const std::string& source, int line, const std::string& what) {
    std::string message = source + ": line " + std::to_string(line) + ": " + what;
    std::fprintf(stderr, "floatpark: error: %s\n", message.c_str());
    loadErrors.push_back(std::move(message));
}

// Clears both lists first, so a second call does not add to the rows and messages of the first.
bool GiftManager::ReadTable(const std::filesystem::path& folder) {
    giftDatas.clear();
    loadErrors.clear();
    const std::filesystem::path file = folder / "tables" / (std::string(kTableName) + ".csv");
    std::string why;
    const std::optional<std::string> text = eng::readFile(file, &why);
    if (!text) {
        std::string message = why.empty() ? file.string() + ": cannot read the table" : why;
        std::fprintf(stderr, "floatpark: error: %s\n", message.c_str());
        loadErrors.push_back(std::move(message));
        return false;
    }
    return ReadGiftData(*text, file.string());
}

// A bad row does not end the reading, so one run reports them all; a missing column does, before
// any row is read. With the header Reward,Level,CustomerCount, col becomes 1, 2, 0, and the row
// 4,2,15 is stored as level 2, 15 groups, kind 4.
bool GiftManager::ReadGiftData(std::string_view text, const std::string& source) {
    std::vector<std::string_view> lines = split(text, '\n');
    // Takes off one empty line at most: a text ending in two line feeds still has an empty row to
    // report. The size test keeps a sole line, even an empty one, as the header.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // a line feed after the last row

    const std::vector<std::string_view> header = split(lines[0], ',');
    const std::string_view wanted[3] = {kLevel, kCustomerCount, kReward};
    int col[3] = {-1, -1, -1};
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
        // The search stops once col[k] is set, so the first of two equal names wins.
        for (std::size_t i = 0; i < header.size() && col[k] < 0; ++i)
            if (header[i] == wanted[k]) col[k] = static_cast<int>(i);
        if (col[k] < 0) {
            std::string what = "no column " + quoted(wanted[k]);
            // With carriage returns in the file the last name does not match, although it looks
            // right in an editor; the added words point to the cause.
            if (lines[0].find('\r') != std::string_view::npos)
                what += " (a carriage return ends the row: rows must end with a bare line feed)";
            report(source, 1, what);
            ok = false;
        }
    }
    if (!ok) return false;

    for (std::size_t n = 1; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        if (lines[n].empty()) {
            report(source, lineNo, "empty row");
            ok = false;
            continue;
        }
        const std::vector<std::string_view> f = split(lines[n], ',');
        // Has to come before the cells are read: only a row as long as the header keeps the
        // indexes in col within f.
        if (f.size() != header.size()) {
            report(source, lineNo, "the row has " + std::to_string(f.size()) + " fields, the column names " +
                                       std::to_string(header.size()));
            ok = false;
            continue;
        }
        int value[3] = {0, 0, 0};
        std::string bad;
        // Stops at the first bad cell, so a row gives one message.
        for (int k = 0; k < 3 && bad.empty(); ++k) {
            const std::string_view cell = f[static_cast<std::size_t>(col[k])];
            if (const std::optional<int> v = parseInt(cell))
                value[k] = *v;
            else
                bad = "column " + quoted(wanted[k]) + ": expected a decimal integer, got " + quoted(cell);
        }
        // Checked before the cast, so no number outside the kinds gets into giftDatas. The level
        // has no such limit: a row for level 9 is kept but never picked, as gameLevel ends at 5.
        if (bad.empty() && (value[2] < static_cast<int>(Gift::SPEEDUP) || value[2] > static_cast<int>(Gift::PUMPSPEED)))
            bad = "column " + quoted(kReward) + ": " + std::to_string(value[2]) + " is no gift kind (1 to 5)";
        if (!bad.empty()) {
            report(source, lineNo, bad);
            ok = false;
            continue;
        }
        giftDatas.push_back(GiftData{value[0], value[1], static_cast<Gift>(value[2])});
    }
    return ok;
}

}  // namespace fp
