/*
 * Runs a start-up step as a coroutine whose entity and levels manager may be destroyed during the
 * wait, so both are checked again before further use.
 */
#include "game/standins/LocalGameInitializeEntity.h"

#include "game/levels/CommonLevelsManager.h"

ENGINE_REGISTER(LocalGameInitializeEntity);

engine::Task<> LocalGameInitializeEntity::Load() {
    const engine::Ref<LocalGameInitializeEntity> self(this);
    if (CommonLevelsManager* levels = CommonLevelsManager::Instance()) {
        const engine::Ref<CommonLevelsManager> manager(levels);
        const bool built = co_await levels->CreateLevel();
        if (built && manager) manager->StartLevel();
    }
    if (self) co_await GameInitializeEntityBase::Load();
}
