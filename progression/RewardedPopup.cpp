/*
 * Fills and shows a reward panel, then trades a fully watched video for the reward it announced.
 * Open writes the mission's texts and icon and keeps its missionID in claimId, the one thing Claim
 * needs of the mission, so Open has to come first. The scene's buttons arrive by name through
 * receiveMessage, and a successful claim ends in the same Close as the close button.
 */
#include "progression/RewardedPopup.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PublishingServices.h"
#include "engine/UIButton.h"
#include "engine/UIImage.h"
#include "engine/UIText.h"
#include "frame/GameManager.h"
#include "progression/ProgressMission.h"
#include "progression/ProgressionManager.h"
#include "progression/RewardedAdUIManager.h"

namespace fp {

void RewardedPopup::fields(eng::FieldVisitor& v) {
    v.field("popUp", popUp);
    v.field("headerText", headerText);
    v.field("descriptionText", descriptionText);
    v.field("icon", icon);
    v.field("claimButton", claimButton);
    v.field("closeButton", closeButton);
}

// `index` goes into the header text and nowhere else; the claim goes by missionID, so the two
// numbers may differ. Scene parts that are not set are skipped.
void RewardedPopup::Open(const ProgressMission& mission, int index) {
    if (eng::Object* p = popUp.get()) p->setActive(true);
    if (eng::UIText* t = headerText.get()) t->text = "You Completed Progress " + std::to_string(index);
    if (eng::UIText* t = descriptionText.get()) t->text = mission.reward.rewardDescription;
    if (eng::UIImage* i = icon.get()) {
        i->sprite = mission.reward.rewardIcon;
        i->preserveAspect = true;
    }
    claimId = mission.reward.missionID;
}

void RewardedPopup::Close() {
    if (eng::Object* p = popUp.get()) p->setActive(false);
}

bool RewardedPopup::IsOpen() const {
    const eng::Object* p = popUp.get();
    return p && p->activeInHierarchy();
}

void RewardedPopup::Claim() {
    eng::PublishingServices& services = engine().services();
    if (!services.rewardedVideoAvailable()) {
        if (RewardedAdUIManager* unavailable = RewardedAdUIManager::instance) unavailable->OpenPopUP();
        return;
    }
    // The video may outlast this component, so the callback tests a Ref instead of using `this`.
    // The id is copied at the press: an Open for another mission meanwhile does not change which
    // reward is given.
    eng::Ref<RewardedPopup> self(this);
    const int id = claimId;
    services.showRewardedVideo([self, id](bool completed) {
        RewardedPopup* popup = self.get();
        if (!popup || !completed) return;
        if (GameManager* gm = GameManager::gm) gm->adTimer = 0;
        if (ProgressionManager* tasks = ProgressionManager::instance) tasks->GiveReward(id, true);
        popup->Close();
    });
}

int RewardedPopup::screenOrder() const {
    const eng::Canvas* c = object().getInParent<eng::Canvas>();
    return c ? c->sortOrder : 0;
}

bool RewardedPopup::receiveMessage(const std::string& method, const std::string& /*arg*/) {
    if (method == "Claim") {
        Claim();
        return true;
    }
    if (method == "Close") {
        Close();
        return true;
    }
    return false;
}

}  // namespace fp
