#pragma once
// A small screen of every kind of drawing for the tests of what a window draws again: a world
// sprite, a picture filled in part, a radial gauge, a plain panel and a label, each reachable
// by the cases of a test to change it.

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/TestPictures.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <memory>
#include <string>

namespace enginetest {

class EveryKindOfDrawing : public UiFixture {
protected:
    /// Makes the screen: the bar, the gauge, the panel (of opacity `panelAlpha`) and its label.
    /// The fixture makes its own sprites.
    void addEveryKindOfDrawing(float panelAlpha) {
        using namespace engine;
        renderer().setSkipUnchanged(true); // as in a window
        bar = element("Bar", {200, 100}, {200, 40})->add<Image>();
        bar->sprite = kGauge;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = 0.5f;
        gauge = element("Gauge", {400, 100}, {80, 80})->add<Image>();
        gauge->sprite = kGauge;
        gauge->fillMethod = FillMethod::Radial360;
        gauge->fillAmount = 0.3f;
        panel = element("Panel", {640, 600}, {300, 100})->add<Image>();
        panel->color = {90, 60, 30, panelAlpha};
        label = element("Label", {640, 600}, {300, 100})->add<Text>();
        label->text = "10";
    }

    /// The picture the screen holds now, written to `name` under `shots`, without drawing it
    /// again.
    std::unique_ptr<Picture> onScreen(const std::string& name = "screen.png") {
        const auto file = shots.path() / name;
        EXPECT_TRUE(renderer().capture(file));
        return readPicture(file);
    }

public: // also used by the cases of the tests
    engine::Renderer& renderer() { return h.engine().renderer(); }

    engine::SpriteRenderer* goblin = nullptr;
    engine::Image* bar = nullptr;
    engine::Image* gauge = nullptr;
    engine::Image* panel = nullptr;
    engine::Text* label = nullptr;
};

} // namespace enginetest
