#include "economy/Purchase.h"

#include <algorithm>
#include <map>

#include "economy/BuySlide.h"
#include "economy/IAction.h"
#include "economy/PumpUnlock.h"
#include "engine/Saturating.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Haptics.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/SceneLoader.h"
#include "engine/SpriteLabel.h"
#include "engine/TextLabel.h"
#include "engine/Tween.h"
#include "engine/UIImage.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "frame/PositionText.h"
#include "frame/SoundManager.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace fp {

namespace {

constexpr float kBubblePop = 0.5f;      // seconds of the bubble's shrink, growth and pop-up
constexpr float kBubbleSnap = 0.2f;     // seconds of a player-upgrade bubble's moves
constexpr float kBubbleBob = 1.0f;      // seconds of one way of the player-upgrade bubble's bob
constexpr float kPulseScale = 1.25f;    // the price label's pulse, times its normal scale
constexpr float kNoteAbovePlayer = 1.5f;  // where a pooled note starts, above the player

// An object's place in the scene tree, for messages: "/Root/Child".
std::string pathOf(const eng::Object& o) {
    std::string path;
    for (const eng::Object* p = &o; p; p = p->parent()) path = "/" + p->name + path;
    return path;
}

}  // namespace

void Purchase::fields(eng::FieldVisitor& v) {
    v.field("price", price);
    v.field("buyDelay", buyDelay);
    v.field("isPlayerUpgradeArea", isPlayerUpgradeArea);
    v.field("isUpgrade", isUpgrade);
    v.field("dontCheck", dontCheck);
    v.field("isNotFree", isNotFree);
    v.field("isDropSlideBuyArea", isDropSlideBuyArea);
    v.field("isCannonBuyArea", isCannonBuyArea);
    v.field("buySound", buySound);
    v.field("priceText", priceText);
    v.field("bubbleText", bubbleText);
    v.field("body", body);
    v.field("adArea", adArea);
    v.field("moneyImage", moneyImage);
    v.field("fillImage", fillImage);
    // State, for the state dump.
    v.field("isBuying", isBuying);
    v.field("isBought", isBought);
    v.field("onCoolDown", onCoolDown);
    v.field("isFinish", isFinish);
    v.field("timer", timer);
    v.field("timer2", timer2);
    v.field("paidCoin", paidCoin);
    v.field("loadedOldPrice", loadedOldPrice);
    v.field("watchAd", watchAd);
    v.field("readyForAd", readyForAd);
    v.field("isWatchingAd", isWatchingAd);
    v.field("isSoldviaAd", isSoldviaAd);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Purchase::start() {
    if (!body) body = &object();
    originalScale = body->localScale();
    UpdatePrice(price, false);
    if (!isFinish) ShowPrice();
    if (eng::Object* b = bubbleText.get()) {
        bubbleScale = b->localScale();
        bubbleHeight = b->localPosition().y;
        if (isPlayerUpgradeArea) b->setLocalScale(eng::Vec3(0));
    }
    paidCoin = StoredPaid();  // registers the key with the level
    Action();
}

void Purchase::onEnable() {
    isBuying = false;
    isBought = false;
    ShowPrice();
    if (eng::TextLabel* t = priceText.get()) textScale = t->object().localScale();
    if (isNotFree) {
        watchAd = false;
    } else {
        ShowOffer(false);
        watchAd = false;
        CheckAd();
    }
}

IAction* Purchase::Action() {
    if (!action_) action_ = actionOf(object());
    return action_;
}

std::string Purchase::PaidKey() const { return positionText(object()) + "PaidCoin"; }

int Purchase::StoredPaid() {
    const std::string key = PaidKey();
    paidCoin = GameManager::gm ? GameManager::gm->GetDeletableInt(key, 0) : engine().prefs().getInt(key, 0);
    return paidCoin;
}

void Purchase::StorePaid(int amount) {
    paidCoin = amount;
    if (GameManager* gm = GameManager::gm)
        gm->AddDeletableInt(PaidKey(), amount);
    else
        engine().prefs().setInt(PaidKey(), amount);
}

void Purchase::UpdatePrice(int newPrice, bool priority) {
    if (!isFinish && !loadedOldPrice) {
        price = newPrice - StoredPaid();
        if (priority) loadedOldPrice = true;
    }
    ShowPrice();
}

void Purchase::ShowPrice() {
    if (eng::TextLabel* t = priceText.get()) t->text = std::to_string(price);
}

void Purchase::ShowOffer(bool on) {
    if (eng::Object* a = adArea.get()) a->setActive(on);
    if (eng::TextLabel* t = priceText.get()) t->object().setActive(!on);
    if (eng::Object* m = moneyImage.get()) m->setActive(!on);
}

void Purchase::Pulse() {
    if (eng::TextLabel* t = priceText.get())
        engine().tweens().scale(&t->object(), textScale * kPulseScale, buyDelay * 0.5f);
}

// ---- the player's side --------------------------------------------------------------------------

void Purchase::CanBuy(PlayerManager& player) {
    if (isFinish || onCoolDown) return;
    // A completed level takes no more money: the victory ride may carry the player over a zone.
    if (const GameManager* gm = GameManager::gm; gm && gm->isFinish) return;
    eng::TweenManager& tweens = engine().tweens();
    if (eng::Object* b = bubbleText.get();
        b && !tweens.isTweening(b) && b->localScale() != eng::Vec3(0) && !isPlayerUpgradeArea)
        tweens.scale(b, 0.0f, kBubblePop).ease(eng::Ease::InBack);
    if (player.currentSpeed == 0) startRoutine(PayStep(&player));
}

eng::Routine Purchase::PayStep(eng::Ref<PlayerManager> player) {
    PlayerManager* pm = player.get();
    PlayerInventory* wallet = pm ? pm->inventory.get() : nullptr;
    if (!wallet) co_return;

    // 1. An offered zone is bought with a rewarded video instead. While a video for this zone runs,
    // and until its routine has settled the outcome, nothing is paid.
    if (isWatchingAd) co_return;
    if (watchAd && readyForAd && engine().services().rewardedVideoAvailable()) {
        co_await RewardedPurchase(player);
        co_return;
    }

    // 2. Standing time (inside the physics step: 0.02 s).
    const float dt = time().deltaTime;
    timer += dt;
    timer2 += dt;

    // 3. Every 3 s the rest is paid at once, or the whole wallet when it holds less.
    bool justSold = false;
    const int held = MoneyHeldBack();
    if (timer2 > kLumpAfter) {
        const int money = wallet->GetCoin() - held;
        if (money < price) {
            if (money > 0) {
                price -= money;
                ShowPrice();
                StorePaid(eng::saturatedAdd(StoredPaid(), money));
                wallet->SetCoin(held);
                Pulse();
                if (pm->isMoneyStackable) wallet->MoveAllMoney(&object(), held > 0 ? money : 0);
            }
        } else {
            const int m = price;
            price = 0;
            ShowPrice();
            StorePaid(0);
            Pulse();
            wallet->SetCoin(wallet->GetCoin() - m);
            if (pm->isMoneyStackable) wallet->MoveAllMoney(&object(), m);
            justSold = true;
        }
        timer2 = 0;
    }

    // 4. Faster the longer the player stands; never slower again in this scene.
    if (timer > kSpeedUpEvery) {
        timer = 0;
        buyDelay = std::clamp(buyDelay - kSpeedUpStep, kMinBuyDelay, kMaxBuyDelay);
    }

    // 5. One unit at a time; nothing more to pay once the price is reached.
    if (isBuying || wallet->GetCoin() <= held || justSold || price <= 0) {
        CompletionCheck(justSold);
        co_return;
    }

    // 6. One unit.
    isBuying = true;
    price -= 1;
    ShowPrice();
    StorePaid(eng::saturatedAdd(StoredPaid(), 1));
    Pulse();
    wallet->PlaySound(wallet->dropMoneySound);
    wallet->WithdrawMoney();
    Pay(*pm, 1);
    engine().haptics().lightPulse();

    // 7. The unit's time: the label settles back halfway.
    const float half = buyDelay * 0.5f;
    co_await eng::seconds(half);
    if (eng::TextLabel* t = priceText.get()) engine().tweens().scale(&t->object(), textScale, half);
    co_await eng::seconds(half);
    isBuying = false;
    CompletionCheck(false);
}

void Purchase::Pay(PlayerManager& player, int /*amount*/) {
    PlayerInventory* wallet = player.inventory.get();
    if (player.isMoneyStackable && wallet) {
        if (eng::Object* note = wallet->FindLastMoney()) {
            player.currentStackedMoney = std::max(0, player.currentStackedMoney - 1);
            FlyNote(*note, false);
            return;
        }
        // Coins in the wallet without a note on the stack (after a reload, or beyond the visible
        // limit): a flying note shows the payment instead.
    }
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* note = pool ? pool->GetPooledObject(ObjectPool::kPayInNote) : nullptr;
    if (!note) return;
    note->setPosition(player.object().position() + eng::Vec3(0, kNoteAbovePlayer, 0));
    note->setActive(true);
    FlyNote(*note, true);
}

void Purchase::FlyNote(eng::Object& note, bool /*pooled*/) {
    eng::Ref<eng::Object> n(&note);
    engine().tweens().move(n, object().position(), kNoteFlight).onComplete([n] {
        if (eng::Object* o = n.get()) o->setActive(false);
    });
}

void Purchase::CompletionCheck(bool justSold) {
    if ((price <= 0 || justSold) && Action() && !isBought) startRoutine(BuyWithDelay());
}

eng::Routine Purchase::BuyWithDelay() {
    eng::TweenManager& tweens = engine().tweens();
    // 1. The label at rest; a second completion within 0.2 s is refused.
    if (eng::TextLabel* t = priceText.get()) {
        tweens.cancel(&t->object());
        t->object().setLocalScale(textScale);
    }
    isBought = true;
    startRoutine(ReleaseBought());
    // 2. The pad at rest.
    if (eng::Object* b = body.get()) {
        tweens.cancel(b);
        b->setLocalScale(originalScale);
    }
    // A completed price owes nothing any more: the next visit starts from the full next price.
    StorePaid(0);
    // 3. The unlock effect (it hides itself) and the sound.
    if (ObjectPool* pool = ObjectPool::SharedInstance)
        if (eng::Object* fx = pool->GetPooledEffect(ObjectPool::kUnlockEffect, kHideAfter))
            fx->setPosition(object().position());
    if (SoundManager* s = SoundManager::SharedInstance) s->PlaySound(buySound);
    // 4. The player is released; no payment until it steps off.
    ExitBuyArea();
    if (object().activeInHierarchy()) CoolDown();
    // 5. The purchase itself (it may hide this zone, which ends this routine).
    if (IAction* a = Action()) a->Result();
    // 6. A finished zone goes.
    co_await eng::seconds(kHideAfter);
    if (isFinish && !isUpgrade && !isNotFree) object().setActive(false);
}

eng::Routine Purchase::ReleaseBought() {
    co_await eng::seconds(kBoughtGuard);
    isBought = false;
}

eng::Object* Purchase::FillImage() {
    if (fillImage) return fillImage.get();
    for (eng::Object* c : object().children()) {
        if (eng::UIImage* i = c->getInChildren<eng::UIImage>(true)) return &i->object();
        if (eng::SpriteLabel* s = c->getInChildren<eng::SpriteLabel>(true)) return &s->object();
    }
    return nullptr;
}

void Purchase::CoolDown() {
    if (isFinish) return;
    onCoolDown = true;
    eng::Object* fill = FillImage();
    if (!fill) return;
    eng::Ref<eng::Object> f(fill);
    engine().tweens().value(f, 1.0f, 0.0f, kCoolDownFill, [f](float v) {
        if (eng::Object* o = f.get()) {
            if (auto* i = o->get<eng::UIImage>()) i->fillAmount = v;
            if (auto* s = o->get<eng::SpriteLabel>()) s->fillAmount = v;
        }
    }).ease(eng::Ease::Linear);
}

void Purchase::ExitBuyArea() {
    timer2 = 0;
    if (eng::Object* b = bubbleText.get()) {
        eng::TweenManager& tweens = engine().tweens();
        if (isPlayerUpgradeArea) {
            tweens.cancel(b);
            tweens.localMoveY(b, bubbleHeight, kBubbleSnap).ease(eng::Ease::OutBack);
            tweens.scale(b, 0.0f, kBubbleSnap).ease(eng::Ease::OutBack);
        } else {
            tweens.scale(b, bubbleScale, kBubblePop).ease(eng::Ease::OutBack);
        }
    }
    onCoolDown = false;
}

void Purchase::OpenPopUp() {
    eng::Object* b = bubbleText.get();
    if (!b) return;
    eng::TweenManager& tweens = engine().tweens();
    if (tweens.isTweening(b)) return;
    if (b->localScale() != eng::Vec3(0) && !isPlayerUpgradeArea) {
        tweens.scale(b, bubbleScale * 1.3f, kBubblePop).ease(eng::Ease::InBack);
    } else if (b->localScale() != bubbleScale && isPlayerUpgradeArea) {
        tweens.scale(b, bubbleScale, kBubbleSnap).ease(eng::Ease::InBack);
        tweens.localMoveY(b, bubbleHeight + 0.2f, kBubbleBob)
            .delay(kBubbleSnap)
            .ease(eng::Ease::InOutSine)
            .loops(-1, eng::LoopType::PingPong);
    }
}

// ---- the rewarded offer -------------------------------------------------------------------------

void Purchase::GetRewardAd() {
    readyForAd = true;
    if (!isFinish && object().activeInHierarchy()) lastRoutine_ = startRoutine(OfferTimer());
}

void Purchase::CheckAd() {
    if (!readyForAd) {
        watchAd = false;
        if (!isFinish) ShowOffer(false);
    } else if (isFinish) {
        watchAd = false;
    }
}

eng::Routine Purchase::OfferTimer() {
    watchAd = true;
    ShowOffer(true);
    for (int s = 0; s < kOfferSeconds && engine().services().rewardedVideoAvailable(); ++s)
        co_await eng::seconds(1.0f);
    if (!isFinish) ShowOffer(false);
    watchAd = false;
    if (GameManager* gm = GameManager::gm) gm->rewardAdReady = false;
}

eng::Routine Purchase::RewardedPurchase(eng::Ref<PlayerManager> player) {
    if (isWatchingAd) co_return;
    isWatchingAd = true;
    if (GameManager* gm = GameManager::gm) {
        gm->isPaused = true;
        gm->canAdTimerIncrease = false;
    }
    eng::Ref<Purchase> self(this);
    engine().services().showRewardedVideo([self](bool completed) {
        Purchase* z = self.get();
        if (!z) return;
        GameManager* gm = GameManager::gm;
        if (completed) {
            if (gm) gm->adTimer = 0;
            z->isSoldviaAd = true;
            if (CustomEventManager* e = CustomEventManager::SharedInstance) {
                IAction* a = z->Action();
                e->SendCustomEvent("RewardedBuy-" + (a ? a->eventName() : std::string()), true);
            }
        } else {
            z->isSoldviaAd = false;
        }
        if (eng::Object* a = z->adArea.get()) a->setActive(false);
        z->watchAd = false;
        z->lastRoutine_.stop();
        z->startRoutine(z->NotFreeFor(kNotFreeAfterVideo));
        if (gm) gm->rewardAdReady = false;
    });
    while (watchAd) co_await eng::nextFrame();

    if (GameManager* gm = GameManager::gm) {
        gm->canAdTimerIncrease = true;
        gm->isPaused = false;
    }
    if (isSoldviaAd) {
        // The video paid for the zone: what the player had paid into it goes back to the wallet.
        const int paid = StoredPaid();
        if (PlayerManager* pm = player.get(); pm && paid > 0)
            if (PlayerInventory* wallet = pm->inventory.get()) wallet->SetCoin(eng::saturatedAdd(wallet->GetCoin(), paid));
        if (Action() && !isBought) startRoutine(BuyWithDelay());
    } else if (isFinish) {
        if (eng::Object* a = adArea.get()) a->setActive(false);
    } else {
        CoolDown();
        ShowOffer(false);
    }
    isWatchingAd = false;
    isSoldviaAd = false;
    readyForAd = false;
    CheckAd();
}

eng::Routine Purchase::NotFreeFor(float seconds) {
    // A zone the scene (or the player standing on it) already marked stays marked.
    const bool wasNotFree = isNotFree;
    isNotFree = true;
    co_await eng::seconds(seconds);
    if (!wasNotFree) isNotFree = false;
}

// ---- content check ------------------------------------------------------------------------------

void Purchase::CheckDistinctPlaces(const std::vector<eng::Object*>& roots, const std::string& sceneFile) {
    std::map<std::string, const eng::Object*> seen;
    for (const eng::Object* r : roots) {
        if (!r) continue;
        for (const Purchase* z : r->getAllInChildren<Purchase>(true)) {
            const std::string place = positionText(z->object());
            auto [it, fresh] = seen.emplace(place, &z->object());
            if (fresh) continue;
            throw eng::SceneError(sceneFile + ": the pay-in zones " + pathOf(*it->second) + " and " +
                                  pathOf(z->object()) + " both stand at " + place +
                                  ", so they would share their paid amount (" + place +
                                  "PaidCoin): move one of them");
        }
    }
}

// ---- the first pump and slide ---------------------------------------------------------------

int Purchase::MoneyHeldBack() const {
    const GameManager* gm = GameManager::gm;
    if (!gm) return 0;
    const bool needPump = gm->producers.empty(), needSlide = gm->slideControllers.empty();
    if (!needPump && !needSlide) return 0;
    IAction* own = actionOf(object());
    const bool isPumpZone = dynamic_cast<PumpUnlock*>(own) != nullptr;
    const bool isSlideZone = dynamic_cast<BuySlide*>(own) != nullptr;
    // The first pump zone is shown but not listed as open, so the shown zones are looked up.
    int pump = -1, slide = -1;
    for (const Purchase* z : world().findObjectsOfType<Purchase>()) {
        if (z == this || z->isFinish) continue;
        IAction* a = actionOf(z->object());
        if (needPump && !isPumpZone && dynamic_cast<PumpUnlock*>(a) && (pump < 0 || z->price < pump)) pump = z->price;
        if (needSlide && !isSlideZone && dynamic_cast<BuySlide*>(a) && (slide < 0 || z->price < slide))
            slide = z->price;
    }
    return std::max(pump, 0) + std::max(slide, 0);
}

}  // namespace fp
