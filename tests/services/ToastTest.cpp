/*
 * Queues messages through the static Toast calls, advances a Harness and checks which message
 * shows and how many still wait. Each test drives its own engine, and the shown text and the count
 * change as that engine steps.
 */
#include "services/Toast.h"

#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/ui/UiSystem.h"
#include "services/ServicesTypes.h"

#include <gtest/gtest.h>

namespace {

/// A run of the game's own content on an empty scene.
class ToastTest : public ::testing::Test {
protected:
    ToastTest() { registerServicesTypes(); }
    engine::Harness h;
};

TEST_F(ToastTest, MessagesShowOneAfterAnotherAndGoAfterTheirTime) {
    Toast::Show("first");
    Toast::Show("second");
    h.step();
    EXPECT_EQ(Toast::Current(), "first");
    EXPECT_EQ(Toast::Waiting(), 1u);
    // One show time, both fades and a 0.1 s margin: long enough for one message to go, too short
    // for two.
    h.run(Toast::kShowSeconds + 2 * Toast::kFadeSeconds + 0.1f);
    EXPECT_EQ(Toast::Current(), "second");
    h.run(Toast::kShowSeconds + 2 * Toast::kFadeSeconds + 0.1f);
    EXPECT_EQ(Toast::Current(), "");
    EXPECT_EQ(Toast::Waiting(), 0u);
}

TEST_F(ToastTest, APausedGameDoesNotHoldAToast) {
    engine::Time::setTimeScale(0.0f);
    Toast::Show("while paused");
    h.step();
    h.run(Toast::kShowSeconds + 2 * Toast::kFadeSeconds + 0.1f);
    EXPECT_EQ(Toast::Current(), "");
    // Set through a static call, so it is put back for later tests.
    engine::Time::setTimeScale(1.0f);
}

TEST_F(ToastTest, AToastTakesNoTapsFromTheScreenBelow) {
    Toast::Show("over a button");
    h.run(1.0f);
    EXPECT_EQ(h.engine().ui().controlAt({640.0f, 565.0f}), nullptr);
}

} // namespace
