#pragma once
// The balance bot's player: plays one level of the main scene headless the way a sensible
// player does, and reports how it went.
//
// The level is started as the map marker starts it, with a save whose upgrade records are
// the ones given. Then, until the level is won or lost, the player
//   - builds the towers it owns (cannon, arrow, slow, poison, lava in a fixed mixing order,
//     or one kind only) on the free build sites that reach the most of the roads (each
//     road counted by the share of it in range, so a short road weighs as much as a
//     long one), by tapping the
//     site and the build menu's button (a site whose tap opens no menu is built through
//     TowerManager::buildTowerOnSite and counted as a missed tap);
//   - once a few towers stand, alternates new towers with upgrades ("up" in the tower's
//     menu, reached by tapping the tower) of the tower covering the most road;
//   - drops the bomb, when it is ready, on the road point where most enemies stand within
//     its blast circle (three or more, a boss, or an enemy about to escape).
// Everything is decided from the game's state at fixed frame intervals, so a run is
// deterministic.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/UpgradePlayerData.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Harness;
} // namespace engine
class Tower;

/// Which free site a new tower goes to.
enum class SiteOrder {
    best,    ///< the site whose range covers the most road for that tower
    reading, ///< the sites in reading order (rows top down, each left to right), as a
             ///< careless player takes them; the new player's hint points in this order
};

/// How fast a new player builds: the first tower comes late, the next ones one at a time.
struct NewPlayerPace {
    bool enabled = false;
    /// Game seconds after the first wave starts (its countdown has ended) before the first
    /// tower is built: the player is still reading the screen.
    float firstBuildDelay = 12.0f;
    /// Least game seconds between two builds.
    float buildInterval = 8.0f;
};

/// What one level's game is played with.
struct BalanceGame {
    int level = 0;
    std::vector<UpgradePlayerData> owned; ///< upgrade records put into the save
    /// Tower kinds the player may build ("cannon", "arrow", "slow", "poison", "lava");
    /// empty: every owned kind. A single kind that `owned` lacks is owned at level 0.
    std::vector<std::string> kinds;
    SiteOrder siteOrder = SiteOrder::best;
    bool useBomb = true;
    bool useUpgrades = true;
    NewPlayerPace pace;          ///< with `enabled`, builds wait as a new player's do
    float timeScale = 2.0f;      ///< game speed: 2 is the double-speed button
    long long maxFrames = 90000; ///< the level is given up after this many frames
    bool verbose = false;        ///< tell every action and missed tap on the error stream
};

/// How one level went.
struct BalanceResult {
    int level = 0;
    std::vector<UpgradePlayerData> owned; ///< the records the level was played with
    bool started = false;
    bool won = false;
    bool lost = false;
    int stars = 0; ///< 1 to 3 for a win
    int escaped = 0;
    int goldLeft = 0;
    int lastWave = 0;
    long long frames = 0;
    double gameSeconds = 0; ///< scaled game time played
    int builds = 0;
    int upgrades = 0;
    int bombs = 0;
    int missedTaps = 0;                ///< taps that did not do what they aimed at
    std::map<std::string, int> towers; ///< towers standing near the end, by object name
    std::string error;                 ///< why the level could not be played
};

/// A tower kind the bot knows: its first template and what it needs.
struct BotTowerKind {
    std::string name;          ///< "cannon", "arrow", "slow", "poison", "lava"
    engine::TemplateRef first; ///< the tower a build menu button buys
    int internalId = 0;
    int price = 0;
    float range = 0; ///< radius of its range circle, world units
};

class BalancePlayer {
public:
    /// Frames between two decisions of the player.
    static constexpr int kThinkFrames = 10;
    /// Towers built before the player starts to alternate building and upgrading.
    static constexpr int kTowersBeforeUpgrades = 4;
    /// Distance between two road samples when the road coverage of a site is counted.
    static constexpr float kRoadSampleStep = 0.25f;
    /// The bomb goes off at once on this many enemies in its circle (a boss counts as
    /// kBossWeight), or on any enemy this close to its road's exit.
    static constexpr int kBombCrowd = 3;
    static constexpr int kBossWeight = 3;
    static constexpr float kBombEscapeDistance = 2.0f;

    /// The tower kinds of the bot, in the order of the kind names above.
    static std::vector<BotTowerKind> towerKinds();
    /// The kind name ("cannon", ...) of a tower template's internal id; empty if none.
    static std::string kindOfInternalId(int internalId);

    /// The harness must hold a fresh engine with the game's types registered.
    BalancePlayer(engine::Harness& harness, BalanceGame game);
    /// Loads the main scene, starts the level and plays it to its end.
    BalanceResult play();

private:
    void stepFrame();
    /// Taps a world point (two frames); refused, false, when a user-interface control lies
    /// over it.
    bool tap(engine::Vec2 world, const char* what);
    /// With `verbose`, one line on the error stream about what the player did or missed.
    void note(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    bool over() const;
    void readRoads();
    /// The share of every road within `range` of `at`, summed over the roads.
    float coverage(engine::Vec2 at, float range) const;
    void think();
    bool tryBomb();
    bool tryBuild();
    bool tryUpgrade();
    const BotTowerKind* nextKind() const;
    engine::GameObject* siteFor(const BotTowerKind& kind) const;
    Tower* towerToUpgrade(int* price) const;
    bool buildByTaps(engine::GameObject& site, const BotTowerKind& kind);
    bool upgradeByTaps(Tower& tower);
    engine::Vec2 cleanTapPoint(engine::GameObject& target, engine::Vec2 fallback) const;
    bool kindAllowed(const BotTowerKind& kind) const;
    void countTowers();

    engine::Harness& h_;
    BalanceGame game_;
    BalanceResult result_;
    std::vector<BotTowerKind> kinds_;
    std::vector<engine::Vec2> roadSamples_;
    std::vector<float> sampleWeights_; ///< per sample: 1 / the samples of its road
    std::vector<engine::Handle<engine::GameObject>> noUpgrade_; ///< towers whose "up" failed
    /// Game seconds at which the first wave started (its countdown ended); below 0 before.
    double firstWaveAt_ = -1;
    bool sawCountdown_ = false;
    /// Game seconds of the last build; below 0 before the first.
    double lastBuildAt_ = -1;
    bool paceAllowsBuild() const;
    int patternIndex_ = 0;
    bool upgradeNext_ = false;
};
