#pragma once
// The 32 named layers and the collision matrix of one runtime (a per-runtime service). An
// object's layer is its filter group; the matrix row of that layer is its mask. The matrix is
// symmetric; a change reaches bodies already in the world at the next physics sync. The
// built-in defaults (every pair colliding, the game's layer names) are what the project's
// physics settings file replaces at content install (PhysicsSettingsFile.h). Layer 2 is
// reserved ("Ignore Raycast"): a default ray-cast mask skips it.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
public:
    static constexpr int Count = 32;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    PhysicsLayers();
    // Back to the built-in names and matrix.
    void Reset();

    // Unknown or empty name -> -1.
    int NameToLayer(std::string_view name) const;
    // Out-of-range index or unnamed layer -> "".
    std::string LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);
    // Mask of the named layers; unknown names are left out with one error line each.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    std::uint32_t CollisionMask(int layer) const;
    // Bumped on every matrix change, so the world knows to refresh its filters.
    std::uint64_t Version() const { return _version; }

private:
    std::array<std::string, Count> _names;
    std::array<std::uint32_t, Count> _matrix;
    std::uint64_t _version = 0;
};

PhysicsLayers& CurrentPhysicsLayers();

}  // namespace engine
