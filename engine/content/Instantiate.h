#pragma once
// Copies of object hierarchies, from templates or live scene objects, through the serialized
// fields (member to member, see FieldCodec.h; run-time state that is no field is not copied):
// references to objects and components inside the copied hierarchy are remapped to their
// copies, references outside it (and to assets) are kept. The copy is built inert and
// then brought to life under `parent`, or at the root of the active scene: its Awake and
// OnEnable run inside the call for the active parts; an inactive copy wakes when activated.
// The copy's root is named after the original + "(Clone)"; active flags, layers, component
// and child order are kept. A copy that would make a hierarchy deeper than Transform::MaxDepth
// is refused with one error line.
#include <type_traits>

#include "engine/core/GameObject.h"

namespace engine {

// Null (with an error line) when the original is destroyed or the parent is a template; also
// when the copy's own Awake destroyed it.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// Copies the component's whole object; returns the copy's matching component.
Component* Instantiate(const Component& original, Transform* parent = nullptr);

template <class T>
    requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
T* Instantiate(const T& original, Transform* parent = nullptr) {
    return static_cast<T*>(Instantiate(static_cast<const Component&>(original), parent));
}

}  // namespace engine
