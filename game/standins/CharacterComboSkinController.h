#pragma once
// Stand-in for the fighter's skin controller: counts its initialisations, holds the visibility
// controller and the colour of the current skin (used by the damage numbers).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "framework/singletons/Lifecycle.h"
#include "game/standins/CharacterVisibilityController.h"

class CharacterComboSkinController : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(CharacterComboSkinController, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CharacterComboSkinController>& fields);

    void Initialize() override { ++InitializeCount; }
    void Dispose() override { ++DisposeCount; }
    ::CharacterVisibilityController* VisibilityController() const { return _visibilityController.Get(); }
    engine::Color CharacterColor() const { return _characterColor; }

    int InitializeCount = 0;
    int DisposeCount = 0;

private:
    engine::Ref<::CharacterVisibilityController> _visibilityController;
    engine::Color _characterColor = engine::Color::White();
};
