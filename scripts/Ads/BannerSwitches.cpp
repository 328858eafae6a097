/*
 * Two opposite switches for one shared banner: one shows it once at start, the other hides it at
 * start and again on a timer.
 */
#include "scripts/Ads/BannerSwitches.h"
#include "engine/core/Engine.h"
#include "scripts/managers/AdsManager.h"

namespace lk {

void KeepBannerHidden::start() { AdsManager::Instance()->HideBanner(); }
void KeepBannerHidden::update() {
    currentTime += engine().deltaTime();
    // Strictly greater: the hide comes on the first frame past maxTime.
    if (currentTime > maxTime) {
        currentTime = 0;
        AdsManager::Instance()->HideBanner();
    }
}

void ShowBannerOnStart::start() { AdsManager::Instance()->ShowBanner(); }

}  // namespace lk

using lk::KeepBannerHidden;
using lk::ShowBannerOnStart;
LK_CLASS(KeepBannerHidden, lk::Component);
LK_FIELDS(KeepBannerHidden, maxTime);
LK_CLASS(ShowBannerOnStart, lk::Component);
