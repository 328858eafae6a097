/*
 * Declares the ad manager, which owns the loaders and the current ad of each kind. The public show
 * and load calls start the work, and the Handle methods receive the results through callbacks that
 * capture this. Handlers with an empty body are hooked up but change nothing.
 */
#pragma once
#include <memory>
#include <string>
#include "engine/ads/AdNetwork.h"
#include "engine/core/Registry.h"

namespace lk {

// Keeps a banner, an interstitial and a rewarded ad ready and paces interstitials.
class AdsManager : public Component {
public:
    // Null until Instance() creates the manager, and null again after its onDestroy().
    static AdsManager* instance;
    static AdsManager* Instance();

    // Least amount of accumulated deltaTime between two interstitials.
    static constexpr float showingInterstitialTime = 120.0f;
    // Starts equal to showingInterstitialTime, so the first interstitial is not held back.
    float lastInterstitalShowed = 120.0f;
    std::string bannerId, interstitialId, androidRewardedADS;
    bool isRewardedAdShowed = false;
    bool isRewardedAdsLoaded = false;
    static const std::string bannerUnitId;
    static const std::string interstitialUnitId;
    static const std::string rewardedUnitId;

    // The banner has this component as its sole owner, while the two loaded ads are shared because
    // the loaders hand them over as shared pointers.
    std::unique_ptr<BannerView> adBanner;
    std::shared_ptr<InterstitialAd> loadedInterstitial;
    std::unique_ptr<InterstitialAdLoader> interstitialLoader;
    std::unique_ptr<RewardedAdLoader> rewardedLoader;
    std::shared_ptr<RewardedAd> loadedRewardedAd;

    AdsManager() = default;
    // A copy is ruled out: callbacks point at one particular manager, and the loaders have a
    // single owner.
    AdsManager(const AdsManager&) = delete;

    void onCreate() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void ShowInterstitialDelayed();
    void ShowInterstitialAds();
    void ShowRewardedAd();
    bool IsRewardedAdsRedy() const { return isRewardedAdsLoaded; }
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    float GetScreenWidthDp() const;
    void Interstitial_OnAdClosed() { LoadInterstitial(); }

    void SetupInterstitialLoader();
    void SetupRewardedAdLoader();
    void RequestInterstitial();
    void RequestRewardedAd();
    void RequestBanner();
    AdRequest NewAdRequest() const { return AdRequest{}; }
    void DestroyInterstitial();
    void DestroyRewarded();
    void showRewardedHelp();
    void showHelpButton() {}

    void HandleInterstitialLoaded(std::shared_ptr<InterstitialAd> ad);
    void HandleInterstitialFailedToLoad(const LoadAdError& e);
    void HandleInterstitialShown() {}
    void HandleInterstitialFailedToShow(const AdError& e);
    void HandleImpression() {}
    void HandleInterstitialDismissed();
    void HandleRewardedLoaded(std::shared_ptr<RewardedAd> ad);
    void HandleAdFailedToLoad(const LoadAdError& e);
    void HandleAdClicked() {}
    void HandleRewardedShown();
    void HandleRewardedFailedToShow(const AdError& e);
    void HandleRewardedImpression() {}
    void HandleRewardedDismissed();
    void HandleRewarded(const Reward& r);
};

}  // namespace lk
