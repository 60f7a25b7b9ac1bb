#pragma once
// RewardedNotify: the notice on the rewards trophy. While any kind of reward waits (a finished
// task, a claimable calendar day) the red dot shows and the trophy wiggles; it stops only when
// no kind waits any more.
//
// The wiggle, with angle a (10°): wait 0.5 s, then while it is on: turn to −a in 0.25 s, wait
// 0.25 s; grow to 1.5 and back (0.25 s each way) while turning to +a in 0.5 s, wait 0.5 s; turn
// back to 0 in 0.25 s, wait 4 s; then, if still on, wait 0.5 s and go again. Told to stop, it
// leaves the trophy unturned at scale kRestScale. Game time throughout.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Object;
}

namespace fp {

// A kind of waiting reward, also the rewards window's page to open.
enum class LastReward : int { ProgressGift = 0, Daily = 1 };

class RewardedNotify : public eng::ComponentOf<RewardedNotify> {
public:
    static constexpr float kWiggleAngle = 10.0f;  // degrees
    static constexpr float kRestScale = 1.21f;    // the trophy's scale when the wiggle stops

    std::vector<LastReward> rewards;       // the kinds waiting now, without duplicates
    eng::Ref<eng::Object> redNotifyImage;  // the red dot (scene)
    eng::Ref<eng::Object> trophy;          // the trophy that wiggles (scene)
    bool isEffectPlaying = false;          // the wiggle routine runs
    bool isWiggleEffectActive = false;     // the wiggle goes on (false: it stops at its next step)

    // "redNotifyImage", "trophy"
    void fields(eng::FieldVisitor& v) override;

    // A reward of `kind` waits: the dot shows, the wiggle starts if it is not playing.
    void AddRewards(LastReward kind);
    // No reward of `kind` waits any more; with none left the dot hides and the wiggle stops.
    void RemoveRewards(LastReward kind);
    bool waiting(LastReward kind) const;

private:
    eng::Routine wiggle(float angle);
    void stopped();
};

}  // namespace fp
