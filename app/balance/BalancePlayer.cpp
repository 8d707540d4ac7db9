/*
 * Plays one level through the game's own input: play() loads the main scene, starts the level, and
 * then alternates think(), which takes at most one action, with a run of frames until the level is
 * won, lost or out of frames. The actions are a bomb, an upgrade or a new tower, made with tap(),
 * which itself steps frames; game state can therefore change, or the level end, in the middle of
 * an action. stepFrame() gathers counters and game time in result_, and the pace of a new player
 * is measured on that same clock.
 */
#include "app/balance/BalancePlayer.h"

#include "actors/Enemy.h"
#include "actors/EnemyDefense.h"
#include "app/LevelStart.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "spells/SpellManager.h"
#include "towers/BuildSiteHint.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerManager.h"
#include "towers/TowerUpgrades.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <spdlog/spdlog.h>

namespace {

/// The kinds' first templates, in the bot's kind order.
struct KindTemplate {
    // Must equal a name in BalanceCommand::kindNames(), or --only and --without would not find the
    // kind.
    const char* name;
    const char* path;
};
// The first tower of each kind, as the build menu offers it: buildByTaps() finds the menu button
// by comparing its template with this one.
constexpr KindTemplate kKindTemplates[] = {
    {"cannon", "templates/towers/cannon_1"}, {"arrow", "templates/towers/arrow_1"},
    {"slow", "templates/towers/slow"},       {"poison", "templates/towers/poison"},
    {"lava", "templates/towers/lava"},
};

/// The order in which a player mixing every kind builds them; kinds not owned are skipped,
/// and after the list the damage towers repeat.
constexpr const char* kMixOrder[] = {"cannon", "arrow", "poison", "cannon", "slow",
                                     "arrow",  "lava",  "poison", "cannon", "arrow",
                                     "lava",   "slow",  "cannon", "arrow",  "lava"};
// Used from index 15 of the mixing order on: index 15 is cannon, 16 arrow, 17 lava, 18 cannon
// again.
constexpr const char* kMixRepeat[] = {"cannon", "arrow", "lava"};

/// Tags of the things a tap aimed at a tower body, a site or a button had better miss.
constexpr const char* kInTheWay[] = {"Path",    "BuildSite",  "BuildSiteFull", "TowerCollider",
                                     "UpTower", "ShellTower", "TowerType",     "SpellType"};

// Disabled colliders are passed over, as they are no target for a tap. Null when the object has
// none enabled; callers then aim at the object's position or a fallback point.
engine::Collider2D* firstCollider(engine::GameObject& o) {
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<engine::Collider2D*>(c.get()))
            if (collider->enabled())
                return collider;
    return nullptr;
}

bool tagged(const engine::GameObject& o, std::string_view tag) {
    return o.tag == tag;
}

} // namespace

// Reads id, price and range from the tower templates themselves, so changed content numbers reach
// the bot without a change here. A kind whose template gives no tower is left out of the list, and
// the bot then does not build it.
std::vector<BotTowerKind> BalancePlayer::towerKinds() {
    std::vector<BotTowerKind> kinds;
    for (const KindTemplate& k : kKindTemplates) {
        BotTowerKind kind;
        kind.name = k.name;
        kind.first = engine::TemplateRef(k.path);
        const Tower* proto = towerOfTemplate(kind.first);
        if (!proto)
            continue;
        kind.internalId = proto->internalId;
        kind.price = proto->towerPrice;
        if (const auto* range = proto->gameObject().get<engine::CircleCollider2D>())
            kind.range = range->radius;
        kinds.push_back(kind);
    }
    return kinds;
}

// An empty string for an unknown id matches no kind name, so a tower with such an id is not
// upgraded when the kinds are restricted.
std::string BalancePlayer::kindOfInternalId(int internalId) {
    // Ids of the upgrade lines: the level 2 and 3 towers share one id per kind.
    switch (internalId) {
    case 0:
    case 1:
        return "cannon";
    case 3:
    case 4:
        return "arrow";
    case 6:
        return "slow";
    case 7:
        return "poison";
    case 8:
        return "lava";
    default:
        return "";
    }
}

// The level is filled in at once, so a result that ends early with an error still tells which
// level it belongs to.
BalancePlayer::BalancePlayer(engine::Harness& harness, BalanceGame game)
    : h_(harness), game_(std::move(game)) {
    result_.level = game_.level;
}

// Does nothing once the level is over. A tap takes two frames, and the level may end in the first;
// the second must not overwrite the counters of the finished game.
void BalancePlayer::stepFrame() {
    if (over())
        return;
    GameManager* gm = GameManager::Instance();
    // The win puts the level's counters back for the next attempt within the same frame,
    // so they are read before each frame and the stars from the level's record after it.
    if (gm) {
        result_.escaped = gm->TotalEscaped();
        result_.goldLeft = gm->TotalLevelDataMoney();
        result_.lastWave = gm->WaveNumber();
    }
    // Kept from before the frame, for the same reason as the counters above.
    const int starsBefore = gm ? gm->LevelNow().maxStars : 0;
    h_.step();
    ++result_.frames;
    result_.gameSeconds += engine::Time::deltaTime();
    // The first wave is taken to start when a countdown that was seen running has stopped. Without
    // sawCountdown_, the frames before the countdown begins would count as its end. The time is
    // set once, so later countdowns do not move it.
    if (CountdownController* countdown = CountdownController::Instance()) {
        if (countdown->running())
            sawCountdown_ = true;
        else if (sawCountdown_ && firstWaveAt_ < 0)
            firstWaveAt_ = result_.gameSeconds;
    }
    // Asked for again, because the frame just run may have taken the manager away.
    gm = GameManager::Instance();
    if (!gm)
        return;
    const GameStatus s = gm->CurrentState();
    if (s == GameStatus::win) {
        result_.won = true;
        // A fresh save: the level's best stars are the stars of this win.
        result_.stars = std::max(gm->LevelNow().maxStars, starsBefore);
        // An escape in the winning frame is not in the count read before it.
        const int leastEscapes = result_.stars == 3 ? 0 : result_.stars == 2 ? 1 : 6;
        // A 2-star win with 0 escapes read before the frame is reported with 1; a higher count
        // read before stays as it is.
        result_.escaped = std::max(result_.escaped, leastEscapes);
    } else if (s == GameStatus::gameover) {
        result_.lost = true;
        // The count from before the frame can miss escapes of the losing frame, so it is raised to
        // the level's limit if it is lower.
        result_.escaped = std::max(result_.escaped, gm->LevelNow().MaxEnemyPass);
    } else {
        // Compares with the count before the frame, so each rise is told once, with the wave
        // counted from 1 as in the table.
        if (gm->TotalEscaped() > result_.escaped)
            note("escape %d in wave %d", gm->TotalEscaped(), gm->WaveNumber() + 1);
        result_.escaped = gm->TotalEscaped();
        result_.goldLeft = gm->TotalLevelDataMoney();
        result_.lastWave = gm->WaveNumber();
    }
}

bool BalancePlayer::over() const {
    return result_.won || result_.lost;
}

// Presses at a world point and lets go one frame later, so the game sees the press and the release
// in separate frames. True means that the tap was sent, not that it hit anything: callers check
// the effect themselves. False means that a control lies over the point and no frame was run.
bool BalancePlayer::tap(engine::Vec2 world, const char* what) {
    engine::Engine& e = h_.engine();
    const engine::Vec2 p = e.renderer().worldToScreen(world);
    if (engine::GameObject* control = e.ui().controlAt(p)) {
        // A player aiming at the play field does not press the pause or settings button
        // lying over it.
        note("tap on %s at (%.2f, %.2f) would hit the control '%s'; not tapped", what, world.x,
             world.y, control->path().c_str());
        return false;
    }
    e.input().injectPointerMove(p.x, p.y);
    e.input().injectPointerDown(p.x, p.y);
    stepFrame();
    e.input().injectPointerUp(p.x, p.y);
    stepFrame();
    return true;
}

// Silent unless verbose. Text over 511 characters is cut off, not written past the buffer; the
// line goes to the error stream, apart from the result table.
void BalancePlayer::note(const char* format, ...) const {
    if (!game_.verbose)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "level %d, %.1f s: %s\n", game_.level, result_.gameSeconds, text);
}

// Turns each road of the level into evenly spaced points, which coverage() counts to rate a
// building site. It appends to the sample lists, so it is meant to run once per level, after the
// level has been built.
void BalancePlayer::readRoads() {
    GameManager* gm = GameManager::Instance();
    engine::GameObject* level = gm ? gm->LevelSelected.get() : nullptr;
    if (!level)
        return;
    for (std::size_t i = 0; i < level->childCount(); ++i) {
        engine::GameObject* road = level->child(i);
        if (road->name.rfind("Road", 0) != 0)
            continue;
        // The tag order makes the line: spawn point, way points, finish. Within a tag the order in
        // which the objects are found is taken as the walking order.
        std::vector<engine::Vec2> corners;
        for (const char* tag : {"Respawn", "WayPoint", "Finish"})
            for (engine::GameObject* o : gm->FindObjectsInChilds(tag, road))
                corners.push_back(o->transform.position().xy());
        const std::size_t first = roadSamples_.size();
        for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
            const engine::Vec2 a = corners[k];
            const engine::Vec2 b = corners[k + 1];
            // At least one step, so two corners closer together than the sample step still give a
            // point and the division below is by 1 or more.
            const int n = std::max(1, int(engine::Vec2::distance(a, b) / kRoadSampleStep));
            for (int j = 0; j < n; ++j)
                roadSamples_.push_back(a + (b - a) * (float(j) / float(n)));
        }
        // Every road counts alike, short or long: a site's worth is the share of each road
        // it reaches, summed over the roads.
        const std::size_t count = roadSamples_.size() - first;
        // resize() fills in the new entries and leaves those of earlier roads alone, so both lists
        // stay equally long. A road with 50 samples gives each 0.02; a site that reaches 10 of
        // them gets 0.2 for this road.
        sampleWeights_.resize(roadSamples_.size(), count ? 1.0f / float(count) : 0.0f);
    }
}

// Sums the weights of the samples inside the circle: 0 when no road is reached, about 1 for one
// road wholly in range, about 2 for two. Squared distances save the square root, and a sample
// exactly on the edge does not count.
float BalancePlayer::coverage(engine::Vec2 at, float range) const {
    float share = 0;
    for (std::size_t i = 0; i < roadSamples_.size(); ++i)
        if ((roadSamples_[i] - at).lengthSquared() < range * range)
            share += sampleWeights_[i];
    return share;
}

// Three conditions must hold: the kind is owned, the game allows it, and the command's kind list
// names it or is empty.
bool BalancePlayer::kindAllowed(const BotTowerKind& kind) const {
    if (!towerKindOwned(kind.internalId) || !towerKindAllowed(kind.internalId))
        return false;
    return game_.kinds.empty() ||
           std::find(game_.kinds.begin(), game_.kinds.end(), kind.name) != game_.kinds.end();
}

// Looks ahead from patternIndex_ without moving it, so asking several times gives the same answer;
// tryBuild() moves it after a tower stands. With index 0 and just arrow and lava allowed, cannon
// is skipped and arrow is returned. The search is limited to the list's length plus two rounds of
// the repeat, so it ends with null when no kind in that stretch is allowed.
const BotTowerKind* BalancePlayer::nextKind() const {
    auto byName = [&](std::string_view name) -> const BotTowerKind* {
        for (const BotTowerKind& k : kinds_)
            if (k.name == name && kindAllowed(k))
                return &k;
        return nullptr;
    };
    const int mixed = int(std::size(kMixOrder));
    for (int step = 0; step < mixed + int(std::size(kMixRepeat)) * 2; ++step) {
        const int i = patternIndex_ + step;
        const char* name =
            i < mixed ? kMixOrder[i] : kMixRepeat[(i - mixed) % int(std::size(kMixRepeat))];
        if (const BotTowerKind* k = byName(name))
            return k;
    }
    return nullptr;
}

// Looks for free sites anew at each call, as sites fill up during play. Null when the level is
// missing or has no free site.
engine::GameObject* BalancePlayer::siteFor(const BotTowerKind& kind) const {
    GameManager* gm = GameManager::Instance();
    engine::GameObject* level = gm ? gm->LevelSelected.get() : nullptr;
    if (!level)
        return nullptr;
    std::vector<engine::GameObject*> free =
        gm->FindObjectsInChilds(TowerManager::kFreeSiteTag, level);
    if (game_.siteOrder == SiteOrder::reading) {
        // The order the player reads the field, the one the new player's hint points in.
        free = BuildSiteHint::inReadingOrder(std::move(free));
        return free.empty() ? nullptr : free.front();
    }
    // Starts below zero so that even a site reaching no road is taken when there is nothing
    // better. On equal scores the first one found stays.
    engine::GameObject* best = nullptr;
    float bestScore = -1;
    for (engine::GameObject* site : free) {
        const float score = coverage(site->transform.position().xy(), kind.range);
        if (score > bestScore) {
            bestScore = score;
            best = site;
        }
    }
    return best;
}

// Picks a standing tower whose next level exists, is owned and is allowed. `price` is written just
// when a tower is found, so callers set it beforehand. Gold is not looked at here, which lets
// think() see that an upgrade is worth saving for.
Tower* BalancePlayer::towerToUpgrade(int* price) const {
    TowerManager* manager = TowerManager::Instance();
    if (!manager)
        return nullptr;
    Tower* best = nullptr;
    float bestScore = -1;
    for (const auto& handle : manager->BuyTowerList) {
        engine::GameObject* o = handle.get();
        Tower* t = o ? o->get<Tower>() : nullptr;
        if (!t || t->upgradedTower.empty())
            continue;
        // Towers whose upgrade menu could not be worked by taps are passed over, or the bot would
        // try the same one again and again.
        if (std::any_of(noUpgrade_.begin(), noUpgrade_.end(),
                        [&](const auto& n) { return n.get() == o; }))
            continue;
        const Tower* next = towerOfTemplate(t->upgradedTower);
        if (!next || !towerKindOwned(next->internalId) || !towerKindAllowed(next->internalId))
            continue;
        const std::string kind = kindOfInternalId(t->internalId);
        if (!game_.kinds.empty() &&
            std::find(game_.kinds.begin(), game_.kinds.end(), kind) == game_.kinds.end())
            continue;
        float range = 0;
        if (const auto* r = o->get<engine::CircleCollider2D>())
            range = r->radius;
        // The lower level first (an upgrade from level 1 is cheaper), then the best place.
        const int score = (next->towerType == TowerType::CANNON_TOWER_3 ||
                                   next->towerType == TowerType::ARROW_TOWER_3
                               ? 0
                               : 100000) +
                          coverage(o->transform.position().xy(), range);
        if (score > bestScore) {
            bestScore = score;
            best = t;
            *price = next->towerPrice;
        }
    }
    return best;
}

// Searches a 7 by 7 grid of points on the target's collider for the one with the fewest other
// things under it, because towers, sites and roads can overlap. Points that miss the collider are
// skipped; `fallback` is returned when the target has no enabled collider or no grid point hits
// it.
engine::Vec2 BalancePlayer::cleanTapPoint(engine::GameObject& target, engine::Vec2 fallback) const {
    engine::Collider2D* own = firstCollider(target);
    if (!own)
        return fallback;
    // A circle is searched in a smaller square: the farthest point is 0.85 * 0.7 = 0.595 of the
    // radius off on each axis, about 0.84 along the diagonal, so the corners stay inside the
    // circle.
    const engine::ColliderShape shape = own->worldShape();
    const engine::Vec2 half =
        shape.circle ? engine::Vec2{shape.radius, shape.radius} * 0.7f : shape.halfSize;
    engine::Engine& e = h_.engine();
    engine::Vec2 best = fallback;
    int bestCost = 1 << 30;
    // Points from the centre outwards; the first with the fewest other things under it.
    const float steps[] = {0.0f, -0.3f, 0.3f, -0.6f, 0.6f, -0.85f, 0.85f};
    for (float fy : steps)
        for (float fx : steps) {
            const engine::Vec2 p = shape.center + engine::Vec2{half.x * fx, half.y * fy};
            const std::vector<engine::Collider2D*> under = e.physics().collidersAt(p);
            if (std::find(under.begin(), under.end(), own) == under.end())
                continue;
            // One point for each object in the way and ten for a control, since tap() refuses a
            // point with a control over it.
            int cost = 0;
            for (engine::Collider2D* c : under) {
                if (c == own || &c->gameObject() == &target)
                    continue;
                for (const char* tag : kInTheWay)
                    if (tagged(c->gameObject(), tag))
                        ++cost;
            }
            if (e.ui().controlAt(e.renderer().worldToScreen(p)))
                cost += 10;
            // Strictly less, so the earliest of equal points stays. The centre is tried first and
            // wins whenever nothing lies over it.
            if (cost < bestCost) {
                bestCost = cost;
                best = p;
            }
        }
    return best;
}

// Opens the build menu with one tap on the site and picks the kind with a second. Success is read
// from the site's tag, not from the taps, so the caller can trust true to mean that a tower stands
// there.
bool BalancePlayer::buildByTaps(engine::GameObject& site, const BotTowerKind& kind) {
    TowerManager* manager = TowerManager::Instance();
    // The player taps the middle of the pad, as anyone would.
    if (!tap(site.transform.position().xy(), site.name.c_str()))
        return false;
    // The menu must be open for this very site: one left open on another site would put the tower
    // in the wrong place.
    if (!manager->listTowersOptions.exists() || !manager->listTowersOptions->activeInHierarchy() ||
        manager->_TileSelected.get() != &site) {
        note("tap on %s opened no build menu there", site.name.c_str());
        return false;
    }
    GameManager* gm = GameManager::Instance();
    for (engine::GameObject* button :
         gm->FindObjectsInChilds(TowerManager::kTowerButtonTag, manager->listTowersOptions.get())) {
        const TowerButton* b = button->get<TowerButton>();
        if (!b || !(b->TowerObject() == kind.first))
            continue;
        // The tap aims at the collider, since that is what receives it and its centre may lie away
        // from the object's position.
        engine::Collider2D* c = firstCollider(*button);
        tap(c ? c->worldCenter() : button->transform.position().xy(), button->name.c_str());
        break;
    }
    if (site.tag != TowerManager::kFullSiteTag) {
        note("the %s button of the build menu on %s built nothing", kind.name.c_str(),
             site.name.c_str());
        return false;
    }
    note("built %s on %s", kind.name.c_str(), site.name.c_str());
    return true;
}

// Opens the tower's menu and taps its "up" button. An upgrade replaces the tower object, so the
// old handle going dead is the sign of success, and site and handle are taken first because
// `tower` must not be touched after that.
bool BalancePlayer::upgradeByTaps(Tower& tower) {
    TowerManager* manager = TowerManager::Instance();
    engine::Handle<engine::GameObject> old(&tower.gameObject());
    engine::GameObject* site = tower._TileBuilded.get();
    engine::GameObject* body = tower.gameObject().find(TowerManager::kTowerBodyTag);
    auto menuOnTower = [&] {
        return manager->listUpShellMenu.exists() && manager->listUpShellMenu->activeInHierarchy() &&
               manager->_TowerSelected.get() == old.get();
    };
    // Up to three tries, stopped early when the menu is open, the tower is gone, the level is over
    // or tap() refuses. The aim point is worked out anew each time, as things around the tower may
    // have moved.
    for (int attempt = 0; attempt < 3 && !menuOnTower() && old.exists() && !over(); ++attempt)
        if (!tap(body ? cleanTapPoint(*body, tower.transform().position().xy())
                      : tower.transform().position().xy(),
                 tower.gameObject().name.c_str()))
            break;
    if (!menuOnTower()) {
        note("taps on %s opened no upgrade menu", tower.gameObject().name.c_str());
        return false;
    }
    engine::GameObject* up = manager->listUpShellMenu->find(TowerManager::kUpButtonName);
    if (!up)
        return false;
    engine::Collider2D* c = firstCollider(*up);
    tap(c ? c->worldCenter() : up->transform.position().xy(), "up");
    if (old.exists()) {
        note("\"up\" left %s as it was", tower.gameObject().name.c_str());
        return false;
    }
    note("upgraded the tower on %s", site ? site->name.c_str() : "?");
    return site && site->tag == TowerManager::kFullSiteTag;
}

// True when a tower was built, by taps or by the direct call below. False with too little gold
// leaves everything as it is, so the same kind and site are tried again at the next think.
bool BalancePlayer::tryBuild() {
    const BotTowerKind* kind = nextKind();
    engine::GameObject* site = kind ? siteFor(*kind) : nullptr;
    GameManager* gm = GameManager::Instance();
    if (!site || gm->TotalLevelDataMoney() < kind->price)
        return false;
    // A handle, because the taps step frames and the level may be taken down during them; it tells
    // whether `site` may still be read.
    const engine::Handle<engine::GameObject> siteHandle(site);
    // The direct build needs the site still free and the gold still there: the failed taps took
    // frames, in which both can change. It also needs the level to be still running.
    if (!buildByTaps(*site, *kind) && siteHandle.exists() && !over() &&
        site->tag == TowerManager::kFreeSiteTag && gm->TotalLevelDataMoney() >= kind->price) {
        // The tap on the pad opened no build menu (something lies over it): built the way
        // the button would have built it, and counted.
        ++result_.missedTaps;
        TowerManager::Instance()->disableFunctionTowerSelectMenu();
        TowerManager::Instance()->buildTowerOnSite(kind->first, *site, kind->price);
    }
    if (!siteHandle.exists() || site->tag != TowerManager::kFullSiteTag)
        return false;
    ++result_.builds;
    // Step past the kind just built in the mixing order.
    const int mixed = int(std::size(kMixOrder));
    // From index 0, having built an arrow, this passes cannon at 0 and arrow at 1 and stops with
    // index 2, so skipped kinds are not made up for later. The 64 merely bounds the loop.
    for (int step = 0; step < 64; ++step) {
        const int i = patternIndex_++;
        const char* name =
            i < mixed ? kMixOrder[i] : kMixRepeat[(i - mixed) % int(std::size(kMixRepeat))];
        if (kind->name == name)
            break;
    }
    return true;
}

// False means that nothing was done, for want of a tower or of gold, and the bot goes on saving.
// True means that the turn is used up, even when the taps failed, so a tower that cannot be
// reached does not hold back the next build.
bool BalancePlayer::tryUpgrade() {
    int price = 0;
    Tower* tower = towerToUpgrade(&price);
    if (!tower || GameManager::Instance()->TotalLevelDataMoney() < price)
        return false;
    engine::Handle<engine::GameObject> o(&tower->gameObject());
    if (upgradeByTaps(*tower)) {
        ++result_.upgrades;
        return true;
    }
    // Taps cut short by the end of the level are not counted as missed.
    if (over())
        return false;
    // The menu or its "up" could not be reached: this tower is left as it is.
    ++result_.missedTaps;
    if (o.exists())
        noUpgrade_.push_back(o);
    // Closes whatever menu the failed taps left open, so it cannot catch the next ones.
    TowerManager::Instance()->disableFunctionTowerSelectMenu();
    return true;
}

// Drops the bomb where it catches a crowd or an enemy near the exit. True means that the turn is
// spent, missed taps included; false lets think() go on to towers.
bool BalancePlayer::tryBomb() {
    if (!game_.useBomb)
        return false;
    SpellManager* spells = SpellManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!spells || !gm || !spells->EnableBomb())
        return false;
    const float radius = spells->bombBlastRadius();
    struct Alive {
        engine::Vec2 at;
        bool boss;
        bool escaping;
    };
    std::vector<Alive> alive;
    for (const auto& handle : gm->EnemyList) {
        Enemy* e = handle.get();
        if (!e || e->IsDead())
            continue;
        const engine::Vec2 at = e->transform().position().xy();
        bool escaping = false;
        // Enemies of another type, or with no live exit point, still count for the crowd but not
        // as escaping.
        if (const auto* walker = dynamic_cast<const EnemyDefense*>(e))
            if (walker->exitPoint.exists())
                escaping =
                    engine::Vec2::distance(at, walker->exitPoint->transform.position().xy()) <
                    kBombEscapeDistance;
        alive.push_back({at, e->isBoss, escaping});
    }
    // Each living enemy is tried as the centre of the blast. A circle holding an escaping enemy
    // beats one without, whatever the weights; otherwise the higher weight wins, and the first
    // found on a tie. Four plain enemies in a circle weigh 4, while a boss with two others weighs
    // kBossWeight + 2.
    int bestWeight = 0;
    bool bestUrgent = false;
    engine::Vec2 point{};
    for (const Alive& centre : alive) {
        int weight = 0;
        bool urgent = false;
        for (const Alive& other : alive)
            if ((other.at - centre.at).lengthSquared() < radius * radius) {
                weight += other.boss ? kBossWeight : 1;
                urgent = urgent || other.escaping;
            }
        if (urgent > bestUrgent || (urgent == bestUrgent && weight > bestWeight)) {
            bestWeight = weight;
            bestUrgent = urgent;
            point = centre.at;
        }
    }
    // A single escaping enemy is reason enough; without one the weight must reach kBombCrowd.
    if (bestWeight < kBombCrowd && !bestUrgent)
        return false;
    // The spell menu is opened by tapping the road, so the chosen point must lie on it. If it does
    // not, no second-best point is looked for; the next think starts over.
    const std::vector<engine::Collider2D*> under = h_.engine().physics().collidersAt(point);
    if (std::none_of(under.begin(), under.end(),
                     [](engine::Collider2D* c) { return tagged(c->gameObject(), "Path"); }))
        return false;
    if (!tap(point, "the road")) {
        ++result_.missedTaps;
        return true;
    }
    if (!spells->_SpellMenu.exists() || !spells->_SpellMenu->activeInHierarchy()) {
        note("tap on the road at (%.2f, %.2f) opened no spell menu", point.x, point.y);
        ++result_.missedTaps;
        return true;
    }
    std::vector<engine::GameObject*> items =
        gm->FindObjectsInChilds("SpellType", spells->_SpellMenu.get());
    if (!items.empty()) {
        engine::Collider2D* c = firstCollider(*items.front());
        tap(c ? c->worldCenter() : items.front()->transform.position().xy(), "the bomb item");
    }
    // The bomb still being available after the tap means that none was placed. The spell menu is
    // then closed, so it does not lie over later taps.
    if (spells->EnableBomb()) {
        note("the bomb item at (%.2f, %.2f) placed no bomb", point.x, point.y);
        ++result_.missedTaps;
        spells->disableSpellBomb();
    } else {
        note("bomb on (%.2f, %.2f), %d enemies in the circle%s", point.x, point.y, bestWeight,
             bestUrgent ? ", one about to escape" : "");
        ++result_.bombs;
    }
    return true;
}

// Times are game seconds, and negative ones mean "not yet". With a delay of 12 and an interval of
// 8, a first wave at 20 s allows the first build from 32 s; a tower built at 33 s allows the next
// from 41 s. Until the first wave has started nothing is built.
bool BalancePlayer::paceAllowsBuild() const {
    if (!game_.pace.enabled)
        return true;
    if (firstWaveAt_ < 0 || result_.gameSeconds < firstWaveAt_ + game_.pace.firstBuildDelay)
        return false;
    return lastBuildAt_ < 0 || result_.gameSeconds >= lastBuildAt_ + game_.pace.buildInterval;
}

// One decision. canBuild and canUpgrade leave gold out, so a choice that is too dear makes the bot
// wait and save instead of taking the cheaper one.
void BalancePlayer::think() {
    countTowers();
    if (tryBomb() || over())
        return;
    TowerManager* manager = TowerManager::Instance();
    const int standing = manager ? int(manager->BuyTowerList.size()) : 0;
    int price = 0;
    const bool canUpgrade = game_.useUpgrades && towerToUpgrade(&price) != nullptr;
    const BotTowerKind* kind = paceAllowsBuild() ? nextKind() : nullptr;
    const bool canBuild = kind && siteFor(*kind);
    // New towers first; once a few stand, every new tower is followed by an upgrade (the
    // player saves up for it); with no site or kind left, upgrades only.
    const bool upgrade =
        canUpgrade && (!canBuild || (standing >= kTowersBeforeUpgrades && upgradeNext_));
    // upgradeNext_ changes only after a successful try, so the turn stays with the upgrade, or
    // with the new tower, until it is paid for.
    if (upgrade) {
        if (tryUpgrade())
            upgradeNext_ = false;
    } else if (canBuild && tryBuild()) {
        upgradeNext_ = true;
        lastBuildAt_ = result_.gameSeconds;
    }
}

// Counted at the start of each think, so the result keeps the towers of the last one even when the
// end of the level clears them away. Names are those of the tower objects, which keeps the levels
// of a kind apart.
void BalancePlayer::countTowers() {
    result_.towers.clear();
    if (TowerManager* manager = TowerManager::Instance())
        for (const auto& handle : manager->BuyTowerList)
            if (engine::GameObject* o = handle.get())
                ++result_.towers[o->name];
}

// Plays the level to its end and returns the result; a failed start is reported in `error`, not
// thrown. The order matters: scene, one frame, owned records, level start, and the roads once the
// level exists.
BalanceResult BalancePlayer::play() {
    engine::Engine& e = h_.engine();
    kinds_ = towerKinds();
    try {
        e.loadScene("main");
    } catch (const std::exception& ex) {
        result_.error = ex.what();
        return result_;
    }
    // Lets the scene's objects start before the level is started. Stepped directly, so this frame
    // is not in the result's count.
    h_.step();
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        result_.error = "the main scene has no GameManager";
        return result_;
    }
    // With a single kind asked for, a record at level 0 is added if the kind has none; without it
    // kindAllowed() would refuse the kind and nothing would be built. A record already there keeps
    // its level.
    if (game_.kinds.size() == 1)
        for (const BotTowerKind& k : kinds_)
            if (k.name == game_.kinds.front() &&
                std::none_of(game_.owned.begin(), game_.owned.end(),
                             [&](const UpgradePlayerData& r) { return r.Id == k.internalId; }))
                game_.owned.push_back(UpgradePlayerData{k.internalId, 0});
    result_.owned = game_.owned;
    // Must be in the player's record before the level starts, and replaces whatever list the save
    // held.
    gm->PlayerData().ListUpgradePlayerData = game_.owned;
    if (!startLevelFromMap(e, game_.level)) {
        result_.error = "level " + std::to_string(game_.level) + " could not be started";
        return result_;
    }
    result_.started = true;
    engine::Time::setTimeScale(game_.timeScale);
    gm->TimeScaleAux = game_.timeScale;
    stepFrame();
    readRoads();
    // The frame limit ends a game that would not finish by itself; the result then has neither
    // `won` nor `lost` set. It is checked between thinks, so the count can end somewhat above the
    // limit.
    while (!over() && result_.frames < game_.maxFrames) {
        think();
        for (int i = 0; i < kThinkFrames && !over(); ++i) {
            // A level start (or a wave's end) puts the game back to normal speed; the
            // player presses double speed again.
            if (engine::Time::timeScale() != game_.timeScale && engine::Time::timeScale() > 0)
                engine::Time::setTimeScale(game_.timeScale);
            stepFrame();
        }
    }
    // The time scale is shared by the whole program, so it must not carry over to the next level's
    // game.
    engine::Time::setTimeScale(1.0f);
    return result_;
}
