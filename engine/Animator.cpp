/*
 * Plays clips on stacked layers, started by name or by triggers. An update first turns set
 * triggers into play calls, then advances the layers and fires the events they cross, and poses
 * last, so the pose shows what the event handlers did. Handlers run in the middle of advancing and
 * may play, stop or reset states. Those calls bump a shared generation counter, by which
 * fireEvents and advance notice the change and give up the rest of their step.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace eng {

namespace {

// Walks up to the root, putting each parent's name in front: a wheel in a cart in a ride gives
// "ride/cart/wheel".
std::string pathOf(const Object& o) {
    std::string path = o.name;
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Passes one update may run through before the rest is dropped, so a huge step over a very short
// looping clip cannot stall the frame.
constexpr int kMaxPassesPerUpdate = 64;

}  // namespace

// ---- parameters ----

Animator::Trigger* Animator::Triggers::find(std::string_view name) {
    // Slots from `used` on hold no trigger; comparing them too would let an empty name match an
    // unused one.
    for (std::size_t i = 0; i < used; ++i)
        if (first[i].name == name) return &first[i].value;
    auto it = more.find(name);
    return it == more.end() ? nullptr : &it->second;
}

// The cast is sound because the other overload writes nothing.
const Animator::Trigger* Animator::Triggers::find(std::string_view name) const {
    return const_cast<Triggers*>(this)->find(name);
}

// The first eight distinct names take inline slots in order, the ninth goes to the map. Neither
// store moves its entries when a name is added, so a returned reference outlives later insertions.
Animator::Trigger& Animator::Triggers::operator[](const std::string& name) {
    if (Trigger* t = find(name)) return *t;
    if (used < kInline) {
        first[used].name = name;
        first[used].value = Trigger{};
        return first[used++].value;
    }
    return more[name];
}

void Animator::setTrigger(const std::string& name) {
    Trigger& t = params_->triggers[name];
    t.set = true;
    ++t.count;
    t.at = now();
}

void Animator::resetTrigger(const std::string& name) {
    if (Trigger* t = params_->triggers.find(name)) t->set = false;
}

bool Animator::getTrigger(const std::string& name) const {
    const Trigger* t = params_->triggers.find(name);
    return t && t->set;
}

int Animator::triggerCount(const std::string& name) const {
    const Trigger* t = params_->triggers.find(name);
    return t ? t->count : 0;
}

double Animator::secondsSinceTrigger(const std::string& name) const {
    const Trigger* t = params_->triggers.find(name);
    if (!t || t->count == 0) return std::numeric_limits<double>::infinity();
    return now() - t->at;
}

bool Animator::getBool(const std::string& name) const {
    auto it = params_->bools.find(name);
    return it != params_->bools.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
    auto it = params_->floats.find(name);
    return it == params_->floats.end() ? 0.0f : it->second;
}

int Animator::getInteger(const std::string& name) const {
    auto it = params_->ints.find(name);
    return it == params_->ints.end() ? 0 : it->second;
}

// ---- layers ----

Animator::Layer& Animator::layerAt(int layer) {
    auto& layers = states_->layers;
    // A negative index lands on the base layer.
    std::size_t i = static_cast<std::size_t>(std::max(layer, 0));
    // Fills the gap up to the index: asking for layer 2 of none makes layer 0 with weight 1, then
    // 1 and 2 with weight 0. Growing can move the vector, so a Layer reference must not be kept
    // across this call.
    while (layers.size() <= i) {
        Layer l;
        l.weight = layers.empty() ? 1.0f : 0.0f;
        layers.push_back(l);
    }
    return layers[i];
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    layerAt(layer).weight = weight;
}

float Animator::getLayerWeight(int layer) const {
    if (layer < 0) return 0;
    const auto& layers = states_->layers;
    if (static_cast<std::size_t>(layer) < layers.size()) return layers[layer].weight;
    // A layer not made yet reports the weight layerAt would give it.
    return layer == 0 ? 1.0f : 0.0f;
}

// ---- states ----

const AnimationClip* Animator::findClip(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animator::play(const std::string& state, int layer, float normalizedTime) {
    const AnimationClip* clip = findClip(state);
    if (!clip) {
        std::fprintf(stderr, "Animator on '%s': no state \"%s\"\n", pathOf(object()).c_str(), state.c_str());
        return false;
    }
    Layer& l = layerAt(layer);
    // findClip points into `clips`, so the difference is the clip's index.
    l.clip = static_cast<int>(clip - clips.data());
    // NaN and infinity start at 0, as do negative times. A looping clip then keeps the fraction
    // (2.25 becomes 0.25, and 1 becomes 0), while any other is held at its end.
    float n = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    if (clip->loop) n -= std::floor(n);
    else n = std::min(n, 1.0f);
    l.time = n * std::max(clip->length, 0.0f);
    l.playing = true;
    ++states_->generation;
    // Clamped as in layerAt, since pose ignores a negative layer.
    pose(std::max(layer, 0));
    return true;
}

void Animator::stop(int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= states_->layers.size()) return;
    states_->layers[layer].playing = false;
    ++states_->generation;
}

const std::string& Animator::currentState(int layer) const {
    static const std::string none;
    if (layer < 0 || static_cast<std::size_t>(layer) >= states_->layers.size()) return none;
    int c = states_->layers[layer].clip;
    // `clips` is public and may have shrunk since play stored the index.
    return c >= 0 && static_cast<std::size_t>(c) < clips.size() ? clips[c].name : none;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= states_->layers.size()) return 0;
    const Layer& l = states_->layers[layer];
    if (l.clip < 0 || static_cast<std::size_t>(l.clip) >= clips.size()) return 0;
    float len = clips[l.clip].length;
    // A clip without length counts as finished, which also avoids dividing by zero.
    return len > 0 ? l.time / len : 1.0f;
}

bool Animator::isPlaying(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= states_->layers.size()) return false;
    const Layer& l = states_->layers[layer];
    return l.playing && l.clip >= 0;
}

void Animator::reset() {
    *params_ = Parameters{};
    // Only the layers are cleared, not the whole States: the generation must keep counting up so
    // that a fireEvents in progress sees the change, and `warned` keeps its reported methods.
    states_->layers.clear();
    ++states_->generation;
    if (const AnimationClip* c = defaultState.empty() ? nullptr : findClip(defaultState)) play(c->name, c->layer);
}

// ---- fields and lifecycle ----

void Animator::fields(FieldVisitor& v) {
    v.field("clips", clips);
    v.field("defaultState", defaultState);
    v.field("speed", speed);
}

void Animator::wake() {
    for (const AnimationClip& c : clips) {
        std::string p = c.problems();
        if (!p.empty()) std::fprintf(stderr, "Animator on '%s': %s", pathOf(object()).c_str(), p.c_str());
    }
    if (defaultState.empty()) return;
    const AnimationClip* c = findClip(defaultState);
    if (!c) {
        std::fprintf(stderr, "Animator on '%s': default state \"%s\" is not a clip\n", pathOf(object()).c_str(),
                     defaultState.c_str());
        return;
    }
    bool played = false;
    // A stopped or finished state counts as played; a layer made just by setting its weight has
    // clip -1 and does not.
    for (const Layer& l : states_->layers) played = played || l.clip >= 0;
    if (!played) play(c->name, c->layer);
}

void Animator::update() {
    startTriggeredClips();
    float step = time().deltaTime * std::max(speed, 0.0f);
    // The size is read again each time round, because a handler may add layers or reset them.
    for (std::size_t i = 0; i < states_->layers.size(); ++i) {
        advance(static_cast<int>(i), step);
        // A handler deactivated or disabled the animator: it stops where it is.
        if (!isActiveAndEnabled()) return;
    }
    // Posing waits until the layers have advanced, then runs from low to high so that later layers
    // override earlier ones.
    for (std::size_t i = 0; i < states_->layers.size(); ++i) pose(static_cast<int>(i));
}

void Animator::startTriggeredClips() {
    for (const AnimationClip& c : clips) {
        if (c.trigger.empty()) continue;
        Trigger* t = params_->triggers.find(c.trigger);
        if (!t || !t->set) continue;
        // Consumed before playing, so when several clips name one trigger, the first in the list
        // gets it. With different triggers on one layer, the later clip wins.
        t->set = false;
        play(c.name, c.layer);
    }
}

// Splits the step at clip ends. A looping clip of length 1 at 0.75 with a step of 0.5 fires events
// from 0.75 through 1, wraps with 0.25 left, fires those from 0 up to 0.25 and stores 0.25. The
// layer's time is written after the events, so a handler still reads the time before the step.
void Animator::advance(int layer, float seconds) {
    Layer& l = states_->layers[layer];
    if (!l.playing || l.clip < 0 || static_cast<std::size_t>(l.clip) >= clips.size()) return;
    const int clipIndex = l.clip;
    const float length = std::max(clips[clipIndex].length, 0.0f);
    const bool loop = clips[clipIndex].loop;
    float t = l.time;
    float rest = seconds;
    for (int pass = 0;; ++pass) {
        float end = t + rest;
        // Landing exactly on the end takes the branch below, which includes events at the end. A
        // zero-length clip goes there too and finishes at once, even when it loops.
        if (end < length) {
            if (!fireEvents(clipIndex, t, end, false)) return;
            t = end;
            break;
        }
        if (!fireEvents(clipIndex, t, length, true)) return;
        rest = end - length;
        if (!loop || length <= 0) {
            // Fetched anew: a handler can add a layer through setLayerWeight, which moves the
            // vector without changing the generation.
            Layer& done = states_->layers[layer];
            done.time = length;
            done.playing = false;
            const std::string next = clips[clipIndex].next;
            // The next clip starts at 0; time left over from this step is not carried into it.
            if (!next.empty()) play(next, layer);
            return;
        }
        t = 0;
        // After 64 passes the whole passes left are skipped with their events, but the phase is
        // kept: 36.25 left of a length of 1 becomes 0.25, which the next pass finishes.
        if (pass + 1 >= kMaxPassesPerUpdate) rest = std::fmod(rest, length);
    }
    states_->layers[layer].time = t;
}

bool Animator::fireEvents(int clip, float from, float to, bool inclusiveEnd) {
    const auto& events = clips[clip].events;
    std::vector<std::size_t> nested;
    std::vector<std::size_t>& due = firing_ ? nested : due_;
    due.clear();
    for (std::size_t i = 0; i < events.size(); ++i) {
        float e = events[i].time;
        // The end is normally left out because the next step starts there: an event at 0.5 is
        // skipped by 0 to 0.5 and fired by 0.5 to 1. The last step of a pass includes it, as no
        // later step would.
        if (e >= from && (e < to || (inclusiveEnd && e <= to))) due.push_back(i);
    }
    if (due.empty()) return true;
    // In time order, ties in list order: an insertion sort, stable and without std::stable_sort's buffer.
    for (std::size_t k = 1; k < due.size(); ++k)
        for (std::size_t j = k; j > 0 && events[due[j]].time < events[due[j - 1]].time; --j) std::swap(due[j], due[j - 1]);
    unsigned gen = states_->generation;
    const bool outer = !firing_;
    firing_ = true;
    bool same = true;
    AnimationEvent nestedEvent;
    AnimationEvent& e = outer ? event_ : nestedEvent;
    for (std::size_t i : due) {
        // Copied: a handler may change the clips or the layer.
        e = clips[clip].events[i];
        send(e);
        // A changed generation drops the remaining due events.
        if (gen != states_->generation) {
            same = false;
            break;
        }
    }
    // A nested call leaves the flag set, because the outer one is still walking due_.
    if (outer) firing_ = false;
    return same;
}

void Animator::send(const AnimationEvent& e) {
    bool handled = false;
    const auto& comps = object().components();
    // Indexed: a handler may add components.
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i]->receiveMessage(e.method, e.argument)) handled = true;
    // The insert succeeds once per method name, which limits the warning to the first unhandled
    // event.
    if (!handled && states_->warned.insert(e.method).second)
        std::fprintf(stderr, "Animator on '%s': no component receives the event \"%s\"\n", pathOf(object()).c_str(),
                     e.method.c_str());
}

void Animator::pose(int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= states_->layers.size()) return;
    const Layer& l = states_->layers[layer];
    if (l.clip < 0 || static_cast<std::size_t>(l.clip) >= clips.size()) return;
    // Written as a negation so that a NaN weight is skipped as well. The base layer poses whatever
    // its weight.
    if (layer > 0 && !(l.weight > 0)) return;
    for (const AnimationTrack& tr : clips[l.clip].tracks) {
        TrackProperty p;
        if (tr.keys.empty() || !tr.parseProperty(p)) continue;
        // An empty path means the animator's own object; a path that finds nothing skips the
        // track.
        Object* target = tr.path.empty() ? &object() : object().find(tr.path);
        if (!target) continue;
        Vec3 v = tr.sample(l.time);
        switch (p) {
            case TrackProperty::LocalPosition: target->setLocalPosition(v); break;
            case TrackProperty::LocalEuler: target->setLocalEuler(v); break;
            case TrackProperty::LocalScale: target->setLocalScale(v); break;
        }
    }
}

double Animator::now() const { return time().time; }

}  // namespace eng
