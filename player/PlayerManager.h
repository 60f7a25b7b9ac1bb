#pragma once
// PlayerManager: the player's side of every exchange. Walking is the engine's JoystickMovement;
// everything else happens by walking into tagged trigger zones, and this component hands each
// contact to the zone's own object by the zone's tag (the dispatch table in PlayerManager.cpp):
//
//   "InputArea"      stay: the pump takes carried boxes       Producer::AddObject(items, player)
//   "OutputArea"     stay, room: the pump hands a float over  Producer::GetItem(inventory, stackableCoin)
//   "BoxArea"        stay, room: the box area hands a box     BoxzoneManager::GetItem(inventory)
//                    leave: CloseLoadingUI()
//   "Trash"          stay, standing still: DeleteObject(items)
//   "CashRegister"   stay: the register hands its money over  CashRegister::GetItem(inventory)
//   "InputFloatRing" stay: the slide takes floats             SlideController::AddObject(items, player)
//                    leave: ExitArea()
//   "Task"           leave: the remembered slide's playerObjects are cleared
//   "AreaChanger"    leave: the stack shows on the holder facing the side walked into
//   "Purchase"       enter: release the zone held before, hold this one (not offerable while held)
//                    stay: the zone takes payment          Purchase::CanBuy(player)
//                    leave: release it                     Purchase::ExitBuyArea()
//   "DepositArea"    enter: waitedTime 0; stay: the money box takes coins  MoneyBoxDeposit::CanBuy(player)
//   "PigVault"       enter: "Breaking", the piggy bank breaks               MoneyBoxBreaker::Destroy()
//   "VipPumpArea"    stay, standing still, room: the VIP pump takes the player over for one unicorn
//                                                VipFloatProducer::StartPumping(player, inventory, child)
//   "DropSlide"      enter: remember the drop slide; with a rider ready it pays and drops
//                                                DropSlideController::CheckSlide(player)
//   "PlayerPool"     stay, standing still: the pool of the zone's parent starts the player's ride
//                                                PlayerPool::Slide(player, child, anim)
//   "IceCreamStand"  stay: the ice cream stand hands its pile over  IceCreamStand::GetItem(inventory)
//   "Gift"           stay: the level's gift manager (found the first time) opens the box  GiftManager::GetGift()
//   "AmusementMoneyZone"  enter: remember the ride's money pile; stay: it hands its money over
//                                                AmusementParkMoneyZone::GetItem(inventory)
//   "TicketArea"     enter: remember the dispenser (the first one only); stay: it hands tickets over
//                                                TicketProducer::GetItem(inventory)
//   "InputTicket"    enter: remember the ticket stand; stay: it takes carried tickets
//                                                TicketControlPoint::AddObject(inventory)
//   "Cannon": its zone's own operation.
// Bumping into a solid "PlayerPool" entry (at most once a second) takes the controls away and
// starts the ride of the entry's parent's pool.
// Each zone kind's object is remembered on entering (and kept: an exchange always uses the last
// zone of that kind entered). "Room" means fewer carried items than maxItem + stackableCoin;
// "standing still" means the movement's direction has length 0 (the joystick is released).
//
// Carry capacity: inventory.maxItem = base capacity of "Player" + 2 + the three bonuses, 5 with no
// upgrade and no bonus. The stack is re-laid every frame and physics step in which the count changed.
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Animator;
class Collider;
class Input;
class JoystickMovement;
class Rigidbody;
}  // namespace eng

namespace fp {

class PlayerInventory;
class MoneyMover;
// The zone objects behind the tags.
class Producer;
class BoxzoneManager;
class Trash;
class SlideController;
class CashRegister;
class Purchase;
class MoneyBoxDeposit;
class VipFloatProducer;
class AmusementParkMoneyZone;
class TicketProducer;
class TicketControlPoint;
class DropSlideController;
class PlayerPool;
class IceCreamStand;
class GiftManager;
class PlayerSkinManager;

class PlayerManager : public eng::ComponentOf<PlayerManager> {
public:
    static constexpr int kDefaultMaxStackableMoney = 1000;  // notes carried visibly at most
    static constexpr int kExtraCapacity = 2;                // items every player carries beyond the upgrade's
    static constexpr float kSkateSpeed = 8.0f;              // units/s with the skate on
    static constexpr float kPoolRepeatGuard = 1.0f;         // seconds a pool collision ignores repeats

    // ---- the inventory and the zones (the object behind the last zone of each kind entered) ----
    eng::Ref<PlayerInventory> inventory;
    eng::Ref<Producer> producer;
    eng::Ref<BoxzoneManager> boxManager;
    eng::Ref<Purchase> purchase;                // read by the pay-in zones
    eng::Ref<SlideController> slide;
    eng::Ref<Trash> trash;
    eng::Ref<AmusementParkMoneyZone> moneyZone;
    eng::Ref<CashRegister> cashStand;
    eng::Ref<PlayerPool> pool;
    eng::Ref<IceCreamStand> iceCreamStand;
    eng::Ref<VipFloatProducer> vipArea;
    eng::Ref<DropSlideController> dropSlide;
    eng::Ref<MoneyBoxDeposit> moneyBoxDeposit;
    eng::Ref<TicketProducer> ticketProducer;
    eng::Ref<TicketControlPoint> ticketControl;

    // ---- the character ----
    bool hasSkate = false;                      // the skate is worn (for the rest of the level)
    bool isMoneyStackable = false;              // money is carried as a visible stack (scene)
    int stackableCoin = 0;                      // the money count when isMoneyStackable, else 0; set at each stay
    float currentSpeed = 0;                     // movement direction length at the last stay in a pay-in,
                                                // deposit or slide-input zone (0: standing still)
    int level = 0;                              // player upgrade level, the first field of "Player"
    int maxLevel = 3;                           // highest player upgrade level (scene)
    eng::Ref<eng::JoystickMovement> characterController;  // the movement component...
    eng::Ref<eng::JoystickMovement> playerController;     // ...in both fields
    eng::Input* characterMovement = nullptr;    // the floating joystick, found at wake-up
    eng::Ref<eng::Object> child;                // the visual body, handed to the pool and VIP-pump rides (scene)
    eng::Ref<eng::Rigidbody> rigid;
    eng::Ref<eng::Collider> coll;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Object> mySkate1, mySkate2;   // skate models, hidden until worn (scene)

    // ---- money factors and capacity bonuses ----
    int moneyMultiple = 1;                      // money gift factor
    int moneyMultiplierFromReward = 1;          // daily reward factor
    int bonusItemCount = 0;                     // extra items from the daily reward
    int bonusItemCountFromTasks = 0;            // extra items won from tasks ("CarryBonusFromTask")
    int bonusItemCountFromBox = 0;              // extra items from the capacity gift

    // ---- boost effects ----
    eng::Ref<eng::Object> speedFx, moneyFx;     // shown while a speed / money boost runs (scene)
    eng::Ref<eng::Object> dumbleLeft, dumbleRight;  // shown in the hands while a capacity boost runs (scene)
    bool holdItemInLeftHand = false, holdItemInRightHand = false;  // the shown model holds leftItem / rightItem
    eng::Ref<eng::Object> leftItem, rightItem;  // the shown model's hand-held items
    int speedBonusCount = 0, capacityBonusCount = 0, moneyBonusCount = 0;  // boosts running of each kind

    // ---- money on the player ----
    int maxStackableMoney = kDefaultMaxStackableMoney;  // notes carried visibly at most
    int currentStackedMoney = 0;                // notes in the visible stack now

    bool isSlide = false;                       // a pool collision happened less than 1 s ago
    bool isNotFree = false;                     // the player marked its pay-in zone as not offerable
    int oldCount = 0;                           // carried count at the last check
    eng::Ref<GiftManager> giftManager;          // found on the first gift contact
    eng::Ref<PlayerSkinManager> playerSkinManager;

    // "isMoneyStackable", "maxLevel", "child", "mySkate1", "mySkate2", "speedFx", "moneyFx",
    // "dumbleLeft", "dumbleRight", "holdItemInLeftHand", "holdItemInRightHand", "leftItem", "rightItem"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void wake() override;         // find the inventory, movement, body, joystick; read the task carry bonus
    void start() override;        // capacity, skate and skin (not in an ad scene)
    void update() override;       // re-sort the stack when the carried count changed
    void fixedUpdate() override;  // the same at every physics step

    // ---- zone dispatch by the zone collider's tag ----
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onCollisionEnter(const eng::Collision& c) override;  // the pool

    // ---- capacity, skate and boosts ----
    // Reads "Player" ("level_capacity", default "0_3"), sets `level` and inventory.maxItem, re-sorts.
    void UpdateMaxItemAmount();
    // Shows the skate models, raises the body onto them and walks at 8 units/s.
    void PutOnSkate();
    // A speed boost starts (true) or ends (false); speedFx shows while any runs.
    void ChangeSpeedFxVisibilty(bool isOpenning);
    // The same for money boosts and moneyFx.
    void ChangeMoneyFxVisibilty(bool isOpenning);
    // A capacity boost starts or ends; while any runs the hands hold dumbbells (animator layer 1 at 1).
    void ChangeCapacityFx(bool isOpenning);

    // ---- money intake ----
    // Collects `note`: the wallet grows by moneyValue × moneyMultiple × moneyMultiplierFromReward; the
    // note joins the visible stack when money is stackable (at most maxStackableMoney), else it
    // vanishes. The game always passes isTrigger true; false collects nothing.
    void GetNonPhysicalMoney(MoneyMover& note, bool isTrigger);

    // ---- queries the zones use ----
    // Length of the movement direction now: 0 when standing still, 1 at full deflection.
    float MoveSpeed() const;
    bool IsStandingStill() const { return MoveSpeed() == 0; }
    // Fewer items carried than maxItem + stackableCoin.
    bool HasRoom() const;

private:
    using Handler = void (PlayerManager::*)(eng::Collider&);
    struct ZoneRow {
        std::string_view tag;
        Handler enter, stay, exit;  // nullptr: nothing on that contact
    };
    static const ZoneRow kZones[];
    static const ZoneRow* rowFor(std::string_view tag);

    void checkCountChanged();
    void refreshStackableCoin();
    eng::Routine poolGuard();

    // One handler per cell of the dispatch table.
    void enterInputArea(eng::Collider& zone);
    void stayInputArea(eng::Collider& zone);
    void enterOutputArea(eng::Collider& zone);
    void stayOutputArea(eng::Collider& zone);
    void enterBoxArea(eng::Collider& zone);
    void stayBoxArea(eng::Collider& zone);
    void exitBoxArea(eng::Collider& zone);
    void enterTrash(eng::Collider& zone);
    void stayTrash(eng::Collider& zone);
    void enterVipPumpArea(eng::Collider& zone);
    void stayVipPumpArea(eng::Collider& zone);
    void enterPurchase(eng::Collider& zone);
    void stayPurchase(eng::Collider& zone);
    void exitPurchase(eng::Collider& zone);
    // Lets go of the remembered pay-in zone: the player's not-offerable mark goes, the zone is left.
    void releasePurchase();
    void enterDepositArea(eng::Collider& zone);
    void stayDepositArea(eng::Collider& zone);
    void enterPigVault(eng::Collider& zone);
    void enterCashRegister(eng::Collider& zone);
    void enterCannon(eng::Collider& zone);
    void enterDropSlide(eng::Collider& zone);
    void stayCashRegister(eng::Collider& zone);
    void enterInputFloatRing(eng::Collider& zone);
    void stayInputFloatRing(eng::Collider& zone);
    void exitInputFloatRing(eng::Collider& zone);
    void exitTask(eng::Collider& zone);
    void stayGift(eng::Collider& zone);
    void stayPlayerPool(eng::Collider& zone);
    void enterIceCreamStand(eng::Collider& zone);
    void stayIceCreamStand(eng::Collider& zone);
    void enterAmusementMoneyZone(eng::Collider& zone);
    void stayAmusementMoneyZone(eng::Collider& zone);
    void enterTicketArea(eng::Collider& zone);
    void stayTicketArea(eng::Collider& zone);
    void enterInputTicket(eng::Collider& zone);
    void stayInputTicket(eng::Collider& zone);
    void exitAreaChanger(eng::Collider& zone);
};

}  // namespace fp
