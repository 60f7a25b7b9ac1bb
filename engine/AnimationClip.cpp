/*
 * Holds the data side of keyframed clips: reading their fields, checking them and sampling a track
 * at a given time. Property names stay text when read, so an unknown one is kept until problems()
 * can report it. sample() relies on ascending key times, which it does not check itself;
 * problems() does.
 */
#include "engine/AnimationClip.h"

#include <cmath>

#include "engine/Fields.h"

namespace eng {

void AnimationKey::fields(FieldVisitor& v) {
    v.field("time", time);
    v.field("value", value);
}

Vec3 AnimationTrack::sample(float seconds) const {
    if (keys.empty()) return Vec3(0);
    if (seconds <= keys.front().time) return keys.front().value;
    // Equal times make a jump: with keys at 0, 2, 2 and 4, sampling at 2 passes both middle keys
    // and starts from the later one.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& b = keys[i];
        if (seconds >= b.time) continue;
        const AnimationKey& a = keys[i - 1];
        // Earlier keys were passed, so a.time <= seconds < b.time and span is above 0. Between
        // value 0 at time 0 and value 1 at time 2, second 1 gives f = 0.5 and the value 0.5.
        float span = b.time - a.time;
        float f = span > 0 ? (seconds - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * f;
    }
    return keys.back().value;
}

// An unknown name leaves `out` untouched, so callers must check the result before using it.
bool AnimationTrack::parseProperty(TrackProperty& out) const {
    if (property == "localPosition") out = TrackProperty::LocalPosition;
    else if (property == "localEuler") out = TrackProperty::LocalEuler;
    else if (property == "localScale") out = TrackProperty::LocalScale;
    else return false;
    return true;
}

void AnimationTrack::fields(FieldVisitor& v) {
    v.field("path", path);
    v.field("property", property);
    v.field("keys", keys);
}

void AnimationEvent::fields(FieldVisitor& v) {
    v.field("time", time);
    v.field("method", method);
    v.field("argument", argument);
}

std::string AnimationClip::problems() const {
    std::string out;
    auto note = [&](const std::string& where, const std::string& what) {
        out += "clip \"" + name + "\"" + where + ": " + what + "\n";
    };
    if (name.empty()) note("", "has no name");
    // Written as !(length > 0) so that NaN fails too; isfinite() adds infinity.
    if (!(length > 0) || !std::isfinite(length)) note("", "length must be above 0 seconds");
    if (layer < 0) note("", "layer must not be negative");
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const AnimationTrack& tr = tracks[t];
        std::string where = " tracks[" + std::to_string(t) + "]";
        TrackProperty p;
        if (!tr.parseProperty(p))
            note(where, "unknown property \"" + tr.property + "\" (localPosition, localEuler or localScale)");
        if (tr.keys.empty()) note(where, "has no keys");
        // Starts at 1 because each key is compared with the one before. Equal times pass, since
        // sample() treats them as a jump.
        for (std::size_t k = 1; k < tr.keys.size(); ++k)
            if (tr.keys[k].time < tr.keys[k - 1].time)
                note(where + ".keys[" + std::to_string(k) + "]", "times must not go down");
    }
    for (std::size_t e = 0; e < events.size(); ++e) {
        std::string where = " events[" + std::to_string(e) + "]";
        if (events[e].method.empty()) note(where, "has no method");
        // Both ends are allowed, so an event may sit exactly at 0 or at length.
        if (events[e].time < 0 || events[e].time > length) note(where, "time must lie within 0..length");
    }
    return out;
}

void AnimationClip::fields(FieldVisitor& v) {
    v.field("name", name);
    v.field("length", length);
    v.field("loop", loop);
    v.field("layer", layer);
    v.field("trigger", trigger);
    v.field("next", next);
    v.field("tracks", tracks);
    v.field("events", events);
}

}  // namespace eng
