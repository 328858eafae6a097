#include "scripts/Ads/BannerSwitches.h"
#include "engine/core/Engine.h"
#include "scripts/managers/AdsManager.h"

namespace lk {

void KeepBannerHidden::start() { AdsManager::Instance()->HideBanner(); }
void KeepBannerHidden::update() {
    currentTime += engine().deltaTime();
    if (currentTime > maxTime) {
        currentTime = 0;
        AdsManager::Instance()->HideBanner();
    }
}

void ShowBannerOnStart::start() { AdsManager::Instance()->ShowBanner(); }

}  // namespace lk

using lk::KeepBannerHidden;
using lk::ShowBannerOnStart;
LK_COMPONENT(KeepBannerHidden, lk::Component) {
    c.field("maxTime", &KeepBannerHidden::maxTime);
}
LK_COMPONENT(ShowBannerOnStart, lk::Component) {}
