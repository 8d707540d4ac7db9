#include "engine/core/Engine.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cassert>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace engine {

namespace {
Engine* currentEngine = nullptr;
Clock fallbackClock; // for code that runs without an engine (plain unit tests)
/// At most this many physics steps per frame, so a slow frame cannot snowball.
constexpr int kMaxPhysicsStepsPerFrame = 8;

std::filesystem::path defaultDataDir() {
    char* pref = SDL_GetPrefPath("Gatehold", "Gatehold");
    std::filesystem::path dir = pref ? pref : ".";
    SDL_free(pref);
    return dir;
}
} // namespace

Clock& Time::clock() {
    return currentEngine ? currentEngine->clock() : fallbackClock;
}

Engine& Engine::current() {
    assert(currentEngine && "no Engine is running");
    return *currentEngine;
}

bool Engine::exists() {
    return currentEngine != nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (currentEngine)
        throw std::logic_error("only one Engine may run at a time");
    Uint32 systems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (!options_.headless)
        systems |= SDL_INIT_VIDEO | SDL_INIT_AUDIO;
    if (SDL_Init(systems) != 0)
        throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0)
        spdlog::error("SDL_ttf cannot start: {}", TTF_GetError());
    currentEngine = this;
    registerEngineTypes();

    if (options_.dataDir.empty())
        options_.dataDir = defaultDataDir();
    resources_ = std::make_unique<Resources>(options_.contentRoot);
    templates_ = std::make_unique<TemplateLibrary>(*resources_);
    settings_ = std::make_unique<Settings>(options_.dataDir);
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<AudioDevice>(*resources_, options_.headless);
    renderer_ = std::make_unique<Renderer>(options_, *resources_);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    animation_ = std::make_unique<AnimationSystem>(*this);
    ui_ = std::make_unique<UiSystem>(*this);
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // The scene first: components unregister from the systems they used.
    scene_.reset();
    ui_.reset();
    animation_.reset();
    physics_.reset();
    templates_.reset(); // prototypes hold components too
    renderer_.reset();
    audio_.reset();
    input_.reset();
    settings_.reset();
    resources_.reset();
    currentEngine = nullptr;
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

void Engine::loadScene(const std::string& name) {
    if (inFrame_) {
        pendingScene_ = name;
        return;
    }
    scene_->load(name);
}

bool Engine::pollEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            open = false;
        input_->handleEvent(e);
    }
    return open && !quitRequested_;
}

void Engine::step(std::optional<float> realSeconds) {
    inFrame_ = true;
    clock_.beginFrame(realSeconds.value_or(options_.fixedFrameSeconds));

    // 1. input
    ui_->processInput();

    // 2. physics at a fixed rate in scaled time
    physicsAccumulator_ += clock_.deltaTime;
    int steps = 0;
    while (physicsAccumulator_ >= clock_.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
        scene_->fixedUpdate();
        physics_->step(clock_.fixedDeltaTime);
        physicsAccumulator_ -= clock_.fixedDeltaTime;
        ++steps;
    }
    if (steps == kMaxPhysicsStepsPerFrame)
        physicsAccumulator_ = 0.0f;

    // 3. start-up, 4. update, 5. routines
    scene_->startPending();
    scene_->update();
    scene_->resumeRoutines(false);

    // 6. animation
    animation_->update(clock_.deltaTime);

    // 7. draw
    if (options_.drawEveryFrame)
        drawFrame();

    // 8. end-of-frame routines, 9. destruction and scene change
    scene_->resumeRoutines(true);
    scene_->commitDestruction();
    inFrame_ = false;
    input_->beginFrame();
    if (pendingScene_) {
        const std::string name = *pendingScene_;
        pendingScene_.reset();
        try {
            scene_->load(name);
        } catch (const std::exception& e) {
            spdlog::error("Scene \"{}\" cannot be loaded, the current one goes on: {}", name,
                          e.what());
        }
    }
}

void Engine::drawFrame() {
    renderer_->drawFrame();
}

bool Engine::captureScreen(const std::filesystem::path& file) {
    drawFrame();
    return renderer_->capture(file);
}

bool Engine::openUrl(const std::string& url) {
    spdlog::info("Opening {}", url);
    if (options_.headless) {
        spdlog::warn("Cannot open {}: a headless run has no system to open it", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        spdlog::error("Cannot open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

std::string Engine::deviceLanguage() const {
    std::string out = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            out = locales[0].language;
            if (locales[0].country)
                out += std::string("-") + locales[0].country;
        }
        SDL_free(locales);
    }
    return out;
}

} // namespace engine
