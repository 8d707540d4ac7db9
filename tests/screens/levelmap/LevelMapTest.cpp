// The level map as the player meets it on the level-list page: one marker per level of the
// first world, numbered from 1, lit and dim stars from the save record, locks on locked
// levels, and a tap that starts an unlocked level and does nothing on a locked one.

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/singleton/Singleton.h"
#include "screens/CanvasButtonClickTower.h"
#include "screens/LevelObjectScript.h"
#include "screens/LevelScript.h"
#include "screens/ScreensTypes.h"
#include "tests/screens/levels/LevelFieldLoader.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec2;

namespace {

// Has to match the click of the SoundManager in kMapScene: the tap tests count how often this clip
// was played.
constexpr const char* kClickClip = "sounds/click.ogg";
constexpr int kLevels = 15;

/// The managers and the level-list page of the main scene, as far as the map needs them.
constexpr const char* kMapScene = R"([
  {"name": "GameManager", "components": [{"type": "GameManager",
     "LeveListPage": "Canvas/LevelListPage", "LoadPanel": "Canvas/LoadPanel"}]},
  {"name": "SoundManager", "components": [
    {"type": "AudioSource", "loop": true},
    {"type": "AudioSource"},
    {"type": "SoundManager", "click": "sounds/click.ogg", "gameMusic": "sounds/gameMusic.ogg",
     "loopGame": "sounds/loopGame.ogg"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "LevelListPage", "components": [{"type": "UiRect", "size": [1280, 720]}],
     "children": [{"template": "templates/ui/LevelMap"}]},
    {"name": "LoadPanel", "active": false,
     "components": [{"type": "UiRect", "size": [1280, 720]}, {"type": "Image"}]}]}
])";

// Builds the managers and the level-list page around the game's map template. SetUp runs no frame:
// a test first writes its progress into the player data and then steps, so that the map makes its
// markers from that record.
class LevelMap : public ::testing::Test {
protected:
    void SetUp() override {
        // kMapScene names its components by type string, so the types are registered before it is
        // built; the singletons are reset so that Instance() below gives the GameManager of this
        // scene.
        registerGameTypes();
        registerScreensTypes();
        resetGameSingletons();
        auto roots = e.templates().build(nlohmann::json::parse(kMapScene), "level map test", "");
        // Adopting moves each root into the scene, which owns it from then on; the pointers kept
        // below are borrowed from the scene.
        for (auto& r : roots)
            e.scene().adopt(std::move(r));
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // Stage is not in kMapScene itself; it comes from the LevelMap template.
        stage = e.scene().find("Canvas/LevelListPage/Stage");
        ASSERT_NE(stage, nullptr);
        map = stage->get<LevelScript>();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override { resetGameSingletons(); }

    /// Unlocks the first `open` levels with the given best stars; the rest are locked.
    void setProgress(int open, std::vector<int> stars) {
        auto& levels = gm->PlayerData().GameWorlds.ListWorlds.at(0).ListLevels;
        ASSERT_EQ(levels.size(), std::size_t(kLevels));
        for (auto& l : levels) {
            // Level ids count from 0, so open is also the first locked id. setProgress(5, {3, 2,
            // 1, 0}) opens ids 0 to 4 and gives id 4, which is past the end of the list, 0 stars.
            l.Locked = l.Id >= open;
            l.maxStars = l.Id < int(stars.size()) ? stars[std::size_t(l.Id)] : 0;
        }
    }

    // A marker is named after its level id, while the number the player reads on it is id + 1.
    GameObject* marker(int id) { return stage->find(std::to_string(id)); }

    /// Markers on the map: its children with a LevelObjectScript (the map's scenery, a few
    /// figures, is no marker).
    std::size_t markerCount() const {
        std::size_t markers = 0;
        for (const auto& child : stage->children())
            markers += child->get<LevelObjectScript>() != nullptr;
        return markers;
    }

    // Recognises a dim star by its tint alone. Alpha may differ by less than 1, so a value that
    // misses 51 by a rounding error still counts.
    static bool dimmed(const GameObject* star) {
        const engine::Color c = star->get<engine::Image>()->color;
        return c.r == 51 && c.g == 46 && c.b == 39 && std::fabs(c.a - 51) < 1;
    }

    // The pattern follows the order in which collectTagged finds the stars, so the order of the
    // stars inside a marker matters to the expected patterns.
    std::vector<bool> dimPattern(int id) {
        std::vector<GameObject*> stars;
        marker(id)->collectTagged("Stars", stars);
        std::vector<bool> out;
        for (auto* s : stars)
            out.push_back(dimmed(s));
        return out;
    }

    Vec2 spot(int id) const { return map->markerSpots.at(std::size_t(id)); }

    engine::Harness h;
    // Bound to h, so h must be declared before it.
    engine::Engine& e = h.engine();
    GameManager* gm = nullptr;
    GameObject* stage = nullptr;
    LevelScript* map = nullptr;
};

TEST_F(LevelMap, ShowsOneMarkerPerLevelNumberedFromOneWithLocksOnLockedLevels) {
    setProgress(5, {3, 2, 1, 0});
    h.step(1);
    ASSERT_EQ(markerCount(), std::size_t(kLevels));
    for (int id = 0; id < kLevels; ++id) {
        SCOPED_TRACE("level id " + std::to_string(id));
        GameObject* m = marker(id);
        ASSERT_NE(m, nullptr);
        ASSERT_NE(m->get<LevelObjectScript>(), nullptr);
        EXPECT_EQ(m->get<LevelObjectScript>()->NumLevel, id);
        EXPECT_EQ(m->get<LevelObjectScript>()->NumWorld, 0);
        EXPECT_NE(m->get<CanvasButtonClickTower>(), nullptr);
        EXPECT_FLOAT_EQ(m->transform.localScale.x, 0.9f);
        const bool open = id < 5;
        // Both lists are indexed by level id, and for each level exactly one of the two copies may
        // exist.
        EXPECT_EQ(map->starCopy[std::size_t(id)].exists(), open);
        EXPECT_EQ(map->lockCopy[std::size_t(id)].exists(), !open);
        GameObject* number = m->find("NumberLevel");
        if (open) {
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->get<engine::Text>()->text, std::to_string(id + 1));
            EXPECT_EQ(dimPattern(id).size(), 3u);
        } else {
            EXPECT_EQ(number, nullptr) << "a lock shows no stars or number";
        }
    }
}

TEST_F(LevelMap, StarsFollowTheBestResultOfEachLevel) {
    struct Case {
        int stars;
        std::vector<bool> dim; // first, second, third star dimmed
    };
    const Case cases[] = {
        {0, {true, true, true}},
        {1, {true, false, true}}, // one star: the middle one
        {2, {false, true, false}},
        {3, {false, false, false}},
    };
    // Level id n gets n stars, so the star count in a case doubles as the id of its marker.
    setProgress(4, {0, 1, 2, 3});
    h.step(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        EXPECT_EQ(dimPattern(c.stars), c.dim);
    }
}

TEST_F(LevelMap, MarkersStandOnTheirSpotsOfTheMapInsideTheScreen) {
    setProgress(kLevels, {});
    h.step(1);
    ASSERT_EQ(map->markerSpots.size(), std::size_t(kLevels));
    for (int id = 0; id < kLevels; ++id) {
        SCOPED_TRACE("level id " + std::to_string(id));
        const engine::ScreenRect r = marker(id)->get<engine::UiRect>()->screenRect();
        EXPECT_TRUE(r.contains(spot(id)));
        EXPECT_GE(r.min.x, 0);
        EXPECT_GE(r.min.y, 0);
        EXPECT_LE(r.max.x, 1280);
        EXPECT_LE(r.max.y, 720);
        // Asks for the marker itself: a star or number on top that took the tap would fail here.
        EXPECT_EQ(e.ui().controlAt(spot(id)), marker(id)) << "the marker takes a tap on it";
    }
}

TEST_F(LevelMap, RebuildTurnsANewlyUnlockedLevelIntoALevelMarker) {
    setProgress(2, {3, 0});
    h.step(1);
    ASSERT_TRUE(map->lockCopy[2].exists());
    // Copied now because the list entry must be empty after the rebuild; this handle still refers
    // to the old lock and shows whether it was destroyed.
    const engine::Handle<GameObject> oldLock = map->lockCopy[2];

    gm->PlayerData().GameWorlds.ListWorlds[0].ListLevels[2].Locked = false;
    gm->PlayerData().GameWorlds.ListWorlds[0].ListLevels[1].maxStars = 2;
    EXPECT_EQ(stage->sendMessage("ReloadLevels"), 1);
    // The count comes after a frame: old markers left beside the new ones would push it above 15.
    h.step(1);

    EXPECT_EQ(markerCount(), std::size_t(kLevels)) << "old markers are gone";
    EXPECT_FALSE(oldLock.exists());
    EXPECT_TRUE(map->starCopy[2].exists());
    EXPECT_FALSE(map->lockCopy[2].exists());
    EXPECT_EQ(dimPattern(1), (std::vector<bool>{false, true, false}));
}

TEST_F(LevelMap, LevelsOfOtherWorldsAreNotShown) {
    setProgress(kLevels, {});
    // A copy, so the push_back below cannot leave it dangling as it could a reference into the
    // vector. Its levels keep the ids of the first world and differ by IdWorld alone, so a map
    // that ignored the world would show extra markers.
    World second = gm->PlayerData().GameWorlds.ListWorlds[0];
    second.IdWorld = 1;
    for (auto& l : second.ListLevels)
        l.IdWorld = 1;
    gm->PlayerData().GameWorlds.ListWorlds.push_back(second);
    h.step(1);
    EXPECT_EQ(markerCount(), std::size_t(kLevels));
    for (int id = 0; id < kLevels; ++id)
        EXPECT_EQ(marker(id)->get<LevelObjectScript>()->NumWorld, 0);
}

TEST_F(LevelMap, TapOnALockedLevelDoesNothing) {
    setProgress(3, {});
    // A value other than 7, so a tap that wrongly opened the level would show as a change.
    gm->PlayerData().IdLevelOpened = 1;
    h.step(1);
    // Drops anything played during start-up, so the count below belongs to the tap.
    e.audio().resetPlayCounts();
    h.tapScreen(spot(7));
    h.step(1);
    EXPECT_EQ(gm->PlayerData().IdLevelOpened, 1);
    EXPECT_TRUE(e.scene().find("Canvas/LevelListPage")->activeSelf());
    EXPECT_FALSE(e.scene().find("Canvas/LoadPanel")->activeSelf());
    EXPECT_FALSE(gm->LevelSelected.exists());
    EXPECT_EQ(e.audio().playCount(kClickClip), 0) << "no click sound on a lock";
}

TEST_F(LevelMap, TapOnAnUnlockedLevelStartsIt) {
    setProgress(5, {});
    // the level objects the flow shows
    for (int l = 0; l < kLevels; ++l)
        gm->levels.emplace_back(levels_test::loadLenient(e, l));
    h.step(1);
    e.audio().resetPlayCounts();
    h.tapScreen(spot(3));
    h.step(1);

    EXPECT_EQ(gm->PlayerData().IdLevelOpened, 3);
    EXPECT_EQ(gm->PlayerData().IdWorldOpened, 0);
    EXPECT_FALSE(e.scene().find("Canvas/LevelListPage")->activeSelf());
    EXPECT_FALSE(e.scene().find("Canvas/LoadPanel")->activeSelf()) << "the level start hides it";
    ASSERT_TRUE(gm->LevelSelected.exists());
    EXPECT_EQ(gm->LevelSelected->name, "World0Level3");
    EXPECT_TRUE(gm->LevelSelected->activeSelf());
    // Compares addresses: LevelNow must refer to the entry in the player data itself, so that
    // changes made through it land there; an equal copy would fail.
    EXPECT_EQ(&gm->LevelNow(), &gm->PlayerData().GameWorlds.ListWorlds[0].ListLevels[3]);
    EXPECT_EQ(gm->CurrentState(), GameStatus::play);
    EXPECT_GE(e.audio().playCount(kClickClip), 1) << "the marker clicks";
}

TEST_F(LevelMap, ScreenshotShowsTheMapWithItsMarkers) {
    // GATEHOLD_LEVEL_SHOTS=<folder> keeps the picture for a look.
    setProgress(6, {3, 2, 1, 3, 0});
    h.step(2);
    const char* keep = std::getenv("GATEHOLD_LEVEL_SHOTS");
    const std::filesystem::path file =
        std::filesystem::path(keep ? keep : h.dataDir().string()) / "level_map.png";
    ASSERT_TRUE(h.screenshot(file));
    // Only the file's size is checked, not its pixels; whether the map looks right is left to
    // whoever keeps the picture.
    EXPECT_GT(std::filesystem::file_size(file), 50000u);
}

} // namespace
