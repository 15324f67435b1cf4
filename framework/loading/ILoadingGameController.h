#pragma once
// What the loading screen needs of the loading entry point: its two events.
#include "engine/core/Event.h"

namespace GameLoading {

class ILoadingGameController {
public:
    virtual ~ILoadingGameController() = default;
    // Raised at every change of the progress (0..1), with the new value.
    virtual engine::Event<float>& OnGameLoading() = 0;
    // Raised once, when the main scene is loaded and its steps have started.
    virtual engine::Event<>& OnSceneLoaded() = 0;
};

}  // namespace GameLoading
