// What the player is told about the waves and the pause: during a countdown a plate over
// every releasing cave says how many enemies come and of which kinds; when the wave starts
// a "Wave N" banner pops up and leaves; pausing with the pause button dims the field and
// says "Paused", while the settings popup (which has its own backdrop) does not add it.

#include "FlowFixture.h"

#include "engine/ui/WorldText.h"
#include "game/PauseOverlay.h"
#include "game/WaveBanner.h"
#include "game/WavePreview.h"
#include "screens/I18n.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

/// Where the pictures of these tests go when GATEHOLD_KEEP_SHOTS names a folder.
void keepShot(engine::Harness& h, const std::string& name) {
    // An unset variable gives null, so a normal run neither makes the folder nor takes a
    // screenshot.
    if (const char* dir = std::getenv("GATEHOLD_KEEP_SHOTS")) {
        std::filesystem::create_directories(dir);
        h.screenshot(std::filesystem::path(dir) / (name + ".png"));
    }
}

} // namespace

// Each helper looks its component up by path when called, so no pointer is kept from one level to
// the next. The result of find() is used without a check, so startScene() has to come first.
class WaveClarityTest : public FlowTest {
protected:
    WavePreview* preview() { return h.scene().find("WavePreview")->get<WavePreview>(); }
    WaveBanner* banner() { return h.scene().find("Canvas/WaveBanner")->get<WaveBanner>(); }
    PauseOverlay* pause() { return h.scene().find("Canvas/PauseOverlay")->get<PauseOverlay>(); }

    /// The markers on screen and the counts their labels show.
    std::vector<std::string> shownCounts() {
        // Markers stay children while hidden, so only the active ones are read. The counts come in
        // child order, which lets a test compare the first label with the first entry of
        // comingWave().
        std::vector<std::string> out;
        for (const auto& m : h.scene().find("WavePreview")->children())
            if (m->activeInHierarchy())
                out.push_back(m->find("Count")->get<engine::WorldText>()->text);
        return out;
    }
};

TEST_F(WaveClarityTest, TheCountdownShowsOnePlatePerReleasingCaveWithTheWavesEnemies) {
    startScene();
    // The indexes count from zero, so these are levels 1, 5, 10 and 15, as the trace prints them.
    for (int level : {0, 4, 9, 14}) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        openLevel(level);
        h.step();
        ASSERT_TRUE(CountdownController::Instance()->running());
        const std::vector<WavePreview::Entry> entries = preview()->comingWave();
        ASSERT_FALSE(entries.empty());

        // Every enemy of the first wave is counted once, at a cave of its road.
        int expected = 0;
        // Adds up the first wave of each road, the one the opening countdown leads to. The sum
        // comes from the level's own data, so it does not depend on how comingWave() groups the
        // enemies.
        for (const Road& road : gm()->LevelNow().ListRoads)
            expected += int(road.ListWaves.front().ListSpawnEnemy.size());
        int counted = 0;
        std::set<std::pair<int, int>> caves;
        for (const WavePreview::Entry& e : entries) {
            counted += e.count;
            EXPECT_GE(e.count, 1);
            EXPECT_FALSE(e.kinds.empty());
            EXPECT_LE(e.kinds.size(), e.sprites.size());
            // The position becomes a pair of whole tenths so that a set can hold it: a cave at
            // (-5.0, 1.5) gives (-50, 15). insert() reports false for a pair already there, which
            // means two entries share a cave.
            EXPECT_TRUE(caves.insert({int(e.spawn.x * 10), int(e.spawn.y * 10)}).second)
                << "one plate per cave";
        }
        EXPECT_EQ(counted, expected);
        EXPECT_TRUE(preview()->showing());
        // At most four plates are shown, however many entries there are: three entries give three
        // labels, six would give four.
        EXPECT_EQ(shownCounts().size(), std::min<std::size_t>(entries.size(), 4));
        // The label is a multiplication sign followed by the number, so a count of 7 reads "×7".
        // The first marker has to belong to the first entry.
        EXPECT_EQ(shownCounts().front(), "\u00d7" + std::to_string(entries.front().count));
        if (level == 4)
            keepShot(h, "wave-preview-level-5");

        runCountdown();
        EXPECT_FALSE(preview()->showing()) << "the plates leave when the wave starts";
        EXPECT_TRUE(shownCounts().empty());
        // Leaves this level and lets a frame pass before the next round opens another one.
        gm()->MenuLevel();
        h.step();
    }
}

// Checks the plates as they really stand on all 15 levels, box against box. Two boxes are clear of
// each other as soon as they are apart on one axis, so the overlap checks below join their sides
// with "or".
TEST_F(WaveClarityTest, OnEveryLevelThePlatesLeaveEveryBuildSiteInView) {
    startScene();
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        openLevel(level);
        h.step();
        ASSERT_TRUE(preview()->showing());
        std::vector<engine::Vec2> sites;
        for (engine::GameObject* site :
             gm()->FindObjectsInChilds("BuildSite", gm()->LevelSelected.get()))
            sites.push_back(site->transform.position().xy());
        // Without any site the loop over them would check nothing and the test would pass for no
        // reason.
        ASSERT_FALSE(sites.empty());
        for (const auto& m : h.scene().find("WavePreview")->children()) {
            if (!m->activeInHierarchy())
                continue;
            const engine::Vec2 at = m->transform.position().xy();
            // The plate's position is its middle, so half its height is added to get the top edge.
            // The small tolerance lets a plate touch the limit despite rounding.
            EXPECT_LE(at.y + WavePreview::kHalfHeight, WavePreview::kViewTop + 1e-4f)
                << "under the top bar";
            // The panel takes the corner left of kPanelRight and below kPanelTop. A plate may go
            // below its top if it stays to the right, or left of its edge if it stays above.
            EXPECT_TRUE(at.x - WavePreview::kHalfWidth >= WavePreview::kPanelRight ||
                        at.y - WavePreview::kHalfHeight >= WavePreview::kPanelTop)
                << "the plate at " << at.x << ", " << at.y << " is under the bomb panel";
            for (const auto& other : h.scene().find("WavePreview")->children()) {
                if (other.get() == m.get() || !other->activeInHierarchy())
                    continue;
                const engine::Vec2 o = other->transform.position().xy();
                // Both plates have the same size, so their middles must be a full width apart
                // sideways or a full height apart upwards. Plates that just touch are allowed,
                // hence the tolerance.
                EXPECT_TRUE(std::abs(at.x - o.x) >= 2 * WavePreview::kHalfWidth - 1e-4f ||
                            std::abs(at.y - o.y) >= 2 * WavePreview::kHalfHeight - 1e-4f)
                    << "two plates over each other at " << at.x << ", " << at.y;
            }
            // A cave counts as a point here, and every cave of the coming wave is tried, the
            // plate's own included.
            for (const WavePreview::Entry& e : preview()->comingWave())
                EXPECT_TRUE(std::abs(at.x - e.spawn.x) >= WavePreview::kHalfWidth ||
                            std::abs(at.y - e.spawn.y) >= WavePreview::kHalfHeight)
                    << "the plate at " << at.x << ", " << at.y << " hides a cave";
            for (const engine::Vec2& site : sites) {
                // A site's box is not centred on its position: it reaches kSiteAbove up and
                // kSiteBelow down, so the two vertical checks use different sizes. Sideways it is
                // even, and the two half widths are added.
                const bool apart =
                    std::abs(at.x - site.x) >=
                        WavePreview::kHalfWidth + WavePreview::kSiteHalfWidth ||
                    at.y - WavePreview::kHalfHeight >= site.y + WavePreview::kSiteAbove ||
                    at.y + WavePreview::kHalfHeight <= site.y - WavePreview::kSiteBelow;
                EXPECT_TRUE(apart) << "the plate at " << at.x << ", " << at.y
                                   << " hides the build site at " << site.x << ", " << site.y;
            }
        }
        gm()->MenuLevel();
        h.step();
    }
}

// Tries the placement rule alone, without a scene, on made-up caves and sites. Each case blocks
// one more spot than a plain cave would, which shows the order in which the spots are tried.
TEST(WavePreviewPlace, OverTheCaveBesideItOrBelowWhicheverHidesNoSite) {
    struct Case {
        const char* what;
        engine::Vec2 spawn;
        std::vector<engine::Vec2> sites;
        engine::Vec2 expected;
    };
    const float lift = WavePreview::kLift, shift = WavePreview::kBesideShift,
                beside = WavePreview::kBesideLift;
    // The order is over the cave, beside it towards the middle, on the other side, then below. In
    // the fourth case the cave is at x = 4 and the first two spots are taken, so the plate goes
    // right, but its middle stops at 6.4 less half its width to keep its right edge at 6.4.
    const Case cases[] = {
        {"room over the cave", {-5.0f, -1.0f}, {}, {-5.0f, -1.0f + lift}},
        {"a site over the cave: beside it, towards the middle",
         {-5.0f, -1.0f},
         {{-5.0f, -1.0f + lift}},
         {-5.0f + shift, -1.0f + beside}},
        {"no room over it (top bar): beside it", {5.0f, 1.5f}, {}, {5.0f - shift, 1.5f + beside}},
        {"a site beside it too: the other side, kept in view",
         {4.0f, 0.0f},
         {{4.0f, lift}, {4.0f - shift, beside}},
         {6.4f - WavePreview::kHalfWidth, beside}},
        {"sites all round but below",
         {0.0f, 0.0f},
         {{0.0f, lift}, {shift, beside}, {-shift, beside}},
         {0.0f, -lift}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WavePreview::Box> keepClear;
        // placeFor() takes boxes, not points, so each site is widened to the area it covers. With
        // no sites only the limits of the view can rule a spot out.
        for (engine::Vec2 site : c.sites)
            keepClear.push_back(WavePreview::siteBox(site));
        const engine::Vec2 at = WavePreview::placeFor(c.spawn, keepClear);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
    }
}

TEST_F(WaveClarityTest, EachWaveStartsWithItsBannerAndTheLastSaysSo) {
    startScene();
    openLevel(0);
    EXPECT_FALSE(banner()->showing()) << "no banner during the countdown";
    runCountdown();
    ASSERT_TRUE(banner()->showing());
    EXPECT_EQ(banner()->words(), I18n::Get("startbanner.wave") + " 1");
    keepShot(h, "wave-banner");
    // Runs through the pop, the hold and the fade, plus a tenth of a second so that the end is
    // surely past.
    h.run(WaveBanner::kPopSeconds + WaveBanner::kHoldSeconds + WaveBanner::kFadeSeconds + 0.1f);
    EXPECT_FALSE(banner()->showing()) << "the banner leaves by itself";

    // Wave 1 has been seen above, so the loop starts at 2. Each round must clear the running wave
    // to reach the "next" state before another countdown can be run. Wave 5 is the last of this
    // level and shows the final text in place of a number.
    for (int wave = 2; wave <= 5; ++wave) {
        clearWave();
        ASSERT_EQ(gm()->CurrentState(), GameStatus::next);
        runCountdown();
        ASSERT_TRUE(banner()->showing()) << "wave " << wave;
        EXPECT_EQ(banner()->words(),
                  wave == 5 ? I18n::Get("wavebanner.final")
                            : I18n::Get("startbanner.wave") + " " + std::to_string(wave));
    }
}

TEST_F(WaveClarityTest, ThePauseButtonDimsTheFieldAndSaysPausedButTheSettingsPopupDoesNot) {
    startScene();
    openLevel(0);
    runCountdown();
    EXPECT_FALSE(pause()->shown());

    tap("btnIconControlPause");
    h.step(10);
    // The game's time stands still from here on, yet the frames stepped above still have to bring
    // up the overlay.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(pause()->shown());
    EXPECT_EQ(h.scene().find("Canvas/PauseOverlay/Label")->get<engine::Text>()->text,
              I18n::Get("pause.paused"));
    // The alpha is not on a scale from 0 to 1, so a value above 100 means a dim that can be seen.
    EXPECT_GT(pause()->dim->color.a, 100.0f);
    keepShot(h, "paused");

    // The same button resumes the game, so a second tap has to undo the first.
    tap("btnIconControlPause");
    h.step(10);
    EXPECT_FALSE(pause()->shown());
    EXPECT_EQ(pause()->dim->color.a, 0.0f) << "the dim is gone once resumed";

    tap("btnIconControlSetting");
    h.step(10);
    ASSERT_TRUE(gm()->SettingsPopup->activeInHierarchy());
    // The settings popup stops time as well, so a time scale of zero alone cannot be what shows
    // the overlay.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(pause()->shown()) << "the settings popup has its own backdrop";
}
