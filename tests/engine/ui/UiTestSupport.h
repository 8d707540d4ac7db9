#pragma once
// What the user-interface tests share: a headless engine with a canvas, helpers that build
// controls the way a scene file would, a player's pointer (press, move, release, one step
// per frame), screenshots read back as pixels, and small components that count what they
// are asked to do.

#include "../support/TempFolder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/harness/Harness.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace enginetest {

/// A game-side component whose operations controls call by name.
class Counter : public engine::Component {
public:
    int clicks = 0;
    int lastArg = -1;
    bool flag = false;
    float level = -1.0f;
    int levelCalls = 0;

    void Count() { ++clicks; }
    void CountBy(int n) {
        ++clicks;
        lastArg = n;
    }
    void Toggle(bool on) { flag = on; }
    void SetLevel(float v) {
        level = v;
        ++levelCalls;
    }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.method("Count", &Counter::Count)
            .method("CountBy", &Counter::CountBy)
            .method("Toggle", &Counter::Toggle)
            .method("SetLevel", &Counter::SetLevel);
    }
};

/// Writes down every pointer hook its object receives, as "Object:Hook".
class PointerLog : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    void note(const char* hook) {
        if (log)
            log->push_back(gameObject().name + ":" + hook);
    }
    void OnPointerDown(const engine::PointerEvent&) override { note("Down"); }
    void OnPointerUp(const engine::PointerEvent&) override { note("Up"); }
    void OnPointerEnter(const engine::PointerEvent&) override { note("Enter"); }
    void OnPointerExit(const engine::PointerEvent&) override { note("Exit"); }
    void OnPointerClick(const engine::PointerEvent&) override { note("Click"); }
    void OnBeginDrag(const engine::PointerEvent&) override { note("BeginDrag"); }
    void OnDrag(const engine::PointerEvent&) override { note("Drag"); }
    void OnEndDrag(const engine::PointerEvent&) override { note("EndDrag"); }
};

/// Only takes clicks (so presses and drags pass further up the hierarchy).
class ClickOnly : public engine::Component {
public:
    int clicks = 0;
    void OnPointerClick(const engine::PointerEvent&) override { ++clicks; }
};

inline void registerUiTestTypes() {
    engine::TypeRegistry::instance().add<Counter>("Counter");
    engine::TypeRegistry::instance().add<PointerLog>("PointerLog");
    engine::TypeRegistry::instance().add<ClickOnly>("ClickOnly");
}

/// An RGBA copy of a screenshot.
class Picture {
public:
    explicit Picture(SDL_Surface* s) : surface_(s) {}
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() {
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    SDL_Color at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* surface_;
};

/// The PNG file read back as RGBA pixels (an invalid picture when it cannot be read).
inline std::unique_ptr<Picture> readPicture(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded)
        SDL_FreeSurface(loaded);
    return std::make_unique<Picture>(rgba);
}

/// A headless engine with one canvas, and the player's pointer.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { registerUiTestTypes(); }

    engine::Harness h;
    TempFolder shots;

    engine::Scene& scene() { return h.scene(); }
    engine::GameObject* canvas() {
        if (!canvas_) {
            canvas_ = scene().createObject("Canvas");
            canvas_->add<engine::Canvas>();
        }
        return canvas_;
    }

    /// An object with a UiRect centred at `center` (screen px) of `size`, under `parent`
    /// (the canvas when nullptr), anchored at the parent's top-left corner.
    engine::GameObject* element(const std::string& name, engine::Vec2 center, engine::Vec2 size,
                                engine::GameObject* parent = nullptr) {
        engine::GameObject* o = scene().createObject(name, parent ? parent : canvas());
        auto* r = o->add<engine::UiRect>();
        r->anchor = {0, 0};
        r->pivot = {0.5f, 0.5f};
        r->size = size;
        const engine::Vec2 origin =
            parent ? parent->get<engine::UiRect>()->screenRect().min : engine::Vec2{};
        r->position = center - origin;
        return o;
    }

    /// Builds objects from scene-file JSON (a list of objects) into the scene, as loading a
    /// scene file named `file` would. Throws the loader's error.
    std::vector<engine::GameObject*> load(const std::string& objectsJson,
                                          const std::string& file = "scenes/test.json") {
        auto trees =
            h.engine().templates().build(nlohmann::json::parse(objectsJson), file, "/objects");
        std::vector<engine::GameObject*> roots;
        for (auto& t : trees)
            roots.push_back(scene().adopt(std::move(t)));
        return roots;
    }

    // ---- The player's pointer, one frame per call ----------------------------------------
    void press(engine::Vec2 p) {
        h.engine().input().injectPointerMove(p.x, p.y);
        h.engine().input().injectPointerDown(p.x, p.y);
        h.step();
    }
    void moveTo(engine::Vec2 p) {
        h.engine().input().injectPointerMove(p.x, p.y);
        h.step();
    }
    void release(engine::Vec2 p) {
        h.engine().input().injectPointerMove(p.x, p.y);
        h.engine().input().injectPointerUp(p.x, p.y);
        h.step();
    }
    /// Press at `from`, move in `steps` frames to `to`, release there.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5) {
        press(from);
        for (int i = 1; i <= steps; ++i)
            moveTo(engine::Vec2::lerp(from, to, float(i) / float(steps)));
        release(to);
    }

    /// Draws the frame, writes it as PNG (kept under `shots` for the test's life, and also
    /// copied to the folder GATEHOLD_KEEP_SHOTS names, when set, to look at) and reads it
    /// back.
    std::unique_ptr<Picture> screenshot(const std::string& name = "shot.png") {
        const auto file = shots.path() / name;
        EXPECT_TRUE(h.screenshot(file));
        if (const char* keep = std::getenv("GATEHOLD_KEEP_SHOTS")) {
            std::error_code ec;
            std::filesystem::create_directories(keep, ec);
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::filesystem::copy_file(
                file, std::filesystem::path(keep) / (std::string(test->name()) + "-" + name),
                std::filesystem::copy_options::overwrite_existing, ec);
        }
        return readPicture(file);
    }

private:
    engine::GameObject* canvas_ = nullptr;
};

} // namespace enginetest
