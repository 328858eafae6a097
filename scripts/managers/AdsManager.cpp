/*
 * Requests an interstitial, a rewarded ad and a banner ahead of use and asks for the next one when
 * an ad is closed or fails. The load callbacks store the ad and hook its events, and those events
 * drive the destroy-and-request cycle, so control mostly returns through handlers rather than from
 * the show calls. Interstitials also wait for a timer that update() advances. Rewarded ads act on
 * the LevelsHelp component found in the scene, if there is one.
 */
#include "scripts/managers/AdsManager.h"
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scripts/Help/LevelsHelp.h"

namespace lk {

AdsManager* AdsManager::instance = nullptr;
// Unit ids are build settings; the defaults are the network's test ids.
const std::string AdsManager::bannerUnitId = LK_AD_UNIT_BANNER;
const std::string AdsManager::interstitialUnitId = LK_AD_UNIT_INTERSTITIAL;
const std::string AdsManager::rewardedUnitId = LK_AD_UNIT_REWARDED;

AdsManager* AdsManager::Instance() {
    log::info("AdsManager.Instance call");
    // Built on first use and kept across scene loads. onDestroy() clears the pointer, so a later
    // call makes a new manager.
    if (!instance) {
        SceneObject* o = engine().createObject("_AdsManager");
        instance = o->add<AdsManager>();
        engine().dontDestroyOnLoad(o);
    }
    return instance;
}

void AdsManager::onCreate() {
    // ids of a second network; kept as the game has them, nothing reads them
    bannerId = "";
    interstitialId = "";
    androidRewardedADS = "";
}

void AdsManager::start() {
    // Both loaders must exist before the requests below, which do nothing while their loader is
    // null.
    SetupRewardedAdLoader();
    SetupInterstitialLoader();
    LoadInterstitial();
    RequestRewardedAd();
    RequestBanner();
}

// Time adds up whether or not an ad is loaded, so an ad that arrives late can be shown at once if
// the interval has already passed.
void AdsManager::update() { lastInterstitalShowed += engine().deltaTime(); }

void AdsManager::onDestroy() {
    // Nothing may call back into a component that is gone.
    if (loadedInterstitial) loadedInterstitial->destroy();
    if (loadedRewardedAd) loadedRewardedAd->destroy();
    if (adBanner) adBanner->destroy();
    // The ads are shared pointers, so reset() only drops this component's reference; destroy() has
    // to be called while the pointer is still held.
    loadedInterstitial.reset();
    loadedRewardedAd.reset();
    adBanner.reset();
    interstitialLoader.reset();
    rewardedLoader.reset();
    // Only the registered manager may clear the pointer; another copy going away must leave it
    // alone.
    if (instance == this) instance = nullptr;
}

// --- interstitial ---------------------------------------------------------------------------

void AdsManager::SetupInterstitialLoader() {
    // The handlers capture a raw this, so the loader must not outlive the component; onDestroy()
    // resets it.
    interstitialLoader = std::make_unique<InterstitialAdLoader>();
    interstitialLoader->OnAdLoaded = [this](std::shared_ptr<InterstitialAd> ad) { HandleInterstitialLoaded(std::move(ad)); };
    interstitialLoader->OnAdFailedToLoad = [this](const LoadAdError& e) { HandleInterstitialFailedToLoad(e); };
}

void AdsManager::LoadInterstitial() {
    // A standard exception ends here as a log line, so start() still goes on to request the
    // rewarded ad and the banner.
    try {
        RequestInterstitial();
    } catch (const std::exception& e) {
        log::info(std::string("AdsManager") + e.what());
    }
}

void AdsManager::RequestInterstitial() {
    // The old ad goes before the new one is asked for, so ShowInterstitialAds() has nothing to
    // show until a load succeeds.
    if (loadedInterstitial) DestroyInterstitial();
    if (interstitialLoader) interstitialLoader->loadAd(interstitialUnitId, NewAdRequest());
}

void AdsManager::HandleInterstitialLoaded(std::shared_ptr<InterstitialAd> ad) {
    loadedInterstitial = std::move(ad);
    // Events belong to the single ad object, so they are hooked again for each ad that loads. The
    // closed and failed events are what bring in the next ad.
    loadedInterstitial->OnAdFullScreenContentOpened = [this] { HandleInterstitialShown(); };
    loadedInterstitial->OnAdFullScreenContentFailed = [this](const AdError& e) { HandleInterstitialFailedToShow(e); };
    loadedInterstitial->OnAdImpressionRecorded = [this] { HandleImpression(); };
    loadedInterstitial->OnAdFullScreenContentClosed = [this] { HandleInterstitialDismissed(); };
}

// The network stand-in answers a failed load no sooner than its delay, so this immediate
// re-request costs one request per delay, not one per frame.
void AdsManager::HandleInterstitialFailedToLoad(const LoadAdError&) { RequestInterstitial(); }

void AdsManager::HandleInterstitialFailedToShow(const AdError&) {
    DestroyInterstitial();
    RequestInterstitial();
}

void AdsManager::HandleInterstitialDismissed() {
    DestroyInterstitial();
    RequestInterstitial();
}

void AdsManager::DestroyInterstitial() {
    if (loadedInterstitial) loadedInterstitial->destroy();
    loadedInterstitial.reset();
}

void AdsManager::ShowInterstitialAds() {
    // The timer starts at 120, so the first loaded ad needs no wait. After a show resets it to 0,
    // a call at 119 is dropped and one at 120 passes.
    if (!loadedInterstitial || lastInterstitalShowed < showingInterstitialTime) return;
    // Reset before show(), so an attempt that throws uses up the interval too.
    lastInterstitalShowed = 0;
    try {
        loadedInterstitial->show();
    } catch (const std::exception& e) {
        log::info(std::string("AdsManager Error") + e.what());
    }
}

// The method is given by name, so renaming ShowInterstitialAds means changing this string as well.
// The timer and the loaded ad are checked when the delayed call runs, not here.
void AdsManager::ShowInterstitialDelayed() { invokeLater("ShowInterstitialAds", 1.5f); }

// --- rewarded -------------------------------------------------------------------------------

void AdsManager::SetupRewardedAdLoader() {
    rewardedLoader = std::make_unique<RewardedAdLoader>();
    rewardedLoader->OnAdLoaded = [this](std::shared_ptr<RewardedAd> ad) { HandleRewardedLoaded(std::move(ad)); };
    rewardedLoader->OnAdFailedToLoad = [this](const LoadAdError& e) { HandleAdFailedToLoad(e); };
}

void AdsManager::RequestRewardedAd() {
    // Unlike RequestInterstitial(), this leaves a loaded ad in place; the handlers that are done
    // with an ad call DestroyRewarded() first.
    if (rewardedLoader) rewardedLoader->loadAd(rewardedUnitId, NewAdRequest());
}

void AdsManager::HandleRewardedLoaded(std::shared_ptr<RewardedAd> ad) {
    loadedRewardedAd = std::move(ad);
    loadedRewardedAd->OnAdClicked = [this] { HandleAdClicked(); };
    loadedRewardedAd->OnAdFullScreenContentOpened = [this] { HandleRewardedShown(); };
    loadedRewardedAd->OnAdFullScreenContentFailed = [this](const AdError& e) { HandleRewardedFailedToShow(e); };
    loadedRewardedAd->OnAdImpressionRecorded = [this] { HandleRewardedImpression(); };
    loadedRewardedAd->OnAdFullScreenContentClosed = [this] { HandleRewardedDismissed(); };
    isRewardedAdsLoaded = true;
}

// A failed load leads straight to the next request, as with the interstitial.
void AdsManager::HandleAdFailedToLoad(const LoadAdError&) { RequestRewardedAd(); }

void AdsManager::HandleRewardedFailedToShow(const AdError&) {
    DestroyRewarded();
    RequestRewardedAd();
    // The hint button was hidden for an ad that never came: give it back.
    if (auto* help = engine().findComponent<LevelsHelp>(); help && !help->rewardReceived) help->showHelpButton();
}

void AdsManager::HandleRewardedDismissed() {
    DestroyRewarded();
    RequestRewardedAd();
}

void AdsManager::DestroyRewarded() {
    if (loadedRewardedAd) loadedRewardedAd->destroy();
    loadedRewardedAd.reset();
}

void AdsManager::HandleRewarded(const Reward&) { isRewardedAdShowed = true; }

void AdsManager::HandleRewardedShown() { showRewardedHelp(); }

void AdsManager::showRewardedHelp() {
    // the hint opens when the ad is shown; a scene without hints simply has none to open
    if (auto* help = engine().findComponent<LevelsHelp>()) help->showHelpWithFinishedRewarded();
}

void AdsManager::ShowRewardedAd() {
    if (!loadedRewardedAd) return;
    try {
        // The reward callback only sets isRewardedAdShowed; the hint opens from the opened event
        // hooked in HandleRewardedLoaded().
        loadedRewardedAd->show([this](const Reward& r) { HandleRewarded(r); });
    } catch (const std::exception& e) {
        log::info(std::string("AdsManager Error") + e.what());
    }
}

// --- banner ---------------------------------------------------------------------------------

float AdsManager::GetScreenWidthDp() const { return MobileAds::pixelsToDp(AdNetwork::kScreenWidth); }

void AdsManager::RequestBanner() {
    // One banner at a time: the old view is destroyed before its pointer is replaced.
    if (adBanner) {
        adBanner->destroy();
        adBanner.reset();
    }
    int widthPx = (int)AdNetwork::kScreenWidth;  // the whole portrait width is safe area here
    // The cast drops the fraction, so the requested width is not larger than the screen.
    int widthDp = (int)MobileAds::pixelsToDp((float)widthPx);
    AdSize size = AdSize::getInlineAdaptiveBannerAdSize(widthDp, 60);
    adBanner = std::make_unique<BannerView>(bannerUnitId, size, AdPosition::Bottom);
    adBanner->loadAd(NewAdRequest());
    // Hidden from the start, so the banner requested by start() stays out of sight until
    // ShowBanner().
    adBanner->hide();
}

void AdsManager::ShowBanner() {
    try {
        // Each call replaces the banner with a fresh one, which RequestBanner() leaves hidden, so
        // show() has to come after it.
        RequestBanner();
        adBanner->show();
    } catch (const std::exception& e) {
        log::info(std::string("AdsManager") + e.what());
    }
}

void AdsManager::HideBanner() {
    try {
        // Caught just below, so hiding without a banner becomes a log line instead of a null
        // access.
        if (!adBanner) throw std::logic_error("no banner");
        adBanner->hide();
    } catch (const std::exception& e) {
        log::info(std::string("AdsManager Error: adBanner.Hide() ") + e.what());
    }
}

}  // namespace lk

using lk::AdsManager;
LK_CLASS(AdsManager, lk::Component);
LK_OPS(AdsManager, ShowInterstitialDelayed, ShowInterstitialAds, ShowRewardedAd, ShowBanner, HideBanner, LoadInterstitial, Interstitial_OnAdClosed, showHelpButton);
