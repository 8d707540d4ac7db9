#pragma once
// The house advertisements: an advertising service of the game's own, that promotes its
// own content (a region of the world, a tower kind, the side-scrolling stage) on cards the
// player sees. It is what AdService::current() makes when no store library was installed.
//
//  - A load is answered after HouseAdSettings::loadDelaySeconds of real time, by the fill
//    mode of the settings: loaded, or failed with a readable error ("noFill",
//    "noConnection").
//  - An interstitial shows a full-screen card above every screen (the next card of the
//    list each time). Its close button appears after kInterstitialCloseDelaySeconds of real
//    time; closing it sends OnAdClosed.
//  - The rewarded video shows an animated card for HouseAdSettings::videoSeconds of real
//    time with a progress bar and a close button. Closing it before the end sends only
//    OnAdClosed; at the end it sends OnAdRewarded, shows that the reward is earned and
//    closes itself kRewardedCloseDelaySeconds later (or when the player closes it first),
//    sending OnAdClosed.
//  - While a card shows, the game below is paused (engine time scale 0) and takes no taps;
//    the time scale it had is put back when the card goes. One card shows at a time: a
//    show while another card is up is refused (logged) and the advertisement stays loaded.
//  - Shown, closed, rewarded and failed advertisements are recorded in the data folder's
//    "ads.jsonl" (see EventLog), for players and testers.
//
// The service ticks through a small object of its own ("HouseAdService", HouseAdClock)
// that it keeps at the root of the current scene and that survives scene changes. Cards
// are made from the templates kInterstitialTemplate and kRewardedTemplate in the current
// scene; a scene change takes a shown card with it (counted as closed).

#include "engine/core/Handle.h"
#include "services/EventLog.h"
#include "services/ads/AdService.h"
#include "services/ads/HouseAdSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HouseAdCard;
class HouseAdClock;

class HouseAdService : public AdService {
public:
    static constexpr const char* kAdsFile = "ads.jsonl";
    static constexpr const char* kInterstitialTemplate = "templates/services/HouseAdInterstitial";
    static constexpr const char* kRewardedTemplate = "templates/services/HouseAdRewardedVideo";
    /// Real seconds before an interstitial's close button appears.
    static constexpr float kInterstitialCloseDelaySeconds = 2.0f;
    /// Real seconds a finished rewarded video stays before it closes itself.
    static constexpr float kRewardedCloseDelaySeconds = 2.0f;

    /// Settings read from the content at initialize().
    HouseAdService();
    /// Fixed settings (tests, tools).
    explicit HouseAdService(HouseAdSettings settings);
    ~HouseAdService() override;

    void initialize(std::function<void()> done) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;
    std::unique_ptr<BannerAd> createTopBanner(const std::string& adUnitId) override;

    const HouseAdSettings& settings() const { return settings_; }
    /// Changes the settings from the next load request on.
    void setSettings(HouseAdSettings settings);
    /// The card on screen now, or nullptr.
    HouseAdCard* shownCard() const;

    /// Every frame (HouseAdClock): answers the load requests whose delay has passed.
    void tick(float realSeconds);

    // ---- For the advertisements of this service ---------------------------------------
    /// A load answered after the settings' delay: `answer(error)` with "" for loaded.
    /// Dropped when `owner` is gone by then.
    void requestLoad(std::weak_ptr<void> owner, std::function<void(const std::string&)> answer);
    /// Loads an advertisement of this service: `loaded` false until the answer, which sets
    /// it and fires `onLoaded`, or records `failedEvent` with the unit and the error and
    /// fires `onFailed`. The references belong to the advertisement that `owner` keeps
    /// alive; the answer is dropped when it is gone.
    void loadAd(const std::shared_ptr<int>& owner, bool& loaded, const std::string& adUnitId,
                const char* failedEvent, engine::UiEvent<>& onLoaded,
                engine::UiEvent<const std::string&>& onFailed);
    /// Runs `run` after `seconds` of real time (0: at the next tick), unless `owner` is gone.
    void later(std::weak_ptr<void> owner, float seconds, std::function<void()> run);
    /// Shows a card from `templatePath`; false (logged) when a card is already up or the
    /// card cannot be made.
    bool showCard(const std::string& templatePath, const std::function<void(HouseAdCard&)>& setUp);
    /// The next interstitial card of the list, in turn.
    const HouseAdCardInfo& nextCard();
    /// Records an event in "ads.jsonl" (a failure is logged; the game goes on).
    void record(const std::string& name,
                const nlohmann::json& parameters = nlohmann::json::object()) const;

private:
    class Interstitial;
    class RewardedVideo;
    class Banner;

    struct Pending {
        std::weak_ptr<void> owner;
        float remaining = 0.0f; ///< real seconds until it runs
        std::function<void()> run;
    };

    void ensureClock();

    std::optional<HouseAdSettings> fixedSettings_;
    HouseAdSettings settings_;
    std::unique_ptr<RewardedVideo> video_;
    std::vector<Pending> pending_;
    std::size_t nextCard_ = 0;
    engine::Handle<HouseAdClock> clock_;
    engine::Handle<HouseAdCard> shown_;
};
