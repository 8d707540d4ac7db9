#pragma once
// User-interface controls: pointer events delivered to screen-space controls of canvases.
// (Being filled in.)

namespace engine {

class Engine;

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();

    /// Input phase: hit-tests the primary pointer against the controls and delivers
    /// down, up, click, enter, exit and drag events.
    void processInput();
    /// True when the pointer is over a control that takes pointer events.
    bool pointerOverControl() const;

private:
    Engine& engine_;
};

} // namespace engine
