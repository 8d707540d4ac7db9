#pragma once
// The advertisements: an interstitial shown between levels and a rewarded video that pays
// the daily reward. One AdmobManager lives for the whole run: the first one created becomes
// `instance()` and survives scene changes (put it on a root object); any later one destroys
// its own object.
//
// It drives the advertising service of the build (AdService::current(): a store library, or
// the house advertisements of services/ads/HouseAdService) and handles its events: each
// advertisement is loaded at start and loaded again after it closes; a video watched to its
// end sends VideoReward to the analytics and pays the reward. A show is asynchronous: the
// advertisement covers the screen and its events come in later frames.
//
// Level flow:
//   AdmobManager::instance()->ShowPopUp();           then AnalyticsManager::CallAdMobU/F
//   AdmobManager::instance()->ShowRewardVideo();     the daily reward button
//   AdmobManager::instance()->SetVideoRewardReceiver(gameManager, [&] {
//   gameManager.getVideoReward(); });

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "services/ads/AdService.h"

#include <functional>
#include <memory>
#include <string>

class AdmobManager : public engine::Component {
public:
    /// The one live AdmobManager, or nullptr.
    static AdmobManager* instance() { return instance_.get(); }

    // ---- Operations -----------------------------------------------------------------------
    /// Shows the interstitial when it is loaded; otherwise does nothing.
    void ShowPopUp();
    /// Shows the rewarded video when it is loaded, then registers the reward handler again
    /// so it stays registered exactly once; otherwise does nothing.
    void ShowRewardVideo();
    /// A banner of the standard size at the top of the screen, with the interstitial's ad
    /// unit id, loaded. Nothing in the game asks for one at present.
    void RequestBanner();
    /// Destroys the interstitial, makes a new one with its handlers and loads it.
    void RequestInterstitial();
    /// Loads the rewarded video with the rewarded-video ad unit id.
    void RequestRewardBasedVideo();

    /// Who pays a granted video reward (GameManager.getVideoReward). The call is made only
    /// while `receiver` exists, so a receiver of an earlier scene is never called.
    void SetVideoRewardReceiver(engine::Component& receiver, std::function<void()> pay);

    // ---- Handlers of the advertising service ---------------------------------------------
    void HandleOnAdLoaded() {}
    void HandleOnAdFailedToLoad(const std::string& /*error*/) {}
    void HandleOnAdOpened() {}
    void HandleOnAdLeavingApplication() {}
    /// The interstitial was closed: request the next one.
    void HandleOnAdClosed();
    /// The rewarded video was closed: load the next one.
    void HandleOnVideoClosed();
    /// The rewarded video granted its reward: send VideoReward, then pay it.
    void HandleRewardBasedVideoRewarded();

    // ---- State ------------------------------------------------------------------------------
    /// The current interstitial, or nullptr.
    InterstitialAd* interstitial() const { return interstitial_.get(); }
    /// The service's rewarded-video object, or nullptr before Start.
    RewardBasedVideoAd* rewardBasedVideo() const { return rewardBasedVideo_; }
    /// The banner, or nullptr when none was asked for.
    BannerAd* bannerView() const { return bannerView_.get(); }
    /// Interstitials and rewarded videos this manager asked to show that were loaded, and
    /// rewards paid out (for tools and tests).
    int InterstitialsShown() const { return interstitialsShown_; }
    int RewardedVideosShown() const { return rewardedVideosShown_; }
    int RewardsGranted() const { return rewardsGranted_; }

    /// On creation: becomes the instance and survives scene changes, or destroys its object
    /// when an instance exists.
    void Awake() override;
    /// At start: initialises the service, registers the video handlers, requests an
    /// interstitial and a rewarded video.
    void Start() override;
    /// Unregisters its handlers from the service's rewarded video.
    void OnDestroy() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("ShowPopUp", &AdmobManager::ShowPopUp)
            .method("ShowRewardVideo", &AdmobManager::ShowRewardVideo)
            .method("RequestBanner", &AdmobManager::RequestBanner);
    }

private:
    static inline engine::Handle<AdmobManager> instance_;

    std::unique_ptr<InterstitialAd> interstitial_;
    RewardBasedVideoAd* rewardBasedVideo_ = nullptr;
    std::unique_ptr<BannerAd> bannerView_;
    int videoClosedHandler_ = 0;
    int rewardHandler_ = 0;
    engine::Handle<engine::Component> rewardReceiver_;
    std::function<void()> payReward_;
    int interstitialsShown_ = 0;
    int rewardedVideosShown_ = 0;
    int rewardsGranted_ = 0;
};
