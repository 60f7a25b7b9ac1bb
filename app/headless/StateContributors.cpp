// The standard parts of the state dump. Each subsystem adds its part here as a contributor that sets
// the fields it owns (see StateDump.h for the names and shapes); a contributor reads the running game
// and never changes it.
//
// Lists follow scene order (depth first), so two runs of the same scene list things alike and their
// dumps compare byte for byte.
#include <array>
#include <string_view>

#include "app/headless/StateDump.h"
#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/cannon/CannonController.h"
#include "attractions/dolphinpool/DolphinController.h"
#include "attractions/dolphinpool/DolphinPoolController.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/icecream/IceCreamStand.h"
#include "attractions/pool/PlayerPool.h"
#include "attractions/whirlwind/WhirlwindConsumer.h"
#include "attractions/whirlwind/WhirlwindManager.h"
#include "attractions/poolcar/PoolCarController.h"
#include "attractions/poolcar/PoolCarMainManager.h"
#include "attractions/river/CanoeManager.h"
#include "attractions/river/RiverSlideManager.h"
#include "customers/CashRegister.h"
#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "economy/IAction.h"
#include "economy/Purchase.h"
#include "engine/Collider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/Producer.h"
#include "production/VipFloatProducer.h"
#include "tutorials/BonusLevelTut.h"
#include "tutorials/EndLevelTut.h"
#include "tutorials/Level2Tut.h"
#include "tutorials/Level3Tut.h"
#include "tutorials/Level4Tut.h"
#include "tutorials/Level5Tut.h"
#include "tutorials/Tutorial.h"
#include "workers/CarrierServer.h"
#include "workers/CashierServer.h"
#include "workers/PumperServer.h"

namespace app {

namespace {

using nlohmann::json;

// The tags the player's zone dispatch answers to (PlayerManager's table): the zones a player can use.
constexpr std::array<std::string_view, 19> kPlayerZoneTags = {
    "InputArea", "OutputArea", "BoxArea",    "Trash",          "VipPumpArea", "Purchase",   "DepositArea",
    "PigVault",  "CashRegister", "InputFloatRing", "Task",     "AmusementMoneyZone", "TicketArea",
    "InputTicket", "DropSlide", "Cannon",    "PlayerPool",     "Gift",        "AreaChanger",
};

bool isPlayerZoneTag(std::string_view tag) {
    for (std::string_view t : kPlayerZoneTags)
        if (t == tag) return true;
    return false;
}

json vec(eng::Vec3 v) { return json::array({v.x, v.y, v.z}); }

std::string_view kindName(int type) { return fp::Types::name(static_cast<fp::Types::Type>(type)); }

json kinds(const std::vector<eng::Ref<fp::ObjectType>>& items) {
    json out = json::array();
    for (const auto& item : items)
        if (const fp::ObjectType* t = item.get()) out.push_back(kindName(t->type));
    return out;
}

json wishes(const std::vector<fp::BotTask>& tasks) {
    json out = json::array();
    for (const fp::BotTask& t : tasks) out.push_back({{"type", kindName(t.type)}, {"total", t.total}});
    return out;
}

std::string_view groupStateName(fp::ConsumerGroup::State s) {
    using S = fp::ConsumerGroup::State;
    switch (s) {
        case S::NOTHING: return "NOTHING";
        case S::WAIT: return "WAIT";
        case S::MOVE: return "MOVE";
        case S::INLINE: return "INLINE";
        case S::READY: return "READY";
        case S::FINISH: return "FINISH";
    }
    return "";
}

void sceneAndStoredValues(json& dump, eng::Engine& engine) {
    dump["scene"] = {{"index", engine.scenes().currentIndex()}, {"name", engine.scenes().currentName()}};
    dump["playerLevel"] = engine.prefs().getInt(fp::keys::PlayerLevel.name, fp::keys::PlayerLevel.def);
    // The stored wallet: the wallet subsystem keeps "playerMoney" equal to what the player holds.
    dump["wallet"] = engine.prefs().getInt(fp::keys::PlayerMoney.name, fp::keys::PlayerMoney.def);
}

void levelManager(json& dump, eng::Engine&) {
    const fp::GameManager* gm = fp::GameManager::gm;
    if (!gm) return;  // the first scene has none
    dump["time"] = gm->time;
    // The game's own served count ("ConsumerCount"): one per customer group whose last member has
    // left through the exit.
    dump["customersServed"] = gm->consumerCounter;
    dump["groupsServed"] = gm->consumerCounter;
}

void playerStack(json& dump, eng::Engine& engine) {
    eng::Object* player = engine.world().findWithTag("Player");
    if (player) dump["playerPosition"] = vec(player->position());
    const fp::PlayerInventory* inv = player ? player->get<fp::PlayerInventory>() : nullptr;
    if (!inv) return;
    dump["carried"] = kinds(inv->items);
    dump["carryCapacity"] = inv->maxItem;
    dump["tickets"] = inv->tickets.size();  // ride tickets on the player's ticket holder
}

void zones(json& dump, eng::Engine& engine) {
    json out = json::array();
    for (eng::Collider* c : engine.world().findObjectsOfType<eng::Collider>(true)) {
        const eng::Object& o = c->object();
        if (!c->isTrigger || !isPlayerZoneTag(o.tag)) continue;
        out.push_back({{"name", o.name},
                       {"tag", o.tag},
                       {"position", vec(o.position())},
                       {"active", o.activeInHierarchy() && c->enabled()}});
    }
    dump["zones"] = std::move(out);
}

void pumps(json& dump, eng::Engine& engine) {
    json out = json::array();
    for (const fp::Producer* p : engine.world().findObjectsOfType<fp::Producer>()) {
        out.push_back({{"name", p->object().name},
                       {"position", vec(p->object().position())},
                       {"input", p->inputObjects.size()},
                       {"output", p->outputObjects.size()},
                       {"level", p->level},
                       {"inputCapacity", p->inputCapacity},
                       {"outputCapacity", p->outputCapacity},
                       {"floatKind", kindName(p->FloatKind())}});
    }
    dump["pumps"] = std::move(out);
}

void slides(json& dump, eng::Engine& engine) {
    json out = json::array();
    for (const fp::SlideController* s : engine.world().findObjectsOfType<fp::SlideController>()) {
        const fp::Mission* m = s->mission.get();
        out.push_back({{"name", s->object().name},
                       {"stack", kinds(s->inputObjects)},
                       {"wishes", m ? wishes(*m->tasks) : json::array()},
                       {"level", s->level}});
    }
    dump["slides"] = std::move(out);
}

void cashRegister(json& dump, eng::Engine& engine) {
    const fp::CashRegister* r = engine.world().findObjectOfType<fp::CashRegister>();
    if (!r) return;
    dump["register"] = {{"name", r->object().name},
                        {"pile", r->PileValue()},
                        {"notes", r->currentMoney},
                        {"queue", r->consumerList.size()}};
}

void purchases(json& dump, eng::Engine& engine) {
    json out = json::array();
    for (fp::Purchase* z : engine.world().findObjectsOfType<fp::Purchase>(true)) {
        // Prefab templates (under the loader's inactive "PrefabTemplates" root) are no zones of the level.
        if (const eng::Object* r = z->object().root(); r->name == "PrefabTemplates" && !r->activeSelf()) continue;
        // The action as the scene files name it ("BuySlide"); "" for a zone without one.
        const auto* action = dynamic_cast<const eng::Component*>(z->Action());
        out.push_back({{"name", z->object().name},
                       {"active", z->object().activeInHierarchy()},
                       {"price", z->price},
                       {"finished", z->isFinish},
                       {"action", action ? engine.registry().nameOf(*action) : std::string()}});
    }
    dump["purchases"] = std::move(out);
}

std::string_view carrierStateName(fp::CarrierServer::State s) {
    using S = fp::CarrierServer::State;
    switch (s) {
        case S::NOTHING: return "NOTHING";
        case S::WAIT: return "WAIT";
        case S::COLLECT: return "COLLECT";
        case S::SLIDE: return "SLIDE";
    }
    return "";
}

std::string_view pumperStateName(fp::PumperServer::State s) {
    using S = fp::PumperServer::State;
    switch (s) {
        case S::NOTHING: return "NOTHING";
        case S::WAIT: return "WAIT";
        case S::COLLECTDEFRING: return "COLLECTDEFRING";
        case S::PRODUCER: return "PRODUCER";
    }
    return "";
}

std::string_view cashierStateName(fp::CashierServer::State s) {
    using S = fp::CashierServer::State;
    switch (s) {
        case S::NOTHING: return "NOTHING";
        case S::GOINGZONE: return "GOINGZONE";
        case S::WORKING: return "WORKING";
    }
    return "";
}

// Every active carrier, pumper and cashier, the three kinds mixed in scene order.
void collectWorkers(const eng::Object& o, json& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (const auto* w = dynamic_cast<const fp::CarrierServer*>(c.get())) {
            const fp::PlayerInventory* inv = w->inventory.get();
            out.push_back({{"kind", "carrier"},
                           {"state", carrierStateName(w->state)},
                           {"carried", inv ? kinds(inv->items) : json::array()}});
        } else if (const auto* p = dynamic_cast<const fp::PumperServer*>(c.get())) {
            const fp::PlayerInventory* inv = p->inventory.get();
            out.push_back({{"kind", "pumper"},
                           {"state", pumperStateName(p->state)},
                           {"carried", inv ? kinds(inv->items) : json::array()}});
        } else if (const auto* k = dynamic_cast<const fp::CashierServer*>(c.get())) {
            out.push_back({{"kind", "cashier"}, {"state", cashierStateName(k->cashierState)}, {"carried", json::array()}});
        }
    }
    for (const eng::Object* child : o.children()) collectWorkers(*child, out);
}

void workers(json& dump, eng::Engine& engine) {
    json out = json::array();
    for (const eng::Object* r : engine.world().roots()) collectWorkers(*r, out);
    dump["workers"] = std::move(out);
}

void groups(json& dump, eng::Engine& engine) {
    // The spawner's list holds every group object of the level in rotation order; without one,
    // the scene's groups in scene order.
    std::vector<const fp::ConsumerGroup*> list;
    if (const fp::ConsumerManager* m = fp::ConsumerManager::shared) {
        for (const auto& g : m->consumers)
            if (g) list.push_back(g.get());
    } else {
        for (const fp::ConsumerGroup* g : engine.world().findObjectsOfType<fp::ConsumerGroup>(true)) list.push_back(g);
    }
    json out = json::array();
    for (const fp::ConsumerGroup* g : list) {
        const fp::Mission* m = g->mission.get();
        // The slide it stands at or walks to; a recycled group keeps its last one, which is not shown.
        using S = fp::ConsumerGroup::State;
        const bool atSlide = g->state == S::READY || (g->state == S::WAIT && g->queueIndex() < 0);
        const fp::SlideController* s = atSlide ? g->slide.get() : nullptr;
        out.push_back({{"id", g->id},
                       {"state", groupStateName(g->state)},
                       {"wishes", m ? wishes(*m->tasks) : json::array()},
                       {"members", g->consumers.size()},
                       {"queue", g->queueIndex()},
                       {"slide", s ? s->object().name : ""},
                       {"served", g->isFinish}});
    }
    dump["groups"] = std::move(out);
}

}  // namespace

// Every attraction of the level: {name, kind, active, waiting, pile}; each kind adds its block.
void attractions(json& dump, eng::Engine& engine) {
    json out = json::array();
    (void)engine;
    // Drop slides pay the player directly: nothing piles up at them.
    for (const fp::DropSlideController* d : engine.world().findObjectsOfType<fp::DropSlideController>(true))
        out.push_back({{"name", d->object().name},
                       {"kind", "dropslide"},
                       {"active", d->object().activeInHierarchy()},
                       {"waiting", d->consumerqueue.size()},
                       {"pile", 0}});
    // Cannons pay the player at the press: riders in line (the one in the cannon too), no pile.
    for (const fp::CannonController* c : engine.world().findObjectsOfType<fp::CannonController>(true))
        out.push_back({{"name", c->object().name},
                       {"kind", "cannon"},
                       {"active", c->object().activeInHierarchy()},
                       {"waiting", c->consumerQueue.size()},
                       {"pile", 0}});
    // The ice cream stand: visitors on their way or buying, notes on its pile.
    for (const fp::IceCreamStand* st : engine.world().findObjectsOfType<fp::IceCreamStand>(true))
        out.push_back({{"name", st->object().name},
                       {"kind", "icecream"},
                       {"active", st->object().activeInHierarchy()},
                       {"waiting", st->activeCustomerCount},
                       {"pile", st->currentMoney}});
    // The player's pool: the player is its only rider.
    for (const fp::PlayerPool* pl : engine.world().findObjectsOfType<fp::PlayerPool>(true))
        out.push_back({{"name", pl->object().name},
                       {"kind", "pool"},
                       {"active", pl->object().activeInHierarchy()},
                       {"waiting", 0},
                       {"pile", 0},
                       {"riding", pl->isSlide}});
    // The VIP pump: "available" while a float is offered, "pumping" while it holds the player.
    for (const fp::VipFloatProducer* v : engine.world().findObjectsOfType<fp::VipFloatProducer>(true))
        out.push_back({{"name", v->object().name},
                       {"kind", "vip"},
                       {"active", v->object().activeInHierarchy()},
                       {"waiting", 0},
                       {"pile", 0},
                       {"available", v->isActive},
                       {"pumping", v->isPumping}});
    // The pool cars and the canoe river: "active" once the park zone switched them on; customers in
    // line, pickups on the ride's pile, cars or canoe riders under way, riders boarded so far.
    for (const fp::PoolCarMainManager* m : engine.world().findObjectsOfType<fp::PoolCarMainManager>(true)) {
        int riding = 0;
        for (const auto& car : m->cars) riding += car && !car->isEmpty ? 1 : 0;
        out.push_back({{"name", m->object().name},
                       {"kind", "poolcars"},
                       {"active", m->object().activeInHierarchy() && m->enabled()},
                       {"waiting", m->customersInLine.size()},
                       {"pile", m->moneyZone ? m->moneyZone->currentMoney : 0},
                       {"riding", riding},
                       {"boardings", m->boardings}});
    }
    for (const fp::RiverSlideManager* r : engine.world().findObjectsOfType<fp::RiverSlideManager>(true)) {
        int riding = 0;
        for (const fp::CanoeManager* c : engine.world().findObjectsOfType<fp::CanoeManager>(true))
            riding += c->riverManager.get() == r ? c->Riders() : 0;
        out.push_back({{"name", r->object().name},
                       {"kind", "river"},
                       {"active", r->object().activeInHierarchy() && r->enabled()},
                       {"waiting", r->customersInLine.size()},
                       {"pile", r->moneyZone ? r->moneyZone->currentMoney : 0},
                       {"riding", riding},
                       {"boardings", r->boardings}});
    }
    // The amusement area's ticket stands (tickets on the stand of inputCapacity) and ride money piles
    // (pickups shown, money value).
    for (const fp::TicketControlPoint* t : engine.world().findObjectsOfType<fp::TicketControlPoint>(true))
        out.push_back({{"name", t->object().name},
                       {"kind", "ticketstand"},
                       {"active", t->object().activeInHierarchy()},
                       {"waiting", 0},
                       {"pile", 0},
                       {"tickets", t->TicketCount()},
                       {"capacity", t->inputCapacity}});
    for (const fp::AmusementParkMoneyZone* z : engine.world().findObjectsOfType<fp::AmusementParkMoneyZone>(true))
        out.push_back({{"name", z->object().name},
                       {"kind", "moneypile"},
                       {"active", z->object().activeInHierarchy()},
                       {"waiting", 0},
                       {"pile", z->currentMoney},
                       {"value", z->PileValue()}});
    // The whirlwind: its queue, riders on their way up or sliding, its pile; "open" once the park
    // switched it on.
    for (const fp::WhirlwindManager* w : engine.world().findObjectsOfType<fp::WhirlwindManager>(true)) {
        int riding = 0;
        for (const fp::WhirlwindConsumer* c : engine.world().findObjectsOfType<fp::WhirlwindConsumer>())
            riding += c->whirlwindManager.get() == w && c->consumerState == fp::WhirlwindConsumer::State::SLIDING;
        const fp::AmusementParkMoneyZone* pile = w->moneyZone.get();
        out.push_back({{"name", w->object().name},
                       {"kind", "whirlwind"},
                       {"active", w->object().activeInHierarchy()},
                       {"open", w->enabled()},
                       {"waiting", w->consumers.size()},
                       {"riding", riding},
                       {"pile", pile ? pile->currentMoney : 0}});
    }
    // The dolphin pool: its line, the dolphins carrying a rider, its pile.
    for (const fp::DolphinPoolController* d : engine.world().findObjectsOfType<fp::DolphinPoolController>(true)) {
        int riding = 0;
        for (const eng::Ref<fp::DolphinController>& dolphin : d->dolphins) riding += dolphin && dolphin->customer;
        const fp::AmusementParkMoneyZone* pile = d->moneyZone.get();
        out.push_back({{"name", d->object().name},
                       {"kind", "dolphinpool"},
                       {"active", d->object().activeInHierarchy()},
                       {"open", d->enabled()},
                       {"waiting", d->customersInLine.size()},
                       {"riding", riding},
                       {"pile", pile ? pile->currentMoney : 0}});
    }
    dump["attractions"] = std::move(out);
}

// A later level's guide: {name, step, stepNumber, shown (arrow and bubble), title}; false without one.
template <class G>
bool laterGuide(json& dump, eng::Engine& engine, const char* name) {
    const G* g = engine.world().findObjectOfType<G>();
    if (!g) return false;
    const bool shown = g->arrow && g->canvas && g->arrow->activeSelf() && g->canvas->activeSelf();
    dump["tutorial"] = {{"name", name}, {"step", G::StateName(g->state)}, {"stepNumber", g->state},
                        {"shown", shown}, {"title", g->Title()}};
    return true;
}

// The running guide: {name, step}; stays {} without one.
void tutorial(json& dump, eng::Engine& engine) {
    if (const fp::Tutorial* t = engine.world().findObjectOfType<fp::Tutorial>())
        dump["tutorial"] = {{"name", "Tutorial"}, {"step", fp::Tutorial::StateName(t->state)},
                            {"stepNumber", static_cast<int>(t->state)}};
    else if (const fp::EndLevelTut* e = engine.world().findObjectOfType<fp::EndLevelTut>())
        dump["tutorial"] = {{"name", "EndLevelTut"}, {"step", fp::EndLevelTut::StateName(e->state)},
                            {"stepNumber", static_cast<int>(e->state)}};
    else if (!laterGuide<fp::Level2Tut>(dump, engine, "Level2Tut") && !laterGuide<fp::Level3Tut>(dump, engine, "Level3Tut") &&
             !laterGuide<fp::Level4Tut>(dump, engine, "Level4Tut") && !laterGuide<fp::Level5Tut>(dump, engine, "Level5Tut"))
        laterGuide<fp::BonusLevelTut>(dump, engine, "BonusLevelTut");
}

std::vector<StateContributor> standardStateContributors() {
    return {
        sceneAndStoredValues, levelManager, playerStack, zones, pumps, slides, cashRegister, purchases, groups, workers,
        attractions, tutorial,
    };
}

}  // namespace app
