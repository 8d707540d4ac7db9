#pragma once
// Toasts: a short message in a rounded plate near the bottom of the screen, above every
// other screen, that fades away after a few real seconds (a paused game does not hold it).
// Several messages queue and show one after another. The toast layer is made in the current
// scene on first use, from the template "templates/services/Toast" (a root object with a
// Canvas drawn above everything and a child "Plate/Label" Text), so any scene can toast.
//
//   Toast::Show("Your daily reward is ready!");
//
// Messages are plain text already localised by the caller.

#include "engine/core/TypeRegistry.h"

#include <deque>
#include <string>

class Toast : public engine::Component {
public:
    /// Real seconds a toast stays fully visible, and its fade in and out.
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr const char* kTemplate = "templates/services/Toast";

    /// Queues `text` on the toast layer of the current scene (made when missing). Without a
    /// running engine the message only goes to the log.
    static void Show(const std::string& text);

    /// The message on screen now ("" when none) and the ones waiting, for tests.
    static std::string Current();
    static std::size_t Waiting();

    /// Every frame: fades the current toast in and out on real time, then takes the next.
    void Update() override;
    void OnDestroy() override;

    template <class T> static void reflect(engine::TypeBuilder<T>&) {}

private:
    void show(const std::string& text);
    void apply(float alpha);

    std::deque<std::string> queue_;
    std::string current_;
    float shownFor_ = 0.0f;
};
