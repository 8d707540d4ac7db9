#include "services/AdmobManager.h"

#include "engine/core/GameObject.h"
#include "services/AnalyticsManager.h"
#include "services/ServiceAccounts.h"

#include <spdlog/spdlog.h>

namespace {
/// What the stand-in service answers when a load fails.
constexpr const char* kNoFillError = "no connection to the advertising service";
} // namespace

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
    if (instance_.get() == this)
        instance_.reset();
}

void AdmobManager::Start() {
    if (instance_.get() != this)
        return; // a duplicate on its way out
    record("Initialized");
    rewardBasedVideo_.adUnitId = ServiceAccounts::Current().rewardedVideoAdUnitId;
    onVideoClosed_.add([this] { HandleOnVideoClosed(); });
    rewardHandler_ = onVideoRewarded_.add([this] { HandleRewardBasedVideoRewarded(); });
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void AdmobManager::load(Ad& ad) {
    ad.loaded = adsAvailable;
    if (ad.loaded)
        HandleOnAdLoaded();
    else
        HandleOnAdFailedToLoad(kNoFillError);
}

void AdmobManager::RequestInterstitial() {
    interstitial_.reset(); // the previous interstitial is destroyed
    interstitial_ = Ad{ServiceAccounts::Current().interstitialAdUnitId, false};
    load(*interstitial_);
}

void AdmobManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo_.adUnitId.empty())
        rewardBasedVideo_.adUnitId = ServiceAccounts::Current().rewardedVideoAdUnitId;
    load(rewardBasedVideo_);
}

void AdmobManager::RequestBanner() {
    bannerView_ = Ad{ServiceAccounts::Current().interstitialAdUnitId, false};
    load(*bannerView_);
    if (bannerView_->loaded)
        record("BannerShown", {{"adUnitId", bannerView_->adUnitId}, {"position", "top"}});
}

void AdmobManager::ShowPopUp() {
    if (!interstitial_ || !interstitial_->loaded)
        return;
    ++interstitialsShown_;
    record("InterstitialShown", {{"adUnitId", interstitial_->adUnitId}});
    interstitial_->loaded = false; // an interstitial is shown once
    HandleOnAdOpened();
    // The stand-in's player closes it at once.
    HandleOnAdClosed();
}

void AdmobManager::ShowRewardVideo() {
    if (!rewardBasedVideo_.loaded)
        return;
    ++rewardedVideosShown_;
    rewardBasedVideo_.loaded = false;
    record("RewardedVideoShown",
           {{"adUnitId", rewardBasedVideo_.adUnitId}, {"watchedToEnd", videoWatchedToEnd}});
    // The reward handler is registered again so that it stays registered exactly once.
    onVideoRewarded_.remove(rewardHandler_);
    rewardHandler_ = onVideoRewarded_.add([this] { HandleRewardBasedVideoRewarded(); });
    if (videoWatchedToEnd)
        onVideoRewarded_.invoke();
    onVideoClosed_.invoke();
}

void AdmobManager::SetVideoRewardReceiver(engine::Component& receiver, std::function<void()> pay) {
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
    record("RewardedVideoRewarded", {{"adUnitId", rewardBasedVideo_.adUnitId}});
    AnalyticsManager::VideoReward();
    if (rewardReceiver_.exists() && payReward_) {
        payReward_();
        return;
    }
    spdlog::error("AdmobManager: a rewarded video granted its reward but nothing pays it; the "
                  "game's manager must call AdmobManager::SetVideoRewardReceiver at its start.");
}

void AdmobManager::record(const std::string& name, const nlohmann::json& parameters) {
    static const EventLog log("advertising", kAdsFile);
    try {
        log.Write(name, parameters);
    } catch (const std::exception& e) {
        spdlog::error("AdmobManager: {}. The game goes on.", e.what());
    }
}
