/*
 * Drives one advertisement card from a single count of real seconds, shownFor_, which Update
 * advances even while the game's time scale is 0. The close button, the video's scene, the
 * countdown, the reward and the card's own close are worked out from that count. Close and
 * OnDestroy both end in finish, where closed_ lets only the first caller restore the time scale
 * and run onClosed.
 */
#include "services/ads/HouseAdCard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "services/ads/HouseAdText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// ---- The rewarded video's little scene (positions in the Screen's local px) -----------
constexpr float kEnemyStartX = 860.0f; ///< where a goblin steps onto the road
// One cycle lasts 1.6 + 0.55 = 2.15 s, in which a goblin covers 110 * 2.15 = 236.5 px and gets to
// x = 623.5. The limit of 250 takes effect only if the speed or the cycle grows.
constexpr float kEnemyEndX = 250.0f;   ///< where the tower's shot meets it at the latest
constexpr float kEnemySpeed = 110.0f;  ///< px per real second
constexpr float kWalkFrameSeconds = 0.125f;
constexpr int kWalkFrames = 4;
constexpr float kShotSeconds = 0.55f; ///< flight of one cannon ball
constexpr float kShotEverySeconds = 1.6f;
constexpr float kBurstSeconds = 0.5f;
constexpr int kBurstFrames = 6;
constexpr float kShotArcPx = 120.0f; ///< height of the ball's arc
constexpr float kTitlePulsePerSecond = 1.2f;
constexpr float kTitlePulse = 0.06f; ///< scale swing of the title, either way
constexpr const char* kWalkFrame = "art/enemies/enemy_00_goblin_front_left_%d.svg";
constexpr const char* kBurstFrame = "art/shots/fireball_explode_%d.svg";

std::string frame(const char* pattern, int n) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

engine::Vec2 centreOf(engine::GameObject* o) {
    auto* rect = o ? o->get<engine::UiRect>() : nullptr;
    return rect ? rect->position : engine::Vec2{};
}

void place(engine::GameObject* o, engine::Vec2 at) {
    if (auto* rect = o ? o->get<engine::UiRect>() : nullptr)
        rect->position = at;
}

} // namespace

float HouseAdCard::progress() const {
    // A length of zero or less counts as fully watched, which also keeps the division below away
    // from zero; 3 s of 12 give 0.25.
    if (kind != Kind::RewardedVideo || videoSeconds <= 0.0f)
        return 1.0f;
    return std::clamp(shownFor_ / videoSeconds, 0.0f, 1.0f);
}

bool HouseAdCard::closeAvailable() const {
    return !closed_ && (kind == Kind::RewardedVideo || shownFor_ >= closeDelaySeconds);
}

void HouseAdCard::showCard(const HouseAdCardInfo& card) {
    if (engine::GameObject* picture = gameObject().find(kPicturePath))
        if (auto* image = picture->get<engine::Image>())
            image->setSprite(card.picture);
    setText(kTitlePath, HouseAdText::Translate(card.titleKey));
    setText(kBodyPath, HouseAdText::Translate(card.bodyKey));
}

void HouseAdCard::setText(const char* path, const std::string& text) {
    if (engine::GameObject* o = gameObject().find(path))
        if (auto* label = o->get<engine::TextLabel>())
            label->setText(text);
}

void HouseAdCard::Start() {
    if (engine::GameObject* close = gameObject().find(kClosePath)) {
        if (auto* button = close->get<engine::Button>())
            button->onClick.add([this] { Close(); });
        close->setActive(closeAvailable());
    }
    animateVideo();
}

void HouseAdCard::Update() {
    if (closed_)
        return;
    shownFor_ += engine::Time::unscaledDeltaTime();
    if (engine::GameObject* close = gameObject().find(kClosePath))
        if (closeAvailable() && !close->activeSelf())
            close->setActive(true);
    if (kind != Kind::RewardedVideo)
        return;
    animateVideo();
    if (!rewarded_ && shownFor_ >= videoSeconds) {
        // Set before onRewarded runs, so the reward is given once and animateVideo stops writing
        // the countdown over the earned text. closeAt_ counts from the frame that noticed the end:
        // with a delay of 2, an end noticed at 12.1 s closes at 14.1 s.
        rewarded_ = true;
        closeAt_ = shownFor_ + rewardedCloseDelaySeconds;
        setText(kProgressPath, HouseAdText::Translate(kEarnedKey));
        if (onRewarded)
            onRewarded();
        return;
    }
    if (rewarded_ && shownFor_ >= closeAt_)
        Close();
}

void HouseAdCard::animateVideo() {
    if (kind != Kind::RewardedVideo)
        return;
    const float t = shownFor_;
    if (engine::GameObject* fill = gameObject().find(kBarFillPath))
        if (auto* image = fill->get<engine::Image>())
            image->fillAmount = progress();
    if (!rewarded_) {
        // Rounds up, so 11.2 s into a 12 s video the text says 1, and 0 appears only when the time
        // is up.
        const int left = int(std::ceil(std::max(0.0f, videoSeconds - t)));
        std::string text = HouseAdText::Translate(kProgressKey);
        const auto at = text.find("{seconds}");
        if (at != std::string::npos)
            text.replace(at, 9, std::to_string(left));
        setText(kProgressPath, text);
    }
    if (engine::GameObject* title = gameObject().find(kVideoTitlePath)) {
        const float s = 1.0f + kTitlePulse * std::sin(t * kTitlePulsePerSecond * 6.2831853f);
        title->transform.localScale = {s, s, 1.0f};
    }

    // A goblin walks in from the right; the tower fires every kShotEverySeconds; the ball
    // flies in an arc to where the goblin is and bursts; a new goblin comes.
    engine::GameObject* enemy = gameObject().find(kEnemyPath);
    engine::GameObject* shot = gameObject().find(kShotPath);
    engine::GameObject* burst = gameObject().find(kBurstPath);
    engine::GameObject* tower = gameObject().find(kTowerPath);
    const float cycle = kShotEverySeconds + kShotSeconds;
    // Time within the current cycle: t = 5 gives 5 - 2 * 2.15 = 0.7 s, a goblin 77 px along at x =
    // 783. Its y is read back from the rect, so the template's row is kept.
    const float inCycle = std::fmod(t, cycle);
    const float walked = std::min(kEnemySpeed * inCycle, kEnemyStartX - kEnemyEndX);
    const engine::Vec2 enemyAt{kEnemyStartX - walked, centreOf(enemy).y};
    place(enemy, enemyAt);
    if (enemy)
        if (auto* image = enemy->get<engine::Image>())
            image->setSprite(frame(kWalkFrame, int(t / kWalkFrameSeconds) % kWalkFrames));
    const bool flying = inCycle >= kShotEverySeconds;
    if (shot) {
        shot->setActive(flying);
        if (flying) {
            // k runs from 0 at the tower to 1 at the goblin. The arc term 4k(1 - k) is 0 at both
            // ends and 1 at k = 0.5, where the full 120 px are taken off y. The target moves with
            // the goblin.
            const float k = (inCycle - kShotEverySeconds) / kShotSeconds;
            const engine::Vec2 from = centreOf(tower) + engine::Vec2{20.0f, -70.0f};
            const engine::Vec2 to = enemyAt + engine::Vec2{0.0f, -20.0f};
            place(shot, {from.x + (to.x - from.x) * k,
                         from.y + (to.y - from.y) * k - kShotArcPx * 4.0f * k * (1.0f - k)});
        }
    }
    if (burst) {
        // The burst plays at the start of the next cycle, where the last goblin stood.
        const bool bursting = t > cycle && inCycle < kBurstSeconds;
        burst->setActive(bursting);
        if (bursting) {
            const float lastWalked = std::min(kEnemySpeed * cycle, kEnemyStartX - kEnemyEndX);
            place(burst, {kEnemyStartX - lastWalked, enemyAt.y - 20.0f});
            // 0.15 s into the burst gives int(0.15 / 0.5 * 6) = 1; min holds the index at 5 or
            // below.
            if (auto* image = burst->get<engine::Image>())
                image->setSprite(
                    frame(kBurstFrame,
                          std::min(kBurstFrames - 1, int(inCycle / kBurstSeconds * kBurstFrames))));
        }
        // The new goblin walks on unseen during the burst and appears about 55 px along, near x =
        // 805.
        if (enemy)
            enemy->setActive(!bursting);
    }
}

void HouseAdCard::Close() {
    if (!closeAvailable())
        return;
    // Must come before destroy: it reports a plain close, and the later OnDestroy then finds
    // closed_ set and does nothing. Otherwise the close would be reported as vanished.
    finish(false);
    gameObject().destroy();
}

void HouseAdCard::finish(bool vanished) {
    if (closed_)
        return;
    // The flag and the time scale come before the callback, because onClosed may show the next
    // advertisement at once: HouseAdService then no longer counts this card as shown, and the new
    // card saves the game's own scale instead of 0.
    closed_ = true;
    if (engine::Engine::exists())
        engine::Time::setTimeScale(previousTimeScale);
    if (auto done = std::move(onClosed)) {
        onClosed = nullptr;
        done(rewarded_, vanished);
    }
}

void HouseAdCard::OnDestroy() {
    finish(true);
}
