#pragma once
// What the game needs of an advertising library: start-up, interstitials, the one rewarded
// video and a banner, each with its events. AdmobManager drives it; it never knows which
// library stands behind it.
//
// A store build plugs its advertising SDK in behind this class and installs it before the
// first scene starts:
//
//   AdService::install(std::make_unique<StoreAdService>(...));
//
// Without an install, current() makes the house service (HouseAdService): cards of the
// game's own content shown on screen, loaded from "services/house-ads.json".
//
// Every event is delivered on the engine's main thread, in the frame loop (a library that
// answers on a thread of its own hands its answers over to the main thread first). An event
// handler may destroy the object whose event it handles (AdmobManager replaces a closed
// interstitial by a new one from inside its "closed" handler).

#include "engine/ui/UiEvent.h"

#include <functional>
#include <memory>
#include <string>

/// One interstitial advertisement: made for an ad unit, loaded, shown once. Destroying the
/// object destroys the advertisement.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual const std::string& adUnitId() const = 0;
    /// Asks the library for an advertisement; answered later by OnAdLoaded or
    /// OnAdFailedToLoad.
    virtual void load() = 0;
    /// True between OnAdLoaded and the show.
    virtual bool isLoaded() const = 0;
    /// Shows a loaded advertisement (OnAdOpening, later OnAdClosed); else does nothing.
    virtual void show() = 0;

    engine::UiEvent<> OnAdLoaded;                         ///< an advertisement is ready
    engine::UiEvent<const std::string&> OnAdFailedToLoad; ///< with a readable reason
    engine::UiEvent<> OnAdOpening;                        ///< it covers the screen now
    engine::UiEvent<> OnAdClosed;                         ///< the player closed it
    engine::UiEvent<> OnAdLeavingApplication;             ///< the player followed it away
};

/// The library's single rewarded-video object: loaded for an ad unit, shown, and granting
/// its reward only when watched to the end.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    /// Asks for a video of `adUnitId` (a default request); answered by OnAdLoaded or
    /// OnAdFailedToLoad.
    virtual void load(const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows a loaded video; else does nothing.
    virtual void show() = 0;

    engine::UiEvent<> OnAdLoaded;
    engine::UiEvent<const std::string&> OnAdFailedToLoad;
    engine::UiEvent<> OnAdOpening;
    /// The video was watched to its end: the reward is granted (before OnAdClosed).
    engine::UiEvent<> OnAdRewarded;
    /// The player closed the video, watched or not.
    engine::UiEvent<> OnAdClosed;
};

/// A banner of the standard size (320 x 50) at the top of the screen.
class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual const std::string& adUnitId() const = 0;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
};

class AdService {
public:
    virtual ~AdService() = default;

    /// Starts the library; `done` runs once it is ready (perhaps at once).
    virtual void initialize(std::function<void()> done) = 0;
    /// A new, unloaded interstitial of `adUnitId`.
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    /// The single rewarded-video object (the same one every time).
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
    /// A new, unloaded banner of the standard size at the top of the screen.
    virtual std::unique_ptr<BannerAd> createTopBanner(const std::string& adUnitId) = 0;

    /// The service of this run: the installed one, or the house service made on first use.
    static AdService& current();
    /// Chooses the service (a store build at start-up, a test before its scene starts);
    /// nullptr goes back to the house service made on next use. Advertisements of the
    /// replaced service must be gone first (AdmobManager makes new ones at its start).
    static void install(std::unique_ptr<AdService> service);
};
