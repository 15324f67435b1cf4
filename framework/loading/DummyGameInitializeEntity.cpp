/*
 * A start-up step that only passes time: the base Load follows the wait, or starts without one
 * when the delay is 0 or negative.
 */
#include "framework/loading/DummyGameInitializeEntity.h"

#include "engine/core/FieldCodec.h"

namespace GameLoading {

ENGINE_REGISTER(DummyGameInitializeEntity);

void DummyGameInitializeEntity::DeclareFields(engine::FieldList<DummyGameInitializeEntity>& fields) {
    fields.Add("_dummyDelay", &DummyGameInitializeEntity::_dummyDelay);
}

engine::Task<> DummyGameInitializeEntity::Load() {
    if (_dummyDelay > 0) co_await engine::Delay(_dummyDelay);
    co_await GameInitializeEntityBase::Load();
}

}  // namespace GameLoading
