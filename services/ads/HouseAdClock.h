#pragma once
// The house advertising service's hold on the frame loop: one object at the root of the
// scene, kept over scene changes, whose Update hands the real seconds of every frame to the
// service (which then answers its load requests). Made by HouseAdService when needed.

#include "engine/core/TypeRegistry.h"

class HouseAdService;

class HouseAdClock : public engine::Component {
public:
    /// The service ticked; nullptr once it is gone.
    HouseAdService* service = nullptr;

    /// Every frame: HouseAdService::tick with the frame's real seconds.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>&) {}
};
