/*
 * Checks how taps and touches become clicks on a Button: which button is hit, when it looks
 * pressed, and what happens if a click removes the button or its scene. The fixture's harness h
 * runs frames with step and feeds input in screen pixels, where (640, 360) is the centre of the
 * canvas. Buttons built in code report into the list clicked; those from scene text call methods
 * on a Counter. Most tests step once after building their objects and before the first input.
 */
#include "engine/ui/Button.h"
#include "UiTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using enginetest::Counter;

namespace {

class ButtonTest : public enginetest::UiFixture {
protected:
    /// A 200 x 80 button centred at `center` with an image, and its Counter target.
    Button* button(const std::string& name, Vec2 center, GameObject* parent = nullptr) {
        GameObject* o = element(name, center, {200, 80}, parent);
        o->add<Image>();
        auto* b = o->add<Button>();
        // The name is captured by value, as the callback runs long after this function has
        // returned. It is the first callback on the button, so its entry comes before those of
        // callbacks a test adds.
        b->onClick.add([this, name] { clicked.push_back(name); });
        return b;
    }
    std::vector<std::string> clicked;
};

TEST_F(ButtonTest, ATapCallsTheOperationNamedInTheSceneFileOnce) {
    // The rect has a size but no position and so sits at the centre, where the tap goes. One click
    // has two operations: CountBy, which leaves its argument in lastArg, and Toggle, which sets
    // the flag.
    load(R"([
      {"name": "GameManager", "components": [{"type": "Counter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [
          {"type": "UiRect", "size": [224, 80]},
          {"type": "Image", "sprite": "art/ui/button_wide_green_normal.svg"},
          {"type": "Button", "clickSound": "sounds/click.ogg", "onClick": [
            {"object": "GameManager", "method": "CountBy", "arg": 1},
            {"object": "GameManager", "method": "Toggle", "arg": true}]}]}]}
    ])");
    auto* manager = scene().find("GameManager")->get<Counter>();
    h.step();
    h.tapScreen({640, 360});
    EXPECT_EQ(manager->clicks, 1);
    EXPECT_EQ(manager->lastArg, 1);
    EXPECT_TRUE(manager->flag);
    EXPECT_EQ(h.engine().audio().playCount(AudioDevice::Effects, "sounds/click.ogg"), 1);
    // A few more frames without input show that the finished tap is not counted again.
    h.step(3);
    EXPECT_EQ(manager->clicks, 1) << "one tap, one click";
}

TEST_F(ButtonTest, ButtonsThatCannotBePressedIgnoreTapsAndKeepThemFromWhatLiesBelow) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.setInteractable(false); }},
        {"its object inactive", [](Button& b) { b.gameObject().setActive(false); }},
        {"its parent inactive", [](Button& b) { b.gameObject().parent()->setActive(false); }},
        {"its component switched off", [](Button& b) { b.setEnabled(false); }},
    };
    for (const auto& c : cases) {
        clicked.clear();
        // Built before the panel, so it lies under it. Both buttons cover the same area, and only
        // the state of the top one decides who gets the tap.
        Button* below = button("Below", {640, 360});
        GameObject* panel = element("Panel", {640, 360}, {400, 300});
        Button* top = button("Top", {640, 360}, panel); // drawn over "Below"
        c.spoil(*top);
        h.step();
        h.tapScreen({640, 360});
        top->click(); // nor can code click it
        // While its object is active its image still covers the button below.
        const bool covers = top->gameObject().activeInHierarchy();
        // A button that is not interactable or is switched off still has an active object, so it
        // swallows the tap and nothing is recorded. With its object or parent inactive it is out
        // of the way, and "Below" is clicked.
        EXPECT_EQ(clicked, covers ? std::vector<std::string>{} : std::vector<std::string>{"Below"})
            << c.what;
        // Both go before the next case builds its own pair at the same place; a leftover button
        // could take that tap.
        panel->destroy();
        below->gameObject().destroy();
        h.step();
    }
}

TEST_F(ButtonTest, TheTopmostButtonTakesTheTap) {
    button("First", {640, 360});
    button("Second", {660, 360}); // later sibling: drawn over the first
    h.step();
    // At x = 650 the tap lies within both: First spans 540 to 740, Second 560 to 760.
    h.tapScreen({650, 360});
    EXPECT_EQ(clicked, std::vector<std::string>{"Second"});

    // A canvas with a higher order is drawn, and hit, above the first canvas.
    GameObject* popup = scene().createObject("Popup");
    popup->add<Canvas>()->order = 5;
    GameObject* o = scene().createObject("Ok", popup);
    auto* r = o->add<UiRect>();
    // The new button spans 600 to 700 around the tap point and so competes with both earlier ones.
    // Its canvas has order 5, which puts it in front of them.
    r->size = {100, 100};
    r->position = {10, 0}; // centred at (650, 360)
    o->add<Image>();
    o->add<Button>()->onClick.add([this] { clicked.push_back("Ok"); });
    h.step();
    h.tapScreen({650, 360});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Second", "Ok"}));
}

TEST_F(ButtonTest, AClickNeedsTheReleaseOverTheButton) {
    Button* b = button("Play", {640, 360});
    h.step();
    // The button spans 540 to 740 across and 320 to 400 down, so (900, 600) is well outside it and
    // (680, 360) inside.
    press({640, 360});
    EXPECT_TRUE(b->isPressed());
    moveTo({900, 600});
    EXPECT_FALSE(b->isPressed()) << "off the button it no longer shows pressed";
    release({900, 600});
    EXPECT_TRUE(clicked.empty());

    // A finger that slides off and comes back before lifting still clicks.
    press({600, 360});
    moveTo({900, 360});
    moveTo({680, 360});
    EXPECT_TRUE(b->isPressed());
    release({680, 360});
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});

    // Pressed elsewhere and released over the button: no click.
    press({900, 600});
    moveTo({640, 360});
    release({640, 360});
    // The list is not cleared between the gestures: still a single entry means that the last one
    // added no click.
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
}

TEST_F(ButtonTest, TheImageShowsNormalPressedAndDisabledStates) {
    Button* b = button("Play", {640, 360});
    b->pressedSprite = "art/ui/button_wide_green_pressed.svg";
    auto* img = b->get<Image>();
    img->sprite = "art/ui/button_wide_green_normal.svg";
    h.step();
    EXPECT_EQ(img->drawColor(), b->normalColor);
    // What is drawn is asked for separately from the sprite setting: the pressed look changes
    // shownSprite() and must leave sprite as it was set.
    EXPECT_EQ(img->shownSprite(), img->sprite);
    press({640, 360});
    EXPECT_EQ(img->drawColor(), b->pressedColor);
    EXPECT_EQ(img->shownSprite(), "art/ui/button_wide_green_pressed.svg");
    release({640, 360});
    EXPECT_EQ(img->shownSprite(), img->sprite);
    b->setInteractable(false);
    h.step();
    EXPECT_EQ(img->drawColor(), b->disabledColor);
    b->setInteractable(true);
    h.step();
    // The test asks only that the disabled colour is gone, without naming the one that takes its
    // place.
    EXPECT_NE(img->drawColor(), b->disabledColor);
    EXPECT_EQ(img->sprite, "art/ui/button_wide_green_normal.svg") << "its own sprite is kept";
}

TEST_F(ButtonTest, AButtonDestroyedOrHiddenByItsOwnClickIsSafe) {
    load(R"([
      {"name": "GameManager", "components": [{"type": "Counter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Popup", "components": [{"type": "UiRect", "size": [400, 300]}], "children": [
          {"name": "Close", "components": [
            {"type": "UiRect", "size": [100, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [
              {"object": "GameManager", "method": "Count"},
              {"object": "GameManager", "method": "Count"}]}]}]}]}
    ])");
    auto* manager = scene().find("GameManager")->get<Counter>();
    GameObject* popup = scene().find("Canvas/Popup");
    auto* close = scene().find("Canvas/Popup/Close")->get<Button>();
    // The handle can still be asked after the object is gone, when the raw pointer close may no
    // longer be used.
    Handle<GameObject> closeObject(&close->gameObject());
    close->onClick.add([popup] {
        popup->setActive(false);
        popup->destroy();
    });
    h.step();
    h.tapScreen({640, 360});
    // The callback destroys the popup around the button in the middle of the click, yet both Count
    // operations of the scene text must run.
    EXPECT_EQ(manager->clicks, 2) << "the rest of the click still runs";
    EXPECT_FALSE(closeObject.exists());
    h.step(2);
    EXPECT_FALSE(h.engine().ui().pointerOverControl());

    // Destroyed from a callback that runs before the content's operations, without hiding.
    Button* again = button("Again", {640, 360});
    Handle<GameObject> againObject(&again->gameObject());
    // Here the object is destroyed while still active, so the click has to cope with that alone,
    // without the object being hidden first.
    again->onClick.add([again] { again->gameObject().destroy(); });
    h.step();
    h.tapScreen({640, 360});
    EXPECT_EQ(clicked, std::vector<std::string>{"Again"});
    EXPECT_FALSE(againObject.exists());
}

TEST_F(ButtonTest, AButtonWhoseClickReplacesTheWholeSceneAtOnceIsSafe) {
    // Game code should ask the engine for a scene change (it waits for the end of the
    // frame), but a direct load frees the button in the middle of its own click.
    Button* b = button("Start", {640, 360});
    // Callbacks run in the order they were added: the fixture's entry, this load, then the last
    // entry. After the tap b points to a freed button and must not be used.
    b->onClick.add([this] { scene().load("ui_demo"); });
    b->onClick.add([this] { clicked.push_back("after the load"); });
    h.step();
    h.tapScreen({640, 360});
    // The third callback belongs to the button that the load has removed. Its entry shows that the
    // click finishes its list all the same.
    EXPECT_EQ(clicked, (std::vector<std::string>{"Start", "after the load"}));
    EXPECT_NE(scene().find("Canvas/Panel/PlayButton"), nullptr);
    h.step(2);
}

TEST_F(ButtonTest, AButtonBuiltFromATemplateCallsItsOwnClone) {
    load(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Card", "components": [{"type": "UiRect", "size": [200, 100]}, {"type": "Counter"}],
         "children": [
          {"name": "Buy", "components": [
            {"type": "UiRect", "size": [200, 100]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"object": "Canvas/Card", "method": "Count"}]}]}]}]}
    ])");
    GameObject* original = scene().find("Canvas/Card");
    // Original and copy are moved 300 to either side so that they do not overlap: the copy is
    // centred at 640 + 300 = 940, which is where the tap goes.
    original->get<UiRect>()->position = {-300, 0};
    GameObject* copy = scene().instantiate(*original, scene().find("Canvas"));
    copy->get<UiRect>()->position = {300, 0};
    h.step();
    h.tapScreen({940, 360});
    // The operation names "Canvas/Card", the path of the original. In the copy it has to lead to
    // the copied card, or the wrong counter would rise.
    EXPECT_EQ(copy->get<Counter>()->clicks, 1);
    EXPECT_EQ(original->get<Counter>()->clicks, 0);
}

TEST_F(ButtonTest, ASecondFingerPassingOverAHeldButtonLeavesItToTheFirst) {
    // One thumb holds the button; the other finger crosses it in several ways. The button
    // keeps its pressed look throughout, and the first thumb's lift still clicks it.
    struct Case {
        const char* what;
        std::vector<Vec2> path; // the second finger: down at the first point, then slides
        bool liftOnButton;      // the second finger is lifted over the button
    };
    // The button ends at y = 400, so a point at 600 is clear of it.
    const Vec2 on{640, 360}, off{640, 600};
    const Case cases[] = {
        {"slides over and off", {off, {640, 380}, off}, false},
        {"slides on and is lifted there", {off, {660, 350}}, true},
        {"slides in from the side and out the other", {{300, 360}, {640, 360}, {1000, 360}}, false},
    };
    Button* b = button("Jump", on);
    h.step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicked.clear();
        h.touchDown(1, on);
        h.step();
        ASSERT_TRUE(b->isPressed());
        h.touchDown(2, c.path.front());
        h.step();
        // Starts at 1 because the first point was used to put the finger down. The press is
        // checked after each move, so a look lost for just one frame is noticed.
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            h.touchMove(2, c.path[i]);
            h.step();
            EXPECT_TRUE(b->isPressed()) << "after the second finger's move " << i;
        }
        h.touchUp(2);
        h.step();
        EXPECT_TRUE(b->isPressed()) << (c.liftOnButton ? "lifted on it" : "lifted elsewhere");
        // Lifting the second finger must not click, even in the case where it is lifted over the
        // button.
        EXPECT_TRUE(clicked.empty());
        h.touchUp(1);
        h.step();
        EXPECT_FALSE(b->isPressed());
        // Exactly one entry: the first finger clicks once, and the second added nothing before or
        // after.
        EXPECT_EQ(clicked, std::vector<std::string>{"Jump"});
    }
}

TEST_F(ButtonTest, TheFingerThatPressedAButtonStillSlidesItsPressOffAndBack) {
    // While a second finger rests on the button, the holder's own moves still count.
    Button* b = button("Jump", {640, 360});
    h.step();
    h.touchDown(1, {640, 360});
    h.step();
    // (600, 370) is inside the button, so a finger is on it even while the holder is away. The
    // press must follow the holder and not whichever finger is there.
    h.touchDown(2, {600, 370});
    h.step();
    h.touchMove(1, {640, 600});
    h.step();
    EXPECT_FALSE(b->isPressed()) << "the holder slid off";
    h.touchMove(1, {650, 360});
    h.step();
    EXPECT_TRUE(b->isPressed()) << "the holder came back";
    h.touchUp(1);
    h.step();
    // The second finger still rests on the button, yet the press ends with the holder's lift. The
    // click is checked before that finger goes up, so it can come only from the holder.
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(clicked, std::vector<std::string>{"Jump"});
    h.touchUp(2);
    h.step();
}

} // namespace
