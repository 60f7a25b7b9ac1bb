#include "production/Producer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Animator.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/SpriteLabel.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"
#include "frame/PositionText.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "production/LevelStore.h"
#include "production/PumpObject.h"

namespace fp {

std::function<void(ObjectType&)> Producer::FloatPumped;

namespace {

constexpr float kBoxPadding = 0.05f;         // world units added to a box's height before squaring
constexpr float kOutputSpacing = 1.2f;       // × offSet per float on an ordinary output stack
constexpr float kOutputBase = 0.1f;          // world units from the anchor to the lowest float
constexpr float kBananaStep = 0.6f;          // world units per elongated float
constexpr float kBoxLift = 2.0f;             // world units above the conveyor start a box rises to open
constexpr float kStrokeTail = 0.2f;          // seconds from the end of a stroke's squash to the float's release
constexpr float kPumpTimerPadding = 0.05f;   // seconds added to a stroke for pumpTimer

const eng::Vec3 kFlapOpenA{156, 90, 0}, kFlapOpenB{156, -90, 0};
const eng::Vec3 kFlapShutA{0, 90, 0}, kFlapShutB{0, -90, 0};
const eng::Vec3 kSideFloat{0, 90, 0};          // a float of a sideways pump
const eng::Vec3 kSideDeflated{-90, 0, 90};     // the deflated object of a sideways pump
const eng::Vec3 kBananaOnStack{0, 0, -90};     // an elongated float on the output stack
const eng::Vec3 kBananaCarried{0, 90, -90};    // an elongated float on a bearer's stack

// The box's two flaps: the second and third children of its first child.
eng::Object* flap(eng::Object& box, std::size_t which) {
    eng::Object* lid = box.child(0);
    return lid ? lid->child(which) : nullptr;
}

eng::Vec3 positionOf(const eng::Ref<eng::Object>& o, const eng::Object& fallback) {
    return o ? o->position() : fallback.position();
}

}  // namespace

void Producer::fields(eng::FieldVisitor& v) {
    v.field("deflatedObject", deflatedObject);
    v.field("product", product);
    v.field("pumpEffect", pumpEffect);
    v.field("boxDisolveEffect", boxDisolveEffect);
    v.field("isSideObject", isSideObject);
    v.field("productionTime", productionTime);
    v.field("inputCapacity", inputCapacity);
    v.field("outputCapacity", outputCapacity);
    v.field("level", level);
    v.field("maxLevel", maxLevel);
    v.field("isProducing", isProducing);
    v.field("isOutputCapacityFull", isOutputCapacityFull);
    v.field("canProduce", canProduce);
    v.field("inputType", inputType);
    v.field("inputArea", inputArea);
    v.field("outputArea", outputArea);
    v.field("inputPos", inputPos);
    v.field("outputPos", outputPos);
    v.field("transformPos", transformPos);
    v.field("pumpTransform", pumpTransform);
    v.field("pumpObject", pumpObject);
    v.field("objectMoveTime", objectMoveTime);
    v.field("pumpTimer", pumpTimer);
    v.field("gettingItem", gettingItem);
    v.field("addingObject", addingObject);
    v.field("animSpeed", animSpeed);
    v.field("singleRing", singleRing);
    v.field("multipleRing", multipleRing);
    v.field("originalScale", originalScale);
    v.field("deflatedObjectType", deflatedObjectType);
    v.field("isBanana", isBanana);
    v.field("offSet", offSet);
    v.field("isMachineActive", isMachineActive);
    v.field("inputCapacityBubble", inputCapacityBubble);
    v.field("inputCapacityText", inputCapacityText);
    v.field("oldInputs", oldInputs);
    v.field("oldOutputs", oldOutputs);
    v.field("prodMultiple", prodMultiple);
    v.field("spriteRenderer", spriteRenderer);
}

// ---- keys and layout ----------------------------------------------------------------------------

std::string Producer::Key(std::string_view suffix) const {
    return keys::compose(keyPrefix_.empty() ? positionText(object()) : keyPrefix_, suffix);
}

void Producer::store(std::string_view suffix, int value) {
    // Written on every box and float that moves: the key is built in a kept buffer (prefix + part,
    // as Key() composes it), which stops allocating once it has grown.
    if (keyPrefix_.empty())
        storeKey_ = positionText(object());
    else
        storeKey_.assign(keyPrefix_);
    storeKey_ += suffix;
    production::writeLevelInt(engine(), storeKey_, value);
}

std::string Producer::ProdRecord() const {
    const int tenths = static_cast<int>(std::lround(productionTime * 10.0f));
    return std::to_string(level) + "_" + std::to_string(inputCapacity) + "_" + std::to_string(outputCapacity) + "_" +
           std::to_string(tenths);
}

Types::Type Producer::FloatKind() const { return product ? product->type : Types::SINGLERING; }

eng::Vec3 Producer::InputSlot(int n, float h) const {
    const eng::Object& anchor = inputPos ? *inputPos : object();
    const float padded = h + kBoxPadding;
    // The step between boxes is the square of the padded height, as the pumps have always stacked them.
    return anchor.position() + anchor.up() * (padded * padded * static_cast<float>(n));
}

eng::Vec3 Producer::OutputSlot(int n) const {
    const eng::Object& anchor = outputArea ? *outputArea : object();
    const float k = static_cast<float>(n);
    if (isBanana) return anchor.position() + anchor.forward() + anchor.up() * (kBananaStep * k);
    return anchor.position() + anchor.up() * (offSet * kOutputSpacing * k + kOutputBase);
}

void Producer::UpdateInputText() {
    eng::TextLabel* text = inputCapacityText.get();
    if (!text) return;
    const int shown = std::clamp(static_cast<int>(inputObjects.size()), 0, std::max(0, inputCapacity));
    text->text = std::to_string(shown) + "/" + std::to_string(inputCapacity);
}

// ---- start-up -----------------------------------------------------------------------------------

void Producer::readRecord() {
    const std::string record = production::readLevelString(engine(), Key(keys::Prod.name), keys::Prod.def);
    const auto f = production::recordFields(record);
    const int lv = production::recordInt(f, 0, -1);
    const int in = production::recordInt(f, 1, -1);
    const int out = production::recordInt(f, 2, -1);
    const float tenths = production::recordFloat(f, 3, -1);
    if (f.size() != 4 || lv < 0 || in < 0 || out < 0 || tenths < 0) {
        std::fprintf(stderr, "floatpark: warning: stored \"%s\" = \"%s\" is not a pump record; using \"%s\"\n",
                     Key(keys::Prod.name).c_str(), record.c_str(), std::string(keys::Prod.def).c_str());
        level = 0;
        inputCapacity = 3;
        outputCapacity = 3;
        productionTime = 3.5f;
        return;
    }
    level = lv;
    inputCapacity = in;
    outputCapacity = out;
    productionTime = tenths * 0.1f;
}

void Producer::start() {
    keyPrefix_ = positionText(object());

    // 1-2. The upgrade record; a bonus level refills both stacks every time it loads.
    if (!production::isAdScene()) readRecord();
    if (production::isBonusLevel()) {
        store(keys::OldInput.name, kBonusLevelStock);
        store(keys::OldOutput.name, kBonusLevelStock);
    }

    // 3. The bubble's text and the pump's own hidden copy of the deflated float.
    if (eng::Object* bubble = inputCapacityBubble.get()) inputCapacityText = bubble->getInChildren<eng::TextLabel>(true);
    if (eng::Object* templ = deflatedObject.get()) {
        eng::Object& copy = world().instantiate(*templ, &object());
        copy.setActive(false);
        deflatedObject = &copy;
        originalScale = copy.localScale();
        deflatedObjectType = copy.get<ObjectType>();
    }

    // 4.
    objectMoveTime = GameManager::objectMoveTime;
    gettingItem = false;
    addingObject = false;
    pumpObject = get<PumpObject>();

    // 5-7. The stacks as stored; a box that was in work goes back onto the input.
    production::readLevelString(engine(), Key(keys::ProdData.name), keys::ProdData.def);
    oldInputs = production::readLevelInt(engine(), Key(keys::OldInput.name), keys::OldInput.def);
    oldOutputs = production::readLevelInt(engine(), Key(keys::OldOutput.name), keys::OldOutput.def);
    const int inWork = production::readLevelInt(engine(), Key(keys::Proccessing.name), keys::Proccessing.def);
    rebuildStacks(std::max(0, oldInputs + inWork), std::max(0, oldOutputs));
    staleInWork_ = inWork != 0;

    // 8.
    UpdateInputText();
    startRoutine(StartProcuding());
}

void Producer::rebuildStacks(int boxes, int floats) {
    ObjectPool* pool = ObjectPool::SharedInstance;
    for (int i = 0; i < boxes && pool; ++i) {
        eng::Object* box = pool->GetPooledObject(ObjectPool::kBox);
        ObjectType* item = box ? box->get<ObjectType>() : nullptr;
        if (!item) break;
        box->setActive(true);
        box->setPosition(InputSlot(static_cast<int>(inputObjects.size()), item->objectHeight));
        inputObjects.push_back(item);
    }
    for (int i = 0; i < floats; ++i) {
        ObjectType* f = makeFloat(object().position());
        if (!f) break;
        if (eng::Animator* anim = f->anim.get()) anim->setFloat("animSpeed", kInflatedAnimSpeed);
        eng::Object& o = f->object();
        o.setPosition(OutputSlot(static_cast<int>(outputObjects.size())));
        if (isSideObject) o.setEuler(kSideFloat);
        if (isBanana) o.setEuler(kBananaOnStack);
        outputObjects.push_back(f);
        if (static_cast<int>(outputObjects.size()) >= outputCapacity) isOutputCapacityFull = true;
    }
}

ObjectType* Producer::makeFloat(eng::Vec3 at) {
    if (!product) return nullptr;
    const eng::Object& templ = product->object();
    eng::Object& copy = world().instantiate(templ, at, templ.rotation());
    copy.setActive(true);
    return copy.get<ObjectType>();
}

eng::Routine Producer::StartProcuding() {
    co_await eng::seconds(kStartDelay);
    canProduce = true;
}

// ---- take-in ------------------------------------------------------------------------------------

void Producer::AddObject(ItemList& playerItems, PlayerManager* player) {
    if (!canProduce || static_cast<int>(inputObjects.size()) >= inputCapacity) return;
    startRoutine(TakeIn(playerItems, player));
}

eng::Routine Producer::TakeIn(ItemList& playerItems, PlayerManager* player) {
    // 1.
    if (addingObject || static_cast<int>(inputObjects.size()) >= inputCapacity) co_return;
    addingObject = true;

    // 2. The highest box of the pile; whatever lies above it stays carried.
    auto it = std::find_if(playerItems.rbegin(), playerItems.rend(),
                           [&](const eng::Ref<ObjectType>& t) { return t && t->type == inputType; });
    if (it == playerItems.rend()) {
        addingObject = false;
        co_return;
    }
    eng::Ref<ObjectType> box = *it;
    playerItems.erase(std::next(it).base());

    // 3. The bearer's list is not touched after this point: it may be gone by the end of the wait.
    eng::TweenManager& tweens = engine().tweens();
    eng::Object* o = &box->object();
    o->setParent(nullptr);
    tweens.cancel(o);
    tweens.move(o, InputSlot(static_cast<int>(inputObjects.size()), box->objectHeight), objectMoveTime);
    tweens.rotate(o, eng::Vec3(0), objectMoveTime);
    if (player) {
        if (PlayerInventory* inv = player->inventory.get()) inv->PlaySound(inv->dropItemSound);
    }
    co_await eng::seconds(objectMoveTime);

    // 4. Placed by the count now: a box unboxed meanwhile lowered the stack by one.
    if (box) {
        o = &box->object();
        tweens.cancel(o);
        o->setPosition(InputSlot(static_cast<int>(inputObjects.size()), box->objectHeight));
        o->setRotation(eng::Quat(1, 0, 0, 0));
        inputObjects.push_back(box);
        store(keys::OldInput.name, static_cast<int>(inputObjects.size()));
        // The box a restart put back is counted in OldInput from now on; left marked as in work it
        // would come back twice after the next restart.
        if (staleInWork_ && !isMachineActive) store(keys::Proccessing.name, 0);
        staleInWork_ = false;
        UpdateInputText();
    }
    addingObject = false;
}

// ---- production ---------------------------------------------------------------------------------

void Producer::update() {
    if (isOutputCapacityFull || inputObjects.empty() || static_cast<int>(outputObjects.size()) >= outputCapacity ||
        isProducing || isMachineActive || !canProduce)
        return;
    // A box whose object was destroyed is no longer on the stack.
    while (!inputObjects.empty() && !inputObjects.back()) inputObjects.pop_back();
    if (inputObjects.empty()) return;
    isProducing = true;
    startRoutine(Unboxing(inputObjects.back()));
}

eng::Routine Producer::Unboxing(eng::Ref<ObjectType> boxType) {
    eng::TweenManager& tweens = engine().tweens();
    const double t0 = time().time;
    // Each step waits for its time from the start of the unboxing, so frame rounding never adds up.
    auto at = [this, t0](double t) { return eng::seconds(static_cast<float>(std::max(0.0, t0 + t - time().time))); };
    eng::Ref<eng::Object> box = &boxType->object();
    eng::Ref<eng::Object> deflated = deflatedObject;  // a skin change during the work replaces the field, not this

    // 0 s: off the input stack, up over the conveyor start, turned over.
    isMachineActive = true;
    staleInWork_ = false;
    store(keys::Proccessing.name, 1);
    inputObjects.pop_back();
    store(keys::OldInput.name, static_cast<int>(inputObjects.size()));
    UpdateInputText();
    box->setLocalRotation(eng::Quat(1, 0, 0, 0));
    tweens.cancel(box.get());
    tweens.move(box, positionOf(transformPos, object()) + eng::kUp * kBoxLift, 0.3f).ease(eng::Ease::InSine);
    box->setParent(nullptr);
    tweens.rotateBy(box, object().forward(), 180.0f, 0.35f, /*worldAxis=*/true);

    // 0.1 s: the box opens.
    co_await at(0.1);
    if (box) {
        tweens.localRotate(flap(*box, 1), kFlapOpenA, 0.3f);
        tweens.localRotate(flap(*box, 2), kFlapOpenB, 0.3f);
    }

    // 0.3 s: the deflated float pops out and settles on the conveyor start.
    co_await at(0.3);
    if (deflated && box) {
        const float h = deflatedObjectType ? deflatedObjectType->objectHeight : 0.0f;
        deflated->setActive(true);
        deflated->setPosition(box->position());
        deflated->setLocalScale(eng::Vec3(0));
        tweens.scale(deflated, originalScale, 0.4f);
        tweens.move(deflated, positionOf(transformPos, object()) + eng::kUp * h, 0.4f);
        if (isSideObject) deflated->setEuler(kSideDeflated);
    }

    // 0.75 s: the box dissolves.
    co_await at(0.75);
    if (eng::ParticleEffect* fx = boxDisolveEffect.get(); fx && box) {
        fx->object().setPosition(box->position());
        fx->play();
    }

    // 0.85 s: the float's conversion starts while the empty box shrinks away.
    co_await at(0.85);
    startRoutine(Conversion(deflated));
    if (box) tweens.scale(box, eng::Vec3(0), 0.45f).ease(eng::Ease::InBack);

    // 1.3 s: the box goes back to the pool, closed and full size.
    co_await at(1.3);
    if (box) {
        tweens.cancel(box.get());
        box->setActive(false);
        box->setLocalScale(eng::Vec3(1));
        if (eng::Object* a = flap(*box, 1)) a->setLocalEuler(kFlapShutA);
        if (eng::Object* b = flap(*box, 2)) b->setLocalEuler(kFlapShutB);
    }
}

eng::Routine Producer::Conversion(eng::Ref<eng::Object> deflated) {
    eng::TweenManager& tweens = engine().tweens();
    const float T = productionTime * prodMultiple * production::prodMultipleReward();
    PumpObject* building = pumpObject.get();

    // 1. Along the conveyor into the pump's mouth.
    pumpTimer = (building ? building->speed : 0.45f) + kPumpTimerPadding;
    if (building) building->isMoving = true;
    if (deflated) {
        const float h = deflatedObjectType ? deflatedObjectType->objectHeight : 0.0f;
        deflated->setPosition(positionOf(transformPos, object()) + eng::kUp * h);
        tweens.move(deflated, positionOf(pumpTransform, object()), T / 2);
    }
    co_await eng::seconds(T / 2);

    // 2. One stroke; the float takes the deflated one's place and inflates.
    if (PumpObject* b = pumpObject.get()) b->StartPumping();
    const eng::Vec3 mouth = deflated ? deflated->position() : positionOf(pumpTransform, object());
    eng::Ref<ObjectType> made = makeFloat(mouth);
    if (deflated) {
        tweens.cancel(deflated.get());
        deflated->setActive(false);
    }
    if (made) {
        if (isSideObject) made->object().setEuler(kSideFloat);
        if (eng::Animator* anim = made->anim.get()) anim->setFloat("animSpeed", std::fabs(animSpeed));
    }
    co_await eng::seconds(pumpTimer - kStrokeTail);

    // 3.
    isProducing = false;
    if (eng::ParticleEffect* fx = pumpEffect.get()) fx->play();
    co_await eng::seconds(kStrokeTail);

    // 4. Out of the pump.
    if (made) tweens.move(&made->object(), positionOf(outputPos, object()), T / 2);
    co_await eng::seconds(T / 2);

    // 5. Onto the output stack.
    if (made) {
        tweens.move(&made->object(), OutputSlot(static_cast<int>(outputObjects.size())), objectMoveTime);
        if (isBanana) tweens.rotate(&made->object(), kBananaOnStack, objectMoveTime);
    }
    co_await eng::seconds(objectMoveTime);

    // 6.
    if (made) outputObjects.push_back(made);
    store(keys::Proccessing.name, 0);
    store(keys::OldOutput.name, static_cast<int>(outputObjects.size()));
    if (PumpObject* b = pumpObject.get()) b->isMoving = false;
    if (static_cast<int>(outputObjects.size()) >= outputCapacity) isOutputCapacityFull = true;
    isMachineActive = false;
    if (made && FloatPumped) FloatPumped(*made);
}

// ---- hand-out -----------------------------------------------------------------------------------

void Producer::GetItem(PlayerInventory& player, int stackableCoin) {
    while (!outputObjects.empty() && !outputObjects.back()) outputObjects.pop_back();
    const int carried = static_cast<int>(player.items.size());
    if (!outputObjects.empty() && !gettingItem && carried < player.maxItem + stackableCoin) {
        gettingItem = true;
        ObjectType* f = outputObjects.back().get();
        eng::Object& o = f->object();
        engine().tweens().cancel(&o);
        o.setParent(player.item.get());
        o.setLocalEuler(isBanana ? kBananaCarried : eng::Vec3(0));
        engine().tweens().localMove(&o, player.itemPos + eng::kUp * (kBearerStep * static_cast<float>(carried)),
                                    objectMoveTime);
        player.items.push_back(f);
        outputObjects.pop_back();
        store(keys::OldOutput.name, static_cast<int>(outputObjects.size()));
        if (player.isPlayer) player.PlaySound(player.pickupItemSound);
        startRoutine(EndHandOut());
    }
    if (static_cast<int>(outputObjects.size()) < outputCapacity) isOutputCapacityFull = false;
}

eng::Routine Producer::EndHandOut() {
    co_await eng::seconds(objectMoveTime);
    gettingItem = false;
}

}  // namespace fp
