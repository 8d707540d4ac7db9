/*
 * Drives a slider loaded from scene text with drags and taps, and checks its value, the knob and
 * fill on screen and the calls that reach the Counter. A pointer position becomes a share of the
 * track and then a value in the slider's range; the value in turn places the knob and the fill,
 * and goes to SetLevel when the pointer has changed it. A value set by code with
 * setValueWithoutNotify() moves the knob but calls nothing.
 */
#include "engine/ui/Slider.h"
#include "UiTestSupport.h"
#include "engine/ui/Image.h"

using namespace engine;
using enginetest::Counter;

namespace {

// A settings-popup slider as a scene file describes it: a 400 px track at the centre of the
// screen (x 440..840), a fill area and a handle area as wide as the track.
constexpr const char* kSliderScene = R"([
  {"name": "SoundManager", "components": [{"type": "Counter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Music", "components": [
      {"type": "UiRect", "size": [400, 32]},
      {"type": "Image", "sprite": "art/ui/slider_track.svg"},
      {"type": "Slider", "value": 0.5,
       "fillRect": "Canvas/Music/FillArea/Fill", "handleRect": "Canvas/Music/HandleArea/Knob",
       "onValueChanged": [{"object": "SoundManager", "method": "SetLevel"}]}],
     "children": [
      {"name": "FillArea", "components": [{"type": "UiRect", "size": [400, 16]}], "children": [
        {"name": "Fill", "components": [
          {"type": "UiRect", "size": [10, 16]},
          {"type": "Image", "sprite": "art/ui/slider_fill.svg"}]}]},
      {"name": "HandleArea", "components": [{"type": "UiRect", "size": [400, 32]}], "children": [
        {"name": "Knob", "components": [
          {"type": "UiRect", "size": [52, 56]},
          {"type": "Image", "sprite": "art/ui/slider_knob.svg"}]}]}]}]}
])";

class SliderTest : public enginetest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        load(kSliderScene);
        // Looked up after the load, which creates these objects; the scene owns them, the fixture
        // just points at them.
        slider = scene().find("Canvas/Music")->get<Slider>();
        sound = scene().find("SoundManager")->get<Counter>();
        h.step();
    }
    Slider* slider = nullptr;
    Counter* sound = nullptr;
    // With the 400 px track starting at x 440, a value v in 0..1 should put this at 440 + 400 * v.
    float knobX() {
        return scene().find("Canvas/Music/HandleArea/Knob")->get<UiRect>()->screenRect().center().x;
    }
    float fillRight() {
        return scene().find("Canvas/Music/FillArea/Fill")->get<UiRect>()->screenRect().max.x;
    }
};

TEST_F(SliderTest, DraggingTheKnobSetsTheValueAndCallsTheContentWithIt) {
    EXPECT_FLOAT_EQ(knobX(), 640.0f);
    drag({640, 360}, {740, 360});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(sound->level, 0.75f, 1e-4f);
    EXPECT_NEAR(knobX(), 740.0f, 0.01f);
    EXPECT_NEAR(fillRight(), 740.0f, 0.01f) << "the fill reaches the knob";

    // Dragged past the end and back: clamped, and it followed all the way.
    press({740, 360});
    // 360 px past the right end, so the value stops at the maximum; y 300 is above the slider as
    // well.
    moveTo({1200, 300});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    moveTo({460, 300}); // the pointer may leave the slider's height while dragging
    release({460, 300});
    // The value follows from where the pointer is, (460 - 440) / 400, so the earlier overshoot
    // leaves no offset.
    EXPECT_NEAR(slider->value(), 0.05f, 1e-4f);
    EXPECT_NEAR(sound->level, 0.05f, 1e-4f);
}

TEST_F(SliderTest, ATapJumpsToThePointAndAnUnchangedValueCallsNothing) {
    h.tapScreen({540, 360});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    // One call for the whole tap, press and release together.
    EXPECT_EQ(sound->levelCalls, 1);
    h.tapScreen({540, 360});
    EXPECT_EQ(sound->levelCalls, 1) << "the same value is no change";

    // Set by code (the sound manager shows the volume in force every frame).
    slider->setValueWithoutNotify(0.9f);
    EXPECT_EQ(sound->levelCalls, 1);
    // The knob is measured after a frame has passed with the new value; 0.9 puts it at x 800.
    h.step();
    EXPECT_NEAR(knobX(), 440.0f + 0.9f * 400.0f, 0.01f);
}

TEST_F(SliderTest, ASliderThatCannotBeUsedKeepsItsValue) {
    slider->setInteractable(false);
    drag({640, 360}, {800, 360});
    h.tapScreen({800, 360});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(sound->levelCalls, 0);
}

TEST_F(SliderTest, RangesDirectionsAndWholeNumbers) {
    struct Case {
        const char* what;
        SliderDirection direction;
        float minValue, maxValue;
        bool wholeNumbers;
        Vec2 tap;
        float expected;
    };
    // The slider is 400 x 32 at the centre of the screen (x 440..840, y 344..376).
    const Case cases[] = {
        {"left to right", SliderDirection::LeftToRight, 0, 1, false, {540, 360}, 0.25f},
        {"right to left", SliderDirection::RightToLeft, 0, 1, false, {540, 360}, 0.75f},
        {"a range of 0..10", SliderDirection::LeftToRight, 0, 10, false, {540, 360}, 2.5f},
        {"whole numbers", SliderDirection::LeftToRight, 0, 10, true, {550, 360}, 3.0f},
        {"bottom to top", SliderDirection::BottomToTop, 0, 1, false, {640, 352}, 0.75f},
        {"top to bottom", SliderDirection::TopToBottom, 0, 1, false, {640, 352}, 0.25f},
    };
    // The expected values: a tap at x 540 is 100 px into the 400 px track, 0.25 from the left and
    // 0.75 from the right, or 2.5 in a range of 0..10. At x 550 it is 2.75, which rounds to 3. At
    // y 352 it is 8 px into the 32 px height, 0.25 from the top and 0.75 from the bottom.
    for (const auto& c : cases) {
        slider->direction = c.direction;
        slider->minValue = c.minValue;
        slider->maxValue = c.maxValue;
        slider->wholeNumbers = c.wholeNumbers;
        // No case expects its minimum, so a tap that does nothing cannot pass on a value left by
        // the case before.
        slider->setValueWithoutNotify(c.minValue);
        // The areas keep this size afterwards, so the vertical cases have to come last; a
        // horizontal one after them would have a 32 px track.
        if (c.direction == SliderDirection::BottomToTop ||
            c.direction == SliderDirection::TopToBottom)
            for (const char* area : {"Canvas/Music/FillArea", "Canvas/Music/HandleArea"})
                scene().find(area)->get<UiRect>()->size = {32, 32}; // tall: 344..376
        h.step();
        h.tapScreen(c.tap);
        EXPECT_NEAR(slider->value(), c.expected, 1e-4f) << c.what;
    }
}

TEST_F(SliderTest, AFillWithAFillMethodIsCutInsteadOfSqueezed) {
    auto* fill = scene().find("Canvas/Music/FillArea/Fill");
    fill->get<Image>()->fillMethod = FillMethod::Horizontal;
    // As wide as the fill area, so that cutting at 0.75 ends the fill where the knob is.
    fill->get<UiRect>()->size = {400, 16};
    h.tapScreen({740, 360});
    EXPECT_NEAR(fill->get<Image>()->fillAmount, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(fill->get<UiRect>()->size.x, 400.0f) << "the rectangle keeps its size";
}

} // namespace
