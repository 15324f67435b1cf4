#pragma once
// The base amount of a currency reward, for widgets that do not know the reward's class
// (the daily rewards show it). The amount before the multiplier and the offset.
class IHasAmount {
public:
    virtual ~IHasAmount() = default;
    virtual float Amount() const = 0;
};
