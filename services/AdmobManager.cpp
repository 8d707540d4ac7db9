/*
 * Keeps an interstitial and a rewarded video ready by driving a cycle of load, show, close and
 * load again through the events of the ad service. Awake settles which object is the instance and
 * Start begins the cycle only for that one, so Awake has to run first. The interstitial is owned
 * here and replaced after each close, while the rewarded video belongs to the service and is only
 * borrowed, which is why the ids of its handlers are kept.
 */
#include "services/AdmobManager.h"

#include "engine/core/GameObject.h"
#include "services/AnalyticsManager.h"
#include "services/ServiceAccounts.h"

#include <spdlog/spdlog.h>

void AdmobManager::Awake() {
    if (instance_.exists() && instance_.get() != this) {
        gameObject().destroy();
        return;
    }
    instance_ = this;
    if (gameObject().parent())
        spdlog::error("AdmobManager on '{}': only a root object survives a scene change; move "
                      "the object to the top of the scene.",
                      gameObject().path());
    gameObject().persistent = true;
}

void AdmobManager::OnDestroy() {
    // The pointer is null in a duplicate, whose Start returned early, so nothing was registered.
    // Otherwise both handlers capture this object and must be removed before it is gone, because
    // the service's video does not end with it.
    if (rewardBasedVideo_) {
        rewardBasedVideo_->OnAdClosed.remove(videoClosedHandler_);
        rewardBasedVideo_->OnAdRewarded.remove(rewardHandler_);
        rewardBasedVideo_ = nullptr;
    }
    interstitial_.reset();
    bannerView_.reset();
    // A duplicate leaves the handle alone, since it still refers to the live manager.
    if (instance_.get() == this)
        instance_.reset();
}

void AdmobManager::Start() {
    if (instance_.get() != this)
        return; // a duplicate on its way out
    AdService& service = AdService::current();
    service.initialize([] {});
    // Set before the requests below, because RequestRewardBasedVideo does nothing while this
    // pointer is null.
    rewardBasedVideo_ = &service.rewardBasedVideo();
    videoClosedHandler_ = rewardBasedVideo_->OnAdClosed.add([this] { HandleOnVideoClosed(); });
    rewardHandler_ =
        rewardBasedVideo_->OnAdRewarded.add([this] { HandleRewardBasedVideoRewarded(); });
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdmobManager::RequestInterstitial() {
    interstitial_.reset(); // the previous interstitial is destroyed
    interstitial_ =
        AdService::current().createInterstitial(ServiceAccounts::Current().interstitialAdUnitId);
    InterstitialAd& ad = *interstitial_;
    // No ids are kept for these handlers: they are attached to the ad object itself and are added
    // anew to each replacement.
    ad.OnAdLoaded.add([this] { HandleOnAdLoaded(); });
    ad.OnAdFailedToLoad.add([this](const std::string& error) { HandleOnAdFailedToLoad(error); });
    ad.OnAdOpening.add([this] { HandleOnAdOpened(); });
    ad.OnAdClosed.add([this] { HandleOnAdClosed(); });
    ad.OnAdLeavingApplication.add([this] { HandleOnAdLeavingApplication(); });
    ad.load();
}

void AdmobManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo_)
        rewardBasedVideo_->load(ServiceAccounts::Current().rewardedVideoAdUnitId);
}

void AdmobManager::RequestBanner() {
    bannerView_ =
        AdService::current().createTopBanner(ServiceAccounts::Current().interstitialAdUnitId);
    bannerView_->load();
}

void AdmobManager::ShowPopUp() {
    if (!interstitial_ || !interstitial_->isLoaded())
        return;
    ++interstitialsShown_;
    interstitial_->show();
}

void AdmobManager::ShowRewardVideo() {
    if (!rewardBasedVideo_ || !rewardBasedVideo_->isLoaded())
        return;
    ++rewardedVideosShown_;
    rewardBasedVideo_->show();
    // The reward handler is registered again so that it stays registered exactly once.
    rewardBasedVideo_->OnAdRewarded.remove(rewardHandler_);
    // The new id must overwrite the old one, or OnDestroy would remove a registration that no
    // longer exists and leave this one behind.
    rewardHandler_ =
        rewardBasedVideo_->OnAdRewarded.add([this] { HandleRewardBasedVideoRewarded(); });
}

void AdmobManager::SetVideoRewardReceiver(engine::Component& receiver, std::function<void()> pay) {
    // A later call replaces both receiver and function, so one receiver at most is paid for a
    // reward.
    rewardReceiver_ = &receiver;
    payReward_ = std::move(pay);
}

void AdmobManager::HandleOnAdClosed() {
    RequestInterstitial();
}

void AdmobManager::HandleOnVideoClosed() {
    RequestRewardBasedVideo();
}

void AdmobManager::HandleRewardBasedVideoRewarded() {
    ++rewardsGranted_;
    AnalyticsManager::VideoReward();
    // Both tests are needed: the handle covers a receiver that has been destroyed, and calling an
    // empty std::function would throw.
    if (rewardReceiver_.exists() && payReward_) {
        payReward_();
        return;
    }
    spdlog::error("AdmobManager: a rewarded video granted its reward but nothing pays it; the "
                  "game's manager must call AdmobManager::SetVideoRewardReceiver at its start.");
}
