/*
 * Ties the gift's choice panel to the back key: while the panel shows, closing the screen is
 * handed to the gift manager as a press on the free choice.
 */
#include "progression/GiftCanvasManager.h"

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/UIButton.h"
#include "engine/UIImage.h"
#include "engine/UIText.h"
#include "progression/GiftManager.h"

namespace fp {

void GiftCanvasManager::fields(eng::FieldVisitor& v) {
    v.field("giftMainPanel", giftMainPanel);
    v.field("titleText", titleText);
    v.field("withoutAdMultiplierText", withoutAdMultiplierText);
    v.field("withoutAdDurationText", withoutAdDurationText);
    v.field("withAdMultiplierText", withAdMultiplierText);
    v.field("withAdDurationText", withAdDurationText);
    v.field("giftImage", giftImage);
    v.field("giftImageRewarded", giftImageRewarded);
    v.field("uiImage", uiImage);
    v.field("rewardedButton", rewardedButton);
    v.field("normalButton", normalButton);
}

bool GiftCanvasManager::screenOpen() const {
    const eng::Object* p = giftMainPanel.get();
    return p && p->activeInHierarchy();
}

// The panel is not hidden here but in GiftManager::GetGiftAfterAd. During a rewarded video the
// call changes nothing, since GiftAdSelection turns it away.
void GiftCanvasManager::closeScreen() {
    if (!screenOpen()) return;
    if (GiftManager* m = giftManager.get()) m->GiftAdSelection(false);
}

// Gives 0 when no canvas is found from this object upwards.
int GiftCanvasManager::screenOrder() const {
    const eng::Canvas* c = object().getInParent<eng::Canvas>();
    return c ? c->sortOrder : 0;
}

}  // namespace fp
