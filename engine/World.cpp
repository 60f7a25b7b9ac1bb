/*
 * Owns the objects and drives their components through wake, enable, start, the frame hooks,
 * disable and destroy. objects_ holds the owning pointers, while the roots, update list, start
 * queue and batch hold raw ones, so destroyNow has to take an object out of those before it is
 * freed. Attaching and activating both lead to wakeAndEnable, at once or when the outermost batch
 * ends. Enabling queues a component for runStarts, and the update walks pass over it until it has
 * started. destroy only marks and queues; flushDestroys does the removal.
 */
#include "engine/World.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <typeinfo>
#include <unordered_map>

#include "engine/BlockPool.h"
#include "engine/Engine.h"

namespace eng {

namespace {

// Runs one hook and logs a std::exception instead of letting it out, so one failing component does
// not stop the loop over the others. Callers set their state flags before the call, so a hook that
// throws counts as having run.
template <class F>
void guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s of %s failed: %s\n", hook, typeid(c).name(), e.what());
    }
}

// Appends parents before their children; destroyNow walks the result backwards to reach children
// first.
void collectSubtree(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Object* ch : o->children()) collectSubtree(ch, out);
}

// Points references that lead into a template's subtree at the matching part of its copy.
class RemapVisitor final : public FieldVisitor {
public:
    // (template object, its copy), sorted by the template object.
    const std::vector<std::pair<const Object*, Object*>>& map;
    explicit RemapVisitor(const std::vector<std::pair<const Object*, Object*>>& m) : map(m) {}
    void visit(const char*, bool&) override {}
    void visit(const char*, int&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, Vec2&) override {}
    void visit(const char*, Vec3&) override {}
    void visit(const char*, Color&) override {}
    void visit(const char*, std::vector<int>&) override {}
    void visit(const char*, std::vector<float>&) override {}
    void visit(const char*, std::vector<std::string>&) override {}
    void visit(const char*, std::vector<Vec3>&) override {}
    void visitRef(const char*, RefSlot& s) override { remap(s); }
    void visitRefList(const char*, RefListSlot& l) override {
        for (std::size_t i = 0; i < l.size(); ++i) remap(l.at(i));
    }
    // A single record is treated as a list of one, so references nested inside it are remapped
    // too.
    void visitRecord(const char*, RecordListSlot& r) override { r.visitElement(0, *this); }
    void visitRecordList(const char*, RecordListSlot& r) override {
        for (std::size_t i = 0; i < r.size(); ++i) r.visitElement(i, *this);
    }

private:
    // A target outside the template is not in the map and stays as it is, so the copy then shares
    // it with the template. A component is matched by its index: a reference to component 2 of a
    // template child becomes component 2 of that child's copy.
    void remap(RefSlot& s) {
        Object* target = s.targetObject();
        if (!target) return;
        // std::less orders unrelated pointers consistently, and the search must use the same order
        // instantiate sorted the map with.
        auto it = std::lower_bound(map.begin(), map.end(), target,
                                   [](const std::pair<const Object*, Object*>& e, const Object* o) {
                                       return std::less<const Object*>{}(e.first, o);
                                   });
        if (it == map.end() || it->first != target) return;
        if (s.refersToObject()) {
            s.assignObject(it->second);
            return;
        }
        Component* c = s.targetComponent();
        const auto& src = target->components();
        for (std::size_t i = 0; i < src.size(); ++i)
            if (src[i].get() == c && i < it->second->components().size()) {
                s.assignComponent(it->second->components()[i].get());
                return;
            }
    }
};

}  // namespace

// Components sort by execution order, then by creation order (which is scene order for loaded
// scenes, since the loader creates objects depth first).
struct ComponentOrder {
    // Lower numbers go first: -10 before 0, and between two zeros the one attached earlier. No two
    // attached components share order_, so there are no ties between different components.
    bool operator()(const Component* a, const Component* b) const {
        int ea = a->executionOrder(), eb = b->executionOrder();
        if (ea != eb) return ea < eb;
        return a->order_ < b->order_;
    }
};

namespace {
constexpr std::size_t kMostKeptNames = 256;  // enough for a park's copies in flight; the rest go back
}  // namespace

World::World(Engine& engine) : engine_(&engine), routines_(engine.time()) {
    // Names of copies that outgrow the string's own buffer ("FloatMultipleRingDonut") come from
    // kept storage; a few ready from the start serve a park that reaches a new peak of copies
    // in flight without a new allocation in the middle of play.
    constexpr std::size_t kReadyNames = 64, kReadyNameLength = 48;
    // Reserving the cap up front means keepName never has to grow this vector.
    spareNames_.reserve(kMostKeptNames);
    for (std::size_t i = 0; i < kReadyNames; ++i) spareNames_.emplace_back().reserve(kReadyNameLength);
}

World::~World() {
    // Routines stop while the objects and components still exist; the lists of raw pointers are
    // emptied before objects_ frees what they point to.
    routines_.stopEverything();
    // Objects die without callbacks at shutdown; clear parent links first so nothing walks freed nodes.
    updateList_.clear();
    pendingAdd_.clear();
    startQueue_.clear();
    roots_.clear();
    objects_.clear();
}

// ---- creation and destruction -----------------------------------------------------------------

Object& World::create(std::string name, Object* parent, bool active) {
    // Pooled storage: a float copied from its template takes the block of one destroyed before
    // (given back once no reference to the old one is left).
    auto obj = std::allocate_shared<Object>(blockpool::Allocator<Object>{}, *this);
    Object& o = *obj;
    o.name = std::move(name);
    // Ids only count up, so a new object does not take over the id of a destroyed one.
    o.id_ = nextObjectId_++;
    o.activeSelf_ = active;
    objects_.push_back(std::move(obj));
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
        // The parent's layer is just the starting value; instantiate overwrites it with the
        // template's.
        o.layer = parent->layer;
    } else {
        roots_.push_back(&o);
    }
    // Taken from the spare lists to avoid allocating. They are locals rather than members because
    // a wake inside onActivated may create more objects, and that nested call needs lists of its
    // own.
    std::vector<Object*> on = takeObjectList(), off = takeObjectList();
    // An object without a parent counts as having an active one, so its own flag decides.
    o.refreshActive(parent ? parent->activeInHierarchy_ : true, on, off);
    if (!on.empty()) onActivated(on);
    giveBack(std::move(on));
    giveBack(std::move(off));
    return o;
}

// Copies a subtree in passes: objects, then components, then references, then active flags. Each
// pass relies on the one before being complete for the whole tree, since a reference may point at
// any object or component in it. The batch holds back wakes until the end.
Object& World::instantiate(const Object& templ, Object* parent) {
    beginBatch();
    // Kept lists (a wake during the copy's activation may copy another template).
    std::vector<std::pair<const Object*, Object*>> pairs = takePairList(), map = takePairList();
    // Build the tree inactive, so nothing wakes before its references are remapped.
    auto copyTree = [&](auto&& self, const Object& src, Object* dstParent) -> Object& {
        Object& dst = create(copyName(src.name), dstParent, false);
        dst.tag = src.tag;
        dst.layer = src.layer;
        dst.localPosition_ = src.localPosition_;
        dst.localRotation_ = src.localRotation_;
        dst.localScale_ = src.localScale_;
        // Recorded parent first; the flag pass below relies on this by walking the pairs in
        // reverse.
        pairs.emplace_back(&src, &dst);
        for (Object* ch : src.children_) self(self, *ch, &dst);
        return dst;
    };
    Object& root = copyTree(copyTree, templ, parent);
    for (auto& [src, dst] : pairs) {
        dst->components_.reserve(src->components_.size());
        // Clones are attached in the template's order, because RemapVisitor finds a component's
        // copy by its index.
        for (auto& c : src->components_) dst->attach(c->clone());
    }
    // A sorted copy for the lookup; pairs itself has to keep its tree order for the loops below.
    map.assign(pairs.begin(), pairs.end());
    std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) {
        return std::less<const Object*>{}(a.first, b.first);
    });
    RemapVisitor remap(map);
    for (auto& [src, dst] : pairs)
        for (auto& c : dst->components_) c->fields(remap);
    // Children first, so that the root's activation sees the final flags of the whole subtree.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        Object* dst = it->second;
        if (it->first->activeSelf_) {
            // The root's flag must go through setActive, which activates the subtree; setting it
            // directly here would skip that.
            if (dst == &root) continue;
            dst->activeSelf_ = true;  // parent still inactive: nothing activates yet
        }
    }
    // RemapVisitor holds a reference to this list, so it can go back only after the last remap.
    giveBack(std::move(map));
    if (templ.activeSelf_) root.setActive(true);
    giveBack(std::move(pairs));
    // If this closes the outermost batch, wake and onEnable of the copy run here, before the
    // caller receives it. start waits for runStarts.
    endBatch();
    return root;
}

// The outer batch keeps the inner instantiate from waking the copy: its endBatch only lowers the
// depth from 2 to 1, and the wake comes at the endBatch below, with the pose already set.
Object& World::instantiate(const Object& templ, Vec3 position, Quat rotation, Object* parent) {
    // Place before anything wakes: a template copied inactive keeps its pose for later.
    beginBatch();
    Object& o = instantiate(templ, parent);
    o.setPosition(position);
    o.setRotation(rotation);
    endBatch();
    return o;
}

void World::destroy(Object* o) {
    if (!o || o->destroyPending_) return;
    std::vector<Object*> sub = takeObjectList();
    collectSubtree(o, sub);
    // Marking the whole subtree makes a later destroy of a child a no-op, so it is not queued
    // separately from its parent.
    for (Object* s : sub) s->destroyPending_ = true;
    giveBack(std::move(sub));
    // Only the top object is queued. destroyNow collects the subtree afresh, so children added
    // before the flush go with it.
    destroyQueue_.push_back(o);
}

void World::dontDestroyOnLoad(Object* o) {
    if (!o) return;
    // destroyScene checks the persistent flag on roots only, so the object has to become one to
    // survive.
    if (o->parent_) o->setParent(nullptr, true);
    o->persistent_ = true;
}

void World::destroyScene() {
    // Collected first, because destroyNow removes entries from roots_.
    std::vector<Object*> doomed;
    for (Object* r : roots_)
        if (!r->persistent_) doomed.push_back(r);
    for (Object* r : doomed) destroyNow(r);
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](Object* o) {
                                           return std::find(doomed.begin(), doomed.end(), o->root()) != doomed.end();
                                       }),
                        destroyQueue_.end());
}

void World::flushDestroys() {
    // An onDisable or onDestroy hook may queue more objects. Swapping the queue out lets them
    // collect in an empty one, and the loop goes on until no more arrive.
    while (!destroyQueue_.empty()) {
        std::vector<Object*> q = takeObjectList();
        q.swap(destroyQueue_);
        for (Object* o : q) destroyNow(o);
        giveBack(std::move(q));
    }
}

// Removes a subtree at once: deactivation first, then onDestroy, then unlinking, then freeing.
// Hooks therefore run while the whole subtree is still linked and allocated.
void World::destroyNow(Object* o) {
    std::vector<Object*> sub = takeObjectList();
    collectSubtree(o, sub);
    // Set again here because destroyScene comes straight to this function and children may have
    // joined since destroy marked the subtree.
    for (Object* s : sub) s->destroyPending_ = true;
    std::vector<Object*> on = takeObjectList(), off = takeObjectList();
    o->refreshActive(false, on, off);  // destroyPending_ forces everything inactive
    if (!off.empty()) onDeactivated(off);
    giveBack(std::move(on));
    giveBack(std::move(off));
    // Backwards through a parent-first list, so children get onDestroy before their parents.
    for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
        for (auto& c : (*it)->components_) {
            routines_.stopAll(*c);
            // A component that never woke, such as one on an object that was never active, gets no
            // onDestroy.
            if (c->woke_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            removeFromUpdateList(*c);
            // The start queue holds raw pointers; an entry left behind would dangle once the
            // object is freed.
            if (c->startQueued_) {
                startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c.get()), startQueue_.end());
                c->startQueued_ = false;
            }
        }
    }
    if (o->parent_) {
        auto& sib = o->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), o));
        o->parent_ = nullptr;
    } else {
        removeRoot(o);
    }
    // The subtree may be destroyed inside an open batch, and endBatch would then follow pointers
    // to freed objects. This has to run before the release, since isChildOf reads the objects.
    batch_.erase(std::remove_if(batch_.begin(), batch_.end(), [&](Object* b) { return b->isChildOf(o); }),
                 batch_.end());
    // Takes the name buffers before the objects die, for copyName to reuse.
    for (Object* s : sub) keepName(std::move(s->name));
    // Release last: Refs to the subtree expire here.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::shared_ptr<Object>& p) {
                                      return std::find(sub.begin(), sub.end(), p.get()) != sub.end();
                                  }),
                   objects_.end());
    giveBack(std::move(sub));
}

void World::removeRoot(Object* o) {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
}

void World::addRoot(Object* o) { roots_.push_back(o); }

// ---- lookups ----------------------------------------------------------------------------------

namespace {
// Depth first, an object before its children. Without includeInactive an inactive object hides its
// whole subtree from the search.
template <class P>
Object* findFirst(Object* o, bool includeInactive, P&& pred) {
    if (!includeInactive && !o->activeInHierarchy()) return nullptr;
    if (pred(o)) return o;
    for (Object* ch : o->children())
        if (Object* r = findFirst(ch, includeInactive, pred)) return r;
    return nullptr;
}
// Like findFirst without inactive objects, but goes on past a match, so matches nested under
// matches are found too, in tree order.
template <class P>
void findEvery(Object* o, P&& pred, std::vector<Object*>& out) {
    if (!o->activeInHierarchy()) return;
    if (pred(o)) out.push_back(o);
    for (Object* ch : o->children()) findEvery(ch, pred, out);
}
}  // namespace

Object* World::findByName(std::string_view name, bool includeInactive) const {
    for (Object* r : roots_)
        if (Object* o = findFirst(r, includeInactive, [&](Object* x) { return x->name == name; })) return o;
    return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
    for (Object* r : roots_)
        if (Object* o = findFirst(r, false, [&](Object* x) { return x->tag == tag; })) return o;
    return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : roots_) findEvery(r, [&](Object* x) { return x->tag == tag; }, out);
    return out;
}

// ---- lifecycle --------------------------------------------------------------------------------

void World::beginBatch() { ++batchDepth_; }

// Wakes what the batch gathered, once the outermost batch closes. Objects inactive by then are
// dropped; a later activation brings them back through onActivated.
void World::endBatch() {
    if (--batchDepth_ > 0) return;
    batchDepth_ = 0;
    std::vector<Object*> objs = takeObjectList();
    // Swapped out so that a wake which opens a batch of its own fills an empty list, not the one
    // being read.
    objs.swap(batch_);
    std::vector<Component*> comps = takeComponentList();
    for (Object* o : objs)
        if (o->activeInHierarchy_)
            for (auto& c : o->components_) comps.push_back(c.get());
    giveBack(std::move(objs));
    wakeAndEnable(comps);
    giveBack(std::move(comps));
}

void World::onAttached(Component& c) {
    // Numbered even on an inactive object, so the order among equals follows attachment, not
    // activation.
    c.order_ = nextComponentOrder_++;
    Object& o = c.object();
    if (!o.activeInHierarchy_) return;
    if (batchDepth_ > 0) {
        // Adds the object, not the component, so it may be listed repeatedly. Three components
        // attached in a batch list it three times, which gives nine entries in endBatch;
        // wakeAndEnable cuts them back to three.
        batch_.push_back(&o);
        return;
    }
    std::vector<Component*> one{&c};
    wakeAndEnable(one);
}

void World::onActivated(const std::vector<Object*>& objects) {
    if (batchDepth_ > 0) {
        batch_.insert(batch_.end(), objects.begin(), objects.end());
        return;
    }
    std::vector<Component*> comps = takeComponentList();
    for (Object* o : objects)
        for (auto& c : o->components_) comps.push_back(c.get());
    wakeAndEnable(comps);
    giveBack(std::move(comps));
}

// Hands out a cleared list that keeps its old capacity, or a new one if none is spare. Nested
// callers each get their own, and giveBack returns it for reuse.
std::vector<Object*> World::takeObjectList() {
    if (spareObjectLists_.empty()) return {};
    std::vector<Object*> list = std::move(spareObjectLists_.back());
    spareObjectLists_.pop_back();
    return list;
}

void World::giveBack(std::vector<Object*>&& list) {
    list.clear();
    spareObjectLists_.push_back(std::move(list));
}

// A name short enough for the string's inline buffer is copied directly, as that needs no heap. A
// longer one goes into a spare buffer: where the inline capacity is 15, a name of 22 characters
// fits a spare of 48 without allocating. With no spare left it is an ordinary copy.
std::string World::copyName(const std::string& name) {
    if (spareNames_.empty() || name.size() < std::string().capacity()) return name;
    std::string copy = std::move(spareNames_.back());
    spareNames_.pop_back();
    copy.assign(name);
    return copy;
}

void World::keepName(std::string&& name) {
    // An inline name has no heap buffer worth keeping. On this early return nothing is moved, so
    // the buffer is freed with its object.
    if (name.capacity() <= std::string().capacity() || spareNames_.size() >= kMostKeptNames) return;
    spareNames_.push_back(std::move(name));
}

std::vector<std::pair<const Object*, Object*>> World::takePairList() {
    if (sparePairLists_.empty()) return {};
    std::vector<std::pair<const Object*, Object*>> list = std::move(sparePairLists_.back());
    sparePairLists_.pop_back();
    return list;
}

void World::giveBack(std::vector<std::pair<const Object*, Object*>>&& list) {
    list.clear();
    sparePairLists_.push_back(std::move(list));
}

std::vector<Component*> World::takeComponentList() {
    if (spareComponentLists_.empty()) return {};
    std::vector<Component*> list = std::move(spareComponentLists_.back());
    spareComponentLists_.pop_back();
    return list;
}

void World::giveBack(std::vector<Component*>&& list) {
    list.clear();
    spareComponentLists_.push_back(std::move(list));
}

// Takes each component through wake and onEnable before moving to the next, in ComponentOrder.
// Waking depends only on the object being active; a disabled component wakes too but is not
// enabled.
void World::wakeAndEnable(std::vector<Component*>& comps) {
    // The order is total (a component's attach number breaks ties), so a plain sort keeps it, and
    // unlike a stable sort it needs no buffer.
    std::sort(comps.begin(), comps.end(), ComponentOrder{});
    // std::unique drops only neighbours, which suffices because sorting has put duplicates of a
    // component side by side.
    comps.erase(std::unique(comps.begin(), comps.end()), comps.end());
    for (Component* c : comps) {
        // An earlier wake may have switched this object off again, or destroyed it.
        if (!c->object_->activeInHierarchy_) continue;
        if (!c->woke_) {
            // Set before the call, so a wake that activates objects itself cannot wake this
            // component a second time.
            c->woke_ = true;
            guarded(*c, "wake", [&] { c->wake(); });
        }
        // Checked again because the wake just run may have switched off its object or the
        // component, or already enabled it.
        if (c->object_->activeInHierarchy_ && c->enabled_ && !c->enabledCalled_) enableComponent(*c);
    }
}

// enabledCalled_ keeps onEnable and onDisable in pairs. The bookkeeping comes before the hook, so
// an onEnable that disables its own component finds everything in place to undo.
void World::enableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    addToUpdateList(c);
    // start happens once per component, so enabling it again after it has started queues nothing.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    guarded(c, "onEnable", [&] { c.onEnable(); });
}

// A queued start is left in the queue; runStarts drops it if the component is still disabled by
// then.
void World::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    removeFromUpdateList(c);
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::onDeactivated(const std::vector<Object*>& objects) {
    for (Object* o : objects)
        for (auto& c : o->components_) disableComponent(*c);
    // A second pass, after the onDisable hooks have run, so routines those hooks start on these
    // components are stopped as well.
    for (Object* o : objects)
        for (auto& c : o->components_) routines_.stopAll(*c);
}

void World::addToUpdateList(Component& c) {
    if (c.inUpdateList_) return;
    c.hooks_ = c.frameHooks();
    // A component without frame hooks stays out of the list and costs the walks nothing.
    if (c.hooks_ == 0) return;
    c.inUpdateList_ = true;
    // Inserting now would shift entries under the index forEachUpdatable is using. inUpdateList_
    // is already true, so it also covers components that are still pending.
    if (walking_ > 0) {
        pendingAdd_.push_back(&c);
        return;
    }
    auto it = std::upper_bound(updateList_.begin(), updateList_.end(), &c, ComponentOrder{});
    updateList_.insert(it, &c);
}

void World::removeFromUpdateList(Component& c) {
    if (!c.inUpdateList_) return;
    c.inUpdateList_ = false;
    auto p = std::find(pendingAdd_.begin(), pendingAdd_.end(), &c);
    // Still pending means it was added during this walk and has not reached updateList_ yet.
    if (p != pendingAdd_.end()) {
        pendingAdd_.erase(p);
        return;
    }
    auto it = updateList_.end();
    if (!listHoles_) {  // the holes a walk leaves (nullptr) cannot be ordered: search linearly then
        auto range = std::equal_range(updateList_.begin(), updateList_.end(), &c, ComponentOrder{});
        it = std::find(range.first, range.second, &c);
        if (it == range.second) it = updateList_.end();
    }
    // Full scan, used when the list has holes or the ordered search found nothing.
    if (it == updateList_.end()) it = std::find(updateList_.begin(), updateList_.end(), &c);
    if (it == updateList_.end()) return;
    // Erasing would move later entries down one place and make the walk skip a component, so the
    // slot is emptied and mergePending closes it.
    if (walking_ > 0) {
        *it = nullptr;
        listHoles_ = true;
    } else {
        updateList_.erase(it);
    }
}

void World::mergePending() {
    // Holes go first: ComponentOrder reads through its pointers, so the insertions below must not
    // meet a nullptr.
    if (listHoles_) {
        updateList_.erase(std::remove(updateList_.begin(), updateList_.end(), nullptr), updateList_.end());
        listHoles_ = false;
    }
    for (Component* c : pendingAdd_) {
        auto it = std::upper_bound(updateList_.begin(), updateList_.end(), c, ComponentOrder{});
        updateList_.insert(it, c);
    }
    pendingAdd_.clear();
}

// Calls f on started components that have the given hook. Additions wait in pendingAdd_ and
// removals leave nullptr, so indices stay valid while hooks change the world. A component removed
// before its turn is skipped in the same walk.
template <class F>
void World::forEachUpdatable(std::uint8_t hook, F&& f) {
    ++walking_;
    const std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && (c->hooks_ & hook)) f(*c);
    }
    // Walks can nest, so only the end of the outermost one may change the list's layout.
    if (--walking_ == 0) mergePending();
}

// Components enabled by a start are started in a following round of the same call. The limit of 16
// rounds ends endless chains: if 20 components each enable the next from start, 16 start now and
// the other four on the next call.
void World::runStarts() {
    for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
        // The scratch list is empty here, so the swap gives new arrivals an empty queue while both
        // vectors keep their capacity.
        startScratch_.swap(startQueue_);
        startQueue_.clear();
        std::sort(startScratch_.begin(), startScratch_.end(), ComponentOrder{});  // total: no buffer needed
        for (std::size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            if (!c) continue;
            // Cleared before the checks, so a component skipped below can be queued again by
            // enableComponent.
            c->startQueued_ = false;
            if (c->started_ || !c->woke_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
        }
        startScratch_.clear();
    }
}

void World::runFixedUpdate() {
    // A component whose hook throws is logged and stays in the list, so it is called again on the
    // next pass.
    forEachUpdatable(Component::kFixedUpdate, [](Component& c) { guarded(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
}

void World::runUpdate() {
    forEachUpdatable(Component::kUpdate, [](Component& c) { guarded(c, "update", [&] { c.update(); }); });
}

void World::runLateUpdate() {
    forEachUpdatable(Component::kLateUpdate, [](Component& c) { guarded(c, "lateUpdate", [&] { c.lateUpdate(); }); });
}

void World::broadcastPause(bool paused) {
    // Gathered before any hook runs, because a hook that creates objects would grow objects_
    // during the loop. enabled_ is not checked, so disabled components that have woken are told
    // too.
    std::vector<Component*> comps;
    for (auto& o : objects_)
        if (o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (c->woke_) comps.push_back(c.get());
    std::stable_sort(comps.begin(), comps.end(), ComponentOrder{});
    for (Component* c : comps) guarded(*c, "onApplicationPause", [&] { c->onApplicationPause(paused); });
}

void World::broadcastQuit() {
    // Chosen as in broadcastPause: woken components on active objects, whether enabled or not.
    std::vector<Component*> comps;
    for (auto& o : objects_)
        if (o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (c->woke_) comps.push_back(c.get());
    std::stable_sort(comps.begin(), comps.end(), ComponentOrder{});
    for (Component* c : comps) guarded(*c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
}

}  // namespace eng
