// The spell bar of the main scene sparkles while the bomb is ready: its emitter is the one
// SpellManager plays and stops with the bomb's readiness.

#include "engine/animation/ParticleEmitter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/settings/Settings.h"
#include "game/GameManager.h"
#include "spells/SpellManager.h"
#include "tests/support/MainScene.h"

#include <gtest/gtest.h>

#include <filesystem>

class SpellBarSparkles : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        prepareGameRun();
        skipTutorial(h);
    }
    // Runs before the member h is destroyed, so the singletons are reset while the harness still
    // exists.
    void TearDown() override { resetGameSingletons(); }
};

TEST_F(SpellBarSparkles, TheMainScenesBarSparklesWhileTheBombIsReady) {
    loadMainScene(h);
    SpellManager* spells = SpellManager::Instance();
    ASSERT_NE(spells, nullptr);
    ASSERT_TRUE(spells->bombParticle.exists()) << "the bar's emitter is found";
    engine::ParticleEmitter* sparkles = spells->bombParticle.get();
    EXPECT_EQ(sparkles->sprite, "art/shots/spark.svg");
    engine::GameObject* bar = h.scene().find("Canvas/SpellItens");
    ASSERT_NE(bar, nullptr);
    bool onTheBar = false;
    // Climbs from the emitter through its parents, so it may sit at any depth below the bar or on
    // the bar itself.
    for (const engine::GameObject* o = &sparkles->gameObject(); o; o = o->parent())
        onTheBar = onTheBar || o == bar;
    EXPECT_TRUE(onTheBar);
    // The bar and the spell menu each need an emitter of their own; one shared by both would pass
    // the other checks.
    EXPECT_NE(spells->bombParticle.get(), spells->spellMenuBombParticle.get());
    EXPECT_FALSE(sparkles->isPlaying()) << "no sparkles before the bomb is ready";

    // Makes the bomb ready directly, so no cooldown has to run and the sparkles can depend on
    // nothing but the readiness.
    spells->enableSpellBomb();
    EXPECT_TRUE(sparkles->isPlaying());
    bar->setActive(true); // as a level start shows it
    // Playing alone does not mean that something is visible, so the emitter gets 0.8 s to have
    // living particles for the count and the picture.
    h.run(0.8f);
    EXPECT_GT(sparkles->aliveCount(), 0);
    const std::filesystem::path dir = GATEHOLD_TOWERS_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.screenshot(dir / "spell_bar_sparkles.png"));
    spells->enableSpellIBombCD();
    EXPECT_FALSE(sparkles->isPlaying()) << "the cooldown stops them";
}
