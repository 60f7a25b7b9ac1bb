#pragma once
// Animator: the animation state of a character or a ride. Game code sets parameters; the
// window renderer reads them to pose the model (bobbing, squash, a hop after a trigger); clips
// from content move child objects and call methods at marked moments (loops of rides).
//
// Sections: parameters · layers · states · fields and lifecycle.
//
// Parameters are by case-sensitive name; a name never set reads false / 0. They live as long as
// the component: set while the object is inactive, or across a deactivation, they are kept.
// A component copy starts with none (they are runtime state, like the playing states).
//
// States are the clips (a state's name is its clip's name). Each layer plays one state at a time;
// `update` advances it by deltaTime × speed seconds, fires the events crossed in that step in time
// order, then poses the tracked objects. An event at time e fires once per pass, on the step that
// goes from before e to e or past it (an event at the clip's end fires as the pass ends). The
// event calls Component::receiveMessage(method, argument) on every component of the animator's
// object. Layers pose in order, so a later layer with weight above 0 overrides an earlier one on
// the same property; layers of weight 0 still advance and fire events but do not pose.
#include <array>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/BlockPool.h"
#include "engine/Component.h"
#include "engine/Fresh.h"

namespace eng {

class Animator : public ComponentOf<Animator> {
public:
    std::vector<AnimationClip> clips;  // the states
    std::string defaultState;          // optional: played from its start when the animator wakes
    float speed = 1;                   // playback rate, 1 is normal; below 0 reads as 0

    // ---- parameters ----
    // A trigger stays set until reset, or consumed by a clip that names it (see AnimationClip).
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getTrigger(const std::string& name) const;
    // How often the trigger was set since the animator was made.
    int triggerCount(const std::string& name) const;
    // Seconds of game time since the trigger was last set; infinity when never.
    double secondsSinceTrigger(const std::string& name) const;
    void setBool(const std::string& name, bool v) { params_->bools[name] = v; }
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float v) { params_->floats[name] = v; }
    float getFloat(const std::string& name) const;
    void setInteger(const std::string& name, int v) { params_->ints[name] = v; }
    int getInteger(const std::string& name) const;
    // Read-only views for the state dump and the renderer.
    // Parameters by name. The map nodes come from the block pool: a float made for every ride sets
    // its animator's speed without asking the heap.
    template <class V>
    using ParameterMap = std::map<std::string, V, std::less<std::string>, blockpool::Allocator<std::pair<const std::string, V>>>;
    const ParameterMap<bool>& bools() const { return params_->bools; }
    const ParameterMap<float>& floats() const { return params_->floats; }
    const ParameterMap<int>& integers() const { return params_->ints; }

    // ---- layers: 0 is the base layer (weight 1 by default), the others start at weight 0 ----
    void setLayerWeight(int layer, float weight);
    float getLayerWeight(int layer) const;

    // ---- states ----
    // Plays `state` on `layer` from `normalizedTime` (0 the start, 1 the end; a looping clip
    // wraps larger values) and poses at once. No events fire for the skipped part. An unknown
    // state warns (standard error) and returns false.
    bool play(const std::string& state, int layer = 0, float normalizedTime = 0);
    // Stops the layer's state where it is (the pose stays).
    void stop(int layer = 0);
    // The layer's state name ("" when none); a finished clip stays current.
    const std::string& currentState(int layer = 0) const;
    // 0..1 through the current pass (1 once a non-looping clip has ended), 0 when none.
    float normalizedTime(int layer = 0) const;
    // True while the layer's state advances (a non-looping clip stops at its end).
    bool isPlaying(int layer = 0) const;
    // Forgets every parameter and state, sets layer weights back, then plays the default state.
    void reset();
    // The clip of that name, or nullptr.
    const AnimationClip* findClip(const std::string& name) const;

    // ---- fields and lifecycle ----
    // "clips", "defaultState", "speed"
    void fields(FieldVisitor& v) override;
    // Reports bad clip data (standard error, naming the object), then plays the default state
    // unless something was played before.
    void wake() override;
    void update() override;

private:
    struct Trigger {
        bool set = false;
        int count = 0;
        double at = 0;  // game time of the last set
    };
    // The triggers by name. The first few live inline, so an animator made or reset in play sets
    // its usual triggers without allocating; more go to a map.
    struct Triggers {
        static constexpr std::size_t kInline = 8;
        struct Named {
            std::string name;
            Trigger value;
        };
        std::array<Named, kInline> first;
        std::size_t used = 0;
        std::map<std::string, Trigger, std::less<>> more;
        Trigger* find(std::string_view name);
        const Trigger* find(std::string_view name) const;
        Trigger& operator[](const std::string& name);  // made unset when missing
    };
    struct Parameters {
        Triggers triggers;
        ParameterMap<bool> bools;
        ParameterMap<float> floats;
        ParameterMap<int> ints;
    };
    struct Layer {
        int clip = -1;      // index into clips, -1 none
        float time = 0;     // seconds into the current pass
        bool playing = false;
        float weight = 0;
    };
    struct States {
        std::vector<Layer> layers;
        unsigned generation = 0;       // bumped by every play, stop and reset: an event handler may call them
        std::set<std::string> warned;  // methods nobody received, reported once
    };

    Layer& layerAt(int layer);
    void startTriggeredClips();
    void advance(int layer, float seconds);
    // Fires the events of `clip` with from <= time < to (or <= to when `inclusiveEnd`) in time
    // order; false when a handler played, stopped or reset a state.
    bool fireEvents(int clip, float from, float to, bool inclusiveEnd);
    void send(const AnimationEvent& e);
    void pose(int layer);
    double now() const;

    Fresh<Parameters> params_;
    Fresh<States> states_;
    // fireEvents' list of due events and the copy of the one being sent, kept so that an effect's
    // every open and close does not allocate; a handler that makes the same animator fire again
    // gets its own.
    std::vector<std::size_t> due_;
    AnimationEvent event_;
    bool firing_ = false;
};

}  // namespace eng
