#pragma once
// Engine: owns the world and every platform service, and runs one frame at a time.
//
// One frame, in this order:
//   starts of components enabled since the last frame
//   physics steps as needed, each: fixedUpdate calls, the simulation, trigger and collision
//     callbacks, routines waiting for a physics step (deltaTime reads the step, 0.02 s)
//   the input phase (the front end or the input timeline acts here)
//   update calls; navigation agents; routines waiting for a frame, seconds or a condition
//   tweens; lateUpdate calls; deferred destroys; a pending scene load
// The front end draws after runFrame returns.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Time.h"

namespace eng {

class World;
class Random;
class PreferenceStore;
class TweenManager;
class Physics;
class NavSystem;
class SceneManager;
class Input;
class AudioOutput;
class Haptics;
class PublishingServices;
class EventLog;
class DeviceClock;
class ComponentRegistry;

enum class AdsMode { None, Fill, Cancel };

struct EngineConfig {
    std::filesystem::path dataDir;         // preference store, save file, event log
    std::filesystem::path contentDir;      // scenes, prefabs, tables
    std::filesystem::path eventsFile;      // empty: events.jsonl in the data folder
    std::string cohort;
    std::uint64_t seed = 1;
    AdsMode ads = AdsMode::None;
    std::optional<double> now;             // device clock at start, seconds since the epoch (local)
    bool offline = false;
    bool headless = true;
    bool memoryPrefs = false;              // tests: keep preferences in memory only
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    World& world() { return *world_; }
    Time& time() { return time_; }
    Random& random() { return *random_; }
    PreferenceStore& prefs() { return *prefs_; }
    TweenManager& tweens() { return *tweens_; }
    Physics& physics() { return *physics_; }
    NavSystem& nav() { return *nav_; }
    SceneManager& scenes() { return *scenes_; }
    ComponentRegistry& registry() { return *registry_; }
    Input& input() { return *input_; }
    AudioOutput& audio() { return *audio_; }
    Haptics& haptics() { return *haptics_; }
    PublishingServices& services() { return *services_; }
    EventLog& events() { return *events_; }
    DeviceClock& clock() { return *clock_; }
    // A warning from opening the data (a damaged preference store moved aside), empty if none.
    const std::string& startupWarning() const { return startupWarning_; }

    // The front end swaps in real devices; the defaults are silent.
    void setAudio(std::unique_ptr<AudioOutput> a);
    void setHaptics(std::unique_ptr<Haptics> h);

    bool networkReachable() const { return networkReachable_; }
    void setNetworkReachable(bool on) { networkReachable_ = on; }

    // Runs one frame of `realSeconds`. Game time advances by realSeconds × time scale, at most by
    // what the physics steps of one frame cover (maxStepsPerFrame × 0.02 s = 0.16 s): a longer frame
    // loses the rest of its game time, so game time and physics time never drift apart.
    void runFrame(float realSeconds);
    // Called in the input phase of every frame.
    std::function<void()> onInput;

    // The application goes to the background / comes back (pause handlers in execution order).
    void goToBackground();
    void comeBack();
    bool inBackground() const { return background_; }
    // Quits as a phone does: to the background first, then the quit handlers. Idempotent.
    void quit();
    bool quitting() const { return quit_; }
    // Asks the front end to quit after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    EngineConfig config_;
    Time time_;
    double physicsDebt_ = 0;
    std::string startupWarning_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<DeviceClock> clock_;
    std::unique_ptr<EventLog> events_;
    std::unique_ptr<PublishingServices> services_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<ComponentRegistry> registry_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<NavSystem> nav_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    bool networkReachable_ = true;
    bool background_ = false;
    bool quit_ = false;
    bool quitRequested_ = false;
};

}  // namespace eng
