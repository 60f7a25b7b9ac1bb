/*
 * Connects the player to the level's zones: a trigger's tag picks a table row, the enter handler
 * usually stores the zone's component, and the stay handler works with that reference on later
 * steps. Zones are handed the inventory or its items list, and when the list's size changes
 * checkCountChanged() has the pile laid out again. Picked-up money is credited first and only then
 * stacked or hidden. The rest derives carry capacity from the saved record, counts overlapping
 * boosts for their effects, and hands the player to a pool on collision. wake() must run first,
 * since it finds the components used here.
 */
#include "player/PlayerManager.h"

#include <cstdlib>
#include <string>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/amusement/TicketProducer.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/icecream/IceCreamStand.h"
#include "attractions/pool/PlayerPool.h"
#include "customers/CashRegister.h"
#include "customers/SlideController.h"
#include "economy/MoneyBoxBreaker.h"
#include "economy/MoneyBoxDeposit.h"
#include "economy/MoneyMover.h"
#include "economy/Purchase.h"
#include "engine/Saturating.h"
#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Rigidbody.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "player/PlayerSkinManager.h"
#include "production/BoxzoneManager.h"
#include "production/Producer.h"
#include "production/Trash.h"
#include "production/VipFloatProducer.h"
#include "progression/GiftManager.h"
#include "progression/ProgressionManager.h"

namespace fp {

// ---- the dispatch table -------------------------------------------------------------------------
// One row per zone tag: what happens on entering, on every physics step inside, and on leaving.

const PlayerManager::ZoneRow PlayerManager::kZones[] = {
    {"InputArea", &PlayerManager::enterInputArea, &PlayerManager::stayInputArea, nullptr},
    {"OutputArea", &PlayerManager::enterOutputArea, &PlayerManager::stayOutputArea, nullptr},
    {"BoxArea", &PlayerManager::enterBoxArea, &PlayerManager::stayBoxArea, &PlayerManager::exitBoxArea},
    {"Trash", &PlayerManager::enterTrash, &PlayerManager::stayTrash, nullptr},
    {"VipPumpArea", &PlayerManager::enterVipPumpArea, &PlayerManager::stayVipPumpArea, nullptr},
    {"Purchase", &PlayerManager::enterPurchase, &PlayerManager::stayPurchase, &PlayerManager::exitPurchase},
    {"DepositArea", &PlayerManager::enterDepositArea, &PlayerManager::stayDepositArea, nullptr},
    {"PigVault", &PlayerManager::enterPigVault, nullptr, nullptr},
    {"CashRegister", &PlayerManager::enterCashRegister, &PlayerManager::stayCashRegister, nullptr},
    {"InputFloatRing", &PlayerManager::enterInputFloatRing, &PlayerManager::stayInputFloatRing,
     &PlayerManager::exitInputFloatRing},
    {"Task", nullptr, nullptr, &PlayerManager::exitTask},
    {"AmusementMoneyZone", &PlayerManager::enterAmusementMoneyZone, &PlayerManager::stayAmusementMoneyZone, nullptr},
    {"TicketArea", &PlayerManager::enterTicketArea, &PlayerManager::stayTicketArea, nullptr},
    {"InputTicket", &PlayerManager::enterInputTicket, &PlayerManager::stayInputTicket, nullptr},
    {"DropSlide", &PlayerManager::enterDropSlide, nullptr, nullptr},
    {"Cannon", &PlayerManager::enterCannon, nullptr, nullptr},
    {"PlayerPool", nullptr, &PlayerManager::stayPlayerPool, nullptr},
    {"IceCreamStand", &PlayerManager::enterIceCreamStand, &PlayerManager::stayIceCreamStand, nullptr},
    {"Gift", nullptr, &PlayerManager::stayGift, nullptr},
    {"AreaChanger", nullptr, nullptr, &PlayerManager::exitAreaChanger},
};

// Tags are compared one after another and must match exactly; a tag without a row gives nullptr,
// so the trigger callbacks ignore such objects.
const PlayerManager::ZoneRow* PlayerManager::rowFor(std::string_view tag) {
    for (const ZoneRow& row : kZones)
        if (row.tag == tag) return &row;
    return nullptr;
}

void PlayerManager::onTriggerEnter(eng::Collider& other) {
    if (const ZoneRow* row = rowFor(other.object().tag); row && row->enter) (this->*row->enter)(other);
}

void PlayerManager::onTriggerStay(eng::Collider& other) {
    // Must come before the handler, because HasRoom() and stayOutputArea() read stackableCoin, and
    // the coin total may have changed since the last step.
    refreshStackableCoin();
    if (const ZoneRow* row = rowFor(other.object().tag); row && row->stay) (this->*row->stay)(other);
}

void PlayerManager::onTriggerExit(eng::Collider& other) {
    if (const ZoneRow* row = rowFor(other.object().tag); row && row->exit) (this->*row->exit)(other);
}

// ---- fields and lifecycle -----------------------------------------------------------------------

void PlayerManager::fields(eng::FieldVisitor& v) {
    v.field("isMoneyStackable", isMoneyStackable);
    v.field("maxLevel", maxLevel);
    v.field("child", child);
    v.field("mySkate1", mySkate1);
    v.field("mySkate2", mySkate2);
    v.field("speedFx", speedFx);
    v.field("moneyFx", moneyFx);
    v.field("dumbleLeft", dumbleLeft);
    v.field("dumbleRight", dumbleRight);
    v.field("holdItemInLeftHand", holdItemInLeftHand);
    v.field("holdItemInRightHand", holdItemInRightHand);
    v.field("leftItem", leftItem);
    v.field("rightItem", rightItem);
}

void PlayerManager::wake() {
    maxStackableMoney = kDefaultMaxStackableMoney;
    inventory = get<PlayerInventory>();
    characterController = get<eng::JoystickMovement>();
    playerController = characterController;
    playerSkinManager = get<PlayerSkinManager>();
    rigid = get<eng::Rigidbody>();
    coll = get<eng::Collider>();
    anim = object().getInChildren<eng::Animator>(true);
    characterMovement = &engine().input();
    bonusItemCountFromTasks = engine().prefs().getInt(keys::CarryBonusFromTask.name, keys::CarryBonusFromTask.def);
}

void PlayerManager::start() {
    // In an ad scene none of the saved capacity, skates or skin is applied here.
    if (GameManager::gm && GameManager::gm->isAdScene) return;
    UpdateMaxItemAmount();
    if (engine().prefs().getInt(keys::PlayerSkate.name, keys::PlayerSkate.def) == 1) PutOnSkate();
    if (PlayerSkinManager* skins = playerSkinManager.get()) skins->UpdatePlayerSkin(0);
}

void PlayerManager::update() { checkCountChanged(); }

void PlayerManager::fixedUpdate() { checkCountChanged(); }

// Both the frame and the physics step call this, sharing oldCount, so whichever comes first after
// a change does the layout and the other returns early. Only the number of items is compared: code
// that swaps one item for another has to call SortItems() itself.
void PlayerManager::checkCountChanged() {
    PlayerInventory* inv = inventory.get();
    if (!inv) return;
    const int count = static_cast<int>(inv->items.size());
    if (count == oldCount) return;
    oldCount = count;
    inv->SortItems();
}

// ---- capacity, skate and boosts -----------------------------------------------------------------

void PlayerManager::UpdateMaxItemAmount() {
    // "level_capacity"; a part that is missing or not a number reads as the default record's.
    const std::string record = engine().prefs().getString(keys::Player.name, std::string(keys::Player.def));
    // A record of "2_5" gives level 2 and base capacity 5; one without an underscore, such as "2",
    // is read wholly as the level and leaves the capacity at 3.
    const std::size_t cut = record.find('_');
    char* end = nullptr;
    // The substring needs a name: end points into its buffer and is compared with its start below.
    const std::string first = record.substr(0, cut);
    const long lv = std::strtol(first.c_str(), &end, 10);
    // When no digits were read, strtol leaves end at the start of the text; that tells a missing
    // number from a real 0.
    level = (end != first.c_str()) ? static_cast<int>(lv) : 0;
    int capacity = 3;
    if (cut != std::string::npos) {
        const std::string second = record.substr(cut + 1);
        const long cap = std::strtol(second.c_str(), &end, 10);
        if (end != second.c_str()) capacity = static_cast<int>(cap);
    }
    PlayerInventory* inv = inventory.get();
    if (!inv) return;
    // Rebuilt from its parts each time rather than added to, so repeated calls do not pile bonuses
    // up. Code that changes a bonus has to call this method for it to count.
    inv->maxItem = capacity + kExtraCapacity + bonusItemCountFromBox + bonusItemCountFromTasks + bonusItemCount;
    // The item count has not changed, so checkCountChanged() would not react; the direct call
    // brings the full sign in line with the new limit.
    inv->SortItems();
}

void PlayerManager::PutOnSkate() {
    if (mySkate1) mySkate1->setActive(true);
    if (mySkate2) mySkate2->setActive(true);
    if (anim) anim->setBool("hasRollerBlade", true);
    // Only the first child is lifted; the player object itself, which carries the body and
    // collider, stays where it was.
    if (eng::Object* body = object().child(0)) body->setLocalPosition(eng::Vec3(0, 0.272f, 0));
    if (playerController) playerController->speed = kSkateSpeed;
    hasSkate = true;
}

void PlayerManager::ChangeSpeedFxVisibilty(bool isOpenning) {
    // Boosts may overlap, so opens are counted: after two opens the first close leaves 1 and the
    // effect stays, the second reaches 0 and hides it. Each open needs exactly one close.
    if (isOpenning) {
        ++speedBonusCount;
        if (speedFx) speedFx->setActive(true);
    } else if (--speedBonusCount <= 0 && speedFx) {
        speedFx->setActive(false);
    }
}

void PlayerManager::ChangeMoneyFxVisibilty(bool isOpenning) {
    // Counted like the speed effect but with its own counter, so a money boost that ends does not
    // hide a running speed effect.
    if (isOpenning) {
        ++moneyBonusCount;
        if (moneyFx) moneyFx->setActive(true);
    } else if (--moneyBonusCount <= 0 && moneyFx) {
        moneyFx->setActive(false);
    }
}

void PlayerManager::ChangeCapacityFx(bool isOpenning) {
    auto showHeld = [this](bool on) {
        // The hold flags decide whether a hand's item belongs on show, so an item whose flag is
        // off is not switched on when the boost ends.
        if (holdItemInLeftHand && leftItem) leftItem->setActive(on);
        if (holdItemInRightHand && rightItem) rightItem->setActive(on);
    };
    auto showDumbbells = [this](bool on) {
        if (dumbleLeft) dumbleLeft->setActive(on);
        if (dumbleRight) dumbleRight->setActive(on);
    };
    if (isOpenning) {
        ++capacityBonusCount;
        showHeld(false);
        if (anim) anim->setLayerWeight(1, 1);
        showDumbbells(true);
    } else if (--capacityBonusCount <= 0) {
        // Only the last close restores the hands; doing it earlier would put the held items back
        // while the dumbbells are still in use.
        showHeld(true);
        if (anim) anim->setLayerWeight(1, 0);
        showDumbbells(false);
    }
}

// ---- money intake -------------------------------------------------------------------------------

void PlayerManager::GetNonPhysicalMoney(MoneyMover& note, bool isTrigger) {
    if (!isTrigger) return;
    PlayerInventory* inv = inventory.get();
    if (!inv) return;
    note.hasTarget = false;
    engine().haptics().lightPulse();

    inv->PlaySound(inv->pickupMoney);
    // A note worth 5 with multipliers 2 and 3 pays 30. Saturated arithmetic holds the amount at
    // the int limit where plain multiplication would overflow.
    const int amount = eng::saturatedMul(eng::saturatedMul(note.moneyValue, moneyMultiple), moneyMultiplierFromReward);
    inv->SetCoin(eng::saturatedAdd(inv->coin, amount));
    if (ProgressionManager* tasks = ProgressionManager::instance) tasks->CollectedMoney(amount);

    // The full value has just been credited, so this must stay below the computation of amount.
    if (!note.vipMoney) note.moneyValue = 1;

    // The wallet was already credited, so no money is lost when a note vanishes instead of being
    // stacked.
    if (!isMoneyStackable || currentStackedMoney > maxStackableMoney) {
        note.object().setActive(false);
        return;
    }
    ++currentStackedMoney;
    note.PrepareForStack();  // kinematic on layer 10: the pile, not physics, places it now
    eng::Object& o = note.object();
    o.setParent(inv->item.get());
    o.setLocalEuler(eng::Vec3(0, 90, 0));
    // The new item is placed by the next checkCountChanged(), which sees the longer list. The
    // component lookup covers notes whose type reference is empty.
    inv->items.push_back(note.type.get() ? note.type : eng::Ref<ObjectType>(o.get<ObjectType>()));
}

// ---- queries ------------------------------------------------------------------------------------

float PlayerManager::MoveSpeed() const {
    // This is the length of the joystick component's direction, not the rigid body's velocity;
    // without that component it reads 0.
    const eng::JoystickMovement* m = playerController.get();
    return m ? glm::length(m->moveDirection()) : 0.0f;
}

bool PlayerManager::HasRoom() const {
    const PlayerInventory* inv = inventory.get();
    // Notes and goods share items, so the limit is widened by the coins that may be stacked: with
    // maxItem 5 and stackableCoin 12 there is room up to the 17th item.
    return inv && static_cast<int>(inv->items.size()) < inv->maxItem + stackableCoin;
}

void PlayerManager::refreshStackableCoin() {
    const PlayerInventory* inv = inventory.get();
    stackableCoin = (isMoneyStackable && inv) ? inv->coin : 0;
}

// ---- pool collision -----------------------------------------------------------------------------

void PlayerManager::onCollisionEnter(const eng::Collision& c) {
    // isSlide swallows further contacts just after a ride has begun, so one entry starts one
    // slide.
    if (!c.other || c.other->tag != "PlayerPool" || isSlide) return;
    isSlide = true;
    // The guard clears isSlide after its delay even when no pool is found, so a later contact can
    // start again.
    startRoutine(poolGuard());
    if (eng::Input* stick = characterMovement) {
        stick->release();
        stick->setEnabled(false);
    }
    if (eng::JoystickMovement* m = playerController.get()) m->stopSteering = true;
    eng::Object* parent = c.other->parent();
    pool = parent ? parent->get<PlayerPool>() : nullptr;
    if (PlayerPool* p = pool.get()) {
        // Nothing in this method gives the controls back on this path; only the branch without a
        // pool does.
        p->Slide(*this, child.get(), anim.get());
    } else {
        // An entry without a pool above it: nothing rides, so the controls come straight back.
        if (eng::Input* stick = characterMovement) stick->setEnabled(true);
        if (eng::JoystickMovement* m = playerController.get()) m->stopSteering = false;
    }
}

eng::Routine PlayerManager::poolGuard() {
    co_await eng::seconds(kPoolRepeatGuard);
    isSlide = false;
}

// ---- the zone handlers --------------------------------------------------------------------------

void PlayerManager::enterInputArea(eng::Collider& zone) { producer = zone.object().getInParent<Producer>(); }

void PlayerManager::stayInputArea(eng::Collider& /*zone*/) {
    PlayerInventory* inv = inventory.get();
    // producer is shared with the output zones and holds whichever was entered last.
    if (Producer* p = producer.get(); p && inv && !inv->items.empty()) p->AddObject(inv->items, this);
}

void PlayerManager::enterOutputArea(eng::Collider& zone) {
    // Here the producer must be on the zone's direct parent, unlike for the input zone, which
    // looks it up with getInParent().
    eng::Object* parent = zone.object().parent();
    producer = parent ? parent->get<Producer>() : nullptr;
}

void PlayerManager::stayOutputArea(eng::Collider& /*zone*/) {
    PlayerInventory* inv = inventory.get();
    if (Producer* p = producer.get(); p && inv && HasRoom()) p->GetItem(*inv, stackableCoin);
}

void PlayerManager::enterBoxArea(eng::Collider& zone) {
    boxManager = zone.object().getInParent<BoxzoneManager>();
    if (BoxzoneManager* b = boxManager.get()) b->playerInside = true;
}

void PlayerManager::stayBoxArea(eng::Collider& zone) {
    PlayerInventory* inv = inventory.get();
    if (!inv || !HasRoom()) return;
    if (!boxManager) boxManager = zone.object().getInParent<BoxzoneManager>();
    if (BoxzoneManager* b = boxManager.get()) b->GetItem(*inv);
}

void PlayerManager::exitBoxArea(eng::Collider& /*zone*/) {
    if (BoxzoneManager* b = boxManager.get()) b->CloseLoadingUI();
}

void PlayerManager::enterTrash(eng::Collider& zone) { trash = zone.object().getInParent<Trash>(); }

void PlayerManager::stayTrash(eng::Collider& /*zone*/) {
    PlayerInventory* inv = inventory.get();
    // The bin gets the list itself and can take items out of it; asking for a standstill keeps the
    // pile when the player just walks across.
    if (Trash* t = trash.get(); t && inv && IsStandingStill()) t->DeleteObject(inv->items);
}

void PlayerManager::enterVipPumpArea(eng::Collider& zone) { vipArea = zone.object().getInParent<VipFloatProducer>(); }

void PlayerManager::stayVipPumpArea(eng::Collider& /*zone*/) {
    PlayerInventory* inv = inventory.get();
    // The conditions are tested anew on each step, so pumping can begin at any time during the
    // stay, once the player stops and has room.
    if (VipFloatProducer* v = vipArea.get(); v && inv && IsStandingStill() && HasRoom())
        v->StartPumping(*this, *inv, child.get());
}

void PlayerManager::enterPurchase(eng::Collider& zone) {
    // There is one purchase reference and one isNotFree mark, so the zone held before must be
    // released before both are overwritten; otherwise it would keep this player's mark.
    releasePurchase();
    purchase = zone.object().getInParent<Purchase>();
    // A zone the player stands on is not offered for a rewarded video.
    if (Purchase* p = purchase.get(); p && !p->isNotFree) {
        p->isNotFree = true;
        isNotFree = true;
    }
}

void PlayerManager::stayPurchase(eng::Collider& /*zone*/) {
    // Refreshed first, so currentSpeed is up to date when the zone is handed this player.
    currentSpeed = MoveSpeed();
    if (Purchase* p = purchase.get()) p->CanBuy(*this);
}

void PlayerManager::exitPurchase(eng::Collider& /*zone*/) { releasePurchase(); }

void PlayerManager::releasePurchase() {
    Purchase* p = purchase.get();
    if (!p) return;
    // Only the mark this player set goes; a zone the scene marked stays so.
    if (isNotFree) {
        isNotFree = false;
        p->isNotFree = false;
    }
    // purchase is not cleared, so entering the next zone calls ExitBuyArea() on the old one once
    // more if it still exists.
    p->ExitBuyArea();
}

void PlayerManager::enterDepositArea(eng::Collider& zone) {
    if (!moneyBoxDeposit) moneyBoxDeposit = zone.object().getInParent<MoneyBoxDeposit>();
    // The wait restarts at every entry, so time spent in an earlier visit does not count.
    if (MoneyBoxDeposit* d = moneyBoxDeposit.get()) d->waitedTime = 0;
}

void PlayerManager::stayDepositArea(eng::Collider& /*zone*/) {
    currentSpeed = MoveSpeed();
    if (MoneyBoxDeposit* d = moneyBoxDeposit.get()) d->CanBuy(*this);
}

void PlayerManager::enterPigVault(eng::Collider& zone) {
    if (eng::Animator* a = anim.get()) a->setTrigger("Breaking");
    if (MoneyBoxBreaker* box = zone.object().getInParent<MoneyBoxBreaker>()) box->Destroy();
}

void PlayerManager::enterCashRegister(eng::Collider& zone) { cashStand = zone.object().getInParent<CashRegister>(); }

// The button zone sits on or under its cannon; the cannon fires only when a rider is ready.
void PlayerManager::enterCannon(eng::Collider& zone) {
    if (CannonController* cannon = zone.object().getInParent<CannonController>()) cannon->CheckShot(this);
}

// The button zone is the drop slide's own trigger; the slide pays and drops only with a rider ready.
void PlayerManager::enterDropSlide(eng::Collider& zone) {
    dropSlide = zone.object().getInParent<DropSlideController>();
    if (DropSlideController* d = dropSlide.get()) d->CheckSlide(*this);
}

void PlayerManager::stayCashRegister(eng::Collider& /*zone*/) {
    if (CashRegister* r = cashStand.get(); r && inventory) r->GetItem(*inventory);
}

void PlayerManager::enterInputFloatRing(eng::Collider& zone) {
    eng::Object* parent = zone.object().parent();
    eng::Object* grandparent = parent ? parent->parent() : nullptr;
    // The slide sits two levels above the zone. It stays stored after the player leaves, and
    // exitTask() relies on that.
    slide = grandparent ? grandparent->get<SlideController>() : nullptr;
}

void PlayerManager::stayInputFloatRing(eng::Collider& /*zone*/) {
    currentSpeed = MoveSpeed();
    if (SlideController* s = slide.get(); s && inventory) s->AddObject(inventory->items, this);
}

void PlayerManager::exitInputFloatRing(eng::Collider& /*zone*/) {
    if (SlideController* s = slide.get()) s->ExitArea();
}

// The pool is the zone's parent's, looked up on every step: a pool remembered from an earlier
// collision may be another one, or none at all before the first.
void PlayerManager::stayPlayerPool(eng::Collider& zone) {
    if (!IsStandingStill()) return;
    eng::Object* parent = zone.object().parent();
    pool = parent ? parent->get<PlayerPool>() : nullptr;
    // Unlike the collision path, this neither sets isSlide nor disables the controls before the
    // ride.
    if (PlayerPool* p = pool.get()) p->Slide(*this, child.get(), anim.get());
}

void PlayerManager::enterIceCreamStand(eng::Collider& zone) {
    iceCreamStand = zone.object().getInParent<IceCreamStand>();
}

void PlayerManager::stayIceCreamStand(eng::Collider& /*zone*/) {
    if (IceCreamStand* s = iceCreamStand.get(); s && inventory) s->GetItem(*inventory);
}

// The amusement area's zones: each is its component's own trigger or a child of it.
void PlayerManager::enterAmusementMoneyZone(eng::Collider& zone) {
    moneyZone = zone.object().getInParent<AmusementParkMoneyZone>();
}

void PlayerManager::stayAmusementMoneyZone(eng::Collider& /*zone*/) {
    if (AmusementParkMoneyZone* z = moneyZone.get(); z && inventory) z->GetItem(*inventory);
}

// A level has one dispenser: the first one entered is kept.
void PlayerManager::enterTicketArea(eng::Collider& zone) {
    if (!ticketProducer) ticketProducer = zone.object().getInParent<TicketProducer>();
}

void PlayerManager::stayTicketArea(eng::Collider& /*zone*/) {
    if (TicketProducer* t = ticketProducer.get(); t && inventory) t->GetItem(*inventory);
}

void PlayerManager::enterInputTicket(eng::Collider& zone) {
    ticketControl = zone.object().getInParent<TicketControlPoint>();
}

void PlayerManager::stayInputTicket(eng::Collider& /*zone*/) {
    if (TicketControlPoint* t = ticketControl.get(); t && inventory) t->AddObject(*inventory);
}

void PlayerManager::stayGift(eng::Collider& /*zone*/) {
    // The whole world is searched only while no manager is stored, not on each physics step of the
    // stay.
    if (!giftManager) giftManager = world().findObjectOfType<GiftManager>();
    if (GiftManager* g = giftManager.get()) g->GetGift();
}

void PlayerManager::exitTask(eng::Collider& /*zone*/) {
    // Acts on the slide stored by the last InputFloatRing zone, not on the Task zone just left;
    // before the first such visit nothing happens.
    if (SlideController* s = slide.get()) s->playerObjects.clear();
}

void PlayerManager::exitAreaChanger(eng::Collider& zone) {
    PlayerInventory* inv = inventory.get();
    if (!inv) return;
    eng::TweenManager& tweens = engine().tweens();
    eng::Object* front = inv->item.get();
    eng::Object* back = inv->item2.get();
    // Crossing back within the 0.2 s of the last change would leave two scalings pulling at one
    // holder, so the old one goes first.
    if (front) tweens.cancel(front);
    if (back) tweens.cancel(back);
    // The stack shows on the holder that faces the side of the level the player walked into.
    const bool walkedFurther = object().position().z > zone.object().position().z;
    // With the zone at z 10 and the player at z 12, the front holder grows to 0.83 and the back
    // one shrinks to 0; at z 8, or exactly 10, it is the reverse.
    if (front) tweens.scale(front, walkedFurther ? 0.83f : 0.0f, 0.2f);
    if (back) tweens.scale(back, walkedFurther ? 0.0f : 0.83f, 0.2f);
}

}  // namespace fp
