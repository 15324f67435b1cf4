#include "tests/framework/levels/TestLevels.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(TestLevel);
ENGINE_REGISTER(TestLocationsSettings);
ENGINE_REGISTER(TestLevelsManager);

namespace {
// The initializer runs as part of static initialization. The first hook gives null when no manager
// exists; the second asks for the instance without that check.
[[maybe_unused]] const bool hooksRegistered = ICommonLevelsManager::RegisterHooks(
    {[]() -> ICommonLevelsManager* { return TestLevelsManager::HasInstance() ? TestLevelsManager::Instance() : nullptr; },
     []() -> ICommonLevelsManager* { return TestLevelsManager::Instance(); }});
}  // namespace

void TestLevel::DeclareFields(engine::FieldList<TestLevel>& fields) {
    fields.Add("_cameraController", &TestLevel::_cameraController).Add("_spawnObjectsRoot", &TestLevel::_spawnObjectsRoot);
}

engine::Transform* TestLevel::PlayableGameCenterPoint() const {
    ::CameraController* controller = CameraController();
    return controller != nullptr ? &controller->GetTransform() : nullptr;
}

std::vector<std::string> TestLocationsSettings::LevelNamesAt(int index) const {
    if (index < 0) return {};
    const auto position = static_cast<std::size_t>(index);
    if (position < _tutorial.size()) return _tutorial[position];
    // Guards the modulo below against zero.
    if (_main.empty()) return {};
    // With 2 tutorial and 3 main locations, index 6 gives (6 - 2) % 3 = 1.
    return _main[(position - _tutorial.size()) % _main.size()];
}
