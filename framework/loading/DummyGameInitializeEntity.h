#pragma once
// Waits `_dummyDelay` milliseconds of real time when that is above 0, then finishes.
#include "framework/loading/GameInitializeEntityBase.h"

namespace GameLoading {

class DummyGameInitializeEntity : public GameInitializeEntityBase {
    ENGINE_CLASS_IN("GameLoading", DummyGameInitializeEntity, GameInitializeEntityBase)

public:
    static void DeclareFields(engine::FieldList<DummyGameInitializeEntity>& fields);

protected:
    engine::Task<> Load() override;

    int _dummyDelay = -1;
};

}  // namespace GameLoading
