#pragma once
// The advertisements: an interstitial shown between levels and a rewarded video that pays
// the daily reward. One AdmobManager lives for the whole run: the first one created becomes
// `instance()` and survives scene changes (put it on a root object); any later one destroys
// its own object.
//
// The advertising service of this build is a local stand-in: an ad "loads" at once (unless
// `adsAvailable` is off, which plays a device without a connection), showing one records it
// in the data folder's "ads.jsonl" and closes it again, and a rewarded video is watched to
// its end (unless `videoWatchedToEnd` is off) and grants its reward. The handlers and the
// reload after every close work as they do with a real service.
//
// Level flow:
//   AdmobManager::instance()->ShowPopUp();           then AnalyticsManager::CallAdMobU/F
//   AdmobManager::instance()->ShowRewardVideo();     the daily reward button
//   AdmobManager::instance()->SetVideoRewardReceiver(gameManager, [&] {
//   gameManager.getVideoReward(); });

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEvent.h"
#include "services/EventLog.h"

#include <functional>
#include <optional>
#include <string>

class AdmobManager : public engine::Component {
public:
    static constexpr const char* kAdsFile = "ads.jsonl";

    /// One advertisement of the stand-in service.
    struct Ad {
        std::string adUnitId;
        bool loaded = false;
    };

    // ---- Stand-in service settings (content) ------------------------------------------
    bool adsAvailable = true;      ///< loads succeed; off: every load fails (no connection)
    bool videoWatchedToEnd = true; ///< the player watches a rewarded video to its end

    /// The one live AdmobManager, or nullptr.
    static AdmobManager* instance() { return instance_.get(); }

    // ---- Operations -----------------------------------------------------------------------
    /// Shows the interstitial when it is loaded; otherwise does nothing.
    void ShowPopUp();
    /// Shows the rewarded video when it is loaded, then registers the reward handler again
    /// so it stays registered exactly once; otherwise does nothing.
    void ShowRewardVideo();
    /// A banner of the standard size at the top of the screen, with the interstitial's ad
    /// unit id, loaded at once. Nothing in the game shows one at present.
    void RequestBanner();
    /// Replaces the interstitial by a new one and loads it.
    void RequestInterstitial();
    /// Loads the rewarded video again.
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
    const std::optional<Ad>& interstitial() const { return interstitial_; }
    const Ad& rewardBasedVideo() const { return rewardBasedVideo_; }
    const std::optional<Ad>& bannerView() const { return bannerView_; }
    int InterstitialsShown() const { return interstitialsShown_; }
    int RewardedVideosShown() const { return rewardedVideosShown_; }
    int RewardsGranted() const { return rewardsGranted_; }

    /// On creation: becomes the instance and survives scene changes, or destroys its object
    /// when an instance exists.
    void Awake() override;
    /// At start: initialises the service, registers the video handlers, requests an
    /// interstitial and a rewarded video.
    void Start() override;
    void OnDestroy() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("adsAvailable", &AdmobManager::adsAvailable)
            .field("videoWatchedToEnd", &AdmobManager::videoWatchedToEnd);
        t.method("ShowPopUp", &AdmobManager::ShowPopUp)
            .method("ShowRewardVideo", &AdmobManager::ShowRewardVideo)
            .method("RequestBanner", &AdmobManager::RequestBanner);
    }

private:
    /// Loads `ad` with the stand-in service and calls the loaded or failed handler.
    void load(Ad& ad);
    /// Records an event of the stand-in service in "ads.jsonl" (a failure is logged).
    void record(const std::string& name,
                const nlohmann::json& parameters = nlohmann::json::object());

    static inline engine::Handle<AdmobManager> instance_;

    std::optional<Ad> interstitial_;
    Ad rewardBasedVideo_;
    std::optional<Ad> bannerView_;
    /// The service's rewarded-video events.
    engine::UiEvent<> onVideoRewarded_;
    engine::UiEvent<> onVideoClosed_;
    int rewardHandler_ = 0;
    engine::Handle<engine::Component> rewardReceiver_;
    std::function<void()> payReward_;
    int interstitialsShown_ = 0;
    int rewardedVideosShown_ = 0;
    int rewardsGranted_ = 0;
};
