#pragma once
// The base amount of a currency reward, for widgets that do not know the reward's class.
class IHasAmount {
public:
    virtual ~IHasAmount() = default;
    virtual float Amount() const = 0;
};
