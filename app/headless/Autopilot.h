#pragma once
// Autopilot: the QA bot of `--autopilot`. It plays through the joystick a player uses (engine Input),
// never by calling game operations or moving objects and money itself: it only reads the scene (zones,
// stacks, wish lists, the register's pile) to choose where to walk, walks there and stands still
// while the zone does the exchange, exactly as a person on a phone would. So what the bot reaches, a
// player can reach too.
//
// It is ticked once per frame in the engine's input phase, after the input timeline, by both front
// ends (in the window the player's own hand goes after it and wins while it steers). It holds the
// joystick only in a scene with a player (tag "Player" with PlayerInventory and PlayerManager), and
// leaves it alone while the joystick is disabled (cut scenes, rides).
//
// The loop of the road of a float, and the spending of its money, as goals chosen by priority each
// time the current one ends:
//   1 Deliver     carried floats that a group standing at a slide wants    → that slide's "InputFloatRing"
//   2 Collect     a customer waits at the register head to pay             → "CashRegister"
//     FireCannon  a cannon has a rider ready                                → its "Cannon" button zone;
//                 the press pays at once (the notes fly to the player), and the goal ends once fired
//     PressDropSlide  a drop slide has a rider ready                        → its "DropSlide" button
//                 zone; the same: paid at once, over once pressed
//   3 PickMoney   a money note lying on the ground (a start pile, a VIP pile, a broken money box)
//                 → walk into its trigger
//   4 FeedPump    carried boxes and a pump input with room                 → the pump's "InputArea"
//   5 Throw       a carried kind nobody has wanted for kStuckSeconds       → "Trash", standing still
//                 until none is left (the can takes the top item first, so what lies above goes too);
//                 or, after kFullStackSeconds, a full stack holding nothing that a group at a slide
//                 wants while they wait for other kinds: until there is room for what they want.
//                 A float kind the level's groups do ask for (a kind of one of its pumps) is not
//                 thrown but stocked instead (Stock): standing still in a slide's "InputFloatRing"
//                 while no wish there matches, the slide takes the top float that is not a box (one
//                 every 0.5 s) and keeps it on its stack for later groups. The slide chosen is one
//                 without a group, else one whose group wishes for nothing carried (nearest first);
//                 the trash stays for kinds the level never asks for, boxes, or no such slide
//   6 Buy         a zone the bot buys sooner or later (below) is on offer for a rewarded video and
//                 the publishing services have one → that zone, standing still while the video plays
//                 (it completes the zone for free); after a cancelled video, offers are passed by for
//                 kOffersPauseSeconds (a cancelled zone takes no video for 10 s and is then paid).
//                 Else the wallet pays the whole price of the next purchase → its "Purchase" zone,
//                 standing still until it completes; a break of the money box that pays for it
//                 ("PigVault", walked into). Collect the register's pile first when there is one
//                 (collecting stays more urgent than buying), and also when it makes the wallet pay
//                 (with a cashier nobody waits to pay, and the loop would keep the bot busy)
//     RidePool    nothing to buy, and a player pool is bought and not yet ridden in this scene (or
//                 the level-2 guide stands at its player-slide step)
//                 → its "PlayerPool" zone, standing still (once per scene: the ride takes the
//                 joystick and gives it back; a walk cut short tries again)
//   7 PumpUnicorn room, and a group standing at a slide wants a unicorn that is not carried (or the
//                 level-4 guide stands at its unicorn step with none carried: it waits for one): the VIP
//                 pump's "VipPumpArea", standing still while the pump walks the player through
//                 its strokes (it holds the character; the stand lasts until the unicorn is carried)
//     TakeFloats  room, floats on a pump's output, and more of its kind wanted by the groups at the
//                 slides than carried and than the hired carriers bring them (with no float carried
//                 and no carrier at work, also up to 2 for the queues, less what is spare on the
//                 slides)                                                  → the pump's "OutputArea"
//     DeliverTickets  carried tickets that fill the stand needing them most (ticketTarget: the
//                 best paying rides first, then the most room, the nearest), or that stand is not
//                 low (kTicketLow or more) → its "InputTicket", until none is carried or it is full
//                 (priority 4). The park's income waits for the player's hands, not for the rides:
//                 each stand is one walk from the dispenser, which stands between them, and back
//   8 FetchTickets that stand holds fewer than kTicketLow tickets and the tickets carried do not
//                 fill it → the dispenser's "TicketArea", until they fill it with kTicketWalk to spare
//                 (its ride takes some while the player walks); then DeliverTickets
//     EmptyPile   money on a ride's money pile (the stands need nothing now) → its
//                 "AmusementMoneyZone"; also at priority 6 once the piles and the wallet pay the next
//                 purchase in full, a round of the piles for each purchase rather than after each stand
//     FetchBoxes  room, and fewer boxes carried than the pump inputs can take → "BoxArea"
//   9 Collect     money on the register's pile                             → "CashRegister"
//  10 Save        the next purchase is out of reach: put spare money into the money box
//                 ("DepositArea", standing still) or pay part of the price (Buy, standing until
//                 the lump has taken the wallet)
//  11 Wait        nothing to do: stand at the register (customers pay, money comes) for kWaitSeconds
// Goals 1 and 2 interrupt a running goal of lower priority (checked every 0.5 s), except that an
// attraction's rider waits for a purchase the wallet pays (Buy at priority 6); the others wait
// for it to end. A goal ends when its exchange is done (stack full, input served, nothing more
// wanted, pile empty, zone paid), when nothing it watches changes for its stall time while the
// player stands in the zone, when the zone goes away, or when walking gets no closer for
// kWalkGiveUpSeconds (the zone is then skipped for kBlockedSeconds). The next goal is chosen and
// steered in the same frame, so the player never stands still by accident in a zone that acts on a
// standing player (trash, extra floats at a slide); and a goal's stand never happens inside another
// such zone (an open pay-in zone, the money box deposit, the trash, the player pool): the bot walks
// on toward its zone's centre instead, or, with no zone of its own to stand in, out of that zone.
//
// The next purchase, chosen among the open pay-in zones that are shown (active, not finished, a
// price above 0) by the registered name of the zone's action, never by object names:
//   - while a guide holds the park zone back, the zone it shows its arrow and title over comes
//     first after a missing pump or slide (the guide waits for it), outside the rules below;
//   - while no pump works, or no slide, the cheapest zone that unlocks one comes first;
//   - income unlocks (pumps, slides, the cashier, carriers, pumpers) weigh their price;
//     upgrades (carry capacity, pumps, box supply, workers, slides) and attractions 1.5 times their
//     price (the money box's unlock too); the money box upgrade 3 times: the lowest weight wins,
//     scene order breaks ties;
//   - the attractions (drop slides, cannons, the ice cream stand, the player pool) and the money box
//     wait until every pump and slide of the level is bought; they are then bought outside the
//     budget of extras below (a player adds what the park sells once its road of floats is
//     complete), still under the level zone rule;
//   - the level zone is next once the road of floats is complete and the wallet has held what it
//     still asks for kLevelReadySeconds (a player does not sit on the price of the level), else
//     once nothing open that raises income is cheaper than what it still asks: an unlock must cost less than that, an upgrade or attraction less than half of it, the
//     money box less than a quarter; and upgrades, attractions and the money box together get at
//     most half of what the level zone still asks, counted over the scene.
// In a level with an amusement park, the park zone takes the level zone's place under these rules
// (also while its guide keeps it hidden until the wallet holds its price; with nothing else to buy the
// register's pile is then collected toward that price as toward a zone shown) until it is paid (the
// level zone stands inside the park); from then on only the park's side of the gate is played:
// tickets, stands, ride piles and the level zone.
// A zone is paid when the wallet holds its price (completion in one stand); in part (Save) when the
// wallet holds at least half of it and kMinPartPayment, since the lump after 3 s of standing takes
// the whole wallet and the paid part is kept by the zone. Saving for the level zone goes into the
// money box first while it has room (an empty box the wallet fills in one stand is filled then, as
// a purchase, priority 6); the box is broken when it is full or when wallet and box together pay the
// level zone, and its scattered notes are picked up (PickMoney). After a completion
// an upgrade zone takes nothing until the player has left it: the bot steps off before standing on
// it again (also on arriving at a zone found on cool-down).
//
// Screens: while an interstitial covers the park the bot lets go of the joystick, as a player
// waits it out, and chooses its goal afresh when it closes; a story shown at a level's start is
// skipped by its "StorySkip" button when it may be, else waited out. It never opens settings.
// Rewards: when the trophy shows its red dot (and the player stands in no zone that acts on a
// standing player, since it stops where it is), the bot opens the rewards window ("RewardsButton"),
// claims the current calendar day for free ("DayClaim<d>") and, when the publishing services have
// a video, every finished task ("TaskClaim<i>", waiting out each video; after one that did not
// pay out, no more task videos in that scene), then closes the window
// ("RewardsClose"): one press every kRewardsPressSeconds, the joystick let go meanwhile. What it
// leaves (passed days, tasks with no video) keeps the dot up: it looks again after kRewardsPauseSeconds.
//
// Gifts: a dropped gift box is walked onto (at most kGiftWalkSeconds, then left lying); on its
// choice panel the bot presses "GiftVideo" when the publishing services have a video, else (and
// after a cancelled video) "GiftFree", one press every kRewardsPressSeconds.
//
// Levels: after the level zone's victory ride (the joystick is disabled meanwhile, so the bot lets
// go) the next scene loads; a new scene index (or a new player object) makes the bot forget the old
// scene and scan the new one.
//
// Walking: the joystick is held at full length toward the zone trigger's centre, re-aimed every frame;
// when the navigation mesh shows the straight line blocked, along the corners of a mesh path instead
// (re-planned every kRepathSeconds). With room on the stack, the way goes round the footprint of a
// pump output that is not the goal's (it would hand over floats nobody asked for) by the corner of
// its footprint that makes the shortest way among those the mesh lets it walk to straight, counting
// the second corner when the far side is to be reached; a corner already reached is passed (aiming
// at it would hold the player there until the stuck check pushed it through the output). A walk
// that has not moved for half a second (a solid part the mesh does not know) steps aside for 0.6 s,
// to the left and to the right by turns. Arrival is WalkToTarget::standsInside, the rule of `walkto`.
//
// Deterministic: no randomness; scene order breaks ties; clocks are game time.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Collider.h"
#include "engine/Math.h"
#include "engine/NavMesh.h"
#include "engine/Ref.h"
#include "frame/Types.h"

namespace eng {
class Engine;
class Object;
class Component;
}  // namespace eng

namespace fp {
class Level2Tut;
class LevelGuide;
class Level4Tut;
class PlayerInventory;
class PlayerManager;
class Producer;
class SlideController;
class CashRegister;
class MoneyMover;
class Purchase;
class MoneyBoxDeposit;
class MoneyBoxBreaker;
class VipFloatProducer;
class CannonController;
class DropSlideController;
class StoryManager;
class RewardedTapController;
class GiftManager;
class PlayerPool;
class TicketControlPoint;
class AmusementParkMoneyZone;
}  // namespace fp

namespace app {

class Autopilot {
public:
    enum class Goal {
        None, Deliver, Collect, PickMoney, FeedPump, Throw, Buy, BreakBox, TakeFloats, FetchBoxes, Deposit, Wait,
        Stock, PumpUnicorn, FireCannon, PressDropSlide, RidePool, FetchTickets, DeliverTickets, EmptyPile
    };
    static constexpr int kGoalCount = 20;
    // What a pay-in zone sells, by the registered name of its action.
    enum class ZoneKind { Income, Upgrade, Attraction, MoneyBox, Level, Other };

    static constexpr float kStallSeconds = 3.0f;        // standing in a zone with nothing changing: move on
    static constexpr float kFloatStallSeconds = 6.0f;   // the same at a pump output while a float is in the making
    static constexpr float kPayStallSeconds = 4.0f;     // the same on a pay-in zone (the lump comes after 3 s)
    static constexpr float kWalkGiveUpSeconds = 4.0f;   // walking without getting 0.1 units closer: give up
    static constexpr float kBlockedSeconds = 10.0f;     // a zone given up is skipped this long
    static constexpr float kStuckSeconds = 30.0f;       // carried kind nobody wanted this long goes to the trash
    static constexpr float kFullStackSeconds = 10.0f;   // a full stack nobody at a slide wants: trash after this long
    static constexpr float kWaitSeconds = 1.0f;         // one idle stand at the register
    static constexpr float kRepathSeconds = 0.5f;       // re-planning period of a mesh path
    static constexpr float kRescanSeconds = 30.0f;      // how often the scene is checked for new objects (pool copies)
    static constexpr float kRegisterReach = 2.5f;       // units from the queue point where a customer counts as waiting to pay
    static constexpr float kStepOffMargin = 1.2f;       // units beyond a zone's bounds that count as off it
    static constexpr int kMinPartPayment = 50;          // coins: less is not worth a walk to pay in part
    static constexpr int kMinDeposit = 20;              // coins: less is not worth a walk to the money box
    static constexpr float kOffersPauseSeconds = 60.0f; // after a cancelled rewarded video: offers passed by
    static constexpr float kLevelReadySeconds = 60.0f;  // the wallet held the level zone's price this long: it comes next
    static constexpr float kRewardsPressSeconds = 0.5f; // between two presses in the rewards window
    static constexpr float kRewardsPauseSeconds = 60.0f; // after a visit: the dot is left alone this long
    static constexpr float kGiftWalkSeconds = 20.0f;    // walking to a gift box this long: left lying
    static constexpr int kTicketLow = 25;               // a stand below this many tickets is refilled
    static constexpr int kTicketWalk = 10;              // a stand with room for fewer is passed by while one has more

    // One decision per frame: may set the joystick (never anything else).
    void tick(eng::Engine& engine);

    Goal goal() const { return goal_.kind; }
    // Where the running goal stands (none: no zone).
    const eng::Collider* goalZone() const { return goal_.zone.get(); }
    static const char* goalName(Goal g);
    // Goals started since the bot began, by kind (index: Goal); tests read them.
    const std::array<int, kGoalCount>& goalsStarted() const { return started_; }
    // The kind of the zone whose action component has this registered name.
    static ZoneKind kindOf(const std::string& actionName);
    // Pay-in visits that ended with the zone completed (finished, or raised one level), since the start.
    int purchasesCompleted() const { return purchases_; }
    // Coins that came into the wallet since the start (every rise of the wallet between two ticks).
    long long moneyEarned() const { return earned_; }
    // Of those, the zones a rewarded video completed.
    int rewardedPurchases() const { return rewardedPurchases_; }
    // Coins the attractions paid since the start, as the bot saw them pay: a cannon shot or a drop
    // slide press it made (the ride's payout at the press), a money box it broke (its content), a VIP
    // group served at a slide (the group's pile).
    struct Payouts {
        long long dropSlide = 0, cannon = 0, moneyBox = 0, vip = 0;
    };
    const Payouts& payouts() const { return payouts_; }

private:
    struct PumpZones {
        eng::Ref<fp::Producer> pump;
        eng::Ref<eng::Collider> input, output;  // "InputArea", "OutputArea" triggers
    };
    struct SlideZone {
        eng::Ref<fp::SlideController> slide;
        eng::Ref<eng::Collider> delivery;  // "InputFloatRing" trigger
    };
    struct RegisterZone {
        eng::Ref<fp::CashRegister> reg;
        eng::Ref<eng::Collider> zone;  // "CashRegister" trigger
    };
    // The part of the road of a float an income zone unlocks.
    enum class LoopRole { None, Pump, Slide };
    struct PayZone {
        eng::Ref<fp::Purchase> purchase;
        eng::Ref<eng::Collider> zone;  // the "Purchase" trigger
        ZoneKind kind = ZoneKind::Other;
        LoopRole role = LoopRole::None;
        bool attraction = false;  // unlocks an attraction (the money box among them): bought outside the extras budget
    };
    struct Blocked {
        eng::Ref<eng::Collider> zone;
        double until = 0;
    };
    // A goal as chosen: what to do, how urgent, where, and with which zone owner.
    struct Plan {
        Plan() = default;
        Plan(Goal k, int p, eng::Collider* z) : kind(k), priority(p), zone(z) {}
        Goal kind = Goal::None;
        int priority = 99;                  // lower wins (the numbers of the list above)
        eng::Ref<eng::Collider> zone;       // where to stand; none: stand where the player is
        eng::Ref<fp::Producer> pump;
        eng::Ref<fp::SlideController> slide;
        eng::Ref<fp::CashRegister> reg;
        eng::Ref<fp::MoneyMover> note;
        eng::Ref<fp::Purchase> purchase;
        ZoneKind zoneKind = ZoneKind::Other;
        int target = 0;                     // FetchBoxes: boxes to carry; TakeFloats: floats of the pump's kind
        bool rewarded = false;              // Buy: standing for the rewarded video of an offered zone
        bool attraction = false;            // Buy: the zone unlocks an attraction (outside the extras budget)
    };
    // The running goal.
    struct Current {
        Goal kind = Goal::None;
        int priority = 99;
        eng::Ref<eng::Collider> zone;
        eng::Ref<fp::Producer> pump;
        eng::Ref<fp::SlideController> slide;
        eng::Ref<fp::CashRegister> reg;
        eng::Ref<fp::MoneyMover> note;
        eng::Ref<fp::Purchase> purchase;
        ZoneKind zoneKind = ZoneKind::Other;
        int target = 0;
        int payout = 0;                     // BreakBox: what the break pays (the box's content)
        bool rewarded = false;
        bool attraction = false;
        bool sawVideo = false;              // Buy: a rewarded video for the zone played meanwhile
        double started = 0;
        bool arrived = false;
        double lastChange = 0;              // since arrival: the last change of `signature`
        std::uint64_t signature = 0;
        float bestDistance = 1e9f;          // walking progress
        double lastCloser = 0;
        int walletAtStart = 0;              // Buy, Deposit: the wallet when the goal began
        int priceAtStart = 0;               // Buy: the zone's price when the goal began
        bool stepping = false;              // Buy: walking off a zone on cool-down before standing on it again
        eng::Vec3 stepTo{0};
        double steppingSince = 0;
    };
    using Counts = std::array<int, fp::Types::kCount>;

    bool findPlayer(eng::Engine& engine);
    // An interstitial or a story covers the park (see Screens above): true while it does.
    bool waitForScreens(eng::Engine& engine);
    // A visit to the rewards window (see Rewards above): true while it runs.
    bool claimRewards(eng::Engine& engine, double now);
    // A dropped gift box (see Gifts above): walks onto it and makes the panel's choice; true while it does.
    bool takeGift(eng::Engine& engine, double now);
    void scan(eng::Engine& engine);
    void choose(eng::Engine& engine, double now);
    Plan plan(double now);
    // The VIP pump behind a "VipPumpArea" zone, or none.
    static fp::VipFloatProducer* vipPumpOf(const eng::Collider* zone);
    // The cannon behind a "Cannon" button zone, or none.
    static fp::CannonController* cannonOf(const eng::Collider* zone);
    // The drop slide behind a "DropSlide" button zone, or none.
    static fp::DropSlideController* dropSlideOf(const eng::Collider* zone);
    // The ticket stand behind an "InputTicket" zone, the ride money pile behind an
    // "AmusementMoneyZone" zone, or none.
    static fp::TicketControlPoint* standOf(const eng::Collider* zone);
    static fp::AmusementParkMoneyZone* ridePileOf(const eng::Collider* zone);
    int carriedTickets() const;
    // What the ride behind a stand pays per rider (0: no ride known).
    int standPay(const fp::TicketControlPoint& stand) const;
    // The ticket stand that needs tickets most: among those whose ride pays best of the stands with
    // room for kTicketWalk tickets (the hands, not the rides, are what the park's income waits
    // for), the one with the most room, then the nearest; none when every stand is full. `room`: its room.
    eng::Collider* ticketTarget(double now, int* room) const;
    // The player pool a "PlayerPool" zone starts (its parent's), or none.
    static fp::PlayerPool* poolOf(const eng::Collider* zone);
    // The Buy or BreakBox plan (priority 6) and the Save plan (10) for the next purchase; returns the
    // coins a walk to it needs (its price, or a part payment's share; 0: nothing to buy).
    int planSpending(double now, Plan& buy, Plan& save);
    void begin(const Plan& p, double now);
    bool finished(double now);            // ended(), and what the end means (a purchase, a rescan)
    bool ended(double now);
    bool exchangeDone() const;
    bool completedPurchase() const;       // the running Buy saw its zone complete
    void block(double now);               // the goal's zone is skipped for kBlockedSeconds
    std::uint64_t watchSignature() const;
    void steer(eng::Engine& engine, double now);
    void walkToward(eng::Engine& engine, eng::Vec3 aim, eng::Vec3 feet, double now);
    eng::Vec3 detour(const eng::NavMesh& mesh, eng::Vec3 feet, eng::Vec3 aim) const;  // around a pump output in the way
    void release(eng::Engine& engine);
    bool blocked(const eng::Collider* zone, double now) const;

    // What the scene shows now.
    Counts carried() const;
    int room() const;
    int wallet() const;
    Counts wantedAt(const fp::SlideController& s) const;  // by the group standing at it, less floats spare on its stack
    Counts demand() const;                                // at the slides and in the queues
    int roomWantedAtSlides(const Counts& have) const;     // floats groups at slides want, none of them carried (0: some is)
    Counts spareOnSlides() const;                         // floats on slide stacks that no group there wants
    Counts levelKinds() const;                            // 1 for each float kind one of the level's pumps makes
    Counts broughtByCarriers(int* atWork) const;          // floats the hired carriers carry or collect for a slide
    bool customerWaitsToPay(const fp::CashRegister& r) const;
    static bool lyingLoose(const fp::MoneyMover& note);
    float distanceTo(const eng::Collider& zone) const;
    static bool nearZone(const eng::Collider& zone, eng::Vec3 feet, float margin = 0);  // feet within the zone's ground bounds
    // The zone acting on a standing player (not the goal's) that the player at `feet` is in, or none.
    const eng::Collider* standsInOtherStandingZone(eng::Vec3 feet) const;
    static bool open(const fp::Purchase& p);               // shown, unfinished, with a price to pay
    int depositRoom() const;                                // coins the money box still takes (0 without one)
    int depositHeld() const;                                // coins in the money box
    bool boxBreakable() const;

    // ---- the scene, looked up by scan() ----
    eng::Ref<fp::StoryManager> story_;   // looked up once per scene (storyLooked_)
    eng::Ref<fp::RewardedTapController> rewardsWindow_;  // looked up once per scene (rewardsLooked_)
    bool rewardsLooked_ = false;
    eng::Ref<fp::GiftManager> gifts_;    // looked up once per scene (giftsLooked_)
    bool giftsLooked_ = false;
    bool giftVideoTried_ = false;        // the video was pressed for the open panel (a cancel: then free)
    double nextGiftPress_ = 0;
    eng::Ref<eng::Object> giftWalkedTo_; // the box walked to, since giftWalkSince_
    double giftWalkSince_ = 0;
    bool rewardsVisit_ = false;          // the bot opened the window and has not closed it yet
    std::string rewardsLastVideo_;       // the task claim button of the last video, until looked at
    bool rewardsVideosOff_ = false;      // a task video did not pay out in this scene: no more tried
    double nextRewardsPress_ = 0;
    double nextRewardsVisit_ = 0;
    bool storyLooked_ = false;
    eng::Ref<eng::Object> player_;
    eng::Ref<fp::PlayerInventory> inventory_;
    eng::Ref<fp::PlayerManager> manager_;
    std::vector<eng::Ref<eng::Collider>> boxAreas_, trashes_;
    std::vector<eng::Ref<eng::Collider>> vipZones_;         // "VipPumpArea" triggers of VIP pumps
    std::vector<eng::Ref<eng::Collider>> cannonZones_;      // "Cannon" button triggers of cannon slides
    std::vector<eng::Ref<eng::Collider>> dropSlideZones_;   // "DropSlide" button triggers of drop slides
    std::vector<eng::Ref<eng::Collider>> poolZones_;        // "PlayerPool" triggers of player pools
    std::vector<eng::Ref<eng::Collider>> ticketAreas_;      // "TicketArea" triggers of ticket dispensers
    std::vector<eng::Ref<eng::Collider>> ticketStands_;     // "InputTicket" triggers of ticket stands
    std::vector<eng::Ref<eng::Collider>> ridePiles_;        // "AmusementMoneyZone" triggers of ride money piles
    std::vector<std::pair<const fp::TicketControlPoint*, int>> standPays_;  // a stand (identity only), its ride's pay per rider
    std::vector<PumpZones> pumps_;
    std::vector<SlideZone> slides_;
    std::vector<RegisterZone> registers_;
    std::vector<PayZone> payZones_;
    std::vector<eng::Ref<eng::Collider>> standingZones_;  // act on a player standing still (guard)
    eng::Ref<fp::MoneyBoxDeposit> deposit_;
    eng::Ref<eng::Collider> depositZone_;                 // "DepositArea"
    eng::Ref<fp::MoneyBoxBreaker> breaker_;
    eng::Ref<eng::Collider> vaultZone_;                   // "PigVault"
    std::vector<eng::Ref<fp::MoneyMover>> looseNotes_;  // money notes that burst onto the ground
    int sceneIndex_ = -2;
    std::size_t scannedObjects_ = 0;     // the world's object count at the last scan
    // A level with an amusement park is two areas split by its gate (z of the gate's blocker): before
    // the park opens only the water park side is known, its park zone standing for the level zone;
    // once open only the park side (the gate closes behind the player for the rest of the level).
    eng::Ref<fp::Purchase> parkZone_;
    bool hasPark_ = false, parkOpen_ = false;
    float parkGateZ_ = 0;
    double nextScan_ = 0;

    // ---- the bot's own state ----
    Current goal_;
    std::vector<Blocked> blocked_;
    std::array<double, fp::Types::kCount> lastWantedAt_{};  // game time each kind was last wanted (or not carried)
    std::array<int, kGoalCount> started_{};
    bool holding_ = false;               // the bot holds the joystick
    eng::Vec3 standingAt_{0};            // feet where the player last stood inside the goal's zone
    double nextReconsider_ = 0;
    eng::NavPath path_;
    double nextRepath_ = 0;
    bool followPath_ = false;
    eng::Vec3 pathAim_{0};               // where the mesh path leads
    eng::Vec3 stuckCheckAt_{0};          // feet at the last check that the walk goes on
    double nextStuckCheck_ = 0;
    double sidestepUntil_ = 0;
    float sidestepSign_ = 1;
    int purchases_ = 0;
    long long earned_ = 0;
    int lastWallet_ = -1;                // the wallet at the last tick (-1: no player seen yet)
    int extrasSpent_ = 0;                // coins paid for upgrades and extras in this scene
    double fullSince_ = -1;              // since when the full stack holds nothing a group at a slide wants
    bool videos_ = false;                // the publishing services have a rewarded video to show
    double offersPausedUntil_ = 0;       // after a cancelled video, offers are passed by until then
    int rewardedPurchases_ = 0;
    bool poolRidden_ = false;            // the player pool was ridden in this scene
    int nextPrice_ = 0;                  // the whole price of the next purchase as planSpending chose it (0: none)
    eng::Ref<fp::Level2Tut> rideGuide_;  // the level's guide that asks for a ride on the pool
    eng::Ref<fp::LevelGuide> levelGuide_;  // the level's guide (levels 2 on), whose arrow the bot follows
    bool guided(const PayZone& z) const;   // the guide's arrow and title stand over this zone
    eng::Ref<fp::Level4Tut> unicornGuide_;  // the level's guide that asks for a unicorn pumped by hand
    double levelAffordableSince_ = -1;   // since when the wallet holds what the level zone asks (-1: it does not)
    Payouts payouts_;
    // What pays when it goes: a cannon or drop slide with a rider ready (its payout), a VIP group at
    // a slide still waiting for its unicorn (its pile). Identity only; a new scene forgets them.
    struct Armed {
        const void* who = nullptr;
        int payout = 0;
        long long Payouts::* total = nullptr;
        bool seen = false;
    };
    std::vector<Armed> armed_;
    void watchPayouts();
};

}  // namespace app
