#include "game/singleton/Singleton.h"

#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

namespace {

class Keeper : public Singleton<Keeper> {};
class Warden : public Singleton<Warden> {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Keeper::ResetInstance(); }
    void TearDown() override { Keeper::ResetInstance(); }
    engine::Harness h;
};

TEST_F(SingletonTest, FirstAccessFindsTheSceneObjectAndKeepsIt) {
    auto* first = h.scene().createObject("First")->add<Keeper>();
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(Keeper::Instance(), first);
}

TEST_F(SingletonTest, AnEmptySceneGivesNothing) {
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

TEST_F(SingletonTest, ALaterDuplicateIsDestroyedAndTheKeptOneStays) {
    auto* first = h.scene().createObject("First")->add<Keeper>();
    ASSERT_EQ(Keeper::Instance(), first);
    engine::Handle<engine::GameObject> first_object = &first->gameObject();

    // A second manager object that comes first in the scene, as a new scene's copy would.
    h.scene().destroy(&first->gameObject());
    h.step();
    auto* other = h.scene().createObject("Other")->add<Keeper>();
    auto* again = h.scene().createObject("Again")->add<Keeper>();
    EXPECT_FALSE(first_object.exists());
    EXPECT_EQ(Keeper::Instance(), other) << "a destroyed instance is found again";

    engine::Handle<engine::GameObject> again_object = &again->gameObject();
    h.scene().destroy(&other->gameObject());
    h.step();
    // "Again" is now the first in the scene and not the kept one: the kept one is gone, so
    // it becomes the instance rather than being destroyed.
    EXPECT_EQ(Keeper::Instance(), again);
    EXPECT_TRUE(again_object.exists());
}

TEST_F(SingletonTest, ADifferentObjectFoundWhileOneIsKeptIsDestroyed) {
    // The duplicate comes first in the scene, the kept one second.
    auto* dup = h.scene().createObject("Duplicate")->add<Keeper>();
    dup->gameObject().setActive(false);
    auto* kept = h.scene().createObject("Kept")->add<Keeper>();
    ASSERT_EQ(Keeper::Instance(), kept);
    engine::Handle<engine::GameObject> dup_object = &dup->gameObject();
    dup->gameObject().setActive(true);
    EXPECT_EQ(Keeper::Instance(), kept);
    h.step();
    EXPECT_FALSE(dup_object.exists());
    EXPECT_EQ(Keeper::Instance(), kept);
}

TEST_F(SingletonTest, ResettingTheGameSingletonsForgetsTheKeptInstanceOfEveryType) {
    // Of each type a hidden copy comes first in the scene and the kept one second; after the
    // reset the copy, now shown, is found as if the scene were new, and nothing is destroyed.
    auto* keeperCopy = h.scene().createObject("KeeperCopy")->add<Keeper>();
    auto* wardenCopy = h.scene().createObject("WardenCopy")->add<Warden>();
    keeperCopy->gameObject().setActive(false);
    wardenCopy->gameObject().setActive(false);
    auto* keeper = h.scene().createObject("Keeper")->add<Keeper>();
    auto* warden = h.scene().createObject("Warden")->add<Warden>();
    ASSERT_EQ(Keeper::Instance(), keeper);
    ASSERT_EQ(Warden::Instance(), warden);
    keeperCopy->gameObject().setActive(true);
    wardenCopy->gameObject().setActive(true);

    resetGameSingletons();
    EXPECT_EQ(Keeper::Instance(), keeperCopy);
    EXPECT_EQ(Warden::Instance(), wardenCopy);
    engine::Handle<engine::GameObject> keeperObject = &keeper->gameObject();
    engine::Handle<engine::GameObject> wardenObject = &warden->gameObject();
    h.step();
    EXPECT_TRUE(keeperObject.exists());
    EXPECT_TRUE(wardenObject.exists());
    Warden::ResetInstance();
}

} // namespace
