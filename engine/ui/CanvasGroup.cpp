/*
 * Works out the joint effect of the canvas groups on an object and its ancestors by climbing the
 * parent chain on each call. Nothing is cached, so a changed flag or alpha shows in the next
 * answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup);

void CanvasGroup::DeclareFields(FieldList<CanvasGroup>& fields) {
    fields.AddAccessor("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Add("interactable", &CanvasGroup::_interactable);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = Clamp01(alpha); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->GetParent()) {
        for (const CanvasGroup* group : at->GetGameObject()->GetComponents<CanvasGroup>())
            if (group->GetEnabled() && !group->_interactable) return false;
    }
    return true;
}

float CanvasGroup::CombinedAlpha(const GameObject& object) {
    // The answer when no enabled group is found; alphas of 0.5 and 0.5 along the chain give 0.25.
    float alpha = 1;
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->GetParent()) {
        for (const CanvasGroup* group : at->GetGameObject()->GetComponents<CanvasGroup>())
            if (group->GetEnabled()) alpha *= group->_alpha;
    }
    return alpha;
}

}  // namespace engine
