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
#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <spdlog/spdlog.h>
#include <stdexcept>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

/// The scheme of an address ("market" of "market://details?id=x"), or "" when it has none
/// or it holds anything but letters, digits, "+", "-" and ".".
std::string urlScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    const std::string scheme = url.substr(0, colon);
    for (const char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    return scheme;
}

/// Whether the desktop has a program for the address's scheme. SDL hands an address to
/// xdg-open and reports success whether or not anything can open it, so on a Linux desktop
/// the scheme's handler is asked of xdg-mime first (run directly, no shell; the scheme is
/// checked above). Web addresses always have the browser.
bool desktopOpensScheme(const std::string& url) {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    const std::string scheme = urlScheme(url);
    if (scheme == "http" || scheme == "https")
        return true;
    if (scheme.empty())
        return false;
    const std::string mime = "x-scheme-handler/" + scheme;
    int out[2];
    if (::pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"xdg-mime", "query", "default", mime.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "xdg-mime", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string handler;
    if (spawned == 0) {
        char buffer[256];
        ssize_t n = 0;
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
            handler.append(buffer, std::size_t(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(out[0]);
    return handler.find_first_not_of(" \t\r\n") != std::string::npos;
#else
    (void)url;
    return true;
#endif
}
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

Engine::Engine(EngineOptions options) : options_(std::move(options)), pacer_(options_.frameCap) {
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
    renderer_->setSkipUnchanged(!options_.headless);
    renderer_->setPartialRedraw(!options_.headless);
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

void Engine::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT)
        closeSeen_ = true;
    // The window's picture was lost or no longer fits: the next frame is shown even when
    // it is unchanged.
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            renderer_->redrawNextFrame();
            break;
        default:
            break;
        }
    }
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
        renderer_->redrawNextFrame();
    input_->handleEvent(e);
}

bool Engine::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    const bool open = !closeSeen_;
    closeSeen_ = false;
    return open && !quitRequested_;
}

void Engine::waitForNextFrame() {
    const double frequency = double(SDL_GetPerformanceFrequency());
    const auto seconds = [frequency] { return double(SDL_GetPerformanceCounter()) / frequency; };
    const auto millisecondsTo = [&](double t) {
        return std::max(0, int(std::ceil((t - seconds()) * 1000.0)));
    };
    // A held frame is making the next picture: the screen is not idle.
    const FramePacer::Wait wait =
        pacer_.afterFrame(seconds(), renderer_->lastFrameShown() || renderer_->holding());
    // Up to the active cap: asleep whatever comes (it is handled with the next frame).
    if (const int ms = millisecondsTo(wait.wakeFrom); ms > 0)
        SDL_Delay(Uint32(ms));
    // The idle rest: any event ends it at once.
    for (int ms = millisecondsTo(wait.until); ms > 0; ms = millisecondsTo(wait.until)) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms) == 1) {
            handleEvent(e);
            pacer_.wokenAt(seconds());
            return;
        }
    }
}

bool Engine::frame() {
    if (options_.headless) {
        if (quitRequested_)
            return false;
        step();
        return true;
    }
    if (!pollEvents())
        return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float seconds =
        lastFrameCounter_ == 0
            ? options_.fixedFrameSeconds
            : float(double(now - lastFrameCounter_) / double(SDL_GetPerformanceFrequency()));
    lastFrameCounter_ = now;
    step(seconds);
#ifndef __EMSCRIPTEN__
    // The browser calls frame() once per animation frame: it must not sleep there.
    if (!quitRequested_)
        waitForNextFrame();
#endif
    return true;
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
    // Drawn in full to be read back (whatever pictures it still has to make), and the
    // window's next frame shown again after it.
    renderer_->endHold();
    renderer_->redrawNextFrame();
    drawFrame();
    const bool ok = renderer_->capture(file);
    renderer_->redrawNextFrame();
    return ok;
}

bool Engine::openUrl(const std::string& url) {
    spdlog::info("Opening {}", url);
    if (options_.headless) {
        spdlog::warn("Cannot open {}: a headless run has no system to open it", url);
        return false;
    }
    if (!desktopOpensScheme(url)) {
        spdlog::warn("Cannot open {}: this desktop has no program for that kind of address", url);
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
