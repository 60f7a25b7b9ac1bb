#pragma once
// AnimationClip: a keyframed animation an Animator plays as a state of the same name.
//
// A clip moves objects under the animator (tracks) and calls methods at marked times (events).
// Clips are written inline in the Animator's fields in scenes and prefabs:
//
//   "clips": [{ "name": "Swim", "length": 4, "loop": true,
//               "tracks": [{ "path": "Body", "property": "localPosition",
//                            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 1, 0]},
//                                     {"time": 4, "value": [0, 0, 0]}] }],
//               "events": [{ "time": 1.5, "method": "AddConsumer" }] }]
//
// Tracks are linear between keys and hold the first and last key's value outside them. A
// localEuler track interpolates each angle in degrees as written, so 0 → 360 is a full turn.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

class FieldVisitor;

struct AnimationKey {
    float time = 0;    // seconds from the clip's start
    Vec3 value{0};     // world units for positions, degrees for angles, factors for scales
    void fields(FieldVisitor& v);  // "time", "value"
};

enum class TrackProperty { LocalPosition, LocalEuler, LocalScale };

struct AnimationTrack {
    std::string path;                        // "/"-separated child names from the animator's object; "" is the object
    std::string property = "localPosition";  // "localPosition", "localEuler" or "localScale"
    std::vector<AnimationKey> keys;          // ascending times

    // The value at `seconds`; (0, 0, 0) without keys.
    Vec3 sample(float seconds) const;
    // Parses `property`; false for an unknown name.
    bool parseProperty(TrackProperty& out) const;
    void fields(FieldVisitor& v);  // "path", "property", "keys"
};

struct AnimationEvent {
    float time = 0;        // seconds from the clip's start, 0..length
    std::string method;    // called on every component of the animator's object that has it
    std::string argument;  // optional text passed along, "" for none
    void fields(FieldVisitor& v);  // "time", "method", "argument"
};

struct AnimationClip {
    std::string name;      // the state name
    float length = 1;      // seconds per pass, > 0
    bool loop = false;     // start over at the end; otherwise hold the last pose and stop
    int layer = 0;         // the layer the default state and the trigger play it on
    std::string trigger;   // optional: setting this trigger plays the clip from its start (and consumes the trigger)
    std::string next;      // optional: the state to play when a non-looping pass ends
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // What is wrong with the clip's data, one message a line naming the place; "" when it is fine.
    std::string problems() const;
    // "name", "length", "loop", "layer", "trigger", "next", "tracks", "events"
    void fields(FieldVisitor& v);
};

}  // namespace eng
