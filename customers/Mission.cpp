#include "customers/Mission.h"

#include <algorithm>

#include "customers/Consumer.h"
#include "customers/ConsumerGroup.h"
#include "customers/SlideController.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/TextLabel.h"
#include "frame/GameManager.h"
#include "frame/ObjectType.h"

namespace fp {

Mission::Mission(const Mission& o)
    : ComponentOf<Mission>(o),
      tasks(std::make_shared<std::vector<BotTask>>(*o.tasks)),
      request(o.request),
      moveTime(o.moveTime),
      state(o.state) {}

void Mission::fields(eng::FieldVisitor& v) {
    v.field("tasks", *tasks);
    v.field("request", request);
    v.field("state", state);
}

void Mission::wake() { consumer = get<Consumer>(); }

void Mission::start() {
    moveTime = GameManager::objectMoveTime;
    consumer = get<Consumer>();
}

int Mission::TotalWanted() const {
    int s = 0;
    for (const BotTask& t : *tasks) s += t.total;
    return s;
}

void Mission::CheckMission(ItemList& inputObjects) {
    if (state != State::WAIT || tasks->empty()) return;
    // 1. One search per customer at a time, and nothing to search on an empty stack.
    if (isChecking || inputObjects.empty()) return;
    searchList_ = &inputObjects;
    searchSlide_ = consumer ? consumer->slide : eng::Ref<SlideController>();
    startRoutine(FloatSearch());
}

eng::Routine Mission::FloatSearch() {
    isChecking = true;
    ItemList* list = searchList_;
    const eng::Ref<SlideController> slide = searchSlide_;
    const bool onSlide = bool(slide);
    // 2. Each wish in order, the stack from the top down; a match is taken and the scan goes on
    // below it after a short wait (other takers may have changed the stack meanwhile).
    for (std::size_t e = 0; e < tasks->size(); ++e) {
        int i = static_cast<int>(list->size()) - 1;
        while (i >= 0) {
            if (onSlide && !slide) break;  // the slide went away with its stack
            if (e >= tasks->size()) break;
            ObjectType* f = (*list)[static_cast<std::size_t>(i)].get();
            BotTask& wish = (*tasks)[e];
            if (!f || f->type != wish.type || wish.total <= 0 || f->isObjectMoving) {
                --i;
                continue;
            }
            f->object().setParent(nullptr);
            f->isObjectMoving = true;
            if (Consumer* c = consumer.get()) {
                if (ConsumerGroup* g = c->myGroup.get()) g->DecreaseTask(f->type);
                c->ring = f;
            }
            wish.total -= 1;
            state = State::COMPLETE;
            const eng::Ref<ObjectType> taken = f;
            co_await eng::seconds(kTakeWait);
            if (onSlide && !slide) break;
            // Go on below the float taken, wherever it stands in the stack now.
            auto at = std::find(list->begin(), list->end(), taken);
            i = (at == list->end() ? std::min(i, static_cast<int>(list->size())) : static_cast<int>(at - list->begin())) - 1;
        }
    }
    // 3.
    isChecking = false;
}

}  // namespace fp
