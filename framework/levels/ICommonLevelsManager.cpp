#include "framework/levels/ICommonLevelsManager.h"

#include <cstdio>

namespace {

// Filled before main and never changed afterwards.
ICommonLevelsManager::Hooks& RegisteredHooks() {
    static ICommonLevelsManager::Hooks hooks;
    return hooks;
}

}  // namespace

ICommonLevelsManager* ICommonLevelsManager::Existing() {
    const Hooks& hooks = RegisteredHooks();
    return hooks.existing != nullptr ? hooks.existing() : nullptr;
}

ICommonLevelsManager* ICommonLevelsManager::Create() {
    const Hooks& hooks = RegisteredHooks();
    return hooks.create != nullptr ? hooks.create() : nullptr;
}

bool ICommonLevelsManager::RegisterHooks(Hooks hooks) {
    Hooks& registered = RegisteredHooks();
    if (registered.existing != nullptr || registered.create != nullptr) {
        // Before main there is no runtime and so no log: this is a link-time mistake (two
        // layers each bringing a levels manager), said once on the console.
        std::fputs("ICommonLevelsManager: a second levels manager registered its hooks; the first is kept\n", stderr);
        return false;
    }
    registered = hooks;
    return true;
}
