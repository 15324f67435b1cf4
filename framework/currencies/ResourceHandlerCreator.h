#pragma once
// A root scene object named "ResourceHandlers" that survives scene changes, made on first use
// (and again if it was destroyed), and components of it found or added by type. Kept for
// stores that want to live on a scene object; the currencies do not use it.
#include "engine/core/GameObject.h"

namespace Quenlow::ResourcesFramework {

class ResourceHandlerCreator {
public:
    static constexpr const char* RootName = "ResourceHandlers";

    static engine::GameObject* HandlersRoot();
    // The root's H component, added when it has none.
    template <class H>
    static H* GetHandler() {
        engine::GameObject* root = HandlersRoot();
        if (H* handler = root->GetComponent<H>()) return handler;
        return root->AddComponent<H>();
    }
};

}  // namespace Quenlow::ResourcesFramework
