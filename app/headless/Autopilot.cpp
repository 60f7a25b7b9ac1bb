#include "app/headless/Autopilot.h"

// Sections: the tick · the scene (scan, counts) · choosing a goal · spending · ending a goal · walking.

#include <algorithm>

#include "app/headless/WalkToTarget.h"
#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/amusement/TicketProducer.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/dolphinpool/DolphinPoolController.h"
#include "attractions/pool/PlayerPool.h"
#include "attractions/poolcar/PoolCarMainManager.h"
#include "attractions/river/RiverSlideManager.h"
#include "attractions/whirlwind/WhirlwindManager.h"
#include "customers/CashRegister.h"
#include "customers/Consumer.h"
#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "economy/IAction.h"
#include "economy/MoneyMover.h"
#include "economy/Purchase.h"
#include "economy/MoneyBoxBreaker.h"
#include "economy/MoneyBoxDeposit.h"
#include "engine/ComponentRegistry.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/NavSystem.h"
#include "engine/PublishingServices.h"
#include "engine/SceneManager.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/UIButton.h"
#include "engine/World.h"
#include "ads_settings/AdManager.h"
#include "frame/GameManager.h"
#include "progression/BuyParkScript.h"
#include "progression/DailyReward.h"
#include "progression/GiftCanvasManager.h"
#include "progression/GiftManager.h"
#include "progression/RewardedNotify.h"
#include "progression/RewardedTapController.h"
#include "progression/StoryManager.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "production/BoxzoneManager.h"
#include "production/Producer.h"
#include "production/Trash.h"
#include "production/VipFloatProducer.h"
#include "tutorials/Level2Tut.h"
#include "tutorials/Level3Tut.h"
#include "tutorials/Level4Tut.h"
#include "tutorials/Level5Tut.h"
#include "workers/CarrierServer.h"

namespace app {

namespace {

eng::Vec2 ground(eng::Vec3 v) { return {v.x, v.z}; }

bool isFloat(int kind) { return kind != fp::Types::BOX && kind != fp::Types::Money; }

// The priority of each goal: a lower value wins when the bot reconsiders.
enum Priority : int {
    kDeliver = 1,
    kCollectWaiting = 2,
    kPickMoney = 3,
    kFeed = 4,
    kThrow = 5,
    kBuy = 6,
    kTake = 7,
    kFetch = 8,
    kCollectPile = 9,
    kSave = 10,
    kWait = 11,
};

// Weights of a zone's price when choosing what to buy next, by kind (tenths): income first.
int priceWeight(Autopilot::ZoneKind k) {
    using K = Autopilot::ZoneKind;
    switch (k) {
        case K::Income: return 10;
        case K::Upgrade:
        case K::Attraction: return 15;
        case K::MoneyBox: return 30;
        case K::Other: return 20;
        case K::Level: return 10;
    }
    return 20;
}

// How much cheaper than what the level zone still asks a zone of this kind must be to come first
// (the level zone's remaining price divided by this).
int levelShare(Autopilot::ZoneKind k) {
    using K = Autopilot::ZoneKind;
    switch (k) {
        case K::Income: return 1;
        case K::Upgrade:
        case K::Attraction:
        case K::Other: return 2;
        case K::MoneyBox: return 4;
        case K::Level: return 1;
    }
    return 2;
}

// Whether a zone of this kind spends from the level's upgrade budget.
bool fromBudget(Autopilot::ZoneKind k) { return k != Autopilot::ZoneKind::Income && k != Autopilot::ZoneKind::Level; }

// The 2D segment a→b crosses the ground rectangle [lo, hi].
bool segmentCrosses(eng::Vec2 a, eng::Vec2 b, eng::Vec2 lo, eng::Vec2 hi) {
    float t0 = 0, t1 = 1;
    const eng::Vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        if (glm::abs(d[axis]) < 1e-6f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - a[axis]) / d[axis], tb = (hi[axis] - a[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

constexpr float kReconsiderSeconds = 0.5f;  // a running goal gives way to a more urgent one this often
constexpr float kCornerReached = 0.35f;     // units: a path corner this close is passed
constexpr float kNoteBelow = 1.0f;          // units below the feet a note still lies on the player's ground
constexpr float kNoteAbove = 1.5f;          // units above them (higher: still flying)
constexpr int kPrefetchFloats = 2;          // floats taken ahead for groups still in the queue
constexpr float kStuckCheckSeconds = 0.5f;  // how often a walk checks that the player moved
constexpr float kStuckMove = 0.05f;         // units: less in that time is being stuck
constexpr float kSidestepSeconds = 0.6f;    // a step to the side when stuck
constexpr float kDetourMargin = 0.4f;       // units beyond a zone's footprint (and body reach) a detour passes
constexpr float kBodyReach = 0.5f;          // units: the player's body beyond its feet, for zones it must not stand in

int groupWish(const fp::ConsumerGroup& g, int kind) {
    const fp::Mission* m = g.mission.get();
    if (!m) return 0;
    int n = 0;
    for (const fp::BotTask& t : *m->tasks)
        if (t.type == kind && t.total > 0) n += t.total;
    return n;
}

}  // namespace

const char* Autopilot::goalName(Goal g) {
    switch (g) {
        case Goal::None: return "None";
        case Goal::Deliver: return "Deliver";
        case Goal::Collect: return "Collect";
        case Goal::FeedPump: return "FeedPump";
        case Goal::TakeFloats: return "TakeFloats";
        case Goal::FetchBoxes: return "FetchBoxes";
        case Goal::Throw: return "Throw";
        case Goal::PickMoney: return "PickMoney";
        case Goal::Buy: return "Buy";
        case Goal::BreakBox: return "BreakBox";
        case Goal::Deposit: return "Deposit";
        case Goal::Wait: return "Wait";
        case Goal::Stock: return "Stock";
        case Goal::PumpUnicorn: return "PumpUnicorn";
        case Goal::FireCannon: return "FireCannon";
        case Goal::PressDropSlide: return "PressDropSlide";
        case Goal::RidePool: return "RidePool";
        case Goal::FetchTickets: return "FetchTickets";
        case Goal::DeliverTickets: return "DeliverTickets";
        case Goal::EmptyPile: return "EmptyPile";
    }
    return "";
}

Autopilot::ZoneKind Autopilot::kindOf(const std::string& name) {
    static const char* const income[] = {"BuySlide",        "BuySinglePump",    "BuyMultiplePump", "BuyWatermelonPump",
                                         "BuyBananaPump",   "BuyCashier",       "BuyCarrierServer", "BuyPumperServer",
                                         "BuyParkScript"};
    static const char* const upgrade[] = {"PlayerUpgrade", "ProducerUpgrade", "BoxesAreaUpgrade", "ServerUpgrade",
                                          "SlideUpgrade"};
    static const char* const attraction[] = {"BuyDropSlide", "BuyCannonSlide", "BuyIceCream", "BuyAmusementPool"};
    auto in = [&name](const auto& list) {
        return std::find(std::begin(list), std::end(list), name) != std::end(list);
    };
    if (name == "BuyLevel") return ZoneKind::Level;
    if (name == "BuyMoneyBox" || name == "MoneyBoxUpgrade") return ZoneKind::MoneyBox;
    if (in(income)) return ZoneKind::Income;
    if (in(upgrade)) return ZoneKind::Upgrade;
    if (in(attraction)) return ZoneKind::Attraction;
    return ZoneKind::Other;
}

// ---- the tick ---------------------------------------------------------------------------------------

void Autopilot::tick(eng::Engine& engine) {
    const double now = engine.time().time;
    if (engine.scenes().currentIndex() != sceneIndex_) {
        // A new scene: everything known belongs to the old one.
        sceneIndex_ = engine.scenes().currentIndex();
        goal_ = {};
        blocked_.clear();
        lastWantedAt_.fill(now);
        nextScan_ = now;
        scannedObjects_ = 0;
        player_.reset();
        lastWallet_ = -1;
        fullSince_ = -1;
        story_.reset();
        storyLooked_ = false;
        rewardsWindow_.reset();
        rewardsLooked_ = false;
        gifts_.reset();
        giftsLooked_ = false;
        rewardsVisit_ = false;
        rewardsVideosOff_ = false;
        armed_.clear();
    }
    if (!findPlayer(engine)) {
        release(engine);
        return;
    }
    {
        // Money that came in: every rise of the wallet between two ticks (a new scene starts over).
        const int coins = wallet();
        if (lastWallet_ >= 0 && coins > lastWallet_) earned_ += coins - lastWallet_;
        lastWallet_ = coins;
    }
    watchPayouts();
    // A ride under way: the pool was ridden (walks there cut short by urgent goals try again).
    for (const auto& z : poolZones_)
        if (const fp::PlayerPool* pool = poolOf(z.get()); pool && pool->isSlide) poolRidden_ = true;
    if (!engine.input().enabled()) {
        // A cut scene (the victory ride) owns the character; the goal is over.
        holding_ = false;
        goal_ = {};
        return;
    }
    if (waitForScreens(engine)) return;
    if (claimRewards(engine, now)) return;
    if (takeGift(engine, now)) return;
    videos_ = engine.services().rewardedVideoAvailable();
    if (now >= nextScan_) {
        // A changed object count means pool copies (a zone or a note may be among them) or floats gone.
        nextScan_ = now + kRescanSeconds;
        const bool parkOpened = hasPark_ && !parkOpen_ && parkZone_ && parkZone_->isFinish;
        if (engine.world().objectCount() != scannedObjects_ || parkOpened) scan(engine);
    }

    if (goal_.kind == Goal::None || finished(now)) {
        choose(engine, now);
    } else if (now >= nextReconsider_) {
        nextReconsider_ = now + kReconsiderSeconds;
        Plan p = plan(now);
        // Only the urgent goals interrupt: a float a waiting group wants, a customer waiting to pay.
        // A rider in an attraction waits for a purchase the wallet pays on the way: with cannons
        // and drop slides calling every few seconds, the walk to a far zone would never end.
        const bool rider = p.kind == Goal::FireCannon || p.kind == Goal::PressDropSlide;
        const bool paying = goal_.kind == Goal::Buy && goal_.priority == kBuy;
        if (p.priority <= kCollectWaiting && p.priority < goal_.priority && !(rider && paying)) begin(p, now);
    }
    steer(engine, now);
}

bool Autopilot::waitForScreens(eng::Engine& engine) {
    if (const fp::AdManager* ads = fp::AdManager::Instance; ads && ads->interstitialShowing()) {
        // Covered by the advertisement, as a player's screen is: hands off; afterwards choose afresh.
        release(engine);
        goal_ = {};
        return true;
    }
    if (!storyLooked_) {
        storyLooked_ = true;
        story_ = engine.world().findObjectOfType<fp::StoryManager>(true);
    }
    const fp::StoryManager* story = story_.get();
    if (!story || !story->screenOpen()) return false;
    release(engine);
    if (story->isSkipable)
        if (eng::Object* o = engine.world().findByName("StorySkip"))
            if (eng::UIButton* skip = o->get<eng::UIButton>()) skip->click();
    return true;
}

bool Autopilot::takeGift(eng::Engine& engine, double now) {
    if (!giftsLooked_) {
        giftsLooked_ = true;
        gifts_ = engine.world().findObjectOfType<fp::GiftManager>(true);
    }
    const fp::GiftManager* m = gifts_.get();
    if (!m) return false;
    const fp::GiftCanvasManager* panel = m->giftCanvasManager.get();
    if (panel && panel->screenOpen()) {
        release(engine);
        goal_ = {};
        if (now < nextGiftPress_ || !engine.services().showing().empty()) return true;  // a video plays
        nextGiftPress_ = now + kRewardsPressSeconds;
        // The same click a finger gives: the stronger boost when a video can be watched, once.
        const bool video = engine.services().rewardedVideoAvailable() && !giftVideoTried_;
        giftVideoTried_ = giftVideoTried_ || video;
        if (eng::Object* o = engine.world().findByName(video ? "GiftVideo" : "GiftFree"))
            if (eng::UIButton* b = o->get<eng::UIButton>()) b->click();
        return true;
    }
    giftVideoTried_ = false;
    eng::Object* box = m->gift.get();
    const eng::Collider* trigger = box ? box->get<eng::Collider>() : nullptr;
    eng::Object* player = player_.get();
    if (!m->spawnGift || m->gettingGift || !trigger || !player) return false;
    if (giftWalkedTo_.get() != box) {
        giftWalkedTo_ = box;
        giftWalkSince_ = now;
    }
    if (now - giftWalkSince_ > kGiftWalkSeconds) return false;  // out of reach: left lying
    goal_ = {};  // chosen afresh once the box is open
    walkToward(engine, trigger->worldShape().center, player->position(), now);
    return true;
}

bool Autopilot::claimRewards(eng::Engine& engine, double now) {
    if (!rewardsLooked_) {
        rewardsLooked_ = true;
        rewardsWindow_ = engine.world().findObjectOfType<fp::RewardedTapController>(true);
    }
    fp::RewardedTapController* window = rewardsWindow_.get();
    if (!window) return false;
    eng::World& world = engine.world();
    // The same click a finger (or the timeline's press) gives; false when the button is not there.
    auto press = [&world](const std::string& name) {
        eng::Object* o = world.findByName(name);
        eng::UIButton* b = o ? o->get<eng::UIButton>() : nullptr;
        return b && b->click();
    };
    if (!rewardsVisit_) {
        if (now < nextRewardsVisit_ || window->isShown()) return false;
        // The player stops where it is while the window is open: never in a zone that acts on a
        // standing player (a pay-in zone would take the wallet).
        if (const eng::Object* p = player_.get()) {
            const eng::Vec3 feet = p->position();
            for (const eng::Ref<eng::Collider>& z : standingZones_)
                if (const eng::Collider* c = z.get();
                    c && c->object().activeInHierarchy() && nearZone(*c, feet, kStepOffMargin))
                    return false;
        }
        const fp::RewardedNotify* notice = world.findObjectOfType<fp::RewardedNotify>(true);
        if (!notice || notice->rewards.empty() || !press("RewardsButton")) return false;
        rewardsVisit_ = true;
        rewardsLastVideo_.clear();
        nextRewardsPress_ = now + kRewardsPressSeconds;
        release(engine);
        goal_ = {};
        return true;
    }
    release(engine);
    if (now < nextRewardsPress_) return true;
    nextRewardsPress_ = now + kRewardsPressSeconds;
    if (!engine.services().showing().empty()) return true;  // a claim's video plays
    if (!window->isShown()) {
        if (const eng::Object* w = window->tapMenu.get(); w && w->activeSelf()) return true;  // shrinking away
        rewardsVisit_ = false;
        nextRewardsVisit_ = now + kRewardsPauseSeconds;
        return false;
    }
    for (int d = 1; d <= fp::kCalendarDays; ++d)
        if (press("DayClaim" + std::to_string(d))) return true;
    // A task whose video did not pay out still offers its button: no more task videos in this scene.
    if (!rewardsLastVideo_.empty()) {
        eng::Object* o = world.findByName(rewardsLastVideo_);
        const eng::UIButton* b = o ? o->get<eng::UIButton>() : nullptr;
        if (b && b->clickable()) rewardsVideosOff_ = true;
        rewardsLastVideo_.clear();
    }
    if (engine.services().rewardedVideoAvailable() && !rewardsVideosOff_)
        for (int i = 1; world.findByName("TaskRow" + std::to_string(i)); ++i) {
            const std::string name = "TaskClaim" + std::to_string(i);
            if (press(name)) {
                rewardsLastVideo_ = name;
                return true;
            }
        }
    press("RewardsClose");
    return true;
}

// ---- the scene --------------------------------------------------------------------------------------

bool Autopilot::findPlayer(eng::Engine& engine) {
    if (eng::Object* p = player_.get(); p && p->activeInHierarchy() && inventory_ && manager_) return true;
    eng::Object* p = engine.world().findWithTag("Player");
    fp::PlayerInventory* inv = p ? p->get<fp::PlayerInventory>() : nullptr;
    fp::PlayerManager* pm = p ? p->get<fp::PlayerManager>() : nullptr;
    if (!inv || !pm) return false;
    player_ = p;
    inventory_ = inv;
    manager_ = pm;
    extrasSpent_ = 0;  // a new player is a new scene (also the same scene loaded again)
    levelAffordableSince_ = -1;
    poolRidden_ = false;
    scannedObjects_ = 0;  // look the scene up again
    nextScan_ = 0;
    return true;
}

bool Autopilot::guided(const PayZone& z) const {
    const fp::LevelGuide* g = levelGuide_.get();
    const fp::Purchase* p = z.purchase.get();
    if (!g || !p || !g->arrow || !g->canvas || !g->arrow->activeSelf() || !g->canvas->activeSelf()) return false;
    const eng::Vec3 a = g->arrow->position(), at = p->object().position();
    return std::hypot(a.x - at.x, a.z - at.z) < 0.5f;
}

void Autopilot::scan(eng::Engine& engine) {
    scannedObjects_ = engine.world().objectCount();
    boxAreas_.clear();
    trashes_.clear();
    vipZones_.clear();
    cannonZones_.clear();
    dropSlideZones_.clear();
    poolZones_.clear();
    rideGuide_ = eng::Ref<fp::Level2Tut>(engine.world().findObjectOfType<fp::Level2Tut>());
    levelGuide_ = eng::Ref<fp::LevelGuide>(rideGuide_.get());
    if (!levelGuide_) levelGuide_ = eng::Ref<fp::LevelGuide>(engine.world().findObjectOfType<fp::Level3Tut>());
    if (!levelGuide_) levelGuide_ = eng::Ref<fp::LevelGuide>(engine.world().findObjectOfType<fp::Level4Tut>());
    if (!levelGuide_) levelGuide_ = eng::Ref<fp::LevelGuide>(engine.world().findObjectOfType<fp::Level5Tut>());
    unicornGuide_ = eng::Ref<fp::Level4Tut>(engine.world().findObjectOfType<fp::Level4Tut>());
    ticketAreas_.clear();
    ticketStands_.clear();
    ridePiles_.clear();
    standPays_.clear();
    {
        // What a ride pays per rider, by its ticket stand (every ride takes 5 tickets a rider).
        eng::World& w = engine.world();
        auto add = [this](const fp::TicketControlPoint* stand, int reward) {
            if (stand) standPays_.emplace_back(stand, reward);
        };
        for (const fp::WhirlwindManager* m : w.findObjectsOfType<fp::WhirlwindManager>(true)) add(m->ticketControl.get(), m->reward);
        for (const fp::DolphinPoolController* m : w.findObjectsOfType<fp::DolphinPoolController>(true))
            add(m->ticketControlPoint.get(), m->reward);
        for (const fp::PoolCarMainManager* m : w.findObjectsOfType<fp::PoolCarMainManager>(true)) add(m->ticketControl.get(), m->reward);
        for (const fp::RiverSlideManager* m : w.findObjectsOfType<fp::RiverSlideManager>(true))
            add(m->ticketControlPoint.get(), m->reward);
    }
    pumps_.clear();
    slides_.clear();
    registers_.clear();
    payZones_.clear();
    standingZones_.clear();
    deposit_.reset();
    depositZone_.reset();
    breaker_.reset();
    vaultZone_.reset();
    looseNotes_.clear();
    parkZone_.reset();
    hasPark_ = false;
    if (fp::BuyParkScript* park = engine.world().findObjectOfType<fp::BuyParkScript>(true))
        if (const eng::Collider* gate = park->gateBlocker.get()) {
            hasPark_ = true;
            parkGateZ_ = gate->object().position().z;
            parkZone_ = park->object().get<fp::Purchase>();
            parkOpen_ = parkZone_ && parkZone_->isFinish;
        }
    // Inactive objects too: pooled notes, locked pumps and slides show up as they activate, and the
    // goals test activity when they are chosen.
    for (fp::MoneyMover* m : engine.world().findObjectsOfType<fp::MoneyMover>(true))
        if (!m->pasiveMoney) looseNotes_.emplace_back(m);
    // The zones are found the way the player's zone handling finds their owners, so the bot aims at
    // exactly what standing in a zone would reach.
    for (eng::Collider* c : engine.world().findObjectsOfType<eng::Collider>(true)) {
        if (!c->isTrigger) continue;
        eng::Object& o = c->object();
        if (hasPark_ && (o.position().z > parkGateZ_) != parkOpen_) continue;  // the other side of the gate
        const std::string& tag = o.tag;
        if (tag == "BoxArea") {
            if (o.getInParent<fp::BoxzoneManager>()) boxAreas_.emplace_back(c);
        } else if (tag == "Trash") {
            if (o.getInParent<fp::Trash>()) trashes_.emplace_back(c);
        } else if (tag == "InputArea" || tag == "OutputArea") {
            fp::Producer* p = nullptr;
            if (tag == "InputArea") p = o.getInParent<fp::Producer>();
            else if (o.parent()) p = o.parent()->get<fp::Producer>();
            if (!p) continue;
            auto it = std::find_if(pumps_.begin(), pumps_.end(), [p](const PumpZones& z) { return z.pump.get() == p; });
            if (it == pumps_.end()) it = pumps_.insert(pumps_.end(), PumpZones{p, nullptr, nullptr});
            (tag == "InputArea" ? it->input : it->output) = c;
        } else if (tag == "InputFloatRing") {
            eng::Object* parent = o.parent();
            eng::Object* grandparent = parent ? parent->parent() : nullptr;
            if (fp::SlideController* s = grandparent ? grandparent->get<fp::SlideController>() : nullptr)
                slides_.push_back({s, c});
        } else if (tag == "CashRegister") {
            if (fp::CashRegister* r = o.getInParent<fp::CashRegister>()) registers_.push_back({r, c});
        } else if (tag == "Purchase") {
            // The zone's kind is what its action is registered as in scene files.
            fp::Purchase* p = o.get<fp::Purchase>();
            if (!p) continue;
            ZoneKind kind = ZoneKind::Other;
            LoopRole role = LoopRole::None;
            bool attraction = false;
            if (fp::IAction* a = fp::actionOf(o))
                if (const auto* component = dynamic_cast<const eng::Component*>(a)) {
                    const std::string& name = engine.registry().nameOf(*component);
                    kind = kindOf(name);
                    if (name == "BuyParkScript") kind = ZoneKind::Level;  // the way to the level zone
                    attraction = kind == ZoneKind::Attraction || name == "BuyMoneyBox";
                    if (name == "BuySlide") role = LoopRole::Slide;
                    else if (kind == ZoneKind::Income && name.size() > 4 && name.rfind("Buy", 0) == 0 &&
                             name.compare(name.size() - 4, 4, "Pump") == 0)
                        role = LoopRole::Pump;
                }
            payZones_.push_back({p, c, kind, role, attraction});
        } else if (tag == "DepositArea") {
            if (fp::MoneyBoxDeposit* d = o.getInParent<fp::MoneyBoxDeposit>(); d && !deposit_) {
                deposit_ = d;
                depositZone_ = c;
            }
        } else if (tag == "VipPumpArea") {
            if (vipPumpOf(c)) vipZones_.emplace_back(c);
        } else if (tag == "Cannon") {
            if (cannonOf(c)) cannonZones_.emplace_back(c);
        } else if (tag == "DropSlide") {
            if (dropSlideOf(c)) dropSlideZones_.emplace_back(c);
        } else if (tag == "PlayerPool") {
            if (poolOf(c)) poolZones_.emplace_back(c);
        } else if (tag == "TicketArea") {
            if (o.getInParent<fp::TicketProducer>()) ticketAreas_.emplace_back(c);
        } else if (tag == "InputTicket") {
            if (standOf(c)) ticketStands_.emplace_back(c);
        } else if (tag == "AmusementMoneyZone") {
            if (ridePileOf(c)) ridePiles_.emplace_back(c);
        } else if (tag == "PigVault") {
            if (fp::MoneyBoxBreaker* b = o.getInParent<fp::MoneyBoxBreaker>(); b && !breaker_) {
                breaker_ = b;
                vaultZone_ = c;
            }
        }
        if (tag == "Purchase" || tag == "DepositArea" || tag == "Trash" || tag == "PlayerPool" || tag == "VipPumpArea")
            standingZones_.emplace_back(c);
    }
}

Autopilot::Counts Autopilot::carried() const {
    Counts n{};
    if (const fp::PlayerInventory* inv = inventory_.get())
        for (const auto& item : inv->items)
            if (const fp::ObjectType* t = item.get(); t && t->type >= 0 && t->type < fp::Types::kCount) ++n[t->type];
    return n;
}

int Autopilot::room() const {
    const fp::PlayerInventory* inv = inventory_.get();
    const fp::PlayerManager* pm = manager_.get();
    if (!inv || !pm) return 0;
    return std::max(0, inv->maxItem + pm->stackableCoin - static_cast<int>(inv->items.size()));
}

int Autopilot::wallet() const {
    const fp::PlayerInventory* inv = inventory_.get();
    return inv ? inv->coin : 0;
}

bool Autopilot::open(const fp::Purchase& p) {
    return !p.isFinish && p.price > 0 && p.isActiveAndEnabled();
}

int Autopilot::depositHeld() const {
    if (const fp::MoneyBoxDeposit* d = deposit_.get()) return d->depositValue;
    return 0;
}

int Autopilot::depositRoom() const {
    const fp::MoneyBoxDeposit* d = deposit_.get();
    const eng::Collider* z = depositZone_.get();
    // Money put in after the piggy bank broke would never come back.
    if (d && z && z->enabled() && z->object().activeInHierarchy() && boxBreakable())
        return std::max(0, d->maxValue - d->depositValue);
    return 0;
}

bool Autopilot::boxBreakable() const {
    const fp::MoneyBoxBreaker* b = breaker_.get();
    const eng::Collider* z = vaultZone_.get();
    return b && z && !b->isDestroyed && z->enabled() && z->object().activeInHierarchy();
}

const eng::Collider* Autopilot::standsInOtherStandingZone(eng::Vec3 feet) const {
    const eng::Collider* own = goal_.zone.get();
    for (const auto& ref : standingZones_) {
        const eng::Collider* c = ref.get();
        if (!c || c == own || !c->enabled() || !c->object().activeInHierarchy()) continue;
        if (const fp::Purchase* p = c->object().get<fp::Purchase>(); p && (p->isFinish || !p->isActiveAndEnabled()))
            continue;
        // The player's body reaches a little beyond its feet.
        if (!nearZone(*c, feet, kBodyReach)) continue;
        const eng::WorldShape shape = c->worldShape();
        eng::Vec3 q = feet;
        q.y = std::clamp(q.y, shape.boundsMin.y, shape.boundsMax.y);
        if (glm::length(c->closestPoint(q) - q) <= kBodyReach) return c;
    }
    return nullptr;
}

Autopilot::Counts Autopilot::wantedAt(const fp::SlideController& s) const {
    Counts n{};
    const fp::ConsumerGroup* g = s.group.get();
    const fp::Mission* m = s.mission.get();
    if (!g || !m) return n;
    for (const fp::BotTask& t : *m->tasks)
        if (t.type >= 0 && t.type < fp::Types::kCount && t.total > 0) n[t.type] += t.total;
    // Floats already on the stack are about to be taken by the group's own search.
    for (const auto& item : s.inputObjects)
        if (const fp::ObjectType* t = item.get(); t && !t->isObjectMoving && t->type >= 0 && t->type < fp::Types::kCount)
            n[t->type] = std::max(0, n[t->type] - 1);
    return n;
}

int Autopilot::roomWantedAtSlides(const Counts& have) const {
    int wantedElse = 0;
    for (const SlideZone& z : slides_) {
        const fp::SlideController* s = z.slide.get();
        const eng::Collider* c = z.delivery.get();
        if (!s || !c || !c->enabled() || !c->object().activeInHierarchy()) continue;
        const Counts want = wantedAt(*s);
        for (int k = 0; k < fp::Types::kCount; ++k) {
            if (!isFloat(k) || want[k] == 0) continue;
            if (have[k] > 0) return 0;  // something carried is wanted at a slide: deliver it first
            wantedElse += want[k];
        }
    }
    const fp::PlayerInventory* inv = inventory_.get();
    return inv ? std::min(wantedElse, inv->maxItem) : 0;
}

Autopilot::Counts Autopilot::demand() const {
    Counts n{};
    const fp::ConsumerManager* m = fp::ConsumerManager::shared;
    if (!m) return n;
    using S = fp::ConsumerGroup::State;
    for (const auto& ref : m->consumers) {
        const fp::ConsumerGroup* g = ref.get();
        if (!g || g->state == S::NOTHING || g->state == S::FINISH) continue;
        for (int k = 0; k < fp::Types::kCount; ++k) n[k] += groupWish(*g, k);
    }
    return n;
}

Autopilot::Counts Autopilot::spareOnSlides() const {
    Counts n{};
    for (const SlideZone& z : slides_)
        if (const fp::SlideController* s = z.slide.get())
            for (const auto& item : s->inputObjects)
                if (const fp::ObjectType* t = item.get(); t && !t->isObjectMoving && t->type >= 0 && t->type < fp::Types::kCount)
                    ++n[t->type];
    return n;
}

Autopilot::Counts Autopilot::levelKinds() const {
    // Locked pumps too: their kind is asked for once they work.
    Counts n{};
    for (const PumpZones& z : pumps_)
        if (const fp::Producer* p = z.pump.get()) {
            const int k = p->FloatKind();
            if (k >= 0 && k < fp::Types::kCount && isFloat(k)) n[k] = 1;
        }
    return n;
}

Autopilot::Counts Autopilot::broughtByCarriers(int* atWork) const {
    Counts n{};
    int working = 0;
    const fp::GameManager* gm = fp::GameManager::gm;
    if (gm)
        for (const auto& ref : gm->carrierServer) {
            const fp::CarrierServer* c = ref.get();
            if (!c || c->state == fp::CarrierServer::State::NOTHING || !c->object().activeInHierarchy()) continue;
            ++working;
            if (!c->slide) continue;
            Counts own{};
            if (const fp::PlayerInventory* inv = c->inventory.get())
                for (const auto& item : inv->items)
                    if (const fp::ObjectType* t = item.get(); t && t->type >= 0 && t->type < fp::Types::kCount) ++own[t->type];
            // On its way to a pump: the wish it chose, as far as not collected yet.
            if (const fp::Producer* p = c->producer.get(); p && c->state == fp::CarrierServer::State::COLLECT) {
                const int k = p->FloatKind();
                if (k >= 0 && k < fp::Types::kCount) own[k] = std::max(own[k], c->requiredObjCount);
            }
            for (int k = 0; k < fp::Types::kCount; ++k) n[k] += own[k];
        }
    if (atWork) *atWork = working;
    return n;
}

bool Autopilot::customerWaitsToPay(const fp::CashRegister& r) const {
    if (r.hasCashier || r.consumerList.empty()) return false;
    const fp::Consumer* head = r.consumerList.front().get();
    const eng::Object* q = r.queueLoc.get();
    if (!head || !q) return false;
    return glm::length(ground(head->object().position()) - ground(q->position())) <= kRegisterReach;
}

bool Autopilot::lyingLoose(const fp::MoneyMover& note) {
    // A physical note that nobody has picked up yet: its trigger is on and it flies nowhere.
    const eng::SphereCollider* trigger = note.sphereColl.get();
    return !note.pasiveMoney && note.canPickup && !note.hasTarget && trigger && trigger->enabled() &&
           note.object().activeInHierarchy();
}

float Autopilot::distanceTo(const eng::Collider& zone) const {
    const eng::Object* p = player_.get();
    if (!p) return 0;
    return glm::length(ground(zone.worldShape().center) - ground(p->position()));
}

bool Autopilot::blocked(const eng::Collider* zone, double now) const {
    for (const Blocked& b : blocked_)
        if (b.zone.get() == zone && b.until > now) return true;
    return false;
}

// ---- choosing a goal --------------------------------------------------------------------------------

Autopilot::Plan Autopilot::plan(double now) {
    const Counts have = carried();
    const int free = room();
    const Counts want = demand();
    // Each carried kind's last moment of being wanted: boxes while a pump takes boxes, money always,
    // floats while a group wishes for them.
    {
        bool boxesWanted = false;
        for (const PumpZones& z : pumps_)
            if (const fp::Producer* p = z.pump.get(); p && p->inputType == fp::Types::BOX) boxesWanted = true;
        for (int k = 0; k < fp::Types::kCount; ++k) {
            const bool wanted = k == fp::Types::BOX ? boxesWanted : k == fp::Types::Money || want[k] > 0;
            if (have[k] == 0 || wanted) lastWantedAt_[k] = now;
        }
    }
    auto usable = [&](const eng::Ref<eng::Collider>& z) {
        const eng::Collider* c = z.get();
        return c && c->enabled() && c->object().activeInHierarchy() && !blocked(c, now);
    };
    // Among usable zones, the nearest; ties keep scene order.
    auto nearer = [&](const eng::Collider* a, const eng::Collider* best) {
        return !best || distanceTo(*a) < distanceTo(*best) - 1e-3f;
    };

    // 1 Deliver: the slide where most carried floats are wanted.
    {
        Plan best;
        int bestMatch = 0;
        for (const SlideZone& z : slides_) {
            const fp::SlideController* s = z.slide.get();
            if (!s || !usable(z.delivery)) continue;
            const Counts want = wantedAt(*s);
            int match = 0;
            for (int k = 0; k < fp::Types::kCount; ++k)
                if (isFloat(k)) match += std::min(have[k], want[k]);
            if (match > bestMatch || (match == bestMatch && match > 0 && nearer(z.delivery.get(), best.zone.get()))) {
                bestMatch = match;
                best = {Goal::Deliver, kDeliver, z.delivery.get()};
                best.slide = z.slide;
            }
        }
        if (bestMatch > 0) return best;
    }

    // 2 Collect: a customer waits at the register's head to pay, and pays only while the player is near.
    for (const RegisterZone& z : registers_) {
        const fp::CashRegister* r = z.reg.get();
        if (r && usable(z.zone) && customerWaitsToPay(*r) && !r->CanTakeMoney()) {
            Plan p{Goal::Collect, kCollectWaiting, z.zone.get()};
            p.reg = z.reg;
            return p;
        }
    }

    // 2 FireCannon: a rider sits ready in a cannon; the press pays the player at once.
    {
        Plan best;
        for (const auto& z : cannonZones_)
            if (const fp::CannonController* c = cannonOf(z.get()); c && c->readyToShot && usable(z) && nearer(z.get(), best.zone.get()))
                best = {Goal::FireCannon, kCollectWaiting, z.get()};
        if (best.zone) return best;
    }

    // 2 PressDropSlide: a rider sits ready in a drop slide's capsule; the press pays at once.
    {
        Plan best;
        for (const auto& z : dropSlideZones_)
            if (const fp::DropSlideController* d = dropSlideOf(z.get());
                d && d->hasConsumer && usable(z) && nearer(z.get(), best.zone.get()))
                best = {Goal::PressDropSlide, kCollectWaiting, z.get()};
        if (best.zone) return best;
    }

    // 3 PickMoney: the nearest note lying on the ground the player walks on (not one in the air,
    // nor one fallen below).
    {
        Plan best;
        const float feetY = player_ ? player_->position().y : 0;
        for (const auto& ref : looseNotes_) {
            const fp::MoneyMover* m = ref.get();
            eng::Collider* trigger = m ? m->sphereColl.get() : nullptr;
            if (!trigger || !lyingLoose(*m) || blocked(trigger, now)) continue;
            const float noteY = m->object().position().y;
            if (noteY < feetY - kNoteBelow || noteY > feetY + kNoteAbove) continue;
            if (hasPark_ && (m->object().position().z > parkGateZ_) != parkOpen_) continue;  // beyond the gate
            if (nearer(trigger, best.zone.get())) {
                best = {Goal::PickMoney, kPickMoney, trigger};
                best.note = ref;
            }
        }
        if (best.zone) return best;
    }

    // 4 DeliverTickets: carried tickets to the stand that needs them most (ticketTarget), once
    // they fill it or it does not run low (else they are topped up at the dispenser first).
    int standRoom = 0;
    eng::Collider* stand = ticketTarget(now, &standRoom);
    if (const int tickets = carriedTickets(); stand && tickets > 0 && (tickets >= standRoom || standRoom <= kTicketLow))
        return Plan{Goal::DeliverTickets, kFeed, stand};

    // 4 FeedPump: carried boxes to the pump input with the most room (then the nearest).
    if (have[fp::Types::BOX] > 0) {
        Plan best;
        int bestRoom = 0;
        for (const PumpZones& z : pumps_) {
            const fp::Producer* p = z.pump.get();
            if (!p || p->inputType != fp::Types::BOX || !usable(z.input)) continue;
            const int r = p->inputCapacity - static_cast<int>(p->inputObjects.size());
            if (r > bestRoom || (r == bestRoom && r > 0 && nearer(z.input.get(), best.zone.get()))) {
                bestRoom = r;
                best = {Goal::FeedPump, kFeed, z.input.get()};
                best.pump = z.pump;
            }
        }
        if (bestRoom > 0) return best;
    }

    // 5 Throw: a carried kind nobody has wanted for a while; or a full stack that no group at a
    // slide wants anything of while they wait for other kinds (floats picked up walking through a
    // pump output, wanted only by groups in the queue behind them): room for what they want.
    {
        bool stuck = false;
        for (int k = 0; k < fp::Types::kCount; ++k)
            if (have[k] > 0 && now - lastWantedAt_[k] >= kStuckSeconds) stuck = true;
        const int roomWanted = free == 0 ? roomWantedAtSlides(have) : 0;
        if (roomWanted == 0) fullSince_ = -1;
        else if (fullSince_ < 0) fullSince_ = now;
        const bool blocking = roomWanted > 0 && now - fullSince_ >= kFullStackSeconds;
        if (stuck || blocking) {
            // Kinds the level's groups ask for are stocked onto a slide rather than thrown: what
            // goes is the top float (a slide skips boxes), so every kind that may go must be one.
            const Counts asked = levelKinds();
            // A full stack of boxes alone has nothing a slide takes: it goes to the trash.
            bool stockable = true, floatGoes = false;
            for (int k = 0; k < fp::Types::kCount; ++k) {
                const bool goes = blocking ? isFloat(k) : now - lastWantedAt_[k] >= kStuckSeconds;
                if (have[k] > 0 && goes && (!isFloat(k) || asked[k] == 0)) stockable = false;
                if (have[k] > 0 && goes && isFloat(k)) floatGoes = true;
            }
            if (stockable && floatGoes) {
                // A slide without a group first, then one whose group wishes for nothing carried
                // (there the wish would take the float instead); the nearest among equals.
                Plan best;
                int bestRank = 3;
                for (const SlideZone& z : slides_) {
                    const fp::SlideController* s = z.slide.get();
                    if (!s || !usable(z.delivery) || s->isExitArea) continue;
                    int rank = 0;
                    if (s->group && s->mission) {
                        rank = 1;
                        for (const fp::BotTask& t : *s->mission->tasks)
                            if (t.total > 0 && t.type >= 0 && t.type < fp::Types::kCount && have[t.type] > 0) rank = 3;
                    }
                    if (rank >= 3) continue;
                    if (rank < bestRank || (rank == bestRank && nearer(z.delivery.get(), best.zone.get()))) {
                        bestRank = rank;
                        best = {Goal::Stock, kThrow, z.delivery.get()};
                        best.slide = z.slide;
                    }
                }
                if (best.zone) {
                    best.target = blocking ? roomWanted : 0;
                    return best;
                }
            }
            Plan best;
            for (const auto& z : trashes_)
                if (usable(z) && nearer(z.get(), best.zone.get())) best = {Goal::Throw, kThrow, z.get()};
            if (best.zone) {
                best.target = blocking ? roomWanted : 0;
                return best;
            }
        }
    }

    // 6 Buy what the wallet pays in full (or break the money box that pays for it).
    // The register's pile comes before buying, and before the loop when it makes the wallet pay
    // (with a cashier nobody waits to pay, so the pile grows while the loop keeps the bot busy).
    Plan buy, save;
    const int spend = planSpending(now, buy, save);
    if (spend > 0)
        for (const RegisterZone& z : registers_) {
            const fp::CashRegister* r = z.reg.get();
            if (r && usable(z.zone) && r->PileValue() > 0 &&
                (buy.kind != Goal::None || wallet() + r->PileValue() >= spend)) {
                Plan p{Goal::Collect, kBuy, z.zone.get()};
                p.reg = z.reg;
                return p;
            }
        }
    if (buy.kind != Goal::None) return buy;
    // The rides' money piles the same way, once they and the wallet pay the next purchase in full:
    // a round of the piles costs the stands their tickets meanwhile, so it is made once a purchase.
    if (nextPrice_ > 0) {
        long long onPiles = 0;
        Plan best;
        for (const auto& z : ridePiles_)
            if (const fp::AmusementParkMoneyZone* m = ridePileOf(z.get()); m && m->currentMoney > 0 && usable(z)) {
                onPiles += m->PileValue();
                if (nearer(z.get(), best.zone.get())) best = {Goal::EmptyPile, kBuy, z.get()};
            }
        if (best.zone && wallet() + onPiles >= nextPrice_) return best;
    }

    // RidePool: once per scene, a pool that was bought (harmless: the carried stack comes back);
    // again while the level's guide asks for the player's own ride.
    const fp::Level2Tut* guide = rideGuide_.get();
    if (!poolRidden_ || (guide && guide->step() == fp::Level2Tut::State::PLAYERSLIDE)) {
        Plan best;
        for (const auto& z : poolZones_)
            if (const fp::PlayerPool* pool = poolOf(z.get());
                pool && !pool->isSlide && usable(z) && nearer(z.get(), best.zone.get()))
                best = {Goal::RidePool, kBuy, z.get()};
        if (best.zone) return best;
    }

    // 7 PumpUnicorn: a group at a slide wants a unicorn and none is carried; only the VIP pump makes
    // them, one per visit, with the player's own hands.
    if (free > 0) {
        int unicornsWanted = 0;
        for (const SlideZone& z : slides_)
            if (const fp::SlideController* s = z.slide.get(); s && usable(z.delivery))
                unicornsWanted += wantedAt(*s)[fp::Types::UNICORN];
        // The level-4 guide goes on only once a unicorn is carried, even when its VIP was served
        // before the guide reached that step (the park zone waits behind it).
        if (const fp::Level4Tut* g = unicornGuide_.get(); g && g->step() == fp::Level4Tut::State::PUMPUNICORN)
            unicornsWanted = std::max(unicornsWanted, 1);
        if (unicornsWanted > have[fp::Types::UNICORN]) {
            Plan best;
            for (const auto& z : vipZones_)
                if (const fp::VipFloatProducer* v = vipPumpOf(z.get());
                    v && (v->isActive || v->isPumping) && usable(z) && nearer(z.get(), best.zone.get()))
                    best = {Goal::PumpUnicorn, kTake, z.get()};
            if (best.zone) {
                best.target = have[fp::Types::UNICORN] + 1;
                return best;
            }
        }
    }

    // 7 TakeFloats: more of a pump's kind is wanted by the groups standing at slides than carried;
    // with no float carried, also a few for the groups in the queue (what they want less what is
    // carried and spare on the slides). Floats for the queue only would fill the stack long before
    // their groups reach a slide, and a stack full of them blocks the slides.
    // Hired carriers serve the groups at the slides too: what they bring is not fetched again, and
    // the queues are left to them (floats taken ahead would only wait on the stack).
    if (free > 0) {
        const Counts spare = spareOnSlides();
        Counts atSlides{};
        for (const SlideZone& z : slides_)
            if (const fp::SlideController* s = z.slide.get(); s && usable(z.delivery)) {
                const Counts w = wantedAt(*s);
                for (int k = 0; k < fp::Types::kCount; ++k) atSlides[k] += w[k];
            }
        int carriers = 0;
        const Counts brought = broughtByCarriers(&carriers);
        for (int k = 0; k < fp::Types::kCount; ++k) atSlides[k] = std::max(0, atSlides[k] - brought[k]);
        const int prefetch = carriers > 0 ? 0 : kPrefetchFloats;
        int floatsCarried = 0;
        for (int k = 0; k < fp::Types::kCount; ++k)
            if (isFloat(k)) floatsCarried += have[k];
        Plan best;
        bool bestNow = false;
        for (const PumpZones& z : pumps_) {
            const fp::Producer* p = z.pump.get();
            if (!p || p->outputObjects.empty() || !usable(z.output)) continue;
            const int k = p->FloatKind();
            const int missingNow = atSlides[k] - have[k];
            const int missing = missingNow > 0 ? missingNow
                                : floatsCarried == 0 ? std::min(prefetch, want[k] - have[k] - spare[k])
                                                     : 0;
            if (missing <= 0) continue;
            const bool isNow = missingNow > 0;
            if (!best.zone || (isNow && !bestNow) || (isNow == bestNow && nearer(z.output.get(), best.zone.get()))) {
                best = {Goal::TakeFloats, kTake, z.output.get()};
                best.pump = z.pump;
                best.target = have[k] + std::min(missing, free);
                bestNow = isNow;
            }
        }
        if (best.zone) return best;
    }

    // 8 FetchTickets: that stand runs low: fetch what fills it, and a few more, taken by its
    // ride while the player walks there (the rest goes to the next stand).
    if (stand && standRoom > kTicketLow && carriedTickets() < standRoom) {
        Plan best;
        for (const auto& z : ticketAreas_)
            if (usable(z) && nearer(z.get(), best.zone.get())) best = {Goal::FetchTickets, kFetch, z.get()};
        if (best.zone) {
            best.target = standRoom + kTicketWalk;
            return best;
        }
    }
    // The tickets carried, to that stand all the same (no dispenser to top them up).
    if (stand && carriedTickets() > 0) return Plan{Goal::DeliverTickets, kFeed, stand};

    // 8 EmptyPile: the stands fed, the nearest ride money pile with money on it.
    {
        Plan best;
        for (const auto& z : ridePiles_)
            if (const fp::AmusementParkMoneyZone* m = ridePileOf(z.get());
                m && m->currentMoney > 0 && usable(z) && nearer(z.get(), best.zone.get()))
                best = {Goal::EmptyPile, kFetch, z.get()};
        if (best.zone) return best;
    }

    // 8 FetchBoxes: as many boxes as the pump inputs can take, as far as there is room.
    if (free > 0) {
        int need = 0;
        for (const PumpZones& z : pumps_)
            if (const fp::Producer* p = z.pump.get(); p && p->inputType == fp::Types::BOX && usable(z.input))
                need += std::max(0, p->inputCapacity - static_cast<int>(p->inputObjects.size()));
        need -= have[fp::Types::BOX];
        if (need > 0) {
            Plan best;
            for (const auto& z : boxAreas_)
                if (usable(z) && nearer(z.get(), best.zone.get())) best = {Goal::FetchBoxes, kFetch, z.get()};
            if (best.zone) {
                best.target = have[fp::Types::BOX] + std::min(need, free);
                return best;
            }
        }
    }

    // 9 Collect the pile; 10 save toward the next purchase; 11 otherwise wait at the register, where
    // customers pay and money comes.
    Plan wait{Goal::Wait, kWait, nullptr};
    for (const RegisterZone& z : registers_) {
        const fp::CashRegister* r = z.reg.get();
        if (!r || !usable(z.zone)) continue;
        if (r->PileValue() > 0) {
            Plan p{Goal::Collect, kCollectPile, z.zone.get()};
            p.reg = z.reg;
            return p;
        }
        if (!wait.zone) {
            wait.zone = z.zone.get();
            wait.reg = z.reg;
        }
    }
    if (save.kind != Goal::None) return save;
    if (!wait.zone)
        for (const auto& z : boxAreas_)
            if (usable(z)) {
                wait.zone = z.get();
                break;
            }
    return wait;
}

// ---- spending -----------------------------------------------------------------------------------

int Autopilot::planSpending(double now, Plan& buy, Plan& save) {
    nextPrice_ = 0;
    const fp::GameManager* gm = fp::GameManager::gm;
    if (gm && gm->isFinish) return 0;  // the level is paid: the ride is about to start
    auto usable = [&](const PayZone& z) {
        const fp::Purchase* p = z.purchase.get();
        const eng::Collider* c = z.zone.get();
        return p && c && open(*p) && c->enabled() && c->object().activeInHierarchy() && !blocked(c, now);
    };
    // The level zone (the first open one in scene order) and the best buy that raises income.
    const PayZone* level = nullptr;
    for (const PayZone& z : payZones_)
        if (z.kind == ZoneKind::Level && usable(z)) {
            level = &z;
            break;
        }
    // A park zone that its guide still keeps hidden (until the wallet holds its price) stands for
    // the level zone all the same: the extras wait for it as for the zone shown, or the wallet
    // never gets there.
    const fp::Purchase* heldPark = nullptr;
    if (!level && hasPark_ && !parkOpen_)
        if (const fp::Purchase* p = parkZone_.get(); p && !p->isFinish && !p->object().activeInHierarchy()) heldPark = p;
    const bool levelAhead = level || heldPark;
    const int levelPrice = level ? level->purchase->price : heldPark ? heldPark->price : 0;
    // The road of a float needs a pump and a slide: while one of them is missing, its zone comes
    // before everything else (a second slide without a pump earns nothing).
    bool pumpWorks = false, slideWorks = false;
    for (const PumpZones& z : pumps_)
        if (const eng::Collider* c = z.input.get(); c && c->object().activeInHierarchy()) pumpWorks = true;
    for (const SlideZone& z : slides_)
        if (const eng::Collider* c = z.delivery.get(); c && c->object().activeInHierarchy()) slideWorks = true;
    // The attractions wait for the whole road of floats: every pump and slide of the level bought.
    bool roadComplete = true;
    for (const PayZone& z : payZones_)
        if (z.role != LoopRole::None && z.purchase && !z.purchase->isFinish) roadComplete = false;
    const PayZone* best = nullptr;
    long long bestWeight = 0;
    std::vector<const PayZone*> wanted;  // what the bot buys sooner or later in this scene
    if (level) wanted.push_back(level);
    for (const PayZone& z : payZones_) {
        if (z.kind == ZoneKind::Level || !usable(z)) continue;
        const int price = z.purchase->price;
        const bool missing = (z.role == LoopRole::Pump && !pumpWorks) || (z.role == LoopRole::Slide && !slideWorks);
        if (missing) {
            wanted.push_back(&z);
            // The cheapest missing piece, before anything else.
            const long long weight = -1000000000LL + price;
            if (!best || weight < bestWeight) {
                best = &z;
                bestWeight = weight;
            }
            continue;
        }
        // While the guide holds the park zone back, the zone it points at (arrow and title shown)
        // comes before the other extras and outside their budget: the guide waits for it, and the
        // park for the guide.
        if (heldPark && guided(z)) {
            wanted.push_back(&z);
            if (!best || bestWeight > -1) {
                best = &z;
                bestWeight = -1;
            }
            continue;
        }
        if (z.attraction && !roadComplete) continue;
        // The money box itself weighs like an attraction (bought early, it has time to be filled).
        const ZoneKind weighed = z.attraction ? ZoneKind::Attraction : z.kind;
        if (levelAhead && static_cast<long long>(price) * levelShare(weighed) >= levelPrice) continue;
        // Upgrades and extras before the level zone only within half of its price.
        if (levelAhead && fromBudget(z.kind) && !z.attraction && (static_cast<long long>(extrasSpent_) + price) * 2 > levelPrice)
            continue;
        wanted.push_back(&z);
        const long long weight = static_cast<long long>(price) * priceWeight(weighed);
        if (!best || weight < bestWeight) {
            best = &z;
            bestWeight = weight;
        }
    }
    // A zone it would buy anyway on offer for a rewarded video: stand there and watch (free, and
    // the offer lasts 30 s). Not after a video was cancelled, for a while: the offer only moves on.
    if (videos_ && now >= offersPausedUntil_)
        for (const PayZone* z : wanted) {
            const fp::Purchase* p = z->purchase.get();
            if (!p->watchAd || !p->readyForAd || p->isNotFree || p->onCoolDown) continue;
            buy = Plan{Goal::Buy, kBuy, z->zone.get()};
            buy.purchase = z->purchase;
            buy.zoneKind = z->kind;
            buy.attraction = z->attraction;
            buy.target = p->price;
            buy.rewarded = true;
            return p->price;
        }
    // The price of the level in the wallet for a while: no more extras first.
    if (level && roadComplete && wallet() >= levelPrice) {
        if (levelAffordableSince_ < 0) levelAffordableSince_ = now;
        if (now - levelAffordableSince_ >= kLevelReadySeconds) best = nullptr;
    } else {
        levelAffordableSince_ = -1;
    }
    const PayZone* next = best ? best : level;
    if (!next) {
        // Only the hidden park zone is left to buy: nothing to walk to, but the money it needs is
        // gathered (the register's pile, the rides' piles) so that the guide shows it.
        if (heldPark) nextPrice_ = heldPark->price;
        return nextPrice_;
    }

    const int coins = wallet();
    const int price = next->purchase->price;
    nextPrice_ = price;
    auto payPlan = [&](int priority) {
        Plan p{Goal::Buy, priority, next->zone.get()};
        p.purchase = next->purchase;
        p.zoneKind = next->kind;
        p.attraction = next->attraction;
        p.target = price;
        return p;
    };
    // What a walk to the zone needs: the price, or enough for a part payment.
    const int enough = std::min(price, std::max(kMinPartPayment, (price + 1) / 2));
    if (coins >= price) {
        buy = payPlan(kBuy);
        return price;
    }
    if (next == level) {
        // Saving for the level: the money box first, broken once it is full or pays the rest.
        const int held = depositHeld();
        if (boxBreakable() && held > 0 && (depositRoom() == 0 || coins + held >= price) && !blocked(vaultZone_.get(), now)) {
            buy = Plan{Goal::BreakBox, kBuy, vaultZone_.get()};
            return price;
        }
        const int room = depositRoom();
        // An empty box the wallet fills in one stand (the rest goes at once after 5 s): fill it now,
        // as a purchase, and break it once full (above).
        if (room > 0 && held == 0 && coins >= room && !blocked(depositZone_.get(), now)) {
            buy = Plan{Goal::Deposit, kBuy, depositZone_.get()};
            return price;
        }
        if (room > 0) {
            if (coins >= std::min(room, kMinDeposit) && !blocked(depositZone_.get(), now))
                save = Plan{Goal::Deposit, kSave, depositZone_.get()};
            return price;
        }
    }
    // In part: the lump takes the whole wallet, and the zone keeps what was paid.
    if (coins >= enough) save = payPlan(kSave);
    return enough;
}

void Autopilot::choose(eng::Engine& /*engine*/, double now) { begin(plan(now), now); }

void Autopilot::begin(const Plan& p, double now) {
    const bool sameZone = goal_.zone.get() == p.zone.get() && goal_.kind != Goal::None;
    const bool wasArrived = goal_.arrived;
    goal_ = {};
    goal_.kind = p.kind;
    goal_.priority = p.priority;
    goal_.zone = p.zone;
    goal_.pump = p.pump;
    goal_.slide = p.slide;
    goal_.reg = p.reg;
    goal_.note = p.note;
    goal_.purchase = p.purchase;
    goal_.zoneKind = p.zoneKind;
    goal_.target = p.target;
    goal_.rewarded = p.rewarded;
    goal_.attraction = p.attraction;
    goal_.walletAtStart = wallet();
    goal_.priceAtStart = p.purchase ? p.purchase->price : 0;
    if (p.kind == Goal::BreakBox) goal_.payout = depositHeld();
    goal_.started = now;
    goal_.lastCloser = now;
    goal_.lastChange = now;
    // Staying in the zone already reached: no walk, and the stand goes on.
    goal_.arrived = sameZone && wasArrived;
    goal_.signature = watchSignature();
    nextReconsider_ = now + kReconsiderSeconds;
    nextRepath_ = now;
    if (p.kind != Goal::None) ++started_[static_cast<int>(p.kind)];
}

fp::CannonController* Autopilot::cannonOf(const eng::Collider* zone) {
    return zone ? zone->object().getInParent<fp::CannonController>() : nullptr;
}

fp::DropSlideController* Autopilot::dropSlideOf(const eng::Collider* zone) {
    return zone ? zone->object().getInParent<fp::DropSlideController>() : nullptr;
}

void Autopilot::watchPayouts() {
    for (Armed& a : armed_) a.seen = false;
    // Marks `who` armed with `payout` (still ready), or pays what it was armed with once it is not.
    auto watch = [this](const void* who, bool ready, int payout, long long Payouts::* total) {
        auto it = std::find_if(armed_.begin(), armed_.end(), [who](const Armed& a) { return a.who == who; });
        if (ready) {
            if (it == armed_.end()) it = armed_.insert(armed_.end(), Armed{who, payout, total, true});
            it->payout = payout;
            it->seen = true;
        } else if (it != armed_.end()) {
            payouts_.*(it->total) += it->payout;
            armed_.erase(it);
        }
    };
    // A cannon's rider ready until the shot, a drop slide's until the press: both pay as they go.
    for (const auto& z : cannonZones_)
        if (const fp::CannonController* c = cannonOf(z.get())) watch(c, c->readyToShot, c->Payout(), &Payouts::cannon);
    for (const auto& z : dropSlideZones_)
        if (const fp::DropSlideController* d = dropSlideOf(z.get()))
            watch(d, d->hasConsumer, d->Reward(), &Payouts::dropSlide);
    // A VIP group at a slide waits for its unicorn; served, it pays its pile.
    for (const SlideZone& z : slides_) {
        const fp::SlideController* s = z.slide.get();
        const fp::ConsumerGroup* g = s ? s->group.get() : nullptr;
        if (!g || g->totalGoldValue <= 0) continue;
        watch(g, groupWish(*g, fp::Types::UNICORN) > 0, g->totalGoldValue, &Payouts::vip);
    }
    // What went away unseen (a group that left its slide, a rescanned zone) pays nothing.
    armed_.erase(std::remove_if(armed_.begin(), armed_.end(), [](const Armed& a) { return !a.seen; }), armed_.end());
}

fp::TicketControlPoint* Autopilot::standOf(const eng::Collider* zone) {
    return zone ? zone->object().getInParent<fp::TicketControlPoint>() : nullptr;
}

fp::AmusementParkMoneyZone* Autopilot::ridePileOf(const eng::Collider* zone) {
    return zone ? zone->object().getInParent<fp::AmusementParkMoneyZone>() : nullptr;
}

int Autopilot::standPay(const fp::TicketControlPoint& stand) const {
    for (const auto& [who, pay] : standPays_)
        if (who == &stand) return pay;
    return 0;
}

eng::Collider* Autopilot::ticketTarget(double now, int* room) const {
    auto usable = [&](const eng::Ref<eng::Collider>& z) {
        const eng::Collider* c = z.get();
        return c && c->enabled() && c->object().activeInHierarchy() && !blocked(c, now);
    };
    // The best pay among the stands with room for a few rides: the others wait while those take.
    int bestPay = -1;
    for (const auto& z : ticketStands_)
        if (const fp::TicketControlPoint* t = standOf(z.get());
            t && usable(z) && t->inputCapacity - t->TicketCount() >= kTicketWalk)
            bestPay = std::max(bestPay, standPay(*t));
    eng::Collider* best = nullptr;
    int bestRoom = 0;
    for (const auto& z : ticketStands_) {
        const fp::TicketControlPoint* t = standOf(z.get());
        if (!t || !usable(z) || standPay(*t) < bestPay) continue;
        const int r = t->inputCapacity - t->TicketCount();
        if (r <= 0) continue;
        if (!best || r > bestRoom || (r == bestRoom && distanceTo(*z) < distanceTo(*best) - 1e-3f)) {
            best = z.get();
            bestRoom = r;
        }
    }
    if (room) *room = bestRoom;
    return best;
}

int Autopilot::carriedTickets() const {
    const fp::PlayerInventory* inv = inventory_.get();
    return inv ? static_cast<int>(inv->tickets.size()) : 0;
}

fp::PlayerPool* Autopilot::poolOf(const eng::Collider* zone) {
    const eng::Object* parent = zone ? zone->object().parent() : nullptr;
    return parent ? parent->get<fp::PlayerPool>() : nullptr;
}

fp::VipFloatProducer* Autopilot::vipPumpOf(const eng::Collider* zone) {
    return zone ? zone->object().getInParent<fp::VipFloatProducer>() : nullptr;
}

// ---- ending a goal ----------------------------------------------------------------------------------

std::uint64_t Autopilot::watchSignature() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    if (const fp::PlayerInventory* inv = inventory_.get()) {
        mix(inv->items.size());
        for (const auto& item : inv->items)
            if (const fp::ObjectType* t = item.get()) mix(static_cast<std::uint64_t>(t->type));
    }
    if (const fp::Producer* p = goal_.pump.get()) {
        mix(p->inputObjects.size());
        mix(p->outputObjects.size());
        mix(p->isProducing);
    }
    if (const fp::SlideController* s = goal_.slide.get()) {
        mix(s->inputObjects.size());
        mix(static_cast<std::uint64_t>(s->WantedCount()));
    }
    if (const fp::CashRegister* r = goal_.reg.get()) {
        mix(static_cast<std::uint64_t>(r->PileValue()));
        mix(r->consumerList.size());
    }
    if (const fp::Purchase* p = goal_.purchase.get()) {
        mix(static_cast<std::uint64_t>(p->price));
        mix(p->onCoolDown);
        mix(p->isWatchingAd);
    }
    if (goal_.kind == Goal::Deposit) mix(static_cast<std::uint64_t>(depositHeld()));
    mix(static_cast<std::uint64_t>(carriedTickets()));
    if (const fp::TicketControlPoint* t = standOf(goal_.zone.get())) mix(static_cast<std::uint64_t>(t->TicketCount()));
    if (const fp::AmusementParkMoneyZone* m = ridePileOf(goal_.zone.get())) mix(static_cast<std::uint64_t>(m->currentMoney));
    mix(static_cast<std::uint64_t>(wallet()));
    return h;
}

bool Autopilot::exchangeDone() const {
    const Counts have = carried();
    switch (goal_.kind) {
        case Goal::None: return true;
        case Goal::Deliver: {
            // Done once nothing carried is wanted there, even while the last take-in still runs: the
            // player must be walking again before the slide would take an unwanted float from a
            // standing player.
            const fp::SlideController* s = goal_.slide.get();
            if (!s) return true;
            const Counts want = wantedAt(*s);
            for (int k = 0; k < fp::Types::kCount; ++k)
                if (isFloat(k) && have[k] > 0 && want[k] > 0) return false;
            return true;
        }
        case Goal::Collect: {
            const fp::CashRegister* r = goal_.reg.get();
            return !r || (r->PileValue() == 0 && !customerWaitsToPay(*r));
        }
        case Goal::FeedPump: {
            const fp::Producer* p = goal_.pump.get();
            if (!p || have[fp::Types::BOX] == 0) return true;
            return static_cast<int>(p->inputObjects.size()) >= p->inputCapacity && !p->addingObject;
        }
        case Goal::TakeFloats: {
            const fp::Producer* p = goal_.pump.get();
            if (!p || room() == 0 || have[p->FloatKind()] >= goal_.target) return true;
            // An empty output with nothing in the making will not fill while the bot waits.
            return p->outputObjects.empty() && !p->gettingItem && !p->isProducing && !p->isMachineActive;
        }
        case Goal::FetchBoxes: return room() == 0 || have[fp::Types::BOX] >= goal_.target;
        case Goal::Throw:
        case Goal::Stock: {
            for (int k = 0; k < fp::Types::kCount; ++k)
                if (have[k] > 0 && lastWantedAt_[k] + kStuckSeconds <= goal_.started) return false;
            return room() >= goal_.target;
        }
        case Goal::PickMoney: {
            const fp::MoneyMover* m = goal_.note.get();
            return !m || !lyingLoose(*m);
        }
        case Goal::Buy: {
            const fp::Purchase* p = goal_.purchase.get();
            if (!p || p->isFinish) return true;
            if (p->isWatchingAd) return false;  // a rewarded video pays for it
            // Standing for a video: over when the offer is (the video ended, or the offer ran out).
            if (goal_.rewarded) return p->price != goal_.priceAtStart || !p->watchAd;
            // Paid off and on cool-down (an upgrade with its next level), or the wallet is spent.
            return (p->onCoolDown && wallet() < goal_.walletAtStart) || (goal_.arrived && wallet() == 0);
        }
        case Goal::PumpUnicorn: {
            const fp::VipFloatProducer* v = vipPumpOf(goal_.zone.get());
            // A resting pump offers nothing for 5 s: not worth the wait.
            return !v || room() == 0 || have[fp::Types::UNICORN] >= goal_.target || (!v->isActive && !v->isPumping);
        }
        case Goal::FireCannon: {
            const fp::CannonController* c = cannonOf(goal_.zone.get());
            return !c || !c->readyToShot;  // fired (or the rider went): the notes find the player anywhere
        }
        case Goal::PressDropSlide: {
            const fp::DropSlideController* d = dropSlideOf(goal_.zone.get());
            return !d || !d->hasConsumer;  // pressed: paid at once, the notes find the player anywhere
        }
        case Goal::Deposit: return wallet() == 0 || depositRoom() == 0;
        case Goal::BreakBox: return !boxBreakable();
        case Goal::RidePool: {
            const fp::PlayerPool* pool = poolOf(goal_.zone.get());
            return !pool || pool->isSlide;  // the ride took the joystick
        }
        case Goal::FetchTickets: return carriedTickets() >= goal_.target;
        case Goal::DeliverTickets: {
            const fp::TicketControlPoint* t = standOf(goal_.zone.get());
            return !t || carriedTickets() == 0 || (t->TicketCount() >= t->inputCapacity && !t->addingObject);
        }
        case Goal::EmptyPile: {
            const fp::AmusementParkMoneyZone* m = ridePileOf(goal_.zone.get());
            return !m || m->currentMoney == 0;
        }
        case Goal::Wait: return false;  // ends by time
    }
    return true;
}

bool Autopilot::completedPurchase() const {
    const fp::Purchase* p = goal_.purchase.get();
    if (goal_.kind != Goal::Buy) return false;
    if (!p) return true;  // the zone went away: a level zone's ride, an unlock that hid it
    if (goal_.rewarded) return p->isFinish || p->price != goal_.priceAtStart;
    return p->isFinish || (p->onCoolDown && wallet() < goal_.walletAtStart) || p->price > goal_.priceAtStart;
}

bool Autopilot::finished(double now) {
    const bool done = ended(now);
    if (done && goal_.kind == Goal::Buy && completedPurchase()) {
        ++purchases_;
        if (goal_.rewarded) ++rewardedPurchases_;
        else if (fromBudget(goal_.zoneKind) && !goal_.attraction) extrasSpent_ += goal_.priceAtStart;
    } else if (done && goal_.rewarded && goal_.sawVideo) {
        // The video was not watched to the end: offers are not worth a walk for a while.
        offersPausedUntil_ = now + kOffersPauseSeconds;
    }
    if (done && goal_.kind == Goal::BreakBox && !boxBreakable()) payouts_.moneyBox += goal_.payout;
    if (done && (goal_.kind == Goal::Buy || goal_.kind == Goal::BreakBox)) {
        // What was bought may bring new objects (workers, zones); a broken box scatters notes.
        scannedObjects_ = 0;
        nextScan_ = now + 1.0;
    }
    return done;
}

bool Autopilot::ended(double now) {
    const eng::Collider* zone = goal_.zone.get();
    if (goal_.kind == Goal::Wait) return now - goal_.started >= kWaitSeconds;
    if (!zone || !zone->object().activeInHierarchy() || !zone->enabled()) return true;
    if (goal_.kind == Goal::Deliver || goal_.kind == Goal::Throw || goal_.kind == Goal::Stock || goal_.kind == Goal::FeedPump ||
        goal_.kind == Goal::PickMoney || goal_.kind == Goal::BreakBox || goal_.kind == Goal::Buy ||
        goal_.kind == Goal::DeliverTickets || goal_.kind == Goal::EmptyPile) {
        // Nothing left to hand over: no need to walk on.
        if (exchangeDone()) return true;
    }
    if (goal_.stepping) {
        // Off the zone and back: a zone on cool-down takes money only from a player who stepped on anew.
        if (now - goal_.steppingSince >= kWalkGiveUpSeconds) {
            block(now);
            return true;
        }
        return false;
    }
    if (!goal_.arrived) {
        const float d = distanceTo(*zone);
        if (d < goal_.bestDistance - 0.1f) {
            goal_.bestDistance = d;
            goal_.lastCloser = now;
        } else if (now - goal_.lastCloser >= kWalkGiveUpSeconds) {
            block(now);
            return true;
        }
        return false;
    }
    if (exchangeDone()) return true;
    const std::uint64_t sig = watchSignature();
    if (sig != goal_.signature) {
        goal_.signature = sig;
        goal_.lastChange = now;
    }
    if (goal_.kind == Goal::PumpUnicorn)
        if (const fp::VipFloatProducer* v = vipPumpOf(zone); v && v->isPumping) goal_.lastChange = now;  // the strokes run
    if (const fp::Purchase* p = goal_.purchase.get(); p && p->isWatchingAd) {
        goal_.lastChange = now;
        goal_.sawVideo = true;
    }
    const float stall = goal_.kind == Goal::TakeFloats                           ? kFloatStallSeconds
                        : goal_.kind == Goal::Buy || goal_.kind == Goal::Deposit ? kPayStallSeconds
                                                                                 : kStallSeconds;
    if (now - goal_.lastChange < stall) return false;
    // Already on the button as the rider got ready: only a fresh step onto it presses, so walk off.
    if (goal_.kind == Goal::PressDropSlide) block(now);
    return true;
}

void Autopilot::block(double now) {
    blocked_.erase(std::remove_if(blocked_.begin(), blocked_.end(),
                                  [now](const Blocked& b) { return b.until <= now || !b.zone; }),
                   blocked_.end());
    blocked_.push_back({goal_.zone, now + kBlockedSeconds});
}

// ---- walking ----------------------------------------------------------------------------------------

void Autopilot::release(eng::Engine& engine) {
    if (!holding_) return;
    engine.input().release();
    holding_ = false;
}

bool Autopilot::nearZone(const eng::Collider& zone, eng::Vec3 feet, float margin) {
    // The footprint test costs five closest-point queries; most frames the feet are nowhere near.
    const eng::WorldShape shape = zone.worldShape();
    return feet.x >= shape.boundsMin.x - margin && feet.x <= shape.boundsMax.x + margin &&
           feet.z >= shape.boundsMin.z - margin && feet.z <= shape.boundsMax.z + margin;
}

void Autopilot::steer(eng::Engine& engine, double now) {
    eng::Object* player = player_.get();
    eng::Collider* zone = goal_.zone.get();
    if (player && !zone) {
        // Standing where the player is: not in a zone that acts on a standing player.
        const eng::Vec3 feet = player->position();
        if (const eng::Collider* other = standsInOtherStandingZone(feet)) {
            const eng::WorldShape shape = other->worldShape();
            eng::Vec2 away = ground(feet) - ground(shape.center);
            away = glm::length(away) > 1e-3f ? away / glm::length(away) : eng::Vec2(1, 0);
            walkToward(engine, feet + eng::Vec3(away.x, 0, away.y), feet, now);
            return;
        }
    }
    if (!player || !zone) {
        release(engine);
        return;
    }
    const eng::Vec3 feet = player->position();
    if (!goal_.arrived && nearZone(*zone, feet) && WalkToTarget::standsInside(*zone, feet)) {
        goal_.arrived = true;
        goal_.lastChange = now;
        goal_.signature = watchSignature();
        standingAt_ = feet;
    }
    const fp::Purchase* pay = goal_.purchase.get();
    if (goal_.kind == Goal::Buy && goal_.arrived && !goal_.stepping && pay && pay->onCoolDown &&
        wallet() >= goal_.walletAtStart && !pay->isWatchingAd) {
        // On cool-down from before (a hire turns its upgrade zone so): off and on again. Away from
        // the centre along the way the player stands from it, or along x from the very centre.
        const eng::WorldShape shape = zone->worldShape();
        eng::Vec2 away = ground(feet) - ground(shape.center);
        away = glm::length(away) > 1e-3f ? away / glm::length(away) : eng::Vec2(1, 0);
        const float reach = glm::length(ground(shape.boundsMax) - ground(shape.boundsMin)) / 2 + kStepOffMargin;
        goal_.stepTo = shape.center + eng::Vec3(away.x, 0, away.y) * reach;
        goal_.stepping = true;
        goal_.steppingSince = now;
        goal_.arrived = false;
    }
    if (goal_.stepping) {
        if (!nearZone(*zone, feet, kStepOffMargin)) {
            goal_.stepping = false;
            goal_.bestDistance = 1e9f;
            goal_.lastCloser = now;
        } else {
            walkToward(engine, goal_.stepTo, feet, now);
            return;
        }
    }
    if (goal_.arrived) {
        // Zones serve a standing player; one pushed out (a turn, a crowd) walks back in.
        if (feet == standingAt_ || WalkToTarget::standsInside(*zone, feet, 0)) {
            standingAt_ = feet;
            // Never a stand in another zone that acts on standing: on toward the own zone's centre.
            const eng::Vec3 centre = zone->worldShape().center;
            if (standsInOtherStandingZone(feet) && glm::length(ground(centre) - ground(feet)) > 0.05f) {
                walkToward(engine, centre, feet, now);
                return;
            }
            release(engine);
            return;
        }
        goal_.arrived = false;
        goal_.bestDistance = 1e9f;
        goal_.lastCloser = now;
    }
    walkToward(engine, zone->worldShape().center, feet, now);
}

void Autopilot::walkToward(eng::Engine& engine, eng::Vec3 aim, eng::Vec3 feet, double now) {
    eng::NavMesh& mesh = engine.nav().mesh();
    if (now >= nextRepath_ || glm::length(ground(aim) - ground(pathAim_)) > 0.5f) {
        pathAim_ = aim;
        nextRepath_ = now + kRepathSeconds;
        followPath_ = false;
        if (mesh.ready() && mesh.raycast(feet, aim)) followPath_ = mesh.findPath(feet, aim, &path_);
    }
    if (followPath_) {
        // The first corner not yet reached; past the last one, straight on to the zone.
        for (std::size_t i = 1; i < path_.corners.size(); ++i) {
            if (glm::length(ground(path_.corners[i]) - ground(feet)) > kCornerReached) {
                aim = path_.corners[i];
                break;
            }
        }
    }
    aim = detour(mesh, feet, aim);
    eng::Vec2 toward = ground(aim) - ground(feet);
    const float length = glm::length(toward);
    if (length < 1e-4f) {
        release(engine);
        return;
    }
    toward /= length;
    // Pressed against something the mesh does not know (a solid part off the navigation mesh): a
    // short step to the side, to the left and to the right by turns, then on.
    if (!holding_) {
        // A walk begins: it is measured from here.
        stuckCheckAt_ = feet;
        nextStuckCheck_ = std::max(nextStuckCheck_, now + kStuckCheckSeconds);
    }
    if (now < sidestepUntil_) {
        toward = eng::Vec2(-toward.y, toward.x) * sidestepSign_;
    } else if (now >= nextStuckCheck_) {
        const bool stuck = holding_ && glm::length(ground(feet) - ground(stuckCheckAt_)) < kStuckMove;
        nextStuckCheck_ = now + kStuckCheckSeconds;
        stuckCheckAt_ = feet;
        if (stuck) {
            sidestepSign_ = -sidestepSign_;
            sidestepUntil_ = now + kSidestepSeconds;
            nextStuckCheck_ = sidestepUntil_ + kStuckCheckSeconds;
            nextRepath_ = sidestepUntil_;
        }
    }
    engine.input().setJoystick(toward);
    holding_ = true;
}

eng::Vec3 Autopilot::detour(const eng::NavMesh& mesh, eng::Vec3 feet, eng::Vec3 aim) const {
    // A pump output hands floats to anyone walking through with room, wanted or not: around it, by
    // the corner of its footprint that makes the shortest way, unless the walk starts or ends inside.
    if (room() == 0) return aim;
    const eng::Vec2 from = ground(feet), to = ground(aim);
    const eng::Collider* own = goal_.zone.get();
    const eng::Collider* nearest = nullptr;
    float nearestDistance = 1e9f;
    eng::Vec2 lo{0}, hi{0};
    for (const PumpZones& z : pumps_) {
        const eng::Collider* c = z.output.get();
        if (!c || c == own || !c->enabled() || !c->object().activeInHierarchy()) continue;
        const eng::WorldShape shape = c->worldShape();
        const eng::Vec2 l = ground(shape.boundsMin) - eng::Vec2(kBodyReach), h = ground(shape.boundsMax) + eng::Vec2(kBodyReach);
        auto inside = [&](eng::Vec2 p) { return p.x >= l.x && p.x <= h.x && p.y >= l.y && p.y <= h.y; };
        if (inside(from) || inside(to) || !segmentCrosses(from, to, l, h)) continue;
        const float d = glm::length((l + h) * 0.5f - from);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = c;
            lo = l;
            hi = h;
        }
    }
    if (!nearest) return aim;
    const eng::Vec2 margin{kDetourMargin};
    const eng::Vec2 corners[4] = {{lo.x - margin.x, lo.y - margin.y}, {hi.x + margin.x, lo.y - margin.y},
                                  {hi.x + margin.x, hi.y + margin.y}, {lo.x - margin.x, hi.y + margin.y}};
    // Round the footprint by one corner, or by two when the far side is to be reached (a corner's
    // neighbours lie along the footprint's edges). A corner already reached is passed: aiming at the
    // corner the player stands on would hold it there until the stuck check pushed it through.
    auto walkable = [&](eng::Vec2 a, eng::Vec2 b) {
        return mesh.ready() && !mesh.raycast({a.x, feet.y, a.y}, {b.x, feet.y, b.y});
    };
    float best = 1e9f;
    eng::Vec2 via = to;
    for (int i = 0; i < 4; ++i) {
        const eng::Vec2 corner = corners[i];
        const float toCorner = glm::length(corner - from);
        if (toCorner <= kCornerReached || segmentCrosses(from, corner, lo, hi)) continue;
        // Only a corner the player can walk to in a straight line (the pump itself stands beside its output).
        if (!walkable(from, corner)) continue;
        float way = 1e9f;
        if (!segmentCrosses(corner, to, lo, hi)) way = toCorner + glm::length(to - corner);
        for (int step : {1, 3}) {
            const eng::Vec2 next = corners[(i + step) % 4];
            if (segmentCrosses(next, to, lo, hi) || !walkable(corner, next)) continue;
            way = std::min(way, toCorner + glm::length(next - corner) + glm::length(to - next));
        }
        if (way < best) {
            best = way;
            via = corner;
        }
    }
    return {via.x, feet.y, via.y};
}

}  // namespace app
