/*
 * Feeds pointer input to a horizontal ScrollView and checks the content's position, the button
 * under the pointer and the pixels drawn. The fixture lays three 400 px pages side by side, with a
 * button on the first, and the tests share that set-up. The content's x is the common measure: 0
 * shows the first page and -800 the last, so moving on means going more negative. NearestPage
 * listens to the view's drag events and, after a release, moves the content itself frame by frame.
 */
#include "engine/ui/ScrollView.h"
#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

using namespace engine;

namespace {

/// What a game's pager does with the view's drag events: on release it glides to the
/// nearest of the pages (400 px apart) and stops the view's own glide when it arrives.
class NearestPage : public Component {
public:
    std::vector<std::string> seen;
    bool gliding = false;
    float target = 0.0f;
    void OnBeginDrag(const PointerEvent&) override {
        seen.push_back("BeginDrag");
        // A new drag ends the glide, or the pager would go on moving the content against the
        // finger.
        gliding = false;
    }
    void OnDrag(const PointerEvent&) override {
        // Repeated moves add one entry, so the list does not depend on how many moves a drag has.
        // OnBeginDrag must have run before, as back() needs a non-empty list.
        if (seen.back() != "Drag")
            seen.push_back("Drag");
    }
    void OnEndDrag(const PointerEvent&) override {
        seen.push_back("EndDrag");
        auto* view = get<ScrollView>();
        // The content's x is negative once scrolled, so it is negated to give a page number: -240
        // gives 0.6, rounds to 1 and the target is -400; -120 gives 0.3 and goes back to 0.
        target = -400.0f * std::round(-view->contentPosition().x / 400.0f);
        gliding = true;
    }
    void Update() override {
        if (!gliding)
            return;
        auto* view = get<ScrollView>();
        Vec2 p = view->contentPosition();
        // Covers a share of the remaining distance each frame; the cap at 1 keeps a long frame
        // from overshooting. With a 0.02 s frame, -240 moves a fifth of the way to -400, to -272.
        p.x += (target - p.x) * std::fmin(10.0f * Time::deltaTime(), 1.0f);
        // Easing alone only gets closer and closer, so the last half pixel is snapped and the page
        // position can be compared exactly.
        if (std::fabs(p.x - target) < 0.5f) {
            p.x = target;
            gliding = false;
            view->stopMovement();
        }
        view->setContentPosition(p);
    }
};

class ScrollViewTest : public enginetest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        TypeRegistry::instance().add<NearestPage>("NearestPage");
        // A 400 x 200 view at the centre of the screen (x 440..840, y 260..460) over three
        // pages side by side.
        GameObject* view = element("View", {640, 360}, {400, 200});
        view->add<Image>()->color = {60, 60, 60, 255};
        scroll = view->add<ScrollView>();
        scroll->vertical = false;
        GameObject* content = scene().createObject("Content", view);
        auto* r = content->add<UiRect>();
        // With anchor and pivot both on the left edge, x 0 lines the content's left edge up with
        // the view's.
        r->anchor = {0, 0.5f};
        r->pivot = {0, 0.5f};
        r->size = {1200, 200};
        scroll->content = Handle<UiRect>(r);
        const Color colours[] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}};
        for (int i = 0; i < 3; ++i) {
            GameObject* page = scene().createObject("Page" + std::to_string(i), content);
            auto* pr = page->add<UiRect>();
            pr->anchor = {0, 0.5f};
            pr->pivot = {0, 0.5f};
            pr->position = {400.0f * i, 0};
            pr->size = {400, 200};
            page->add<Image>()->color = colours[i];
        }
        GameObject* buy = scene().createObject("Buy", scene().find("Canvas/View/Content/Page0"));
        buy->add<UiRect>()->size = {120, 60};
        buy->add<Image>();
        buy->add<Button>()->onClick.add([this] { ++clicks; });
        h.step();
    }
    float x() const { return scroll->contentPosition().x; }
    ScrollView* scroll = nullptr;
    int clicks = 0;
};

TEST_F(ScrollViewTest, DraggingMovesTheContentAndItGlidesOnAfterwards) {
    press({700, 360});
    for (int i = 1; i <= 5; ++i)
        moveTo({700.0f - 40.0f * i, 380.0f});
    // The drag started at the first move past the threshold (x 660): the content follows
    // from there, without a jump.
    EXPECT_FLOAT_EQ(x(), 500.0f - 660.0f);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 0.0f) << "horizontal only";
    release({500, 380});
    const float atRelease = x();
    h.step(10);
    EXPECT_LT(x(), atRelease - 20.0f) << "inertia carries it on";
    h.run(5.0f);
    const float settled = x();
    h.step(10);
    EXPECT_FLOAT_EQ(x(), settled) << "and it comes to rest";
    EXPECT_EQ(scroll->velocity, (Vec2{0, 0}));

    scroll->inertia = false;
    drag({700, 360}, {600, 360});
    const float stopped = x();
    h.step(10);
    EXPECT_FLOAT_EQ(x(), stopped) << "without inertia it stops with the finger";
}

TEST_F(ScrollViewTest, APagerOnTheViewGetsTheDragEventsAndSettlesTheContent) {
    auto* pager = scroll->gameObject().add<NearestPage>();
    // Without the view's inertia, the pager alone moves the content after the release.
    scroll->inertia = false;
    drag({700, 360}, {550, 360}); // 120 px from the drag's start: back to the first page
    h.run(2.0f);
    // Checked before the second drag, which adds its own events to the list.
    EXPECT_EQ(pager->seen, (std::vector<std::string>{"BeginDrag", "Drag", "EndDrag"}));
    EXPECT_FLOAT_EQ(x(), 0.0f);
    drag({700, 360}, {400, 360}); // 240 px from the drag's start: on to the second page
    h.run(2.0f);
    EXPECT_FLOAT_EQ(x(), -400.0f);
    // 400 px scrolled out of the 1200 - 400 = 800 px there are to scroll.
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4f);
}

TEST_F(ScrollViewTest, AButtonInTheContentClicksOnATapButNotOnADrag) {
    h.tapScreen({640, 360});
    EXPECT_EQ(clicks, 1);
    drag({640, 360}, {540, 360}); // starts on the button: the view takes the drag
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(x(), -50.0f);
}

TEST_F(ScrollViewTest, TheViewHidesAndShieldsWhatLiesOutsideIt) {
    auto shot = screenshot();
    // x 500 is on the first page and clear of the button (580..700); x 900 is where the second
    // page (840..1240) would show without the cut.
    const SDL_Color inside = shot->at(500, 360), outside = shot->at(900, 360);
    EXPECT_EQ(int(inside.r), 200) << "the first page shows in the view";
    EXPECT_EQ(int(outside.g), 40) << "the second page is cut off at the view's edge";
    EXPECT_EQ(h.engine().ui().controlAt({900, 360}), nullptr);
    EXPECT_EQ(h.engine().ui().controlAt({500, 360}), scene().find("Canvas/View/Content/Page0"));

    scroll->setNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(x(), -800.0f);
    shot = screenshot("last.png");
    EXPECT_EQ(int(shot->at(500, 360).b), 200) << "the last page fills the view";
}

TEST_F(ScrollViewTest, AClampedViewKeepsTheContentCoveringIt) {
    scroll->clamped = true;
    drag({500, 360}, {800, 360});
    EXPECT_FLOAT_EQ(x(), 0.0f) << "no overscroll past the first page";
    // The lowest x is 400 - 1200 = -800, where the content's right edge meets the view's.
    scroll->setContentPosition({-5000, 0});
    EXPECT_FLOAT_EQ(x(), -800.0f);
}

} // namespace
