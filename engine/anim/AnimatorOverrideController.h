#pragma once
// A controller that plays another one's graph with some of its clips replaced, found by the
// name of the clip they replace (a data asset of class "AnimatorOverrideController"):
//   {"Controller": reference to the base controller, "Overrides": [{"Original": clip name, "Override": clip}]}
// Its own states and parameters are not used. SetClip takes effect on the next evaluation of
// every animator playing it, the state in play included (its time runs on).
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

struct AnimationClipOverride {
    std::string Original;
    Ref<AnimationClip> Override;

    static void DeclareFields(FieldList<AnimationClipOverride>& fields);
};

class AnimatorOverrideController : public AnimatorController {
    ENGINE_CLASS(AnimatorOverrideController, AnimatorController)

public:
    static void DeclareFields(FieldList<AnimatorOverrideController>& fields);

    AnimatorController* BaseController() const { return _controller.Get(); }
    // An override of an override plays the innermost graph; a base that leads back here is
    // refused with an error line.
    void SetBaseController(AnimatorController* controller);

    // The clip that plays in place of the base's clip of that name: the override, or the
    // original when there is none.
    AnimationClip* GetClip(std::string_view originalName) const;
    // Null removes the override.
    void SetClip(std::string_view originalName, AnimationClip* clip);
    const std::vector<AnimationClipOverride>& Overrides() const { return _overrides; }

    std::shared_ptr<const Graph> GetGraph() const override;
    AnimationClip* ClipOf(const Graph& graph, int state) const override;
    std::uint64_t ClipsSerial() const override;

private:
    // The base, or null after an error line (once) when there is none or the chain loops.
    const AnimatorController* CheckedBase() const;


    Ref<AnimatorController> _controller;
    std::vector<AnimationClipOverride> _overrides;
    mutable bool _reported = false;
};

}  // namespace engine
