/*
 * Serves advertisements through one queue of delayed calls. A load goes through requestLoad into
 * later, and tick, fed with real seconds, runs what is due. A show goes through showCard, which
 * makes the card, lets the advertisement set its fields and callbacks, and stops the game's time;
 * the close notice comes back through the same queue. Each advertisement holds an alive_ token
 * that queue and cards know only weakly, so calls for one that is gone are dropped.
 */
#include "services/ads/HouseAdService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "services/ads/HouseAdCard.h"
#include "services/ads/HouseAdClock.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

namespace {
/// The root object that ticks the service.
constexpr const char* kClockObject = "HouseAdService";
} // namespace

// ---- The service's advertisements -----------------------------------------------------

class HouseAdService::Interstitial : public InterstitialAd {
public:
    Interstitial(HouseAdService& service, std::string adUnitId)
        : service_(service), adUnitId_(std::move(adUnitId)) {}

    const std::string& adUnitId() const override { return adUnitId_; }
    bool isLoaded() const override { return loaded_; }

    void load() override {
        service_.loadAd(alive_, loaded_, adUnitId_, "InterstitialFailedToLoad", OnAdLoaded,
                        OnAdFailedToLoad);
    }

    void show() override {
        if (!loaded_)
            return;
        const HouseAdCardInfo& info = service_.nextCard();
        const std::weak_ptr<void> alive = alive_;
        // The set-up lambda runs inside showCard, so it may capture by reference. onClosed runs
        // much later and may outlive this object, hence its own copy of the weak token, checked
        // before this is used.
        const bool shown = service_.showCard(kInterstitialTemplate, [&](HouseAdCard& card) {
            card.kind = HouseAdCard::Kind::Interstitial;
            card.closeDelaySeconds = kInterstitialCloseDelaySeconds;
            card.showCard(info);
            card.onClosed = [this, alive](bool, bool vanished) {
                if (alive.expired())
                    return; // the interstitial went first (its owner left the scene)
                // A scene change takes the card while objects are destroyed: the close is
                // told at the next tick, when the game can make its next request.
                service_.later(alive, 0.0f, [this] {
                    service_.record("InterstitialClosed", {{"adUnitId", adUnitId_}});
                    OnAdClosed.invoke();
                });
                // On a normal close, tick(0) runs the queued notice at once, along with anything
                // else already due; for a vanished card it waits for the clock.
                if (!vanished)
                    service_.tick(0.0f);
            };
        });
        if (!shown)
            return;
        // Cleared only after a successful show, so a refused one can be tried again, and before
        // OnAdOpening, so its handler sees the advertisement as used.
        loaded_ = false; // an interstitial is shown once
        service_.record("InterstitialShown", {{"adUnitId", adUnitId_}, {"card", info.titleKey}});
        OnAdOpening.invoke();
    }

private:
    HouseAdService& service_;
    std::string adUnitId_;
    bool loaded_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); ///< gone with this object
};

class HouseAdService::RewardedVideo : public RewardBasedVideoAd {
public:
    explicit RewardedVideo(HouseAdService& service) : service_(service) {}

    void reset() {
        loaded_ = false;
        alive_ = std::make_shared<int>(0); // answers and closes of the last run are dropped
    }

    void load(const std::string& adUnitId) override {
        // The member is passed on, not the parameter: the answer keeps a reference to the text and
        // may read it after the delay, when the caller's string may be gone.
        adUnitId_ = adUnitId;
        service_.loadAd(alive_, loaded_, adUnitId_, "RewardedVideoFailedToLoad", OnAdLoaded,
                        OnAdFailedToLoad);
    }

    bool isLoaded() const override { return loaded_; }

    void show() override {
        if (!loaded_)
            return;
        const std::weak_ptr<void> alive = alive_;
        const bool shown = service_.showCard(kRewardedTemplate, [&](HouseAdCard& card) {
            card.kind = HouseAdCard::Kind::RewardedVideo;
            card.videoSeconds = service_.settings().videoSeconds;
            card.rewardedCloseDelaySeconds = kRewardedCloseDelaySeconds;
            card.onRewarded = [this, alive] {
                if (alive.expired())
                    return;
                service_.record("RewardedVideoRewarded", {{"adUnitId", adUnitId_}});
                OnAdRewarded.invoke();
            };
            card.onClosed = [this, alive](bool rewarded, bool vanished) {
                if (alive.expired())
                    return; // the service's video was reset or went with the service
                service_.later(alive, 0.0f, [this, rewarded] {
                    service_.record("RewardedVideoClosed",
                                    {{"adUnitId", adUnitId_}, {"watchedToEnd", rewarded}});
                    OnAdClosed.invoke();
                });
                if (!vanished)
                    service_.tick(0.0f);
            };
        });
        if (!shown)
            return;
        loaded_ = false;
        service_.record("RewardedVideoShown", {{"adUnitId", adUnitId_}});
        OnAdOpening.invoke();
    }

private:
    HouseAdService& service_;
    std::string adUnitId_;
    bool loaded_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class HouseAdService::Banner : public BannerAd {
public:
    Banner(HouseAdService& service, std::string adUnitId)
        : service_(service), adUnitId_(std::move(adUnitId)) {}
    const std::string& adUnitId() const override { return adUnitId_; }
    bool isLoaded() const override { return loaded_; }
    void load() override {
        loaded_ = false;
        service_.requestLoad(alive_, [this](const std::string& error) {
            loaded_ = error.empty();
            // The house banner has no picture: it is only recorded.
            if (loaded_)
                service_.record("BannerShown", {{"adUnitId", adUnitId_}, {"position", "top"}});
        });
    }

private:
    HouseAdService& service_;
    std::string adUnitId_;
    bool loaded_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ---- The service ---------------------------------------------------------------------

void HouseAdService::loadAd(const std::shared_ptr<int>& owner, bool& loaded,
                            const std::string& adUnitId, const char* failedEvent,
                            engine::UiEvent<>& onLoaded,
                            engine::UiEvent<const std::string&>& onFailed) {
    loaded = false;
    requestLoad(owner, [this, &loaded, &adUnitId, failedEvent, &onLoaded,
                        &onFailed](const std::string& error) {
        // An empty error means loaded. The flag is set before onLoaded, so a handler can call show
        // right away; a failure is recorded first and then handed to onFailed.
        loaded = error.empty();
        if (loaded) {
            onLoaded.invoke();
            return;
        }
        record(failedEvent, {{"adUnitId", adUnitId}, {"error", error}});
        onFailed.invoke(error);
    });
}

// RewardedVideo is a complete type only in this file, so the constructors and the destructor,
// which need it for video_, have to stay here below it.
HouseAdService::HouseAdService() : video_(std::make_unique<RewardedVideo>(*this)) {}

// fixedSettings_ is declared before settings_ and so takes its copy before the move empties the
// parameter; swapping the two members in the class would break that.
HouseAdService::HouseAdService(HouseAdSettings settings)
    : fixedSettings_(settings), settings_(std::move(settings)),
      video_(std::make_unique<RewardedVideo>(*this)) {}

HouseAdService::~HouseAdService() {
    if (HouseAdCard* card = shown_.get()) {
        // The card's object may outlive this service until the frame ends, and its OnDestroy calls
        // finish, which must find no callback leading back here. The clock's pointer is cleared
        // below for the same reason, as its Update may still run.
        card->onClosed = nullptr;
        card->onRewarded = nullptr;
        if (engine::Engine::exists())
            engine::Time::setTimeScale(card->previousTimeScale);
        card->gameObject().destroy();
    }
    if (HouseAdClock* clock = clock_.get()) {
        clock->service = nullptr;
        clock->gameObject().destroy();
    }
}

void HouseAdService::initialize(std::function<void()> done) {
    if (!fixedSettings_)
        settings_ = HouseAdSettings::FromContent();
    // Requests from an earlier run are dropped and the card list starts again. done runs before
    // initialize returns.
    pending_.clear();
    nextCard_ = 0;
    video_->reset();
    ensureClock();
    if (done)
        done();
}

std::unique_ptr<InterstitialAd> HouseAdService::createInterstitial(const std::string& adUnitId) {
    return std::make_unique<Interstitial>(*this, adUnitId);
}

RewardBasedVideoAd& HouseAdService::rewardBasedVideo() {
    return *video_;
}

std::unique_ptr<BannerAd> HouseAdService::createTopBanner(const std::string& adUnitId) {
    return std::make_unique<Banner>(*this, adUnitId);
}

void HouseAdService::setSettings(HouseAdSettings settings) {
    fixedSettings_ = settings;
    settings_ = std::move(settings);
}

HouseAdCard* HouseAdService::shownCard() const {
    HouseAdCard* card = shown_.get();
    // A closed card's object stays until the end of the frame. Not counting it lets an OnAdClosed
    // handler show the next advertisement at once.
    return card && !card->closed() ? card : nullptr;
}

void HouseAdService::ensureClock() {
    if (clock_.exists() || !engine::Engine::exists())
        return;
    engine::GameObject* object = engine::Engine::current().scene().createObject(kClockObject);
    object->persistent = true;
    HouseAdClock* clock = object->add<HouseAdClock>();
    clock->service = this;
    clock_ = clock;
}

void HouseAdService::later(std::weak_ptr<void> owner, float seconds, std::function<void()> run) {
    ensureClock();
    pending_.push_back({std::move(owner), seconds, std::move(run)});
}

void HouseAdService::requestLoad(std::weak_ptr<void> owner,
                                 std::function<void(const std::string&)> answer) {
    // The outcome is settled now, not after the delay, so a setSettings in between does not change
    // this answer.
    const std::string error = HouseAdSettings::FailureText(settings_.fill);
    later(std::move(owner), settings_.loadDelaySeconds,
          [answer = std::move(answer), error] { answer(error); });
}

// With a delay of 0.5 s and frames of 0.2 s, remaining goes 0.3, 0.1, -0.1, and the call runs in
// the third tick. Calls due together run in the order they were queued.
void HouseAdService::tick(float realSeconds) {
    for (Pending& p : pending_)
        p.remaining -= realSeconds;
    // What runs may ask for more (a closed advertisement loads the next one): take the due
    // ones out first.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->remaining <= 0.0f) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // The owner is checked right before each call, because an earlier one may have destroyed it.
    // due is local, so a nested tick(0) from a closing card works on its own list.
    for (Pending& p : due)
        if (!p.owner.expired())
            p.run();
}

bool HouseAdService::showCard(const std::string& templatePath,
                              const std::function<void(HouseAdCard&)>& setUp) {
    if (shownCard()) {
        spdlog::warn("HouseAdService: '{}' is not shown, another advertisement is on screen; "
                     "it stays loaded for a later show.",
                     templatePath);
        return false;
    }
    if (!engine::Engine::exists()) {
        spdlog::error("HouseAdService: no engine runs, so '{}' cannot be shown.", templatePath);
        return false;
    }
    engine::Engine& e = engine::Engine::current();
    engine::GameObject* root = nullptr;
    try {
        // An exception from here becomes a false result, so the advertisement stays loaded and the
        // game is not paused.
        root = e.scene().instantiate(e.templates().get(templatePath));
    } catch (const std::exception& error) {
        spdlog::error("HouseAdService: cannot make the advertisement card from '{}': {}. Nothing "
                      "is shown; fix the template.",
                      templatePath, error.what());
        return false;
    }
    HouseAdCard* card = root ? root->get<HouseAdCard>() : nullptr;
    if (!card) {
        spdlog::error("HouseAdService: the template '{}' has no HouseAdCard on its root; add "
                      "{{\"type\": \"HouseAdCard\"}} to it. Nothing is shown.",
                      templatePath);
        if (root)
            root->destroy();
        return false;
    }
    // Read before the scale is set to 0 below; otherwise the card would give 0 back on closing and
    // the game would stay paused. setUp must fill the card before its Start, which reads kind and
    // the close delay.
    card->previousTimeScale = engine::Time::timeScale();
    setUp(*card);
    engine::Time::setTimeScale(0.0f); // the game waits below the card
    shown_ = card;
    return true;
}

const HouseAdCardInfo& HouseAdService::nextCard() {
    // An empty list gets one default card, so the remainder below never divides by zero and there
    // is an element to return.
    if (settings_.cards.empty())
        settings_.cards.push_back(HouseAdCardInfo{});
    // With 3 cards, successive calls give 0, 1, 2, 0. The returned reference holds only until
    // settings_.cards changes, so a caller must not keep it.
    const HouseAdCardInfo& card = settings_.cards[nextCard_ % settings_.cards.size()];
    ++nextCard_;
    return card;
}

void HouseAdService::record(const std::string& name, const nlohmann::json& parameters) const {
    static const EventLog log("house advertisements", kAdsFile);
    // The advertisements record before they fire their events, so an exception let through here
    // would keep OnAdOpening or OnAdClosed from being sent.
    try {
        log.Write(name, parameters);
    } catch (const std::exception& e) {
        spdlog::error("HouseAdService: {}. The game goes on.", e.what());
    }
}
