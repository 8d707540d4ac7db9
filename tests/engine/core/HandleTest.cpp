/*
 * Checks that a handle notices when its target is freed, giving null instead of a dangling
 * pointer.
 */
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Handle, ReportsTheTargetGoneOnceItIsFreed) {
    auto o = std::make_unique<GameObject>("Target");
    Handle<GameObject> h(o.get());
    EXPECT_TRUE(h.exists());
    o.reset();
    EXPECT_FALSE(h.exists());
    EXPECT_EQ(h.get(), nullptr);
}
