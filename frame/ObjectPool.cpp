/*
 * Keeps lists of ready-made copies of scene templates, so that play can reuse objects instead of
 * creating new ones. wake fills one list per template, and GetPooledObject, GetPooledEffect and
 * GetMoney take the first inactive copy from it or make another. A copy's active flag is the only
 * mark of its being in use: hiding a copy makes it available again. Copies are made as children of
 * the pool, which WatchCollected relies on to tell when money has left the ground.
 */
#include "frame/ObjectPool.h"

#include <algorithm>
#include <cstdio>

#include "engine/Object.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace fp {

ObjectPool* ObjectPool::SharedInstance = nullptr;

// Throws on the first amount outside 0 to kMostCopies. Entries beyond the last template are
// checked too, although wake ignores them.
void ObjectPool::CheckAmounts(const std::vector<eng::Object*>& roots, const std::string& sceneFile) {
    for (const eng::Object* r : roots) {
        if (!r) continue;
        for (const ObjectPool* pool : r->getAllInChildren<ObjectPool>(true)) {
            auto check = [&](const std::vector<int>& amounts, const char* field) {
                for (std::size_t i = 0; i < amounts.size(); ++i) {
                    if (amounts[i] >= 0 && amounts[i] <= kMostCopies) continue;
                    std::string path;
                    // Walks from the pool up to its root, putting each name in front: a pool Money
                    // under Park gives /Park/Money.
                    for (const eng::Object* p = &pool->object(); p; p = p->parent()) path = "/" + p->name + path;
                    throw eng::SceneError(sceneFile + ": the object pool " + path + ": " + field + "[" +
                                          std::to_string(i) + "] asks for " + std::to_string(amounts[i]) +
                                          " copies; a pool makes 0 to " + std::to_string(kMostCopies) + " of a template");
                }
            };
            check(pool->amountPool, "amountPool");
            check(pool->amountPoolForMoney, "amountPoolForMoney");
        }
    }
}

void ObjectPool::fields(eng::FieldVisitor& v) {
    v.field("objects", objects);
    v.field("amountPool", amountPool);
    v.field("maxVisibleMoney", maxVisibleMoney);
    v.field("floatRings", floatRings);
    v.field("moneys", moneys);
    v.field("amountPoolForMoney", amountPoolForMoney);
}

eng::Object* ObjectPool::makeCopy(const eng::Ref<eng::Object>& templ) {
    if (!templ) return nullptr;
    return &world().instantiate(*templ, &object());
}

void ObjectPool::wake() {
    isNotEnough = true;
    SharedInstance = this;

    lists.assign(objects.size(), {});
    for (std::size_t j = 0; j < objects.size(); ++j) {
        // A missing amount counts as 0, but the list still exists, so list indexes stay equal to
        // template indexes.
        const int amount = j < amountPool.size() ? amountPool[j] : 0;
        for (int k = 0; k < amount; ++k) {
            eng::Object* copy = makeCopy(objects[j]);
            if (!copy) break;
            copy->setActive(false);
            lists[j].push_back(copy);
        }
    }

    allFloatRings.assign(floatRings.size(), {});
    activeMoneyCount = 0;

    allMoneys.assign(moneys.size(), {});
    for (std::size_t k = 0; k < moneys.size(); ++k) {
        const int amount = k < amountPoolForMoney.size() ? amountPoolForMoney[k] : 0;
        for (int c = 0; c < amount; ++c) {
            eng::Object* copy = makeCopy(moneys[k]);
            if (!copy) break;
            allMoneys[k].push_back(copy);
            copy->setActive(false);
        }
    }
}

void ObjectPool::onDestroy() {
    // Another pool may have taken over SharedInstance in its own wake; only the current holder
    // clears it.
    if (SharedInstance == this) SharedInstance = nullptr;
}

bool ObjectPool::hasTemplate(int index, const char* operation) {
    if (index >= 0 && static_cast<std::size_t>(index) < objects.size() && objects[static_cast<std::size_t>(index)])
        return true;
    std::fprintf(stderr, "floatpark: warning: %s(%d) on the pool \"%s\": no template at that index\n", operation,
                 index, object().name.c_str());
    return false;
}

eng::Object* ObjectPool::firstInactive(std::vector<eng::Ref<eng::Object>>& list) {
    // Copies destroyed by a user are dropped here rather than handed out.
    list.erase(std::remove_if(list.begin(), list.end(), [](const eng::Ref<eng::Object>& r) { return !r; }),
               list.end());
    for (auto& r : list)
        if (!r->activeSelf()) return r.get();
    return nullptr;
}

// A reused copy comes back inactive and moved to kOutOfSight, a new one active and where
// instantiate put it, so callers must be ready for both. Null means no template, or no free copy
// while isNotEnough is false.
eng::Object* ObjectPool::GetPooledObject(int index) {
    if (!hasTemplate(index, "GetPooledObject")) return nullptr;
    // Covers templates added after wake. It must come before the reference below is taken, since
    // resizing can move the lists.
    if (lists.size() < objects.size()) lists.resize(objects.size());
    auto& list = lists[static_cast<std::size_t>(index)];
    if (eng::Object* o = firstInactive(list)) {
        o->setPosition(kOutOfSight);
        return o;
    }
    if (!isNotEnough) return nullptr;
    eng::Object* copy = makeCopy(objects[static_cast<std::size_t>(index)]);
    if (!copy) return nullptr;
    copy->setActive(true);
    list.push_back(copy);
    return copy;
}

// Takes back a copy in use: hides the first active one and moves it to the end of its list, so
// repeated calls work through the copies. With A, B and C active, the first call returns A and
// leaves the order B, C, A.
eng::Object* ObjectPool::GetPooledActiveObject(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lists.size()) return nullptr;
    auto& list = lists[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        eng::Object* o = list[i].get();
        if (!o || !o->activeSelf()) continue;
        o->setActive(false);
        // Copied first, because erase overwrites or destroys the element at i.
        eng::Ref<eng::Object> keep = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        list.push_back(keep);
        return o;
    }
    return nullptr;
}

eng::Object* ObjectPool::GetPooledEffect(int index, float delay) {
    if (!hasTemplate(index, "GetPooledEffect")) return nullptr;
    if (lists.size() < objects.size()) lists.resize(objects.size());
    auto& list = lists[static_cast<std::size_t>(index)];
    eng::Object* o = firstInactive(list);
    // Unlike GetPooledObject, this grows the list whatever isNotEnough says.
    if (!o) {
        o = makeCopy(objects[static_cast<std::size_t>(index)]);
        if (!o) return nullptr;
        list.push_back(o);
    }
    startRoutine(OpenCloseObject(o, delay));
    return o;
}

eng::Routine ObjectPool::OpenCloseObject(eng::Ref<eng::Object> o, float delay) {
    if (!o) co_return;
    o->setActive(true);
    co_await eng::seconds(delay);
    // The object may have been destroyed during the wait, so the Ref is tested again.
    if (o) o->setActive(false);
}

eng::Object* ObjectPool::GetMoney(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= moneys.size() || !moneys[static_cast<std::size_t>(index)]) {
        std::fprintf(stderr, "floatpark: warning: GetMoney(%d) on the pool \"%s\": no money template at that index\n",
                     index, object().name.c_str());
        return nullptr;
    }
    if (allMoneys.size() < moneys.size()) allMoneys.resize(moneys.size());
    auto& list = allMoneys[static_cast<std::size_t>(index)];
    // A reused note is returned still inactive and where it last was; placing and showing it is
    // left to the caller.
    if (eng::Object* o = firstInactive(list)) return o;
    eng::Object* copy = makeCopy(moneys[static_cast<std::size_t>(index)]);
    if (copy) list.push_back(copy);
    return copy;
}

void ObjectPool::WhenCollected(std::vector<eng::Ref<eng::Object>> notes, std::function<void()> then) {
    startRoutine(WatchCollected(std::move(notes), std::move(then)));
}

eng::Routine ObjectPool::WatchCollected(std::vector<eng::Ref<eng::Object>> notes, std::function<void()> then) {
    // A note on the ground is shown and still hangs under the pool; collecting hides it or moves it
    // onto the collector's stack. Once off the ground a note counts as collected, also when the
    // pool hands the same copy out again later.
    std::vector<bool> collected(notes.size(), false);
    bool all = false;
    while (!all) {
        // Waiting before the first test lets the caller show the notes after asking, in the same
        // frame. With an empty list the callback runs after this one wait.
        co_await eng::nextFrame();
        all = true;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const eng::Ref<eng::Object>& n = notes[i];
            // A destroyed note counts as collected too. If A is hidden in frame 3 and shown again
            // in frame 5 while B lies until frame 7, the callback runs in frame 7.
            if (!collected[i] && !(n && n->activeSelf() && n->parent() == &object())) collected[i] = true;
            all = all && collected[i];
        }
    }
    if (then) then();
}

}  // namespace fp
