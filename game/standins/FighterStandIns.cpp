// The fighter's stand-ins: registration, field lists and their few behaviours.
#include "engine/core/MathJson.h"
#include "engine/core/Runtime.h"
#include "game/fighters/Character.h"
#include "game/standins/BotParts.h"
#include "game/standins/CharacterAnimatorController.h"
#include "game/standins/CharacterComboSkinController.h"
#include "game/standins/CharacterLocalSlicer.h"
#include "game/standins/CharacterWeaponControllerGame.h"
#include "game/standins/CharacterWorldObjectConnectorUiElement.h"
#include "game/standins/DamageInfoUiElement.h"
#include "game/standins/PlayerCharacterImplementation.h"
#include "game/standins/SlicerBlade.h"
#include "game/weapons/WeaponBase.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(SlicerBlade);
ENGINE_REGISTER(CharacterLocalSlicer);
ENGINE_REGISTER(CharacterVisibilityController);
ENGINE_REGISTER(CharacterComboSkinController);
ENGINE_REGISTER(CharacterAnimatorController);
ENGINE_REGISTER(CharacterWeaponControllerGame);
ENGINE_REGISTER(CharacterWorldObjectConnectorUiElement);
ENGINE_REGISTER(DamageInfoUiElement);
ENGINE_REGISTER(BotPartStandIn);
ENGINE_REGISTER(CharacterMovementController);
ENGINE_REGISTER(BotStateTransitionController);
ENGINE_REGISTER(CharacterTargetingController);
ENGINE_REGISTER(PatrolController);
ENGINE_REGISTER(PlayerCharacterImplementation);

namespace {

// Held as a service of the current runtime, so requests made in one runtime do not show up in the
// next.
struct SliceRequestList {
    std::vector<SliceRequest> requests;
};
// The counter is raised before it is stored, so the first call gets 1, and a 0 left in
// InitializedAt or DisposedAt means that call never came.
struct BotPartOrder {
    int order = 0;
};

}  // namespace

// Appends without looking for duplicates: asking twice for the same target and blade leaves two
// entries.
void SliceRequests::Request(engine::GameObject& target, SlicerBlade& blade) { All().push_back({&target, &blade}); }
std::vector<SliceRequest>& SliceRequests::All() { return engine::Runtime::Current().Service<SliceRequestList>().requests; }

// Returns a reference because callers increment it in place. Initialize and Dispose share the
// counter: two parts initialised and then disposed of in reverse get 1 and 2, then 3 and 4.
int& BotPartStandIn::Order() { return engine::Runtime::Current().Service<BotPartOrder>().order; }

void CharacterVisibilityController::DeclareFields(engine::FieldList<CharacterVisibilityController>& fields) {
    fields.Add("_shiningRenderers", &CharacterVisibilityController::_shiningRenderers);
}

// The renderers are looked up on each call, so one added after a switch-off stays as it is until
// the next call.
void CharacterVisibilityController::SwitchVisualActivity(bool isActive) {
    _isVisible = isActive;
    for (engine::Renderer* renderer : GetGameObject()->GetComponentsInChildren<engine::Renderer>(true)) renderer->SetEnabled(isActive);
}

// Changes the material only; the shine flag is set separately through SwitchShine. Empty renderer
// entries are skipped.
void CharacterVisibilityController::SetShineMaterial(engine::Material* material) {
    for (const engine::Ref<engine::Renderer>& renderer : _shiningRenderers)
        if (renderer != nullptr) renderer->SetSharedMaterial(material);
}

void CharacterComboSkinController::DeclareFields(engine::FieldList<CharacterComboSkinController>& fields) {
    fields.Add("_visibilityController", &CharacterComboSkinController::_visibilityController)
        .Add("_characterColor", &CharacterComboSkinController::_characterColor);
}

void CharacterAnimatorController::DeclareFields(engine::FieldList<CharacterAnimatorController>& fields) {
    fields.Add("_animator", &CharacterAnimatorController::_animator);
}

// The flag is worked out afresh each time, so a new Initialize can turn it on again after
// StopSpeedParameter or Dispose. Without an animator it is false.
void CharacterAnimatorController::Initialize() {
    const engine::Animator* animator = _animator.Get();
    _hasSpeedParameter = animator != nullptr && animator->Parameters().HasParameter(engine::Animator::StringToHash("Speed"));
}

void CharacterAnimatorController::SwitchAnimator(bool isActive) {
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(isActive);
}

void CharacterWeaponControllerGame::DeclareFields(engine::FieldList<CharacterWeaponControllerGame>& fields) {
    fields.Add("_character", &CharacterWeaponControllerGame::_character);
}

// Empties the list only; the weapons keep the owner they were given.
void CharacterWeaponControllerGame::Dispose() { _weapons.clear(); }

// The owner is whatever _character holds at this moment, possibly null. A weapon handed over twice
// is listed twice.
void CharacterWeaponControllerGame::InitializeWeapon(WeaponBase* weapon) {
    if (weapon == nullptr) return;
    weapon->SetOwner(_character.Get());
    _weapons.emplace_back(weapon);
}
