#pragma once
// A house advertisement on screen: the root of a card made from a template (a Canvas drawn
// above the game's screens, a shade that takes every tap, the card, a close button). It
// runs on real time, so the paused game below does not hold it.
//
// Interstitial: the card's picture, title and line come from a HouseAdCardInfo; the close
// button ("Close") is hidden until closeDelaySeconds have passed.
// Rewarded video: a little scene plays (a tower shooting at goblins on a road, a pulsing
// title) while the bar "Frame/Bar/Fill" fills over videoSeconds; then onRewarded runs once,
// the texts say the reward is earned, and the card closes itself rewardedCloseDelaySeconds
// later. The close button is there from the start; closing early grants nothing.
//
// The service sets the fields and the callbacks right after making the card, before its
// first frame.

#include "engine/core/TypeRegistry.h"
#include "services/ads/HouseAdSettings.h"

#include <functional>

class HouseAdCard : public engine::Component {
public:
    enum class Kind { Interstitial, RewardedVideo };

    // ---- Paths of the card's parts in its template -------------------------------------
    static constexpr const char* kClosePath = "Close";
    static constexpr const char* kPicturePath = "Card/Picture";
    static constexpr const char* kTitlePath = "Card/Caption/Title";
    static constexpr const char* kBodyPath = "Card/Caption/Body";
    static constexpr const char* kBarFillPath = "Frame/Bar/Fill";
    static constexpr const char* kProgressPath = "Frame/Progress";
    static constexpr const char* kVideoTitlePath = "Frame/Title";
    static constexpr const char* kTowerPath = "Frame/Screen/Tower";
    static constexpr const char* kEnemyPath = "Frame/Screen/Enemy";
    static constexpr const char* kShotPath = "Frame/Screen/Shot";
    static constexpr const char* kBurstPath = "Frame/Screen/Burst";

    // ---- Language-file keys of the texts set while the card runs ------------------------
    static constexpr const char* kProgressKey = "ads.reward.progress"; ///< "{seconds}" inside
    static constexpr const char* kEarnedKey = "ads.reward.earned";

    Kind kind = Kind::Interstitial;
    float closeDelaySeconds = 2.0f;         ///< real seconds before an interstitial's X shows
    float videoSeconds = 12.0f;             ///< real seconds a rewarded video runs
    float rewardedCloseDelaySeconds = 2.0f; ///< real seconds a finished video stays
    float previousTimeScale = 1.0f;         ///< given back to the game when the card goes

    /// Runs once, when a rewarded video has been watched to its end.
    std::function<void()> onRewarded;
    /// Runs once when the card goes: closed by the player or itself, or (`vanished`) taken
    /// away with its scene, while objects are being destroyed. `rewarded` tells whether the
    /// reward was granted.
    std::function<void(bool rewarded, bool vanished)> onClosed;

    /// Puts an interstitial card's picture and texts on the card.
    void showCard(const HouseAdCardInfo& card);

    /// The close button: closes the card (ignored before the interstitial's X shows).
    void Close();

    float shownSeconds() const { return shownFor_; }
    /// 0..1 of the rewarded video watched.
    float progress() const;
    bool rewarded() const { return rewarded_; }
    /// Closed (or taken away): its object goes at the end of the frame.
    bool closed() const { return closed_; }
    /// The close button can be pressed now.
    bool closeAvailable() const;

    /// Start-up: wires the close button and shows the first frame of the card.
    void Start() override;
    /// Every frame, on real time: the close delay, the video's scene, bar and reward.
    void Update() override;
    /// Gives the game its time scale back if the card was taken away without a close.
    void OnDestroy() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("Close", &HouseAdCard::Close);
    }

private:
    void finish(bool vanished); ///< common end of Close and of a scene change
    void animateVideo();
    void setText(const char* path, const std::string& text);

    float shownFor_ = 0.0f;
    bool rewarded_ = false;
    bool closed_ = false;
    float closeAt_ = -1.0f; ///< a finished video's own close, in shown seconds
};
