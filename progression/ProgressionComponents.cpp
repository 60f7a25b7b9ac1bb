/*
 * Binds progression component classes to string names in the registry handed in, so that code
 * holding only a name can reach the type. The includes supply the class definitions that the
 * template calls name.
 */
#include "progression/ProgressionComponents.h"

#include "engine/ComponentRegistry.h"
#include "progression/BuyLevel.h"
#include "progression/BuyParkScript.h"
#include "progression/GiftBox.h"
#include "progression/GiftCanvasManager.h"
#include "progression/GiftManager.h"
#include "progression/GiftTimer.h"
#include "progression/ProgressGiftMenu.h"
#include "progression/ProgressItem.h"
#include "progression/ProgressionManager.h"
#include "progression/ContentPosition.h"
#include "progression/RewardManager.h"
#include "progression/RewardedAdUIManager.h"
#include "progression/RewardedItem.h"
#include "progression/RewardedMenu.h"
#include "progression/RewardedNotify.h"
#include "progression/RewardedTapController.h"
#include "progression/RewardedPopup.h"
#include "progression/StoryManager.h"
#include "progression/WinScreen.h"

namespace fp {

// The string and the type in a line are separate arguments that the compiler does not compare:
// renaming a class leaves its string as it was, and a mistyped string still builds. The registry
// is used only during the call and no reference to it is kept. A new component needs its include
// above and one add line here.
void registerProgressionComponents(eng::ComponentRegistry& r) {
    r.add<BuyLevel>("BuyLevel");
    r.add<BuyParkScript>("BuyParkScript");
    r.add<GiftManager>("GiftManager");
    r.add<GiftBox>("GiftBox");
    r.add<GiftCanvasManager>("GiftCanvasManager");
    r.add<GiftTimer>("GiftTimer");
    r.add<ProgressionManager>("ProgressionManager");
    r.add<ProgressGiftMenu>("ProgressGiftMenu");
    r.add<ProgressItem>("ProgressItem");
    r.add<RewardedPopup>("RewardedPopup");
    r.add<RewardedMenu>("RewardedMenu");
    r.add<RewardedItem>("RewardedItem");
    r.add<RewardManager>("RewardManager");
    r.add<RewardedTapController>("RewardedTapController");
    r.add<RewardedNotify>("RewardedNotify");
    r.add<RewardedAdUIManager>("RewardedAdUIManager");
    r.add<ContentPosition>("ContentPosition");
    r.add<StoryManager>("StoryManager");
    r.add<WinScreen>("WinScreen");
}

}  // namespace fp
