/*
 * Checks which object hears each pointer event when elements nest, are switched off or go away
 * while handling one. Tests build elements under a canvas, attach logging components that share
 * one list, and drive a single pointer with taps, moves, presses and releases. The pointer stays
 * where the last call left it, so later entries depend on earlier positions within a test. Other
 * checks ask the UI system directly whether the pointer is over a control, as play-field code
 * does.
 */
#include "../support/LogCapture.h"
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using enginetest::ClickOnly;
using enginetest::PointerLog;
using Log = std::vector<std::string>;

namespace {

class PointerRoutingTest : public enginetest::UiFixture {
protected:
    Log log;
    PointerLog* logOn(GameObject* o) {
        auto* p = o->add<PointerLog>();
        p->log = &log;
        return p;
    }
    bool overUi() { return h.engine().ui().pointerOverControl(); }
};

/// What a play-field tap handler does: counts presses that are not over the interface.
class FieldTaps : public Component {
public:
    int taps = 0;
    // Asks both questions in the same frame, so the interface must have placed this frame's
    // pointer before components update; an answer from the frame before could count a press on a
    // panel as a field tap.
    void Update() override {
        if (Engine::current().input().pointerDown() && !Engine::current().ui().pointerOverControl())
            ++taps;
    }
};

TEST_F(PointerRoutingTest, EventsGoToTheNearestObjectUpTheHierarchyThatTakesThem) {
    GameObject* panel = element("Panel", {640, 360}, {400, 300});
    panel->add<Image>();
    logOn(panel);
    GameObject* label = element("Label", {640, 360}, {200, 50}, panel);
    label->add<Text>()->text = "Hello";
    GameObject* star = element("Star", {700, 360}, {40, 40}, label);
    star->add<Image>();
    auto* clicks = star->add<ClickOnly>();
    h.step();

    h.tapScreen({640, 360}); // on the label: it takes no events itself
    EXPECT_EQ(log, (Log{"Panel:Enter", "Panel:Down", "Panel:Up", "Panel:Click"}));

    log.clear();
    h.tapScreen({700, 360}); // on the star: it takes the click, the panel the press
    // Each kind of event climbs separately: the star does not take presses, so these go on to the
    // panel, while the click stops at the star. No second Panel:Enter appears because the pointer
    // never left the panel's area.
    EXPECT_EQ(log, (Log{"Panel:Down", "Panel:Up"}));
    EXPECT_EQ(clicks->clicks, 1);
}

TEST_F(PointerRoutingTest, EnterAndExitFollowThePointerOverObjectsAndTheirParents) {
    GameObject* panel = element("Panel", {640, 360}, {400, 300});
    panel->add<Image>();
    logOn(panel);
    GameObject* icon = element("Icon", {700, 360}, {40, 40}, panel);
    icon->add<Image>();
    logOn(icon);
    h.step();
    moveTo({600, 360});
    moveTo({700, 360});
    moveTo({620, 360});
    moveTo({10, 10});
    // The icon spans x 680 to 720 inside the panel's 440 to 840. Moving onto it and off again adds
    // no Panel:Exit, as a parent counts as entered while the pointer is over its child.
    EXPECT_EQ(log, (Log{"Panel:Enter", "Icon:Enter", "Icon:Exit", "Panel:Exit"}));
}

TEST_F(PointerRoutingTest, TheReleaseAndTheDragGoToTheObjectThatWasPressed) {
    GameObject* a = element("A", {400, 360}, {100, 100});
    a->add<Image>();
    logOn(a);
    GameObject* b = element("B", {800, 360}, {100, 100});
    b->add<Image>();
    logOn(b);
    h.step();
    press({400, 360});
    moveTo({800, 360});
    release({800, 360});
    // B is only entered, though the pointer is released over it. A gets no Click because the
    // release happened elsewhere, and its Up comes before EndDrag.
    EXPECT_EQ(log, (Log{"A:Enter", "A:Down", "A:Exit", "B:Enter", "A:BeginDrag", "A:Drag", "A:Up",
                        "A:EndDrag"}));
}

TEST_F(PointerRoutingTest, ThePointerIsOverTheInterfaceOnlyWhereSomethingTakesIt) {
    GameObject* panel = element("Panel", {300, 200}, {200, 200});
    panel->add<Image>();
    GameObject* picture = element("Picture", {700, 200}, {200, 200});
    picture->add<Image>()->raycastTarget = false;
    GameObject* hidden = element("Hidden", {1100, 200}, {200, 200});
    hidden->add<Image>();
    hidden->setActive(false);
    GameObject* off = element("Off", {300, 550}, {200, 200});
    off->add<Image>();
    off->add<Button>()->setInteractable(false);
    GameObject* label = element("Label", {700, 550}, {200, 100});
    label->add<Text>()->text = "Score";
    auto* field = scene().createObject("Field")->add<FieldTaps>();
    h.step();

    struct Case {
        const char* where;
        Vec2 at;
        bool over;
    };
    const Case cases[] = {
        {"a panel's image", {300, 200}, true},
        {"a picture that lets the pointer through", {700, 200}, false},
        {"an inactive panel", {1100, 200}, false},
        {"a button that cannot be pressed", {300, 550}, true},
        {"a text", {700, 550}, true},
        {"empty screen", {1100, 600}, false},
    };
    for (const auto& c : cases) {
        // The counter keeps running over all cases, so each one compares the difference: 1 where
        // the tap reaches the field, 0 where the interface takes it.
        const int before = field->taps;
        h.tapScreen(c.at);
        // Checked in the press frame too: the field's handler saw the same answer.
        EXPECT_EQ(field->taps - before, c.over ? 0 : 1) << c.where;
        EXPECT_EQ(overUi(), c.over) << c.where;
        EXPECT_EQ(h.engine().ui().controlAt(c.at) != nullptr, c.over) << c.where;
    }
}

TEST_F(PointerRoutingTest, AControlThatCannotBePressedSwallowsEventsWithoutHearingThem) {
    GameObject* panel = element("Panel", {640, 360}, {400, 300});
    logOn(panel);
    GameObject* off = element("Off", {640, 360}, {100, 100}, panel);
    off->add<Image>();
    logOn(off);
    auto* b = off->add<Button>();
    b->setInteractable(false);
    h.step();
    h.tapScreen({640, 360});
    // Off has a logger but gets no entry, and its press does not climb to the panel either, so a
    // disabled button never triggers what lies behind it.
    EXPECT_EQ(log, (Log{"Panel:Enter"})) << "the panel hears the pointer arrive, no more";
    EXPECT_FALSE(b->isPressed());
}

TEST_F(PointerRoutingTest, AFailingHookIsReportedAndTheOthersStillRun) {
    struct Throws : Component {
        void OnPointerDown(const PointerEvent&) override { throw std::runtime_error("boom"); }
    };
    TypeRegistry::instance().add<Throws>("Throws");
    GameObject* o = element("Broken", {640, 360}, {100, 100});
    o->add<Image>();
    o->add<Throws>();
    logOn(o);
    h.step();
    enginetest::LogCapture capture;
    h.tapScreen({640, 360});
    EXPECT_TRUE(capture.contains("Canvas/Broken (Throws): OnPointerDown failed: boom"))
        << capture.text();
    // Throws was added before the logger, so Broken:Down shows that the exception did not stop the
    // hooks after it.
    EXPECT_EQ(log, (Log{"Broken:Enter", "Broken:Down", "Broken:Up", "Broken:Click"}));
}

TEST_F(PointerRoutingTest, AHookMayDestroyOrHideItsOwnObject) {
    struct Closes : Component {
        bool hide = false;
        void OnPointerDown(const PointerEvent&) override {
            if (hide)
                gameObject().setActive(false);
            // Runs in both cases; hide merely deactivates the object first, so the handle is
            // expected to be dead either way.
            gameObject().destroy();
        }
    };
    for (const bool hide : {false, true}) {
        log.clear();
        GameObject* o = element(hide ? "Hidden" : "Destroyed", {640, 360}, {100, 100});
        o->add<Image>();
        o->add<Closes>()->hide = hide;
        logOn(o);
        // The plain pointer must not be used once the object is destroyed; the handle can still be
        // asked whether it exists.
        Handle<GameObject> handle(o);
        h.step();
        h.tapScreen({640, 360});
        // Destruction waits for the end of the frame, so the object's other components still
        // hear the press; a hidden object hears nothing more at once.
        EXPECT_EQ(log, hide ? Log{"Hidden:Enter"} : (Log{"Destroyed:Enter", "Destroyed:Down"}));
        EXPECT_FALSE(handle.exists());
        h.step();
        EXPECT_EQ(h.engine().ui().hoveredObject(), nullptr);
        EXPECT_FALSE(h.engine().ui().pointerOverControl());
    }
}

} // namespace
