/*
 * Hands out one shared root object, keeping the reference to it in a service of the current
 * runtime.
 */
#include "framework/currencies/ResourceHandlerCreator.h"

#include "engine/core/Runtime.h"
#include "framework/helpers/DontDestroyGameObject.h"

namespace Quenlow::ResourcesFramework {
namespace {
struct RootHolder {
    engine::Ref<engine::GameObject> root;
};
}  // namespace

engine::GameObject* ResourceHandlerCreator::HandlersRoot() {
    RootHolder& holder = engine::Runtime::Current().Service<RootHolder>();
    // Get gives null both before the first root is made and after a root was destroyed, so either
    // case goes on to create one.
    if (engine::GameObject* root = holder.root.Get()) return root;
    engine::GameObject* root = engine::GameObject::Create(RootName);
    root->AddComponent<DontDestroyGameObject>();
    holder.root = root;
    return root;
}

}  // namespace Quenlow::ResourcesFramework
