#pragma once
// A per-frame tick for plain objects, driven by CustomUpdater. Registration holds a raw
// pointer, so the owner unregisters the object before it dies; as a safety net the destructor
// drops every entry of the object from the updater at once (its lists and its pending
// changes), so a destroyed object is never ticked, even one destroyed in the middle of a pass.
class ICustomUpdate {
public:
    virtual ~ICustomUpdate();
    virtual void CustomUpdate(float deltaTime) = 0;
};
