/*
 * Moves floats one at a time from a carrier's stack onto the slide's own, keeps that stack evenly
 * spaced and draws the open wishes in a bubble. AddObject decides whether a transfer may begin,
 * then has the group look through inputObjects; TakeIn carries the transfer out over time and
 * holds addingObject until it is done. The wish list in mission ties this together, since TakeIn
 * matches floats against it and WantedCount sums it. Level and capacity come from a stored record
 * at start, so the scene's values hold until then.
 */
#include "customers/SlideController.h"

#include <algorithm>
#include <charconv>

#include "customers/ConsumerGroup.h"
#include "customers/Mission.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/TextLabel.h"
#include "engine/Tween.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace fp {

namespace {

// A whole decimal number, or `def` when `text` is not one.
int parseInt(std::string_view text, int def) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12" gives 12, while "12a", an empty text or a number too
    // large for int gives def.
    return ec == std::errc() && end == text.data() + text.size() ? v : def;
}

void setShown(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}

}  // namespace

void SlideController::fields(eng::FieldVisitor& v) {
    v.field("topPos", topPos);
    v.field("inputFloatRingArea", inputFloatRingArea);
    v.field("ringPos1", ringPos1);
    v.field("slidePos", slidePos);
    v.field("inputCapacity", inputCapacity);
    v.field("slideDuration", slideDuration);
    v.field("level", level);
    v.field("maxLevel", maxLevel);
    v.field("inputTypes", inputTypes);
    v.field("singleSprite", singleSprite);
    v.field("multiSprite", multiSprite);
    v.field("waterMelonSprite", waterMelonSprite);
    v.field("bananaSprite", bananaSprite);
    v.field("unicornSprite", unicornSprite);
    v.field("bubbles", bubbles);
    v.field("tasksText", tasksText);
    v.field("spritePos", spritePos);
    v.field("isExitArea", isExitArea);
    v.field("isFlySlide", isFlySlide);
    v.field("topFlyPosition", topFlyPosition);
    v.field("dropPosition", dropPosition);
    v.field("turnPosition1", turnPosition1);
    v.field("turnPosition2", turnPosition2);
    v.field("offSet", offSet);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void SlideController::wake() { mission = get<Mission>(); }

void SlideController::start() {
    mission = get<Mission>();
    objectMoveTime = GameManager::objectMoveTime;
    // An ad scene skips the stored record and keeps the level and capacity set in the scene.
    if (!(GameManager::gm && GameManager::gm->isAdScene)) readRecord();
    isExtraPut = true;
}

// The key is built from the object's name, so renaming a slide in the scene makes it look for a
// different record.
std::string SlideController::Key() const { return keys::compose(object().name, keys::SlideRecord.name); }

void SlideController::readRecord() {
    const std::string key = Key();
    const std::string record = GameManager::gm ? GameManager::gm->GetDeletableString(key, keys::SlideRecord.def)
                                               : engine().prefs().getString(key, std::string(keys::SlideRecord.def));
    // "level_inputCapacity"; a damaged field keeps the value the scene gave.
    const std::size_t cut = record.find('_');
    const std::string_view r(record);
    // "3_8" gives level 3 and capacity 8. Without a '_' the whole text is read as the level and
    // the capacity stays as it was.
    level = parseInt(r.substr(0, cut), level);
    if (cut != std::string::npos) inputCapacity = parseInt(r.substr(cut + 1), inputCapacity);
}

int SlideController::WantedCount() const {
    return mission ? mission->TotalWanted() : 0;
}

// ---- exchanges ----------------------------------------------------------------------------------

void SlideController::AddObject(ItemList& playerItems, PlayerManager* player) {
    // 1.
    if (isExitArea) return;
    // 2.
    if (player && !addingObject && !playerItems.empty()) startRoutine(TakeIn(playerItems, player));
    // 3.
    const int s = WantedCount();
    // 4.
    if (player) {
        // Nothing wanted counts as full for a player, even though step 2 may just have begun
        // taking in an extra float.
        isFull = s == 0;
    } else if (s <= 0 || addingObject) {
        // Without a player no transfer starts when nothing is wanted or another is running; with 2
        // wanted during a running transfer, isFull is still false.
        isFull = s == 0;
    } else {
        startRoutine(TakeIn(playerItems, nullptr));
        isFull = false;
    }
    // 5.
    if (ConsumerGroup* g = group.get()) g->CheckMission(inputObjects);
}

void SlideController::ExitArea() { isExitArea = false; }

eng::Routine SlideController::TakeIn(ItemList& playerItems, PlayerManager* player) {
    // 1.
    delayMultiple = 1;
    // Held across the wait below, so AddObject cannot start a second transfer before this one has
    // sorted the stack.
    addingObject = true;
    ObjectType* candidate = nullptr;
    std::size_t at = 0;

    // 2. The topmost carried float of a kind still wanted.
    const ConsumerGroup* g = group.get();
    // A player's floats are matched only while a group with a non-empty list stands here; any
    // other carrier needs just the slide's own mission.
    const bool groupWants = g && g->mission && !g->mission->tasks->empty();
    if (!player || groupWants) {
        // Counts down from the top of the stack; the test on candidate ends the search at the
        // first match, with at holding its index.
        for (std::size_t i = playerItems.size(); i-- > 0 && !candidate;) {
            ObjectType* it = playerItems[i].get();
            if (!it || !mission) continue;
            for (const BotTask& t : *mission->tasks)
                if (t.total > 0 && t.type == it->type) {
                    candidate = it;
                    at = i;
                    break;
                }
        }
    }
    // 3. The extra float: a player standing still may stock the slide with anything but a box.
    if (player && !candidate && player->MoveSpeed() == 0) {
        // No wish is checked here: the topmost float that is not a box is taken, and delayMultiple
        // changes how long the transfer blocks the next one.
        for (std::size_t i = playerItems.size(); i-- > 0;) {
            ObjectType* it = playerItems[i].get();
            if (it && it->type != Types::BOX) {
                candidate = it;
                at = i;
                delayMultiple = kExtraDelayFactor;
                break;
            }
        }
    }
    // 4.
    if (candidate) {
        // The object may be destroyed during the wait, so after it only this reference is asked,
        // never the raw candidate pointer. playerItems is likewise used only before the wait.
        const eng::Ref<ObjectType> f = candidate;
        playerItems.erase(playerItems.begin() + static_cast<std::ptrdiff_t>(at));
        candidate->object().setParent(nullptr);
        inputObjects.push_back(f);
        const int n = static_cast<int>(inputObjects.size());
        eng::TweenManager& tw = engine().tweens();
        // A move still running from the carrier's stack would pull against the one started next.
        tw.cancel(&candidate->object());
        const eng::Vec3 base = ringPos1 ? ringPos1->position() : object().position();
        // n already counts the new float, so the first one flies to one offSet above the base;
        // SortItems then settles it into slot 0.
        tw.move(&candidate->object(), base + eng::Vec3(0, offSet * static_cast<float>(n), 0), objectMoveTime);
        if (player && player->inventory) player->inventory->PlaySound(player->inventory->dropItemSound);
        co_await eng::seconds(objectMoveTime * delayMultiple);
        if (ObjectType* still = f.get()) still->object().setLocalRotation(eng::Quat(1, 0, 0, 0));
        SortItems();
    }
    // 5.
    addingObject = false;
}

// ---- layout -------------------------------------------------------------------------------------

eng::Vec3 SlideController::StackSlot(int k) const {
    const eng::Vec3 base = ringPos1 ? ringPos1->position() : object().position();
    return base + eng::Vec3(0, kStackStep * static_cast<float>(k), 0);
}

// Dead references must go before the loop, which dereferences every entry. Closing the gaps also
// lowers the floats above them, as each slot follows from the index.
void SlideController::SortItems() {
    // Floats destroyed elsewhere leave the stack here.
    inputObjects.erase(std::remove_if(inputObjects.begin(), inputObjects.end(),
                                      [](const eng::Ref<ObjectType>& r) { return !r; }),
                       inputObjects.end());
    eng::TweenManager& tw = engine().tweens();
    for (std::size_t k = 0; k < inputObjects.size(); ++k)
        tw.move(&inputObjects[k]->object(), StackSlot(static_cast<int>(k)), objectMoveTime);
}

// ---- the bubble ---------------------------------------------------------------------------------

eng::Object* SlideController::SpriteOf(int type) const {
    switch (type) {
        case Types::SINGLERING: return singleSprite.get();
        case Types::MULTIPLERING: return multiSprite.get();
        case Types::TRIPLERING: return waterMelonSprite.get();
        case Types::QUADROLING: return bananaSprite.get();
        case Types::UNICORN: return unicornSprite.get();
        default: return nullptr;
    }
}

void SlideController::hideBubble() {
    // Every icon is hidden, whatever the current list holds, because the last drawing may have
    // shown kinds that are no longer wished.
    for (const auto* s : {&singleSprite, &multiSprite, &waterMelonSprite, &bananaSprite, &unicornSprite}) setShown(*s, false);
    for (auto& t : tasksText)
        if (t) t->object().setActive(false);
    for (auto& b : bubbles) setShown(b, false);
}

// Removes finished wishes from the caller's own list, so everyone who shares that list loses them
// too.
void SlideController::WriteTask(std::vector<BotTask>& tasks, bool open) {
    if (!open) {
        hideBubble();
        isFull = false;
        return;
    }
    bool removed = false;
    // Going backwards, an erase shifts only entries already looked at, so none is skipped.
    for (std::size_t i = tasks.size(); i-- > 0;)
        if (tasks[i].total < 1) {
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    if (tasks.empty()) {
        hideBubble();
        isFull = false;
        return;
    }
    if (removed) {
        hideBubble();
        // Goes one level deep at most: no entry below 1 is left, so the second call removes
        // nothing and draws.
        WriteTask(tasks, true);
        return;
    }
    isFull = false;
    hideBubble();
    const std::size_t n = tasks.size();
    // The bubble is chosen by the number of wishes: two wishes show bubbles[1]. With more wishes
    // than bubbles none is shown, but icons and counts still are.
    if (n - 1 < bubbles.size()) setShown(bubbles[n - 1], true);
    for (std::size_t k = 0; k < n; ++k) {
        // Wish k puts its icon at spritePos[k] and its count in tasksText[k]; a kind without a
        // sprite still gets its count.
        if (eng::Object* icon = SpriteOf(tasks[k].type)) {
            icon->setActive(true);
            if (k < spritePos.size() && spritePos[k]) icon->setPosition(spritePos[k]->position());
        }
        if (k < tasksText.size() && tasksText[k]) {
            tasksText[k]->object().setActive(true);
            tasksText[k]->text = std::to_string(tasks[k].total);
        }
    }
}

}  // namespace fp
