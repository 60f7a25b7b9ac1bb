#include "player/ArrowAnim.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace fp {

void ArrowAnim::start() {
    // The end is a local height taken from the world height: the arrows sit under unmoved parents.
    engine().tweens().localMoveY(&object(), object().position().y - kDrop, kLegTime).loops(-1, eng::LoopType::PingPong);
}

}  // namespace fp
