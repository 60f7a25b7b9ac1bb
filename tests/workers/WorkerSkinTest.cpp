/*
 * Checks which look a worker shows: the special skin on skates, the special skin without them, or
 * the template's default. Each look is a child of Body, so the tests compare which child is active
 * and which one the worker's animator sits on.
 */
#include <gtest/gtest.h>

#include "tests/workers/WorkerRig.h"

namespace {

using workertest::Options;
using workertest::Rig;

// A failed ASSERT leaves only this helper, so the calling test still goes on to its next worker.
void expectSpecialOnSkates(eng::Object& worker, eng::Animator* anim) {
    eng::Object* body = worker.find("Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(worker.child(1), body);
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.272f);
    eng::Object* special = worker.find("Body/Special");
    EXPECT_TRUE(special->activeSelf());
    EXPECT_FALSE(worker.find("Body/Default")->activeSelf());
    EXPECT_TRUE(worker.find("Body/Special/SkateL")->activeSelf());
    EXPECT_TRUE(worker.find("Body/Special/SkateR")->activeSelf());
    ASSERT_TRUE(anim);
    EXPECT_EQ(&anim->object(), special);
    EXPECT_TRUE(anim->getBool("HasRollerBlade"));
}

// A first run owns the special skin of every worker kind.
TEST(WorkerSkins, WithTheSpecialSkinOwnedEveryWorkerShowsItAndOnlyCarriersAndPumpersSkate) {
    Options o;
    o.strings["CarrierisSold"] = "1_2";
    o.strings["PumperisSold"] = "1_1";
    Rig rig(o);
    rig.frames(1);
    for (auto& c : rig.gm->carrierServer) expectSpecialOnSkates(c->object(), c->anim.get());
    for (auto& p : rig.gm->pumperServer) expectSpecialOnSkates(p->object(), p->anim.get());

    eng::Object& cashier = rig.cashier->object();
    EXPECT_TRUE(cashier.find("Body/Special")->activeSelf());
    EXPECT_FALSE(cashier.find("Body/Default")->activeSelf());
    EXPECT_EQ(&rig.cashier->anim->object(), cashier.find("Body/Special"));
    // The cashier has no skates, so its body is not raised by the 0.272 the others get.
    EXPECT_FLOAT_EQ(cashier.find("Body")->localPosition().y, 0.0f);
}

TEST(WorkerSkins, WithNoOwnedSkinTheTemplateLookStays) {
    Options o;
    o.strings["CarrierisSold"] = "1_1";
    Rig rig(o);
    // Owned lists emptied before the carrier starts: the choice changes nothing.
    fp::AutoSave::instance->_carrierSkins.clear();
    rig.buyCarrier->Result();
    rig.frames(1);
    // This is the newly hired carrier. The restored one started inside the Rig constructor, while
    // the skin was still owned, so it says nothing about this case.
    fp::CarrierServer& c = *rig.gm->carrierServer.back();
    EXPECT_TRUE(c.object().find("Body/Default")->activeSelf());
    EXPECT_FALSE(c.object().find("Body/Special")->activeSelf());
    EXPECT_EQ(&c.anim->object(), c.object().find("Body/Default"));
}

}  // namespace
