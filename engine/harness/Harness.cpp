/*
 * Drives an Engine from a script by injecting input and then stepping frames. Construction settles
 * the data folder before building the engine, and the destructor undoes that in reverse. Taps and
 * key presses step the frames themselves, while the finger, keyDown and keyUp calls only queue a
 * change that shows once the caller steps.
 */
#include "engine/harness/Harness.h"

#include "engine/render/Renderer.h"

#include <random>
#include <system_error>

namespace engine {

namespace {
std::filesystem::path freshTempDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("gatehold-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}
} // namespace

Harness::Harness(std::filesystem::path dataDir, EngineOptions options) {
    if (dataDir.empty()) {
        dataDir = freshTempDir();
        // Set only for a folder created here, so a folder passed in by the caller is never
        // deleted.
        ownsDataDir_ = true;
    }
    dataDir_ = dataDir;
    options.headless = true;
    options.dataDir = dataDir_;
    options.drawEveryFrame = false;
    engine_ = std::make_unique<Engine>(options);
}

Harness::~Harness() {
    // The engine goes first, so its shutdown does not run with the data folder already gone.
    engine_.reset();
    if (ownsDataDir_) {
        // The error_code overload reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->step();
}

void Harness::run(float seconds) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame. Zero seconds runs none.
    const double until = engine_->clock().unscaledTime + seconds - 1e-6;
    while (engine_->clock().unscaledTime < until)
        engine_->step();
}

void Harness::tapScreen(Vec2 p) {
    Input& in = engine_->input();
    in.injectPointerMove(p.x, p.y);
    in.injectPointerDown(p.x, p.y);
    // Stepping between press and release puts them in separate frames, so held is seen in the
    // first.
    engine_->step();
    in.injectPointerUp(p.x, p.y);
    engine_->step();
}

void Harness::tapWorld(Vec2 world) {
    tapScreen(engine_->renderer().worldToScreen(world));
}

void Harness::touchDown(int finger, Vec2 p) {
    engine_->input().injectFingerDown(finger, p.x, p.y);
}

void Harness::touchMove(int finger, Vec2 p) {
    engine_->input().injectFingerMove(finger, p.x, p.y);
}

void Harness::touchUp(int finger) {
    Input& in = engine_->input();
    // A finger lifted earlier in this frame is still listed, hence the check of held as well.
    if (const Touch* t = in.touch(finger); t && t->held)
        in.injectFingerUp(finger, t->position.x, t->position.y);
}

void Harness::pressKey(Key key) {
    engine_->input().injectKeyDown(key);
    engine_->step();
    engine_->input().injectKeyUp(key);
    engine_->step();
}

void Harness::keyDown(Key key) {
    engine_->input().injectKeyDown(key);
}

void Harness::keyUp(Key key) {
    engine_->input().injectKeyUp(key);
}

bool Harness::screenshot(const std::filesystem::path& file) {
    return engine_->captureScreen(file);
}

} // namespace engine
