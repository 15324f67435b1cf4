#pragma once
// A physics layer cached by name: its index and its one-bit mask, looked up once when built.
// An unknown name gives layer -1 and mask 0 (reported once, by the lookup).
#include <cstdint>
#include <string>

class LayerInfo {
public:
    LayerInfo() = default;
    explicit LayerInfo(std::string name);

    const std::string& Name() const { return _name; }
    int Layer() const { return _layer; }
    std::uint32_t LayerMask() const { return _layerMask; }

private:
    std::string _name;
    int _layer = -1;
    std::uint32_t _layerMask = 0;
};
