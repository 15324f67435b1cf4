#pragma once
// The small lifecycle interfaces the rest of the framework implements.
#include "engine/core/Task.h"

class IInitable {
public:
    virtual ~IInitable() = default;
    virtual void Initialize() = 0;
};

class IDeinitable {
public:
    virtual ~IDeinitable() = default;
    virtual void Disable() = 0;
};

class IFullInititable : public IInitable {
public:
    virtual void Dispose() = 0;
};

class IRefreshable {
public:
    virtual ~IRefreshable() = default;
    virtual void Refresh() = 0;
};

class IDataSaver {
public:
    virtual ~IDataSaver() = default;
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
};

namespace GameLoading {

// What a start-up step needs of a singleton: whether it exists, its readiness signal, and a
// way to create it (or adopt a component placed in a template as the instance).
class IGameInitializeEntity {
public:
    virtual ~IGameInitializeEntity() = default;
    virtual bool IsCreated() const = 0;
    virtual engine::Task<> LoadingAwait() = 0;
    virtual void CreateInitializeEntity() = 0;
};

}  // namespace GameLoading
